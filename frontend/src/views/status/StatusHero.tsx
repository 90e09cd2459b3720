import type { PlatformStatus } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { formatDateTime } from '../../format/dates';
import { statusLabel, statusTone } from '../../format/platformStatus';
import { componentsWithNotice } from './statusHistory';
import './status.css';

interface StatusHeroProps {
  status: PlatformStatus | null;
  loading: boolean;
}

/** The platform's overall state, coloured by its tone. */
export function StatusHero({ status, loading }: StatusHeroProps) {
  const tone = statusTone(status?.overall);
  return (
    <section className="status-hero" data-tone={tone} data-testid="status-hero" aria-live="polite">
      <span className="status-orb" aria-hidden="true" />
      <div className="status-hero-text">
        <Eyebrow>PLATTFORMSTATUS</Eyebrow>
        <h2>{loading ? 'Status wird geladen …' : statusLabel(status?.overall)}</h2>
        <p>
          {status?.message || 'Hier siehst du, ob die wichtigsten Halvenkor-Dienste normal laufen.'}
        </p>
      </div>
      <div className="status-hero-side">
        <strong>{componentsWithNotice(status)}</strong>
        <span>Dienste mit Hinweis</span>
        <span className="status-hero-time">
          {status?.updated_at
            ? `Stand ${formatDateTime(status.updated_at)}`
            : 'Noch kein Statuszeitpunkt'}
        </span>
      </div>
    </section>
  );
}
