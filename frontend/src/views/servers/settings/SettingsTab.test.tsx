import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  GameserverDetail,
  GameserverSettingsDocument,
  GameserverSettingsSchema,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { SettingsTab } from './SettingsTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Settings: vi.fn(),
  SettingsSchema: vi.fn(),
  UpdateSettings: vi.fn(),
}));

const settings = vi.mocked(ServerService.Settings);
const settingsSchema = vi.mocked(ServerService.SettingsSchema);
const updateSettings = vi.mocked(ServerService.UpdateSettings);

const stored = { name: 'Alpha', slots: 20, difficulty: 'normal', pvp: true, seed: 'abc', tick: 30 };

function documentOf(overrides: Record<string, unknown> = {}) {
  return GameserverSettingsDocument.createFrom({
    settings: stored,
    version: 7,
    apply_status: 'applied',
    updated_at: '2027-03-01T10:00:00Z',
    ...overrides,
  });
}

function schemaOf(overrides: Record<string, unknown> = {}) {
  return GameserverSettingsSchema.createFrom({
    game_contract: 'valheim-v2',
    requires_stopped: true,
    notes: ['Änderungen greifen', 'nach dem Neustart.'],
    fields: [
      { key: 'name', label: 'Servername', category: 'Server', input: 'text' },
      { key: 'slots', label: 'Slots', category: 'Server', input: 'number', min: 1, max: 64 },
      {
        key: 'difficulty',
        label: 'Schwierigkeit',
        category: 'Welt',
        input: 'select',
        options: ['easy', 'normal', 'hard'],
      },
      { key: 'pvp', label: 'PvP', category: '', input: 'boolean' },
      { key: 'seed', label: 'Seed', category: 'Welt', input: 'text', world_change: true },
      { key: 'tick', label: 'Tickrate', category: 'Netz', input: 'number', advanced: true },
    ],
    ...overrides,
  });
}

function detailOf(overrides: Record<string, unknown> = {}) {
  return GameserverDetail.createFrom({
    id: 'srv-1',
    online: false,
    capabilities: { settings: { read: true, write: true } },
    ...overrides,
  });
}

async function flush() {
  await act(async () => {});
}

async function renderTab(detail = detailOf()) {
  const view = render(<SettingsTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await flush();
  return view;
}

const saveButton = () => screen.getByRole('button', { name: /^Änderungen speichern|Speichert/ });

function type(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

async function click(name: string, scope: HTMLElement = document.body) {
  await act(async () => {
    fireEvent.click(within(scope).getByRole('button', { name }));
  });
}

const dialog = () => screen.getByRole('alertdialog');

beforeEach(() => {
  vi.useFakeTimers();
  settings.mockResolvedValue(documentOf());
  settingsSchema.mockResolvedValue(schemaOf());
  updateSettings.mockImplementation(async (_server, _version, _world, changed) =>
    documentOf({ settings: { ...stored, ...(changed as object) }, version: 8 }),
  );
});

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe('SettingsTab loading', () => {
  it('shows the spinner until document and schema are both there', async () => {
    let resolveSchema: (schema: GameserverSettingsSchema) => void = () => {};
    settingsSchema.mockReturnValue(new Promise((resolve) => (resolveSchema = resolve)));
    await renderTab();

    expect(screen.getByRole('status')).toHaveTextContent('Einstellungsschema wird geladen …');
    expect(screen.queryByRole('heading', { name: 'Servereinstellungen' })).toBeNull();
    expect(settings).toHaveBeenCalledWith('srv-1');
    expect(settingsSchema).toHaveBeenCalledWith('srv-1');

    await act(async () => resolveSchema(schemaOf()));
    expect(screen.getByRole('heading', { name: 'Servereinstellungen' })).toBeInTheDocument();
    expect(screen.queryByText('Einstellungsschema wird geladen …')).toBeNull();
  });

  it('lays out contract, status, notes, groups, labels and footer', async () => {
    await renderTab();

    expect(screen.getByText('valheim-v2')).toBeInTheDocument();
    expect(screen.getByText('Apply: applied')).toHaveAttribute('data-tone', 'online');
    expect(screen.getByText('Änderungen greifen nach dem Neustart.')).toBeInTheDocument();
    expect(screen.getAllByRole('heading', { level: 3 }).map((node) => node.textContent)).toEqual([
      'Server',
      'Welt',
      'Allgemein',
      'Netz',
    ]);
    expect(screen.getByLabelText('Seed · Weltänderung')).toHaveValue('abc');
    expect(screen.getByLabelText('Slots')).toHaveAttribute('type', 'number');
    expect(screen.getByLabelText('Slots')).toHaveAttribute('max', '64');
    expect(screen.getByLabelText('Schwierigkeit')).toHaveValue('normal');
    expect(screen.getByLabelText('PvP')).toBeChecked();
    expect(screen.getByText('Revision 7', { exact: false })).toHaveTextContent(/ · zuletzt \S/);
    expect(saveButton()).toHaveTextContent('Änderungen speichern (0)');
    expect(saveButton()).toBeDisabled();
  });

  it('folds advanced fields away, also in a group with nothing else', async () => {
    await renderTab();
    const network = screen.getByRole('region', { name: 'Netz' });
    const disclosure = within(network).getByText('Erweiterte Einstellungen').closest('details');

    expect(disclosure).not.toHaveAttribute('open');
    expect(disclosure).toContainElement(screen.getByLabelText('Tickrate'));
    expect(within(network).getByText('Erweitert')).toBeInTheDocument();
  });

  it('shows the mapped error and loads again on request', async () => {
    settings.mockRejectedValueOnce(new Error('gameserver settings request: NOT_FOUND: gone'));
    await renderTab();

    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die angeforderte Serverressource ist nicht verfügbar.',
    );
    expect(screen.queryByText('Einstellungsschema wird geladen …')).toBeNull();

    await click('Neu laden');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByLabelText('Servername')).toHaveValue('Alpha');
    expect(settings).toHaveBeenCalledTimes(2);
  });

  it('shows an empty state for a schema without fields', async () => {
    settingsSchema.mockResolvedValue(schemaOf({ fields: [] }));
    await renderTab();
    expect(screen.getByText('Keine Einstellungen verfügbar')).toBeInTheDocument();
  });

  it('loads the new server when the server changes', async () => {
    const view = await renderTab();
    type('Servername', 'Beta');
    view.rerender(
      <SettingsTab detail={detailOf({ id: 'srv-2' })} serverName="Beta" onChanged={vi.fn()} />,
    );
    await flush();

    expect(settings).toHaveBeenLastCalledWith('srv-2');
    expect(screen.getByLabelText('Servername')).toHaveValue('Alpha');
    expect(saveButton()).toHaveTextContent('(0)');
  });
});

describe('SettingsTab changes', () => {
  it('counts changes and marks changed fields', async () => {
    await renderTab();
    type('Slots', '25');
    fireEvent.click(screen.getByLabelText('PvP'));

    expect(saveButton()).toHaveTextContent('Änderungen speichern (2)');
    expect(saveButton()).toBeEnabled();
    expect(within(screen.getByTestId('setting-slots')).getByText('Geändert')).toBeInTheDocument();
    expect(within(screen.getByTestId('setting-name')).queryByText('Geändert')).toBeNull();
  });

  it.each([
    ['a text', 'Servername', 'Beta', 'Alpha'],
    ['a number', 'Slots', '30', '20'],
    ['a choice', 'Schwierigkeit', 'hard', 'normal'],
  ])('changing %s back leaves nothing to save', async (_case, label, other, original) => {
    await renderTab();
    type(label, other);
    expect(saveButton()).toHaveTextContent('(1)');
    type(label, original);

    expect(saveButton()).toHaveTextContent('Änderungen speichern (0)');
    expect(saveButton()).toBeDisabled();
    expect(screen.queryByText('Geändert')).toBeNull();
  });

  it('sends only the changed values with the version text and shows success for 2200 ms', async () => {
    // The platform may store a value other than the one sent; its answer wins.
    updateSettings.mockResolvedValueOnce(
      documentOf({ settings: { ...stored, slots: 25, name: 'Beta (2)' }, version: 8 }),
    );
    await renderTab();
    type('Slots', '25');
    type('Servername', 'Beta');
    await click('Änderungen speichern (2)');

    expect(updateSettings).toHaveBeenCalledWith('srv-1', '7', false, { slots: 25, name: 'Beta' });
    expect(screen.getByRole('status')).toHaveTextContent('Einstellungen wurden übernommen.');
    expect(screen.getByText('Revision 8', { exact: false })).toBeInTheDocument();
    expect(saveButton()).toHaveTextContent('Änderungen speichern (0)');
    expect(screen.getByLabelText('Servername')).toHaveValue('Beta (2)');
    expect(screen.getByLabelText('Slots')).toHaveValue(25);

    act(() => vi.advanceTimersByTime(2199));
    expect(screen.getByText('Einstellungen wurden übernommen.')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText('Einstellungen wurden übernommen.')).toBeNull();
  });

  it.each([
    ['rev-7', '"rev-7"'],
    [null, 'null'],
  ])('sends the version %j as %s', async (version, text) => {
    settings.mockResolvedValue(documentOf({ version }));
    await renderTab();
    type('Servername', 'Beta');
    await click('Änderungen speichern (1)');
    expect(updateSettings).toHaveBeenCalledWith('srv-1', text, false, { name: 'Beta' });
  });

  it('stores a number typed into a text field over a number, and text that is none', async () => {
    settingsSchema.mockResolvedValue(
      schemaOf({ fields: [{ key: 'slots', label: 'Slots', input: 'text' }] }),
    );
    await renderTab();
    type('Slots', '25');
    await click('Änderungen speichern (1)');
    expect(updateSettings).toHaveBeenLastCalledWith('srv-1', '7', false, { slots: 25 });

    type('Slots', '12a');
    await click('Änderungen speichern (1)');
    expect(updateSettings).toHaveBeenLastCalledWith('srv-1', '8', false, { slots: '12a' });
  });

  it('disables the controls and shows progress while saving', async () => {
    updateSettings.mockReturnValue(new Promise(() => {}));
    await renderTab();
    type('Servername', 'Beta');
    await click('Änderungen speichern (1)');

    expect(saveButton()).toHaveTextContent('Speichert …');
    expect(saveButton()).toBeDisabled();
    expect(screen.getByLabelText('Servername')).toBeDisabled();
  });
});

describe('SettingsTab world change', () => {
  it('sends nothing when the world change is declined', async () => {
    await renderTab();
    type('Seed · Weltänderung', 'xyz');
    await click('Änderungen speichern (1)');

    expect(dialog()).toHaveTextContent(
      'Diese Änderung betrifft die Spielwelt. Änderung ausdrücklich bestätigen?',
    );
    await click('Abbrechen', dialog());
    expect(updateSettings).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Seed · Weltänderung')).toHaveValue('xyz');
  });

  it('sends the confirmation along when the world change is confirmed', async () => {
    await renderTab();
    type('Seed · Weltänderung', 'xyz');
    await click('Änderungen speichern (1)');
    await click('Bestätigen', dialog());

    expect(updateSettings).toHaveBeenCalledWith('srv-1', '7', true, { seed: 'xyz' });
  });
});

describe('SettingsTab version conflict', () => {
  const conflict = 'Der Serverstand wurde zwischenzeitlich geändert. Bitte neu laden.';

  async function failWithConflict() {
    updateSettings.mockRejectedValueOnce(
      new Error('update gameserver settings: SETTINGS_VERSION_CONFLICT: outdated'),
    );
    await renderTab();
    type('Servername', 'Beta');
    await click('Änderungen speichern (1)');
  }

  it('shows the German text and keeps the edits', async () => {
    await failWithConflict();

    expect(screen.getByRole('alert')).toHaveTextContent(conflict);
    expect(screen.getByLabelText('Servername')).toHaveValue('Beta');
    expect(saveButton()).toHaveTextContent('Änderungen speichern (1)');
    expect(saveButton()).toBeEnabled();
  });

  it('offers no reload for other save errors', async () => {
    updateSettings.mockRejectedValueOnce(new Error('SERVER_MUST_BE_STOPPED'));
    await renderTab();
    type('Servername', 'Beta');
    await click('Änderungen speichern (1)');

    expect(screen.getByRole('alert')).toHaveTextContent(
      'Der Gameserver muss für diese Aktion gestoppt sein.',
    );
    expect(screen.queryByRole('button', { name: 'Neu laden' })).toBeNull();
  });

  it('keeps the edits when discarding them is declined', async () => {
    await failWithConflict();
    await click('Neu laden');

    expect(dialog()).toHaveTextContent('Ungespeicherte Änderungen verwerfen und neu laden?');
    await click('Abbrechen', dialog());
    expect(settings).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText('Servername')).toHaveValue('Beta');
  });

  it('reloads and resets the working copy when discarding is confirmed', async () => {
    await failWithConflict();
    settings.mockResolvedValue(documentOf({ settings: { ...stored, name: 'Gamma' }, version: 9 }));
    await click('Neu laden');
    await click('Verwerfen', dialog());

    expect(settings).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByLabelText('Servername')).toHaveValue('Gamma');
    expect(screen.getByText('Revision 9', { exact: false })).toBeInTheDocument();
    expect(saveButton()).toHaveTextContent('(0)');
  });
});

describe('SettingsTab disabled controls', () => {
  const controls = () => [
    ...screen.getAllByRole('textbox'),
    ...screen.getAllByRole('spinbutton'),
    ...screen.getAllByRole('combobox'),
    ...screen.getAllByRole('checkbox'),
  ];

  it('disables every control of a running server that must be stopped', async () => {
    await renderTab(detailOf({ online: true }));
    type('Servername', 'Beta');

    expect(
      screen.getByText('Stoppe den Gameserver, um diese Einstellungen zu ändern.'),
    ).toBeInTheDocument();
    expect(controls()).toHaveLength(6);
    for (const control of controls()) expect(control).toBeDisabled();
    expect(saveButton()).toBeDisabled();
  });

  it('disables every control without the write capability', async () => {
    await renderTab(detailOf({ capabilities: { settings: { read: true, write: false } } }));

    for (const control of controls()) expect(control).toBeDisabled();
    expect(saveButton()).toBeDisabled();
    expect(
      screen.queryByText('Stoppe den Gameserver, um diese Einstellungen zu ändern.'),
    ).toBeNull();
  });

  it.each([
    ['a stopped server', detailOf(), schemaOf()],
    [
      'a running server whose game allows it',
      detailOf({ online: true }),
      schemaOf({ requires_stopped: false }),
    ],
  ])('leaves the controls enabled for %s', async (_case, detail, schema) => {
    settingsSchema.mockResolvedValue(schema);
    await renderTab(detail);
    for (const control of controls()) expect(control).toBeEnabled();
  });
});
