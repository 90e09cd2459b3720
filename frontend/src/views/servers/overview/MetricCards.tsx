import type {
  GameserverMaintenance,
  GameserverStorage,
  RuntimeMetrics,
} from '../../../bridge/generated/records';
import { formatBytes, formatUptime } from '../../../format/sizes';

interface MetricCardsProps {
  metrics: RuntimeMetrics | null;
  storage: GameserverStorage | null;
  maintenance: GameserverMaintenance | null;
}

const isNumber = (value: unknown): value is number => typeof value === 'number';

const percent = (value: number | null | undefined) =>
  isNumber(value) ? `${value.toFixed(1)} %` : '—';

function playersText(metrics: RuntimeMetrics | null): string {
  const current = metrics?.players_current;
  if (!isNumber(current)) return '—';
  const max = metrics?.players_max;
  return isNumber(max) ? `${current} / ${max}` : String(current);
}

const readiness = (ready: boolean) => (ready ? 'bereit' : 'nicht bereit');

/** The live figures of the status panel: cards, storage breakdown, maintenance readiness. */
export function MetricCards({ metrics, storage, maintenance }: MetricCardsProps) {
  const cards: { label: string; value: string; sub?: string }[] = [
    { label: 'Spieler', value: playersText(metrics) },
    { label: 'Laufzeit', value: formatUptime(metrics?.uptime_seconds) },
    { label: 'Prozessor', value: percent(metrics?.cpu_percent) },
    { label: 'Arbeitsspeicher', value: formatBytes(metrics?.memory_bytes) },
    storage
      ? {
          label: 'Speicher',
          value: percent(storage.customer_percent),
          sub: `${formatBytes(storage.customer_used_bytes)} / ${formatBytes(storage.customer_quota_bytes)}`,
        }
      : { label: 'Speicher', value: '—' },
    { label: 'Version', value: metrics?.server_version || '—' },
  ];
  return (
    <>
      <dl className="metric-cards">
        {cards.map(({ label, value, sub }) => (
          <div key={label} className="metric-card">
            <dt>{label}</dt>
            <dd>
              <span className="metric-value">{value}</span>
              {sub && <span className="metric-sub">{sub}</span>}
            </dd>
          </div>
        ))}
      </dl>
      {storage && (
        <ul className="metric-line" aria-label="Speicheraufteilung">
          {(
            [
              ['Server', storage.server_bytes],
              ['Config', storage.config_bytes],
              ['Logs', storage.logs_bytes],
              ['Backups', storage.backups_bytes],
              ['Temp', storage.temp_bytes],
            ] as const
          ).map(([label, bytes]) => (
            <li key={label}>
              {label} <strong>{formatBytes(bytes)}</strong>
            </li>
          ))}
        </ul>
      )}
      {maintenance && (
        <ul className="metric-line" aria-label="Wartungsbereitschaft">
          {(
            [
              ['Update', maintenance.update_ready],
              ['Reinstall', maintenance.reinstall_ready],
              ['Backup', maintenance.backup_ready],
            ] as const
          ).map(([label, ready]) => (
            <li key={label} data-ready={ready}>
              {label}: <strong>{readiness(ready)}</strong>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
