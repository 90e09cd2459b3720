import { SectionPlaceholder } from './SectionPlaceholder';
import type { SectionId } from './sections';

/** The content root of the visible section. */
export function SectionContent({ section }: { section: SectionId }) {
  return (
    <div className="section-root" data-testid={`section-${section}`}>
      <SectionPlaceholder section={section} />
    </div>
  );
}
