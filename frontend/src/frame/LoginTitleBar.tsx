import { windowControls } from '../bridge/runtime';
import { AppIcon } from '../components/AppIcon';
import { Icon } from '../components/Icon';
import { uiVersion } from './appVersion';

/** Title bar of the sign-in window: the whole bar moves the window, its buttons do not. */
export function LoginTitleBar() {
  return (
    <header className="login-title-bar" data-tavonix-region="caption">
      <AppIcon size={16} />
      <span className="login-title-name">Tavonix</span>
      <span className="login-title-version">v{uiVersion}</span>
      <span className="login-title-spacer" />
      <button
        type="button"
        className="window-control"
        aria-label="Minimieren"
        data-tavonix-region="none"
        onClick={() => windowControls.minimise()}
      >
        <Icon name="minimise" size={14} />
      </button>
      <button
        type="button"
        className="window-control window-control-close"
        aria-label="Schließen"
        data-tavonix-region="none"
        onClick={() => windowControls.close()}
      >
        <Icon name="close" size={14} />
      </button>
    </header>
  );
}
