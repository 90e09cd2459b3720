import { AppIcon } from '../components/AppIcon';
import { Icon } from '../components/Icon';
import { Spinner } from '../components/Spinner';
import { LoginTitleBar } from './LoginTitleBar';
import type { WindowMode } from './windowMode';
import './screens.css';

interface LoginScreenProps {
  mode: WindowMode;
  pending: boolean;
  error?: string;
  onLogin: () => void;
  onRetry: () => void;
}

export function LoginScreen({ mode, pending, error, onLogin, onRetry }: LoginScreenProps) {
  return (
    <div className="screen login-screen" data-testid="login-screen">
      <div className="login-glow login-glow-blue" aria-hidden="true" />
      <div className="login-glow login-glow-magenta" aria-hidden="true" />
      <main className="login-body">
        <div className="login-brand">
          <AppIcon size={44} />
          <div>
            <div className="login-brand-name">TAVONIX</div>
            <div className="login-brand-claim">PLAY. CONNECT. CONQUER.</div>
          </div>
        </div>

        <p className="login-eyebrow">HALVENKOR FÜR DEN DESKTOP</p>
        <h1 className="login-heading">
          Deine Server.
          <br />
          Deine Freunde. Eine App.
        </h1>
        <p className="login-lead">
          Tavonix verbindet sich sicher mit deinem Halvenkor-Konto. Deine Zugangsdaten werden
          ausschließlich im zentralen Halvenkor-Login im Systembrowser eingegeben.
        </p>

        {error && (
          <div className="login-error" role="alert" data-testid="login-error">
            <Icon name="shield" />
            <span>{error}</span>
          </div>
        )}

        <div className="login-actions">
          <button
            type="button"
            className="btn btn-primary btn-large login-main-button"
            disabled={pending}
            onClick={onLogin}
          >
            {pending ? <Spinner /> : <Icon name="play" />}
            {pending ? 'Warte auf Anmeldung im Browser …' : 'Mit Halvenkor anmelden'}
          </button>
          {error && (
            <button type="button" className="btn btn-large" onClick={onRetry}>
              Anmeldung erneut prüfen
            </button>
          )}
        </div>

        <p className="login-security">
          <Icon name="shield" size={15} />
          Sichere Anmeldung im Browser · Zugangsdaten bleiben bei Halvenkor · geschützte Speicherung
        </p>
      </main>
      <footer className="login-footer">
        <span>Tavonix</span>
        <span aria-hidden="true">•</span>
        <span>Ein Produkt von Halvenkor</span>
      </footer>
      {/* Last in the focus order, so Tab reaches the sign-in button first; drawn on top. */}
      {mode === 'auth' && <LoginTitleBar />}
    </div>
  );
}
