import type {
  PlatformStatus,
  PlatformStatusHistory,
  PlatformStatusHistoryEntry,
} from '../../bridge/generated/records';
import { formatDateTime } from '../../format/dates';
import { statusLabel, statusTone, type PlatformTone } from '../../format/platformStatus';

const trackLength = 12;

export interface HistoryPoint {
  tone: PlatformTone;
  tooltip: string;
}

export interface HistoryTrack {
  code: string;
  name: string;
  /** Changes within the window; the baseline does not count. */
  changes: number;
  points: HistoryPoint[];
}

function point(entry: PlatformStatusHistoryEntry): HistoryPoint {
  return {
    tone: statusTone(entry.status),
    tooltip: `${formatDateTime(entry.recorded_at)} · ${statusLabel(entry.status)} · ${entry.message}`,
  };
}

/**
 * One track per current component, in the status's order: its baseline and
 * its changes, the last twelve of them; a component without any shows its
 * current state as a single point.
 */
export function historyTracks(
  status: PlatformStatus | null,
  history: PlatformStatusHistory,
): HistoryTrack[] {
  return (status?.components ?? []).map((component) => {
    const changes = history.history.filter((entry) => entry.code === component.code);
    const baseline = history.baseline.find((entry) => entry.code === component.code);
    const track = (baseline ? [baseline, ...changes] : changes).slice(-trackLength);
    return {
      code: component.code,
      name: component.name,
      changes: changes.length,
      points:
        track.length > 0
          ? track.map(point)
          : [{ tone: statusTone(component.status), tooltip: statusLabel(component.status) }],
    };
  });
}

/** How many components are not running normally. */
export function componentsWithNotice(status: PlatformStatus | null): number {
  return (status?.components ?? []).filter((component) => statusTone(component.status) !== 'online')
    .length;
}
