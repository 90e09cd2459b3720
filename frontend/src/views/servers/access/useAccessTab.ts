import { useCallback, useEffect, useRef, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import {
  Admins,
  DisableSFTP,
  DownloadSFTPKey,
  EnableManagedSFTP,
  PasswordStatus,
  SetSFTPKey,
  SFTP,
  SFTPPassword,
  UpdateAdmins,
  UpdatePassword,
} from '../../../bridge/generated/ServerService';
import type {
  GameserverAdmin,
  GameserverPasswordStatus,
  GameserverSFTP,
} from '../../../bridge/generated/records';
import { copyText, saveBinaryPayload } from '../../../bridge/results';
import { versionText } from '../../../bridge/versionText';
import { maxAdminRows, newAdmin, type AdminDraft } from './adminRows';
import { useRevealedPassword } from './useRevealedPassword';

export type AccessBusy =
  | 'load'
  | 'admins'
  | 'password'
  | 'clear'
  | 'managed'
  | 'privateKey'
  | 'reveal'
  | 'disable'
  | 'publicKey';

const copyFailedText = 'Das SFTP-Passwort konnte nicht in die Zwischenablage kopiert werden.';

/** Admins, server password and SFTP access of one server, with every action of the tab. */
export function useAccessTab(serverId: string, serverName: string) {
  const [rows, setRows] = useState<AdminDraft[]>([]);
  const [roles, setRoles] = useState<string[]>([]);
  const [platforms, setPlatforms] = useState<string[]>([]);
  const [passwordStatus, setPasswordStatus] = useState<GameserverPasswordStatus | null>(null);
  const [sftp, setSftp] = useState<GameserverSFTP | null>(null);
  const [newPassword, setNewPassword] = useState('');
  const [publicKey, setPublicKey] = useState('');
  const [busy, setBusy] = useState<AccessBusy | null>('load');
  const [error, setError] = useState<string | null>(null);
  const revealed = useRevealedPassword();
  const nextKey = useRef(0);
  const active = useRef(true);

  const drafts = useCallback(
    (admins: readonly GameserverAdmin[]) =>
      admins.map((admin) => {
        nextKey.current += 1;
        return { key: nextKey.current, admin };
      }),
    [],
  );

  // Runs one call with every control locked; failures keep what is shown.
  const run = useCallback(async (kind: AccessBusy, work: () => Promise<void>) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
      return true;
    } catch (failure) {
      if (active.current) setError(serverErrorText(failure));
      return false;
    } finally {
      if (active.current) setBusy(null);
    }
  }, []);

  const load = useCallback(
    () =>
      run('load', async () => {
        const [admins, password, access] = await Promise.all([
          Admins(serverId),
          PasswordStatus(serverId),
          SFTP(serverId),
        ]);
        if (!active.current) return;
        setRows(drafts(admins.admins));
        setRoles(admins.roles);
        setPlatforms(admins.platforms);
        setPasswordStatus(password);
        setSftp(access);
      }),
    [run, serverId, drafts],
  );

  useEffect(() => {
    active.current = true;
    void load();
    return () => {
      active.current = false;
    };
  }, [load]);

  const addAdmin = () => {
    if (rows.length >= maxAdminRows) return;
    setRows([...rows, ...drafts([newAdmin(platforms, roles)])]);
  };

  const changeAdmin = (key: number, change: Partial<GameserverAdmin>) =>
    setRows((current) =>
      current.map((row) => (row.key === key ? { key, admin: { ...row.admin, ...change } } : row)),
    );

  const removeAdmin = (key: number) =>
    setRows((current) => current.filter((row) => row.key !== key));

  const saveAdmins = () =>
    run('admins', async () => {
      const saved = await UpdateAdmins(
        serverId,
        rows.map((row) => row.admin),
      );
      if (active.current) setRows(drafts(saved));
    });

  const updatePassword = async (clear: boolean) => {
    if (!passwordStatus) return;
    await run(clear ? 'clear' : 'password', async () => {
      const next = await UpdatePassword(
        serverId,
        versionText(passwordStatus.version),
        newPassword,
        clear,
      );
      if (!active.current) return;
      setPasswordStatus(next);
      setNewPassword('');
    });
  };

  // A changed access makes a revealed password stale.
  const replaceSftp = (next: GameserverSFTP) => {
    revealed.hide();
    setSftp(next);
  };

  const enableManagedKey = () =>
    run('managed', async () => {
      const next = await EnableManagedSFTP(serverId);
      if (active.current) replaceSftp(next);
    });

  const setOwnKey = () =>
    run('publicKey', async () => {
      const next = await SetSFTPKey(serverId, publicKey);
      if (!active.current) return;
      replaceSftp(next);
      setPublicKey('');
    });

  const downloadPrivateKey = () =>
    run('privateKey', async () => {
      saveBinaryPayload(await DownloadSFTPKey(serverId), `${serverName}-sftp-key.pem`);
    });

  const revealPassword = () =>
    run('reveal', async () => {
      const credential = await SFTPPassword(serverId);
      if (active.current) revealed.reveal(credential.value);
    });

  const disableSftp = async () => {
    const disabled = await run('disable', async () => {
      await DisableSFTP(serverId);
      revealed.hide();
    });
    if (disabled && active.current) await load();
  };

  const copyPassword = async () => {
    if (revealed.value === null) return false;
    try {
      await copyText(revealed.value);
      setError(null);
      return true;
    } catch {
      setError(copyFailedText);
      return false;
    }
  };

  return {
    rows,
    roles,
    platforms,
    passwordStatus,
    sftp,
    newPassword,
    publicKey,
    busy,
    error,
    revealedPassword: revealed.value,
    setNewPassword,
    setPublicKey,
    setError,
    load,
    addAdmin,
    changeAdmin,
    removeAdmin,
    saveAdmins,
    updatePassword,
    enableManagedKey,
    setOwnKey,
    downloadPrivateKey,
    revealPassword,
    hidePassword: revealed.hide,
    disableSftp,
    copyPassword,
  };
}
