import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { GameserverFileItem, GameserverFileRead } from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { createFakeEditor } from './fakeCodeEditor';
import { FileEditor } from './FileEditor';

vi.mock('../../../bridge/generated/ServerService', () => ({
  ReadFile: vi.fn(),
  WriteFile: vi.fn(),
}));
vi.mock('./codeEditor', async () => {
  const { createFakeEditor: fake } = await import('./fakeCodeEditor');
  return { loadCodeEditor: () => Promise.resolve(fake) };
});

const service = vi.mocked(ServerService);

const item = GameserverFileItem.createFrom({
  name: 'server.properties',
  path: 'cfg/server.properties',
  size_bytes: 12,
});

const read = (fields: Record<string, unknown>) =>
  GameserverFileRead.createFrom({ path: item.path, size_bytes: 12, ...fields });

async function openEditor(readOnly = false) {
  const onClose = vi.fn();
  render(
    <FileEditor serverId="gs_1" root="server" item={item} readOnly={readOnly} onClose={onClose} />,
  );
  await act(async () => undefined);
  return {
    onClose,
    area: () => screen.getByRole('textbox', { name: 'Inhalt von server.properties' }),
  };
}

async function type(area: HTMLElement, value: string) {
  await act(async () => fireEvent.input(area, { target: { value } }));
}

async function click(name: string) {
  await act(async () => fireEvent.click(screen.getByRole('button', { name })));
}

beforeEach(() => {
  service.ReadFile.mockResolvedValue(read({ encoding: 'utf-8', content: 'motd=A\n' }));
  service.WriteFile.mockResolvedValue(undefined);
});

describe('FileEditor opening', () => {
  it('shows the loading line, then the text with its path', async () => {
    let answer: (value: GameserverFileRead) => void = () => undefined;
    service.ReadFile.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(
      <FileEditor serverId="gs_1" root="server" item={item} readOnly={false} onClose={vi.fn()} />,
    );
    expect(screen.getByRole('status')).toHaveTextContent('Datei wird geladen …');
    expect(service.ReadFile).toHaveBeenCalledWith('gs_1', 'server', 'cfg/server.properties');

    await act(async () => answer(read({ encoding: 'base64', content: 'R3LDvMOfZQ==' })));
    expect(screen.queryByText('Datei wird geladen …')).not.toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Inhalt von server.properties' })).toHaveValue(
      'Grüße',
    );
    expect(screen.getByText('/server/cfg/server.properties')).toBeVisible();
    expect(createFakeEditor).toHaveBeenLastCalledWith(
      expect.objectContaining({ language: 'properties', readOnly: false }),
    );
  });

  it.each([
    [
      'a failed read',
      () =>
        service.ReadFile.mockRejectedValue(new Error('gameserver file read: FILE_NOT_FOUND: weg')),
      'Die angeforderte Serverressource ist nicht verfügbar.',
    ],
    [
      'bytes that are no UTF-8 text',
      () => service.ReadFile.mockResolvedValue(read({ encoding: 'base64', content: '/w==' })),
      'Die Datei enthält keinen UTF-8-Text und kann nur heruntergeladen werden.',
    ],
  ])('%s shows its error and no editor', async (_, arrange, message) => {
    arrange();
    await openEditor();
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Schließen' })).toBeEnabled();
  });
});

describe('FileEditor saving', () => {
  it('saves the UTF-8 bytes as Base64 under the same path and marks the text clean', async () => {
    const { area } = await openEditor();
    const save = screen.getByRole('button', { name: 'Speichern' });
    expect(save).toBeDisabled();

    await type(area(), 'motd=Grüße\n');
    expect(screen.getByText('Ungespeichert')).toBeVisible();
    await click('Speichern');

    expect(service.WriteFile).toHaveBeenCalledWith(
      'gs_1',
      'server',
      'cfg/server.properties',
      btoa('motd=Gr\u00c3\u00bc\u00c3\u009fe\n'),
    );
    expect(screen.getByRole('status')).toHaveTextContent('Datei gespeichert.');
    expect(screen.queryByText('Ungespeichert')).not.toBeInTheDocument();
    expect(save).toBeDisabled();
  });

  it('saves with Ctrl+S from the text', async () => {
    const { area } = await openEditor();
    await type(area(), 'motd=B\n');
    await act(async () => fireEvent.keyDown(area(), { key: 's', ctrlKey: true }));
    expect(service.WriteFile).toHaveBeenCalledTimes(1);
  });

  it('shows the progress while saving', async () => {
    let finish: () => void = () => undefined;
    service.WriteFile.mockReturnValue(new Promise((resolve) => (finish = () => resolve())));
    const { area } = await openEditor();
    await type(area(), 'x');
    await click('Speichern');
    expect(screen.getByRole('button', { name: 'Speichert …' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Schließen' })).toBeDisabled();
    await act(async () => finish());
    expect(screen.getByRole('button', { name: 'Schließen' })).toBeEnabled();
  });

  it('a failed save keeps the changes and says why', async () => {
    service.WriteFile.mockRejectedValue(new Error('gameserver file write: 429'));
    const { area } = await openEditor();
    await type(area(), 'x');
    await click('Speichern');
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.',
    );
    expect(screen.getByText('Ungespeichert')).toBeVisible();
    expect(area()).toHaveValue('x');
  });

  it('a read-only file cannot be changed or saved', async () => {
    const { area } = await openEditor(true);
    expect(area()).toHaveAttribute('readonly');
    expect(screen.getByText('Nur lesen')).toBeVisible();
    expect(screen.queryByRole('button', { name: 'Speichern' })).not.toBeInTheDocument();
    await act(async () => fireEvent.keyDown(area(), { key: 's', ctrlKey: true }));
    expect(service.WriteFile).not.toHaveBeenCalled();
  });
});

describe('FileEditor closing', () => {
  it('closes at once when nothing changed', async () => {
    const { onClose } = await openEditor();
    await click('Schließen');
    expect(onClose).toHaveBeenCalledWith(false);
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
  });

  it('asks before dropping changes; declining keeps them', async () => {
    const { onClose, area } = await openEditor();
    await type(area(), 'x');
    await click('Schließen');
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent('Ungespeicherte Änderungen verwerfen?');
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Abbrechen' })),
    );
    expect(onClose).not.toHaveBeenCalled();
    expect(area()).toHaveValue('x');

    await click('Schließen');
    await act(async () =>
      fireEvent.click(
        within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Verwerfen' }),
      ),
    );
    expect(onClose).toHaveBeenCalledWith(false);
    expect(service.WriteFile).not.toHaveBeenCalled();
  });

  it('tells the list that the file was saved', async () => {
    const { onClose, area } = await openEditor();
    await type(area(), 'x');
    await click('Speichern');
    await click('Schließen');
    expect(onClose).toHaveBeenCalledWith(true);
  });
});
