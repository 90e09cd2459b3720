import { Icon } from '../../components/Icon';
import '../../components/errorBar.css';

interface VoiceErrorBarProps {
  text: string;
  onClose: () => void;
}

/** The view's last error until the user dismisses it. */
export function VoiceErrorBar({ text, onClose }: VoiceErrorBarProps) {
  return (
    <div className="error-bar" role="alert">
      <Icon name="shield" size={18} />
      <span>{text}</span>
      <button type="button" className="btn btn-small" onClick={onClose}>
        Schließen
      </button>
    </div>
  );
}
