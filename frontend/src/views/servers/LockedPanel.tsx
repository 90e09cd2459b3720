import { useId } from 'react';
import { Icon } from '../../components/Icon';
import './lockedPanel.css';

interface LockedPanelProps {
  title: string;
  text: string;
}

/** Stands in for a detail tab whose feature the server does not offer. */
export function LockedPanel({ title, text }: LockedPanelProps) {
  const titleId = useId();
  return (
    <section className="locked-panel" aria-labelledby={titleId}>
      <span className="locked-panel-icon">
        <Icon name="shield" size={26} />
      </span>
      <h2 id={titleId}>{title}</h2>
      <p>{text}</p>
      <p className="locked-panel-note">
        Tavonix zeigt diese Funktion erst an, wenn sie sicher verfügbar ist.
      </p>
    </section>
  );
}
