import { useId, type ReactNode } from 'react';
import { Icon } from '../components/Icon';
import { useDialogFocus } from '../components/useDialogFocus';
import './overlayPanel.css';

interface OverlayPanelProps {
  title: string;
  closeLabel: string;
  onClose: () => void;
  children?: ReactNode;
}

/** Modal panel over a backdrop; pressing the backdrop itself or Escape closes it. */
export function OverlayPanel({ title, closeLabel, onClose, children }: OverlayPanelProps) {
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLElement>(onClose);
  const titleId = useId();
  return (
    <div
      className="overlay-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <section
        ref={dialogRef}
        className="overlay-panel"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <div className="overlay-head">
          <h2 id={titleId}>{title}</h2>
          <button type="button" className="icon-button" aria-label={closeLabel} onClick={onClose}>
            <Icon name="close" />
          </button>
        </div>
        {children}
      </section>
    </div>
  );
}
