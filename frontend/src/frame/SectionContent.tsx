import { lazy, Suspense } from 'react';
import type { DashboardServer, GameserverSummary } from '../bridge/generated/records';
import { Spinner } from '../components/Spinner';
import { SectionBoundary } from './SectionBoundary';
import { SectionPlaceholder } from './SectionPlaceholder';
import type { SectionId } from './sections';

// Loaded when the section first opens: it brings the chart library along.
const ServersPage = lazy(() => import('../views/servers/ServersPage'));

interface SectionContentProps {
  section: SectionId;
  servers: readonly DashboardServer[];
  selectedServerId: string | null;
  selectServer: (serverId: string | null) => void;
  onServersListed: (servers: readonly GameserverSummary[]) => void;
}

function SectionLoading() {
  return (
    <div className="section-loading" role="status">
      <Spinner />
      Bereich wird geladen …
    </div>
  );
}

/** The content root of the visible section. */
export function SectionContent({
  section,
  servers,
  selectedServerId,
  selectServer,
  onServersListed,
}: SectionContentProps) {
  return (
    <div className="section-root" data-testid={`section-${section}`}>
      <SectionBoundary key={section}>
        <Suspense fallback={<SectionLoading />}>
          {section === 'servers' ? (
            <ServersPage
              initialServers={servers}
              selectedId={selectedServerId}
              onSelect={selectServer}
              onServersListed={onServersListed}
            />
          ) : (
            <SectionPlaceholder section={section} />
          )}
        </Suspense>
      </SectionBoundary>
    </div>
  );
}
