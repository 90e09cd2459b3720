import { GameserverDetail } from '../../bridge/generated/records';
import { serverTabs, tabDisabled, type ServerTabId } from './serverTabs';

const full = {
  lifecycle: {},
  backups: { list: true },
  console: { read: true },
  files: { read: true },
  settings: { read: true },
};

function disabledTabs(source: Record<string, unknown> | null): ServerTabId[] {
  const detail = source === null ? null : GameserverDetail.createFrom(source);
  return serverTabs.filter((tab) => tabDisabled(tab, detail)).map((tab) => tab.id);
}

describe('server tabs', () => {
  it('keeps the nine tabs in their order', () => {
    expect(serverTabs.map((tab) => tab.label)).toEqual([
      'Übersicht',
      'Backups',
      'Einstellungen',
      'Konsole',
      'Dateien',
      'Logs',
      'Mods',
      'Zugriff',
      'Aktivität',
    ]);
  });

  it.each<[string, Record<string, unknown> | null, ServerTabId[]]>([
    ['no detail loaded yet', null, []],
    ['every capability', { capabilities: full, access: { mods_supported: true } }, []],
    ['absent access', { capabilities: full }, ['mods']],
    [
      'absent capabilities',
      { access: { mods_supported: true } },
      ['backups', 'settings', 'console', 'files'],
    ],
    [
      'backups and files withheld',
      {
        capabilities: { ...full, backups: { list: false }, files: { read: false } },
        access: { mods_supported: false },
      },
      ['backups', 'files', 'mods'],
    ],
  ])('disables by capability: %s', (_, detail, expected) => {
    expect(disabledTabs(detail)).toEqual(expected);
  });
});
