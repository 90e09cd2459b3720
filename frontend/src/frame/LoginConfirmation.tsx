import { AppIcon } from '../components/AppIcon';
import './screens.css';

export function LoginConfirmation() {
  return (
    <div className="screen" data-testid="login-confirmation">
      <main className="boot-body">
        <AppIcon size={72} className="boot-icon" />
        <p className="boot-text" role="status">
          Anmeldung erfolgreich …
        </p>
      </main>
    </div>
  );
}
