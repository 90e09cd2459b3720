import { windowControls } from '../bridge/runtime';
import { Icon } from '../components/Icon';

/**
 * The window's own minimise, (maximise) and close buttons. They never move
 * the window, even inside a caption region.
 */
export function WindowControls({ maximise = false }: { maximise?: boolean }) {
  return (
    <>
      <button
        type="button"
        className="window-control"
        aria-label="Minimieren"
        data-tavonix-region="none"
        onClick={() => windowControls.minimise()}
      >
        <Icon name="minimise" size={14} />
      </button>
      {maximise && (
        <button
          type="button"
          className="window-control"
          aria-label="Maximieren"
          data-tavonix-region="none"
          onClick={() => windowControls.toggleMaximise()}
        >
          <Icon name="maximise" size={12} />
        </button>
      )}
      <button
        type="button"
        className="window-control window-control-close"
        aria-label="Schließen"
        data-tavonix-region="none"
        onClick={() => windowControls.close()}
      >
        <Icon name="close" size={14} />
      </button>
    </>
  );
}
