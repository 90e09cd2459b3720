import { Spinner } from '../../components/Spinner';
import './loadingLine.css';

/** A spinner and a text while a tab's list is on its way. */
export function LoadingLine({ text }: { text: string }) {
  return (
    <p className="loading-line" role="status">
      <Spinner size="small" />
      {text}
    </p>
  );
}
