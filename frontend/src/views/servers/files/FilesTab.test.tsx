import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  BinaryPayload,
  GameserverDetail,
  GameserverFileList,
  GameserverFileRead,
  GameserverFileRoot,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { saveBinaryPayload } from '../../../bridge/results';
import { FilesTab } from './FilesTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  FileRoots: vi.fn(),
  Files: vi.fn(),
  ReadFile: vi.fn(),
  DownloadFile: vi.fn(),
  WriteFile: vi.fn(),
  MakeDirectory: vi.fn(),
  RenameFile: vi.fn(),
  DeleteFile: vi.fn(),
}));
vi.mock('../../../bridge/results', async (original) => ({
  ...(await original<typeof import('../../../bridge/results')>()),
  saveBinaryPayload: vi.fn(),
}));
vi.mock('./codeEditor', async () => {
  const { createFakeEditor } = await import('./fakeCodeEditor');
  return { loadCodeEditor: () => Promise.resolve(createFakeEditor) };
});

const service = vi.mocked(ServerService);
const save = vi.mocked(saveBinaryPayload);
const modified = '2026-12-13T10:00:00Z';

const dir = (path: string) => ({
  name: path.slice(path.lastIndexOf('/') + 1),
  path,
  directory: true,
  size_bytes: 0,
  modified_at: modified,
});
const file = (path: string, size_bytes = 92) => ({ ...dir(path), directory: false, size_bytes });

// The folders of the writable root "server"; "logs" is read-only.
const tree: Record<string, Record<string, object[]>> = {
  server: {
    '': [
      file('server.properties'),
      file('EssentialsX.jar', 2048),
      dir('world'),
      file('banned.txt', 4),
      dir('Plugins'),
      dir('a'),
    ],
    Plugins: [],
    a: [dir('a/b')],
    'a/b': [dir('a/b/c')],
    'a/b/c': [file('a/b/c/deep.cfg')],
    world: [file('world/huge.log', 2 * 1024 * 1024)],
  },
  logs: { '': [file('latest.log', 40)] },
};

function detailWith(write = true) {
  return GameserverDetail.createFrom({
    id: 'gs_1',
    capabilities: { files: { read: true, write } },
  });
}

async function settle() {
  await act(async () => undefined);
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

async function renderFiles(detail = detailWith()) {
  render(<FilesTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await settle();
}

const rows = () => screen.getAllByTestId('file-row');
const row = (name: string) => {
  const found = rows().find((entry) => within(entry).queryByText(name, { selector: '.file-name' }));
  if (!found) throw new Error(`no row ${name}`);
  return found;
};
const inRow = (name: string, button: string) =>
  within(row(name)).queryByRole('button', { name: button });
const head = (name: string) => screen.queryByRole('button', { name });
const crumb = () => document.querySelector('.file-crumb-path')?.textContent;
const lastListed = () => service.Files.mock.calls.at(-1)?.slice(1);

async function openFolder(name: string) {
  await click(within(row(name)).getByRole('button', { name }));
}

async function answerPrompt(value: string | null) {
  const dialog = screen.getByRole('dialog');
  if (value === null) {
    await click(within(dialog).getByRole('button', { name: 'Abbrechen' }));
    return;
  }
  fireEvent.change(within(dialog).getByRole('textbox'), { target: { value } });
  await act(async () => {
    fireEvent.submit(within(dialog).getByRole('textbox'));
  });
}

beforeEach(() => {
  service.FileRoots.mockResolvedValue([
    GameserverFileRoot.createFrom({ name: 'server', read_only: false }),
    GameserverFileRoot.createFrom({ name: 'logs', read_only: true }),
  ]);
  service.Files.mockImplementation(async (_, root, path) =>
    GameserverFileList.createFrom({ root, path, items: tree[root]?.[path] ?? [] }),
  );
  service.ReadFile.mockResolvedValue(
    GameserverFileRead.createFrom({ encoding: 'utf-8', content: 'motd=A\n' }),
  );
  for (const call of ['WriteFile', 'MakeDirectory', 'RenameFile', 'DeleteFile'] as const)
    service[call].mockResolvedValue(undefined);
});

describe('FilesTab listing', () => {
  it('shows the loading line, then the first root sorted with folders first', async () => {
    let answer: (roots: GameserverFileRoot[]) => void = () => undefined;
    service.FileRoots.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(<FilesTab detail={detailWith()} serverName="Alpha" onChanged={vi.fn()} />);
    expect(screen.getByRole('status')).toHaveTextContent('Dateien werden geladen …');
    expect(head('Aktualisieren')).toBeDisabled();

    await act(async () => answer([GameserverFileRoot.createFrom({ name: 'server' })]));
    expect(service.FileRoots).toHaveBeenCalledWith('gs_1');
    expect(service.Files).toHaveBeenCalledWith('gs_1', 'server', '');
    expect(screen.queryByText('Dateien werden geladen …')).not.toBeInTheDocument();
    expect(rows().map((entry) => entry.querySelector('.file-name')?.textContent)).toEqual([
      'a',
      'Plugins',
      'world',
      'banned.txt',
      'EssentialsX.jar',
      'server.properties',
    ]);
    expect(row('world')).toHaveTextContent(/^worldOrdner · 13\.12\.2026/);
    expect(row('server.properties')).toHaveTextContent(/server\.properties92 B · 13\.12\.2026/);
    expect(crumb()).toBe('/server');
  });

  it('names the roots, marking the read-only one, and shows the chosen one pressed', async () => {
    await renderFiles();
    const group = screen.getByRole('group', { name: 'Dateibereiche' });
    const [server, logs] = within(group).getAllByRole('button');
    expect(server).toHaveTextContent(/^server$/);
    expect(server).toHaveAttribute('aria-pressed', 'true');
    expect(logs).toHaveTextContent('logs · nur lesen');

    await click(logs);
    expect(lastListed()).toEqual(['logs', '']);
    expect(logs).toHaveAttribute('aria-pressed', 'true');
    expect(crumb()).toBe('/logs');
  });

  it('shows an empty folder as such', async () => {
    await renderFiles();
    await openFolder('Plugins');
    expect(screen.getByText('Ordner ist leer')).toBeVisible();
    expect(screen.getByText('In diesem Verzeichnis sind keine Einträge vorhanden.')).toBeVisible();
  });

  it('shows a server without roots as such', async () => {
    service.FileRoots.mockResolvedValue([]);
    await renderFiles();
    expect(screen.getByText('Keine Dateibereiche')).toBeVisible();
    expect(service.Files).not.toHaveBeenCalled();
    expect(head('Aktualisieren')).toBeDisabled();
  });

  it.each([
    ['the roots', 'FileRoots' as const],
    ['the first list', 'Files' as const],
  ])('a failure loading %s shows the mapped error and no empty state', async (_, call) => {
    service[call].mockRejectedValue(new Error('gameserver files request: 503 SERVICE_UNAVAILABLE'));
    await renderFiles();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );
    expect(screen.queryByText('Ordner ist leer')).not.toBeInTheDocument();
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('lists again with Aktualisieren, keeping the rows on a failure', async () => {
    await renderFiles();
    service.Files.mockRejectedValueOnce(new Error('gameserver files request: 429'));
    await click(head('Aktualisieren')!);
    expect(lastListed()).toEqual(['server', '']);
    expect(screen.getByRole('alert')).toHaveTextContent('Zu viele Aktionen in kurzer Zeit.');
    expect(rows()).toHaveLength(6);

    await click(head('Aktualisieren')!);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('FilesTab navigation', () => {
  it('opens folders and goes up one level at a time', async () => {
    await renderFiles();
    const upButton = screen.getByRole('button', { name: 'Übergeordneter Ordner' });
    expect(upButton).toBeDisabled();

    await openFolder('a');
    await openFolder('b');
    await openFolder('c');
    expect(lastListed()).toEqual(['server', 'a/b/c']);
    expect(crumb()).toBe('/server/a/b/c');

    await click(upButton);
    expect(lastListed()).toEqual(['server', 'a/b']);
    await click(upButton);
    expect(lastListed()).toEqual(['server', 'a']);
    await click(upButton);
    expect(lastListed()).toEqual(['server', '']);
    expect(crumb()).toBe('/server');
    expect(upButton).toBeDisabled();
  });

  it('takes the requested path when the answer names none', async () => {
    await renderFiles();
    service.Files.mockResolvedValueOnce(
      GameserverFileList.createFrom({ root: 'server', path: '' }),
    );
    await openFolder('world');
    expect(crumb()).toBe('/server/world');
  });

  it.each(['open', 'Download'])('%s on a file downloads it under its name', async (how) => {
    const payload = BinaryPayload.createFrom({ content_type: 'text/plain', data_base64: 'YQ==' });
    service.DownloadFile.mockResolvedValue(payload);
    await renderFiles();
    const name = how === 'open' ? 'server.properties' : 'Download';
    await click(within(row('server.properties')).getByRole('button', { name }));
    expect(service.DownloadFile).toHaveBeenCalledWith('gs_1', 'server', 'server.properties');
    expect(save).toHaveBeenCalledWith(payload, 'server.properties');
    expect(service.Files).toHaveBeenCalledTimes(1);
  });
});

describe('FilesTab write rules', () => {
  it('a read-only root shows no Ordner, Upload, Löschen or Umbenennen', async () => {
    await renderFiles();
    expect(head('Ordner')).toBeEnabled();
    expect(screen.getByLabelText('Upload')).toBeEnabled();

    await click(screen.getByRole('button', { name: 'logs · nur lesen' }));
    expect(head('Ordner')).toBeNull();
    expect(screen.queryByLabelText('Upload')).toBeNull();
    expect(inRow('latest.log', 'Löschen')).toBeNull();
    expect(inRow('latest.log', 'Umbenennen')).toBeNull();
    expect(inRow('latest.log', 'Download')).not.toBeNull();
    expect(inRow('latest.log', 'Ansehen')).not.toBeNull();
    expect(inRow('latest.log', 'Bearbeiten')).toBeNull();
  });

  it('without the write right there is no Ordner or Upload, and text files only open to read', async () => {
    await renderFiles(detailWith(false));
    expect(head('Ordner')).toBeNull();
    expect(screen.queryByLabelText('Upload')).toBeNull();
    expect(inRow('server.properties', 'Ansehen')).not.toBeNull();
    expect(inRow('server.properties', 'Löschen')).not.toBeNull();
  });

  it('offers the editor for small text files only', async () => {
    await renderFiles();
    expect(inRow('server.properties', 'Bearbeiten')).not.toBeNull();
    expect(inRow('banned.txt', 'Bearbeiten')).not.toBeNull();
    expect(inRow('EssentialsX.jar', 'Bearbeiten')).toBeNull();
    expect(inRow('world', 'Bearbeiten')).toBeNull();
    await openFolder('world');
    expect(inRow('huge.log', 'Bearbeiten')).toBeNull();
  });
});

describe('FilesTab upload', () => {
  it.each([
    ['at the root', [], 'a.txt'],
    ['in a folder', ['a'], 'a/a.txt'],
  ])('%s writes the bytes as Base64 and lists again', async (_, folders, target) => {
    await renderFiles();
    for (const folder of folders) await openFolder(folder);
    const listed = service.Files.mock.calls.length;
    const input = screen.getByLabelText<HTMLInputElement>('Upload');
    const chosen = new File([new Uint8Array([0x00, 0x41, 0xff])], 'a.txt');
    await act(async () => {
      fireEvent.change(input, { target: { files: [chosen] } });
    });

    expect(service.WriteFile).toHaveBeenCalledWith('gs_1', 'server', target, 'AEH/');
    expect(service.Files).toHaveBeenCalledTimes(listed + 1);
    expect(input.value).toBe('');
  });

  it('a failed upload shows its error and does not list again', async () => {
    service.WriteFile.mockRejectedValue(new Error('FILES_WRITE_CAPABILITY_UNAVAILABLE'));
    await renderFiles();
    await act(async () => {
      fireEvent.change(screen.getByLabelText('Upload'), {
        target: { files: [new File(['x'], 'x.txt')] },
      });
    });
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Diese Funktion ist für deinen Gameserver derzeit nicht verfügbar.',
    );
    expect(service.Files).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText('Upload')).toBeEnabled();
  });
});

describe('FilesTab new folder', () => {
  it('asks for the name and creates it in the current folder', async () => {
    await renderFiles();
    await openFolder('a');
    await click(head('Ordner')!);
    expect(screen.getByRole('textbox', { name: 'Name des neuen Ordners' })).toHaveFocus();
    await answerPrompt('  maps ');
    expect(service.MakeDirectory).toHaveBeenCalledWith('gs_1', 'server', 'a/maps');
    expect(lastListed()).toEqual(['server', 'a']);
  });

  it.each(['a/b', '/maps', 'x\\y', '..', '../etc', 'a..b'])(
    'refuses %j without sending anything',
    async (name) => {
      await renderFiles();
      await click(head('Ordner')!);
      await answerPrompt(name);
      expect(screen.getByRole('alert')).toHaveTextContent(
        'Der Ordnername darf keine Schrägstriche oder „..“ enthalten.',
      );
      expect(service.MakeDirectory).not.toHaveBeenCalled();
    },
  );

  it('does nothing when cancelled', async () => {
    await renderFiles();
    await click(head('Ordner')!);
    await answerPrompt(null);
    expect(service.MakeDirectory).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('FilesTab rename', () => {
  it('asks for the new name, prefilled, and renames within the same folder', async () => {
    await renderFiles();
    await openFolder('a');
    await openFolder('b');
    await openFolder('c');
    await click(inRow('deep.cfg', 'Umbenennen')!);
    expect(screen.getByRole('textbox', { name: 'Neuer Name' })).toHaveValue('deep.cfg');
    await answerPrompt('shallow.cfg');
    expect(service.RenameFile).toHaveBeenCalledWith(
      'gs_1',
      'server',
      'a/b/c/deep.cfg',
      'a/b/c/shallow.cfg',
    );
    expect(lastListed()).toEqual(['server', 'a/b/c']);
  });

  it.each([
    ['a separator', '../deep.cfg', 'Der Name darf keine Schrägstriche oder „..“ enthalten.'],
    ['the same name', ' server.properties ', null],
    ['a cancel', null, null],
  ])('sends nothing for %s', async (_, typed, message) => {
    await renderFiles();
    await click(inRow('server.properties', 'Umbenennen')!);
    await answerPrompt(typed);
    expect(service.RenameFile).not.toHaveBeenCalled();
    if (message) expect(screen.getByRole('alert')).toHaveTextContent(message);
    else expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('FilesTab delete', () => {
  it('asks with the name first and sends nothing when declined', async () => {
    await renderFiles();
    await click(inRow('server.properties', 'Löschen')!);
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent('server.properties wirklich löschen?');
    await click(within(dialog).getByRole('button', { name: 'Abbrechen' }));
    expect(service.DeleteFile).not.toHaveBeenCalled();
    expect(service.Files).toHaveBeenCalledTimes(1);
  });

  it('deletes after the confirmation, with progress, and lists again', async () => {
    let finish: () => void = () => undefined;
    service.DeleteFile.mockReturnValue(new Promise((resolve) => (finish = () => resolve())));
    await renderFiles();
    await click(inRow('world', 'Löschen')!);
    await click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Löschen' }));

    expect(service.DeleteFile).toHaveBeenCalledWith('gs_1', 'server', 'world');
    expect(inRow('world', 'Löschen')).toHaveAttribute('aria-busy', 'true');
    expect(inRow('server.properties', 'Download')).toBeDisabled();
    expect(head('Aktualisieren')).toBeDisabled();

    await act(async () => finish());
    expect(service.Files).toHaveBeenCalledTimes(2);
    expect(head('Aktualisieren')).toBeEnabled();
  });
});

describe('FilesTab editor', () => {
  it('opens a text file in place and lists again after it was saved', async () => {
    await renderFiles();
    await click(inRow('server.properties', 'Bearbeiten')!);
    expect(service.ReadFile).toHaveBeenCalledWith('gs_1', 'server', 'server.properties');
    expect(screen.getByRole('heading', { name: 'server.properties' })).toBeVisible();
    expect(screen.queryByTestId('file-row')).not.toBeInTheDocument();

    await act(async () => {
      fireEvent.input(screen.getByRole('textbox', { name: 'Inhalt von server.properties' }), {
        target: { value: 'motd=B\n' },
      });
    });
    await click(screen.getByRole('button', { name: 'Speichern' }));
    await click(screen.getByRole('button', { name: 'Schließen' }));

    expect(rows()).toHaveLength(6);
    expect(service.Files).toHaveBeenCalledTimes(2);
  });

  it('closing an unchanged file goes back without listing again', async () => {
    await renderFiles();
    await openFolder('a');
    await openFolder('b');
    await openFolder('c');
    await click(inRow('deep.cfg', 'Bearbeiten')!);
    await click(screen.getByRole('button', { name: 'Schließen' }));
    expect(crumb()).toBe('/server/a/b/c');
    expect(service.Files).toHaveBeenCalledTimes(4);
  });
});
