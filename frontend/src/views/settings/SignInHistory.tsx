import { Panel } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { Icon } from '../../components/Icon';
import { formatDateTime } from '../../format/dates';
import { deviceLabel, securityEventLabel } from './accountLabels';
import type { AccountView } from './useAccountView';

/** The account's recent sign-ins and security changes, newest first as the platform sends them. */
export function SignInHistory({ view }: { view: AccountView }) {
  return (
    <Panel
      eyebrow="KONTOSICHERHEIT"
      heading="Anmeldeverlauf"
      actions={
        <button
          type="button"
          className="btn btn-small"
          disabled={view.loading}
          aria-busy={view.loading || undefined}
          onClick={() => void view.load()}
        >
          {view.loading ? <Spinner size="small" /> : <Icon name="refresh" size={14} />}
          Aktualisieren
        </button>
      }
    >
      {view.events.length === 0 ? (
        <p className="account-text">Noch keine Sicherheitsereignisse vorhanden</p>
      ) : (
        <ul className="security-events">
          {view.events.map((event) => (
            <li
              key={event.id}
              className="security-event"
              data-outcome={event.success ? 'success' : 'failed'}
              data-testid="security-event"
            >
              <span className="security-event-mark" aria-hidden="true">
                <Icon name={event.success ? 'check' : 'close'} size={14} />
              </span>
              <div className="security-event-text">
                <strong>{securityEventLabel(event.type)}</strong>
                <span>{deviceLabel(event.user_agent)}</span>
              </div>
              <div className="security-event-facts">
                <span className="security-event-outcome">
                  {event.success ? 'Erfolgreich' : 'Fehlgeschlagen'}
                </span>
                <span>
                  {event.ip_address
                    ? `Netzwerkadresse: ${event.ip_address}`
                    : 'Netzwerkadresse nicht verfügbar'}
                </span>
                <time dateTime={event.created_at}>{formatDateTime(event.created_at)}</time>
              </div>
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}
