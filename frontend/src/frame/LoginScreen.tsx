import { useEffect, useRef, useState } from 'react';
import { sessionInvalid } from '../bridge/errors';
import * as AuthService from '../bridge/generated/AuthService';
import { copyText } from '../bridge/results';
import { AppIcon } from '../components/AppIcon';
import { Icon } from '../components/Icon';
import { Spinner } from '../components/Spinner';
import { LoginTitleBar } from './LoginTitleBar';
import type { WindowMode } from './windowMode';
import './screens.css';

interface LoginScreenProps {
  mode: WindowMode;
  pending: boolean;
  // The sign-in address handed to the browser, while the login waits for it.
  loginURL?: string;
  error?: string;
  // Signed out because the session was no longer valid.
  sessionLost?: boolean;
  onLogin: () => void;
  onCancel: () => void;
  onRetry: () => void;
}

export function LoginScreen({
  mode,
  pending,
  loginURL,
  error,
  sessionLost,
  onLogin,
  onCancel,
  onRetry,
}: LoginScreenProps) {
  const mainButton = useRef<HTMLButtonElement>(null);
  const wasPending = useRef(pending);

  // The disabled main button loses the focus while waiting; it gets it back
  // afterwards unless the user has put it elsewhere.
  useEffect(() => {
    const focusLost = document.activeElement === null || document.activeElement === document.body;
    if (wasPending.current && !pending && focusLost) mainButton.current?.focus();
    wasPending.current = pending;
  }, [pending]);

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
        {!error && sessionLost && (
          <div className="login-notice" role="status" data-testid="login-session-lost">
            <Icon name="info" />
            <span>{sessionInvalid} Bitte melde dich erneut an.</span>
          </div>
        )}

        <div className="login-actions">
          <button
            ref={mainButton}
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
        {pending && <PendingSignIn url={loginURL} onCancel={onCancel} />}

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

const copiedText = 'Link kopiert.';
const copyFailedText = 'Der Link konnte nicht in die Zwischenablage kopiert werden.';
const reopenFailedText = 'Der Browser konnte nicht geöffnet werden.';

// While the browser has the sign-in: give up, or take the address to a
// browser that did not open or was closed.
function PendingSignIn({ url, onCancel }: { url?: string; onCancel: () => void }) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  const [note, setNote] = useState('');

  useEffect(() => cancelButton.current?.focus(), []);

  const copy = async (address: string) => {
    try {
      await copyText(address);
      setNote(copiedText);
    } catch {
      setNote(copyFailedText);
    }
  };

  const reopen = async () => {
    setNote('');
    try {
      await AuthService.ReopenLoginURL();
    } catch {
      setNote(reopenFailedText);
    }
  };

  return (
    <div className="login-pending" data-testid="login-pending">
      <div className="login-pending-actions">
        <button ref={cancelButton} type="button" className="btn" onClick={onCancel}>
          Abbrechen
        </button>
        {url && (
          <>
            <button type="button" className="btn btn-ghost" onClick={() => void copy(url)}>
              Link kopieren
            </button>
            <button type="button" className="btn btn-ghost" onClick={() => void reopen()}>
              Link erneut öffnen
            </button>
          </>
        )}
      </div>
      <p className="login-pending-note" role="status">
        {note}
      </p>
    </div>
  );
}
