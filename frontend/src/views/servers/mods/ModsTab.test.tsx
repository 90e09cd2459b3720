import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { GameserverDetail, GameserverMod, GameserverMods } from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { ModsTab } from './ModsTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Mods: vi.fn(),
  SetModEnabled: vi.fn(),
  DeleteMod: vi.fn(),
}));

const service = vi.mocked(ServerService);

const essentials = {
  id: 'mod_ess',
  name: 'EssentialsX',
  display_name: 'Essentials',
  version: '2.20.1',
  author: 'EssentialsX Team',
  description: 'Grundlegende Befehle.',
  enabled: true,
};
const bare = { id: 'mod_bare', name: 'worldedit', enabled: false };

function modsAnswer(
  mods: object[] = [essentials, bare],
  capabilities: object = { mods_allowed: true, workshop_reason: null },
) {
  return GameserverMods.createFrom({ mods, capabilities });
}

async function settle() {
  await act(async () => undefined);
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

async function renderMods(online = false) {
  const detail = GameserverDetail.createFrom({ id: 'gs_1', online });
  const view = render(<ModsTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await settle();
  return view;
}

const row = (name: string) => screen.getByRole('listitem', { name });
const inRow = (name: string, button: string) =>
  within(row(name)).getByRole('button', { name: button });

beforeEach(() => {
  service.Mods.mockResolvedValue(modsAnswer());
  service.SetModEnabled.mockResolvedValue(GameserverMod.createFrom({}));
  service.DeleteMod.mockResolvedValue(undefined);
});

describe('ModsTab list', () => {
  it('shows each mod with its name, details and state', async () => {
    await renderMods();
    expect(service.Mods).toHaveBeenCalledWith('gs_1');
    expect(row('Essentials')).toHaveTextContent(
      /^Essentials2\.20\.1 · EssentialsX TeamGrundlegende Befehle\.Aktiv/,
    );
    expect(row('worldedit')).toHaveTextContent(/^worldeditKeine VersionsangabeDeaktiviert/);
    expect(inRow('Essentials', 'Deaktivieren')).toBeEnabled();
    expect(inRow('worldedit', 'Aktivieren')).toBeEnabled();
  });

  it.each([
    [{ version: '1.0' }, '1.0'],
    [{ author: 'Ada' }, 'Ada'],
    [{ version: '', author: null }, 'Keine Versionsangabe'],
  ])('joins the details %o as "%s"', async (fields, text) => {
    service.Mods.mockResolvedValue(modsAnswer([{ ...bare, ...fields }]));
    await renderMods();
    expect(within(row('worldedit')).getByText(text)).toBeVisible();
  });

  it('shows the empty state with its texts', async () => {
    service.Mods.mockResolvedValue(modsAnswer([]));
    await renderMods();
    expect(screen.getByText('Keine Mods installiert')).toBeVisible();
    expect(
      screen.getByText(
        'Die API meldet aktuell keine installierten Mods. Der Installationspfad bleibt ausgeblendet, bis source_path eindeutig dokumentiert ist.',
      ),
    ).toBeVisible();
  });

  it('shows the workshop note and the refusal line, and locks every button', async () => {
    service.Mods.mockResolvedValue(
      modsAnswer([essentials], {
        mods_allowed: false,
        workshop_reason: 'Für dieses Spiel gibt es keinen Steam Workshop.',
      }),
    );
    await renderMods();
    expect(screen.getByText('Mods sind für dieses Plattformprofil nicht freigegeben.')).toHaveClass(
      'panel-error',
    );
    expect(
      screen.getByText('Workshop: Für dieses Spiel gibt es keinen Steam Workshop.'),
    ).toBeVisible();
    expect(inRow('Essentials', 'Deaktivieren')).toBeDisabled();
    expect(inRow('Essentials', 'Entfernen')).toBeDisabled();
  });

  it('locks the buttons of an online server and says why on the toggle', async () => {
    await renderMods(true);
    const toggle = inRow('Essentials', 'Deaktivieren');
    expect(toggle).toBeDisabled();
    expect(toggle).toHaveAttribute('title', 'Server zuerst stoppen.');
    expect(inRow('Essentials', 'Entfernen')).toBeDisabled();
  });

  it('shows a failed load as the mapped error', async () => {
    service.Mods.mockRejectedValue(new Error('mods: 404 Not Found'));
    await renderMods();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die angeforderte Serverressource ist nicht verfügbar.',
    );
    expect(screen.queryByText('Keine Mods installiert')).not.toBeInTheDocument();
  });
});

describe('ModsTab actions', () => {
  it.each([
    ['Essentials', 'Deaktivieren', 'mod_ess', false],
    ['worldedit', 'Aktivieren', 'mod_bare', true],
  ])('%s: "%s" sends the opposite state and reloads', async (name, button, id, enabled) => {
    await renderMods();
    await click(inRow(name, button));
    expect(service.SetModEnabled).toHaveBeenCalledWith('gs_1', id, enabled);
    expect(service.Mods).toHaveBeenCalledTimes(2);
  });

  it('locks every mod while one is busy', async () => {
    let finish: () => void = () => undefined;
    service.SetModEnabled.mockReturnValue(
      new Promise((resolve) => (finish = () => resolve(GameserverMod.createFrom({})))),
    );
    await renderMods();
    await click(inRow('Essentials', 'Deaktivieren'));
    expect(inRow('worldedit', 'Aktivieren')).toBeDisabled();
    expect(inRow('worldedit', 'Entfernen')).toBeDisabled();
    expect(inRow('Essentials', 'Deaktivieren')).toHaveAttribute('aria-busy', 'true');

    await act(async () => finish());
    expect(inRow('worldedit', 'Aktivieren')).toBeEnabled();
  });

  it('keeps the error of a refused toggle without reloading', async () => {
    service.SetModEnabled.mockRejectedValue(new Error('SERVER_MUST_BE_STOPPED'));
    await renderMods();
    await click(inRow('Essentials', 'Deaktivieren'));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Der Gameserver muss für diese Aktion gestoppt sein.',
    );
    expect(service.Mods).toHaveBeenCalledTimes(1);
    expect(inRow('Essentials', 'Deaktivieren')).toBeEnabled();
  });

  it('asks before removing and sends nothing when declined', async () => {
    await renderMods();
    await click(inRow('Essentials', 'Entfernen'));
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent('Essentials wirklich entfernen?');
    await click(within(dialog).getByRole('button', { name: 'Abbrechen' }));
    expect(service.DeleteMod).not.toHaveBeenCalled();
  });

  it('removes after the question, named by its plain name without display name', async () => {
    await renderMods();
    await click(inRow('worldedit', 'Entfernen'));
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent('worldedit wirklich entfernen?');
    await click(within(dialog).getByRole('button', { name: 'Entfernen' }));
    expect(service.DeleteMod).toHaveBeenCalledWith('gs_1', 'mod_bare');
    expect(service.Mods).toHaveBeenCalledTimes(2);
  });
});
