import { AppIcon } from '../components/AppIcon';
import './screens.css';

export function LoginConfirmation() {
  return (
    <div className="screen" data-testid="login-confirmation">
      <div className="boot-body" role="status">
        <AppIcon size={72} className="boot-icon" />
        <p className="boot-text">Anmeldung erfolgreich …</p>
      </div>
    </div>
  );
}
