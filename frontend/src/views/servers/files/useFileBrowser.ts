import { useCallback, useEffect, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import type { GameserverFileItem, GameserverFileRoot } from '../../../bridge/generated/records';
import {
  DeleteFile,
  DownloadFile,
  FileRoots,
  Files,
  MakeDirectory,
  RenameFile,
  WriteFile,
} from '../../../bridge/generated/ServerService';
import { fileToBase64, saveBinaryPayload } from '../../../bridge/results';
import type { ConfirmOptions } from '../../../components/useConfirm';
import type { PromptOptions } from '../../../components/usePrompt';
import { entryNameError, folderNameError, isPlainName } from './entryNames';
import { sortFileItems } from './fileOrder';
import { joinPath, parentPath } from './filePaths';

type Confirm = (message: string, options?: ConfirmOptions) => Promise<boolean>;
type Prompt = (label: string, options?: PromptOptions) => Promise<string | null>;

/** What is under way: the list, an action of the head, or one on an item (keyed by its path). */
export type FileBusy =
  | 'list'
  | 'upload'
  | 'folder'
  | `download:${string}`
  | `rename:${string}`
  | `delete:${string}`
  | null;

/** The file roots of one server, the folder shown and the actions on its entries. */
export function useFileBrowser(serverId: string, confirm: Confirm, prompt: Prompt) {
  const [roots, setRoots] = useState<GameserverFileRoot[] | null>(null);
  const [root, setRoot] = useState<string | null>(null);
  const [path, setPath] = useState('');
  const [items, setItems] = useState<GameserverFileItem[]>([]);
  const [listed, setListed] = useState(false);
  const [busy, setBusy] = useState<FileBusy>('list');
  const [error, setError] = useState<string | null>(null);

  // Lists the folder; a failure keeps what was shown before.
  const fetchList = useCallback(
    async (forRoot: string, target: string) => {
      setError(null);
      try {
        const result = await Files(serverId, forRoot, target);
        setPath(result.path || target);
        setItems(sortFileItems(result.items));
        setListed(true);
      } catch (failure) {
        setError(serverErrorText(failure));
      }
    },
    [serverId],
  );

  useEffect(() => {
    let current = true;
    FileRoots(serverId)
      .then(async (received) => {
        if (!current) return;
        setRoots(received);
        const first = received[0]?.name ?? null;
        setRoot(first);
        if (first) await fetchList(first, '');
      })
      .catch((failure: unknown) => {
        if (current) setError(serverErrorText(failure));
      })
      .finally(() => {
        if (current) setBusy(null);
      });
    return () => {
      current = false;
    };
  }, [serverId, fetchList]);

  const rootInfo = roots?.find((entry) => entry.name === root) ?? null;
  const readOnly = rootInfo?.read_only ?? true;

  // One action at a time: every button waits until the list shows its outcome.
  const run = async (key: FileBusy, work: () => Promise<void>) => {
    setBusy(key);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(serverErrorText(failure));
    } finally {
      setBusy(null);
    }
  };

  const list = (target = path) => {
    if (!root) return Promise.resolve();
    return run('list', () => fetchList(root, target));
  };

  const selectRoot = (name: string) => {
    if (name === root) return Promise.resolve();
    setRoot(name);
    setPath('');
    setItems([]);
    setListed(false);
    return run('list', () => fetchList(name, ''));
  };

  const up = () => list(parentPath(path));

  const download = (item: GameserverFileItem) => {
    if (!root) return Promise.resolve();
    return run(`download:${item.path}`, async () =>
      saveBinaryPayload(await DownloadFile(serverId, root, item.path), item.name),
    );
  };

  const open = (item: GameserverFileItem) => (item.directory ? list(item.path) : download(item));

  const upload = (file: File) => {
    if (!root || readOnly) return Promise.resolve();
    return run('upload', async () => {
      await WriteFile(serverId, root, joinPath(path, file.name), await fileToBase64(file));
      await fetchList(root, path);
    });
  };

  // A typed name stays inside its folder; blank or cancelled asks nothing of the platform.
  const askName = async (label: string, refusal: string, options?: PromptOptions) => {
    const typed = (await prompt(label, options))?.trim();
    if (!typed) return null;
    if (isPlainName(typed)) return typed;
    setError(refusal);
    return null;
  };

  const makeFolder = async () => {
    if (!root || readOnly) return;
    const name = await askName('Name des neuen Ordners', folderNameError, {
      confirmLabel: 'Anlegen',
    });
    if (!name) return;
    await run('folder', async () => {
      await MakeDirectory(serverId, root, joinPath(path, name));
      await fetchList(root, path);
    });
  };

  const rename = async (item: GameserverFileItem) => {
    if (!root || readOnly) return;
    const name = await askName('Neuer Name', entryNameError, {
      initialValue: item.name,
      confirmLabel: 'Umbenennen',
    });
    if (!name || name === item.name) return;
    await run(`rename:${item.path}`, async () => {
      await RenameFile(serverId, root, item.path, joinPath(parentPath(item.path), name));
      await fetchList(root, path);
    });
  };

  const remove = async (item: GameserverFileItem) => {
    if (!root || readOnly) return;
    if (!(await confirm(`${item.name} wirklich löschen?`, { confirmLabel: 'Löschen' }))) return;
    await run(`delete:${item.path}`, async () => {
      await DeleteFile(serverId, root, item.path);
      await fetchList(root, path);
    });
  };

  return {
    roots,
    root,
    readOnly,
    path,
    items,
    listed,
    busy,
    error,
    list,
    selectRoot,
    up,
    open,
    download,
    upload,
    makeFolder,
    rename,
    remove,
  };
}
