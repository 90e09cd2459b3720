import type { ReactNode } from 'react';
import { Icon } from '../components/Icon';
import './overlayPanel.css';

interface OverlayPanelProps {
  title: string;
  closeLabel: string;
  onClose: () => void;
  children?: ReactNode;
}

/** Modal panel over a backdrop; pressing the backdrop itself closes it. */
export function OverlayPanel({ title, closeLabel, onClose, children }: OverlayPanelProps) {
  return (
    <div
      className="overlay-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <section className="overlay-panel" role="dialog" aria-modal="true" aria-label={title}>
        <header className="overlay-head">
          <h2>{title}</h2>
          <button type="button" className="icon-button" aria-label={closeLabel} onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        {children}
      </section>
    </div>
  );
}
