import { describe, expect, it } from 'vitest';
import { formatDateTime } from '../../format/dates';
import { gateNote, installerStartedText, releaseBadge, releaseHeading } from './releaseStatus';
import { updateCheck } from './testSupport';

describe('releaseBadge and releaseHeading', () => {
  it.each([
    [
      'gate closed outranks an available update',
      { download_enabled: false },
      'Download nicht freigegeben',
      true,
      'Eine neuere Tavonix-Version ist verfügbar.',
    ],
    [
      'gate closed, nothing newer',
      { download_enabled: false, update_available: false },
      'Download nicht freigegeben',
      false,
      'Du nutzt bereits diese oder eine neuere Version.',
    ],
    [
      'gate not asked',
      { download_gate_known: false, download_enabled: true },
      'Update verfügbar',
      true,
      'Eine neuere Tavonix-Version ist verfügbar.',
    ],
    ['newer version', {}, 'Update verfügbar', true, 'Eine neuere Tavonix-Version ist verfügbar.'],
    [
      'same version published',
      { update_available: false },
      'Aktueller Stand',
      false,
      'Du nutzt bereits diese oder eine neuere Version.',
    ],
    [
      'nothing published',
      { update_available: false, manifest: null },
      'Noch keine Veröffentlichung',
      false,
      'Du nutzt bereits diese oder eine neuere Version.',
    ],
  ])('%s', (_case, fields, badge, available, heading) => {
    const check = updateCheck(fields);
    expect(releaseBadge(check)).toEqual({ text: badge, available });
    expect(releaseHeading(check)).toBe(heading);
  });

  it('shows no release before any answer', () => {
    expect(releaseBadge(null)).toEqual({ text: 'Noch keine Veröffentlichung', available: false });
  });
});

describe('gateNote', () => {
  const withheld =
    'Die Halvenkor API hat Downloads für dieses Betriebssystem derzeit nicht freigegeben.';

  it.each([
    ['open gate', updateCheck(), null],
    ['gate not asked', updateCheck({ download_gate_known: false, download_enabled: false }), null],
    ['closed without time', updateCheck({ download_enabled: false }), withheld],
    [
      'closed with time',
      updateCheck({ download_enabled: false, download_gate_updated_at: '2026-03-01T08:00:00Z' }),
      `${withheld} Stand: ${formatDateTime('2026-03-01T08:00:00Z')}.`,
    ],
    ['no answer', null, null],
  ])('%s', (_case, check, note) => {
    expect(gateNote(check)).toBe(note);
  });
});

describe('installerStartedText', () => {
  it.each([
    [
      'linux',
      'Systemfreigabe geöffnet. Schließe Tavonix nach erfolgreicher Installation und starte es anschließend neu.',
    ],
    ['windows', 'Das Halvenkor-Setup wurde gestartet. Folge dem deutschen Installationsdialog.'],
  ])('%s', (platform, text) => {
    expect(installerStartedText(platform)).toBe(text);
  });
});
