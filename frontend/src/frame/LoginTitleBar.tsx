import { AppIcon } from '../components/AppIcon';
import { uiVersion } from './appVersion';
import { WindowControls } from './WindowControls';

/** Title bar of the sign-in window: the whole bar moves the window, its buttons do not. */
export function LoginTitleBar() {
  return (
    <header className="login-title-bar" data-tavonix-region="caption">
      <AppIcon size={16} />
      <span className="login-title-name">Tavonix</span>
      <span className="login-title-version">v{uiVersion}</span>
      <span className="login-title-spacer" />
      <WindowControls />
    </header>
  );
}
