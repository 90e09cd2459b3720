import type { TavonixUpdateCheck } from '../../bridge/generated/records';
import { formatDateTime } from '../../format/dates';

export const noNotesText = 'Für diese Version wurden keine zusätzlichen Hinweise veröffentlicht.';

export interface ReleaseBadge {
  text: string;
  /** Drawn in the highlighted style: a newer version exists. */
  available: boolean;
}

function downloadsWithheld(check: TavonixUpdateCheck): boolean {
  return check.download_gate_known && !check.download_enabled;
}

/** The badge of the version row; the gate outranks an available update. */
export function releaseBadge(check: TavonixUpdateCheck | null): ReleaseBadge {
  const available = check?.update_available ?? false;
  if (check && downloadsWithheld(check)) return { text: 'Download nicht freigegeben', available };
  if (available) return { text: 'Update verfügbar', available };
  if (check?.manifest) return { text: 'Aktueller Stand', available };
  return { text: 'Noch keine Veröffentlichung', available };
}

export function releaseHeading(check: TavonixUpdateCheck): string {
  return check.update_available
    ? 'Eine neuere Tavonix-Version ist verfügbar.'
    : 'Du nutzt bereits diese oder eine neuere Version.';
}

/** Why no download is offered, when the API withholds downloads for this system. */
export function gateNote(check: TavonixUpdateCheck | null): string | null {
  if (!check || !downloadsWithheld(check)) return null;
  const note =
    'Die Halvenkor API hat Downloads für dieses Betriebssystem derzeit nicht freigegeben.';
  return check.download_gate_updated_at
    ? `${note} Stand: ${formatDateTime(check.download_gate_updated_at)}.`
    : note;
}

/** What happens once the installer has been started on that platform. */
export function installerStartedText(platform: string): string {
  return platform === 'linux'
    ? 'Systemfreigabe geöffnet. Schließe Tavonix nach erfolgreicher Installation und starte es anschließend neu.'
    : 'Das Halvenkor-Setup wurde gestartet. Folge dem deutschen Installationsdialog.';
}
