import { Icon } from '../components/Icon';
import { sectionLabel } from './sections';
import './sectionPlaceholder.css';

/** Stands in for a section whose view is not available in this version. */
export function SectionPlaceholder({ section }: { section: string }) {
  return (
    <div className="section-placeholder" data-testid="section-placeholder">
      <span className="section-placeholder-icon">
        <Icon name="shield" size={30} />
      </span>
      <h1>{sectionLabel(section)}</h1>
      <p>Dieser Bereich wird derzeit vorbereitet und in einer kommenden Version freigeschaltet.</p>
      <span className="badge">Bereich noch nicht freigeschaltet</span>
    </div>
  );
}
