import type { PlatformComponent } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { EmptyState, Panel } from '../../components/Panel';
import { StatusDot } from '../../components/StatusDot';
import { formatDateTime } from '../../format/dates';
import { statusLabel, statusTone } from '../../format/platformStatus';
import './status.css';

/** Every published platform service with its state. */
export function ServicesPanel({ components }: { components: readonly PlatformComponent[] }) {
  return (
    <Panel
      eyebrow="HALVENKOR-DIENSTE"
      heading="Dienste"
      actions={<span className="status-note">Automatisch alle 30 Sekunden aktualisiert</span>}
      className="status-services"
    >
      {components.length === 0 ? (
        <EmptyState
          icon={<Icon name="shield" size={26} />}
          title="Zurzeit sind keine einzelnen Dienste aufgelistet"
        />
      ) : (
        <ul className="status-service-list">
          {components.map((component) => (
            <li key={component.code} className="status-service" data-testid="status-service">
              <StatusDot tone={statusTone(component.status)} />
              <div className="status-service-text">
                <strong>{component.name}</strong>
                <span>{component.message || component.status}</span>
              </div>
              <div className="status-service-side">
                <span className="status-service-label" data-tone={statusTone(component.status)}>
                  {statusLabel(component.status)}
                </span>
                <span>{formatDateTime(component.updated_at)}</span>
              </div>
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}
