import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  BinaryPayload,
  GameserverAdmin,
  GameserverAdmins,
  GameserverDetail,
  GameserverPasswordStatus,
  GameserverSFTP,
  GameserverSFTPCredential,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { copyText, saveBinaryPayload } from '../../../bridge/results';
import { AccessTab } from './AccessTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Admins: vi.fn(),
  UpdateAdmins: vi.fn(),
  PasswordStatus: vi.fn(),
  UpdatePassword: vi.fn(),
  SFTP: vi.fn(),
  SetSFTPKey: vi.fn(),
  EnableManagedSFTP: vi.fn(),
  DisableSFTP: vi.fn(),
  DownloadSFTPKey: vi.fn(),
  SFTPPassword: vi.fn(),
}));
vi.mock('../../../bridge/results', () => ({ copyText: vi.fn(), saveBinaryPayload: vi.fn() }));

const service = vi.mocked(ServerService);
const copy = vi.mocked(copyText);
const save = vi.mocked(saveBinaryPayload);

const secret = 'Xq7-geheim-42';
const copyFailed = 'Das SFTP-Passwort konnte nicht in die Zwischenablage kopiert werden.';

const admin = (userid: string, name: string, role = 'admin') =>
  GameserverAdmin.createFrom({ platform: 'steam', userid, name, role, permission_level: 80 });

function adminsAnswer(admins = [admin('7656', 'LenaH', 'owner')], platforms = ['steam', 'epic']) {
  return GameserverAdmins.createFrom({ admins, roles: ['owner', 'admin'], platforms });
}

const passwordStatus = (fields: Record<string, unknown> = {}) =>
  GameserverPasswordStatus.createFrom({
    configured: true,
    version: 2,
    apply_status: 'applied',
    ...fields,
  });

const activeSftp = (fields: Record<string, unknown> = {}) =>
  GameserverSFTP.createFrom({
    status: 'active',
    host: 'sftp.nbg-1.gs.example',
    port: 2022,
    username: 'gs_mc01',
    authentication: 'managed_key+password',
    public_key_fingerprint: 'SHA256:abc',
    private_key_available: true,
    password_available: true,
    ...fields,
  });

async function settle() {
  await act(async () => undefined);
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

async function type(element: HTMLElement, value: string) {
  await act(async () => {
    fireEvent.change(element, { target: { value } });
  });
}

async function renderAccess(online = false) {
  const detail = GameserverDetail.createFrom({ id: 'gs_1', online });
  const view = render(<AccessTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await settle();
  return view;
}

const button = (name: string) => screen.getByRole('button', { name });
const queryButton = (name: string) => screen.queryByRole('button', { name });
const adminRows = () => screen.queryAllByRole('group', { name: /^Admin \d+$/ });
const passwordInput = () => screen.getByLabelText('Neues Server-Passwort');
const passwordPanel = () =>
  screen.getByRole('heading', { name: 'Server-Passwort' }).closest('section')!;

async function answerDialog(label: string) {
  await click(within(screen.getByRole('alertdialog')).getByRole('button', { name: label }));
}

beforeEach(() => {
  service.Admins.mockResolvedValue(adminsAnswer());
  service.PasswordStatus.mockResolvedValue(passwordStatus());
  service.SFTP.mockResolvedValue(activeSftp());
  service.UpdateAdmins.mockImplementation(async (_, rows) =>
    rows.map((row) => GameserverAdmin.createFrom(row)),
  );
  service.UpdatePassword.mockResolvedValue(passwordStatus({ version: 3, apply_status: 'pending' }));
  service.SFTPPassword.mockResolvedValue(
    GameserverSFTPCredential.createFrom({ kind: 'sftp_password', value: secret }),
  );
  service.DisableSFTP.mockResolvedValue(undefined);
  copy.mockResolvedValue(undefined);
});

describe('AccessTab loading', () => {
  it('loads admins, password and SFTP together into three panels', async () => {
    await renderAccess();
    for (const call of ['Admins', 'PasswordStatus', 'SFTP'] as const)
      expect(service[call]).toHaveBeenCalledWith('gs_1');
    for (const heading of ['Server-Admins', 'Server-Passwort', 'Dateizugang'])
      expect(screen.getByRole('heading', { name: heading })).toBeVisible();
    expect(adminRows()).toHaveLength(1);
    expect(within(passwordPanel()).getByText('Gesetzt')).toBeVisible();
    expect(
      screen.getByText(
        'Apply-Status: applied · Revision 2 · Klartext wird niemals von der API zurückgegeben.',
      ),
    ).toBeVisible();
    expect(
      screen.getByText('Maximal 20 eindeutige Plattform-IDs · Änderung nur bei gestopptem Server'),
    ).toBeVisible();
  });

  it('shows only the error and a retry when the first load fails', async () => {
    service.SFTP.mockRejectedValueOnce(new Error('gameserver sftp request: 503'));
    await renderAccess();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );
    expect(screen.queryByRole('heading', { name: 'Server-Admins' })).not.toBeInTheDocument();

    await click(button('Erneut laden'));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Server-Admins' })).toBeVisible();
  });
});

describe('AccessTab admins', () => {
  it.each([
    [['steam', 'epic'], 'steam', 'owner'],
    [[], 'Steam', 'owner'],
  ])('"Hinzufügen" with platforms %j starts a row on %s', async (platforms, platform, role) => {
    service.Admins.mockResolvedValue(adminsAnswer([], platforms));
    await renderAccess();
    expect(screen.getByText('Noch keine Admins eingetragen.')).toBeVisible();
    await click(button('Hinzufügen'));

    const row = within(adminRows()[0]);
    expect(row.getByRole('combobox', { name: 'Plattform' })).toHaveValue(platform);
    expect(row.getByRole('combobox', { name: 'Rolle' })).toHaveValue(role);
    expect(row.getByRole('textbox', { name: 'Plattform-ID' })).toHaveValue('');
    expect(row.getByRole('textbox', { name: 'Name' })).toHaveValue('');
  });

  it('cannot add a 21st row', async () => {
    const nineteen = Array.from({ length: 19 }, (_, index) => admin(`id${index}`, `N${index}`));
    service.Admins.mockResolvedValue(adminsAnswer(nineteen));
    await renderAccess();
    await click(button('Hinzufügen'));
    expect(adminRows()).toHaveLength(20);
    expect(button('Hinzufügen')).toBeDisabled();
  });

  it('saving is disabled while a name or ID is blank, and while online', async () => {
    await renderAccess();
    const saveButton = button('Admins speichern');
    expect(saveButton).toBeEnabled();

    await click(button('Hinzufügen'));
    const row = within(adminRows()[1]);
    await type(row.getByRole('textbox', { name: 'Plattform-ID' }), '76561198000000042');
    await type(row.getByRole('textbox', { name: 'Name' }), '   ');
    expect(saveButton).toBeDisabled();
    await type(row.getByRole('textbox', { name: 'Name' }), 'Mara');
    expect(saveButton).toBeEnabled();
  });

  it('an online server cannot save and says why', async () => {
    await renderAccess(true);
    expect(button('Admins speichern')).toBeDisabled();
    expect(button('Admins speichern')).toHaveAttribute('title', 'Server zuerst stoppen.');
  });

  it('saves every row in order and shows the answer', async () => {
    service.Admins.mockResolvedValue(adminsAnswer([admin('1', 'Eins'), admin('2', 'Zwei')]));
    service.UpdateAdmins.mockResolvedValue([admin('2', 'Zwei (bestätigt)')]);
    await renderAccess();
    await click(within(adminRows()[0]).getByRole('button', { name: 'Entfernen' }));
    expect(service.UpdateAdmins).not.toHaveBeenCalled();
    await click(button('Hinzufügen'));
    const added = within(adminRows()[1]);
    await type(added.getByRole('textbox', { name: 'Plattform-ID' }), '3');
    await type(added.getByRole('textbox', { name: 'Name' }), 'Drei');
    fireEvent.change(added.getByRole('combobox', { name: 'Plattform' }), {
      target: { value: 'epic' },
    });

    await click(button('Admins speichern'));
    expect(service.UpdateAdmins).toHaveBeenCalledWith('gs_1', [
      expect.objectContaining({ platform: 'steam', userid: '2', name: 'Zwei', role: 'admin' }),
      { platform: 'epic', userid: '3', name: 'Drei', role: 'owner', permission_level: 0 },
    ]);
    expect(adminRows()).toHaveLength(1);
    expect(within(adminRows()[0]).getByRole('textbox', { name: 'Name' })).toHaveValue(
      'Zwei (bestätigt)',
    );
  });

  it('keeps the edited rows when saving fails', async () => {
    service.UpdateAdmins.mockRejectedValue(new Error('SERVER_MUST_BE_STOPPED'));
    await renderAccess();
    await type(within(adminRows()[0]).getByRole('textbox', { name: 'Name' }), 'Lena');
    await click(button('Admins speichern'));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Der Gameserver muss für diese Aktion gestoppt sein.',
    );
    expect(within(adminRows()[0]).getByRole('textbox', { name: 'Name' })).toHaveValue('Lena');
  });
});

describe('AccessTab server password', () => {
  it.each([
    [2, '2'],
    ['rev-7', '"rev-7"'],
    [null, 'null'],
  ])('saves with version %j sent as %s and clears the input', async (version, sent) => {
    service.PasswordStatus.mockResolvedValue(passwordStatus({ version }));
    await renderAccess();
    const saveButton = within(passwordPanel()).getByRole('button', { name: 'Speichern' });
    expect(saveButton).toBeDisabled();
    expect(passwordInput()).toHaveAttribute('type', 'password');

    await type(passwordInput(), secret);
    await click(saveButton);
    expect(service.UpdatePassword).toHaveBeenCalledWith('gs_1', sent, secret, false);
    expect(passwordInput()).toHaveValue('');
    expect(
      screen.getByText(
        'Apply-Status: pending · Revision 3 · Klartext wird niemals von der API zurückgegeben.',
      ),
    ).toBeVisible();
  });

  it('keeps the text and shows the mapped error, never the password, when saving fails', async () => {
    service.UpdatePassword.mockRejectedValue(
      new Error(`PASSWORD_INVALID: Das Passwort ${secret} ist ungültig`),
    );
    await renderAccess();
    await type(passwordInput(), secret);
    await click(within(passwordPanel()).getByRole('button', { name: 'Speichern' }));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );
    expect(document.body).not.toHaveTextContent(secret);
    expect(passwordInput()).toHaveValue(secret);
  });

  it('asks before removing and sends nothing when declined', async () => {
    await renderAccess();
    await click(within(passwordPanel()).getByRole('button', { name: 'Entfernen' }));
    expect(screen.getByRole('alertdialog')).toHaveTextContent(
      'Server-Passwort wirklich entfernen?',
    );
    await answerDialog('Abbrechen');
    expect(service.UpdatePassword).not.toHaveBeenCalled();
  });

  it('removes after the question and shows the new state', async () => {
    service.UpdatePassword.mockResolvedValue(passwordStatus({ configured: false, version: 3 }));
    await renderAccess();
    await click(within(passwordPanel()).getByRole('button', { name: 'Entfernen' }));
    await answerDialog('Entfernen');
    expect(service.UpdatePassword).toHaveBeenCalledWith('gs_1', '2', '', true);
    expect(within(passwordPanel()).getByText('Nicht gesetzt')).toBeVisible();
    expect(within(passwordPanel()).getByRole('button', { name: 'Entfernen' })).toBeDisabled();
  });

  it('locks both buttons of an online server', async () => {
    await renderAccess(true);
    await type(passwordInput(), secret);
    const panel = within(passwordPanel());
    expect(panel.getByRole('button', { name: 'Speichern' })).toBeDisabled();
    expect(panel.getByRole('button', { name: 'Entfernen' })).toBeDisabled();
  });
});

describe('AccessTab SFTP', () => {
  it('lists an active access with copy buttons for host and user', async () => {
    await renderAccess();
    expect(screen.getByText('sftp.nbg-1.gs.example:2022')).toBeVisible();
    expect(screen.getByText('gs_mc01')).toBeVisible();
    expect(screen.getByText('managed_key+password')).toBeVisible();
    expect(screen.getByText('SHA256:abc')).toBeVisible();

    await click(button('Host kopieren'));
    expect(copy).toHaveBeenCalledWith('sftp.nbg-1.gs.example:2022');
    await click(button('Benutzer kopieren'));
    expect(copy).toHaveBeenCalledWith('gs_mc01');
  });

  it('says so when the host cannot be copied', async () => {
    copy.mockRejectedValue(new Error('CLIPBOARD_WRITE_FAILED'));
    await renderAccess();
    await click(button('Host kopieren'));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Der Host konnte nicht in die Zwischenablage kopiert werden.',
    );
  });

  it('shows only the managed-key button for an access that is off', async () => {
    service.SFTP.mockResolvedValue(
      GameserverSFTP.createFrom({ status: 'disabled', private_key_available: false }),
    );
    await renderAccess();
    expect(screen.getByText('disabled')).toBeVisible();
    expect(screen.queryByText('Host')).not.toBeInTheDocument();
    expect(button('Verwalteten Schlüssel verwenden')).toBeEnabled();
    for (const name of ['Private Key laden', 'SFTP-Passwort anzeigen', 'SFTP deaktivieren'])
      expect(queryButton(name)).not.toBeInTheDocument();
  });

  it.each([
    ['absent', { password_available: undefined }, true],
    ['true', { password_available: true }, true],
    ['false', { password_available: false }, false],
  ])('password_available %s: reveal button shown %s', async (_, fields, shown) => {
    service.SFTP.mockResolvedValue(activeSftp(fields));
    await renderAccess();
    expect(queryButton('SFTP-Passwort anzeigen') !== null).toBe(shown);
  });

  it('reveals the password and hides it after 60 seconds', async () => {
    vi.useFakeTimers();
    try {
      await renderAccess();
      await click(button('SFTP-Passwort anzeigen'));
      expect(
        screen.getByText('Temporäres SFTP-Passwort · wird nach 60 Sekunden ausgeblendet'),
      ).toBeVisible();
      expect(screen.getByText(secret)).toBeVisible();

      await act(async () => vi.advanceTimersByTimeAsync(59999));
      expect(screen.getByText(secret)).toBeVisible();
      await act(async () => vi.advanceTimersByTimeAsync(1));
      expect(screen.queryByText(secret)).not.toBeInTheDocument();
      expect(localStorage.length + sessionStorage.length).toBe(0);
    } finally {
      vi.useRealTimers();
    }
  });

  it('"Ausblenden" hides the password at once', async () => {
    await renderAccess();
    await click(button('SFTP-Passwort anzeigen'));
    await click(button('Ausblenden'));
    expect(screen.queryByText(secret)).not.toBeInTheDocument();
  });

  it('copies the revealed password, and says so when the clipboard refuses', async () => {
    await renderAccess();
    await click(button('SFTP-Passwort anzeigen'));
    await click(button('Kopieren'));
    expect(copy).toHaveBeenCalledWith(secret);
    expect(screen.getByRole('status')).toHaveTextContent('Kopiert');

    copy.mockRejectedValue(new Error('CLIPBOARD_WRITE_FAILED'));
    await click(button('Kopieren'));
    expect(screen.getByRole('alert')).toHaveTextContent(copyFailed);
  });

  it('asks before disabling, then loads the whole tab again', async () => {
    await renderAccess();
    await click(button('SFTP deaktivieren'));
    expect(screen.getByRole('alertdialog')).toHaveTextContent('SFTP-Zugang wirklich deaktivieren?');
    await answerDialog('Abbrechen');
    expect(service.DisableSFTP).not.toHaveBeenCalled();

    service.SFTP.mockResolvedValue(GameserverSFTP.createFrom({ status: 'disabled' }));
    await click(button('SFTP deaktivieren'));
    await answerDialog('Deaktivieren');
    expect(service.DisableSFTP).toHaveBeenCalledWith('gs_1');
    expect(service.Admins).toHaveBeenCalledTimes(2);
    expect(service.PasswordStatus).toHaveBeenCalledTimes(2);
    expect(queryButton('SFTP deaktivieren')).not.toBeInTheDocument();
  });

  it('switches to the managed key and hides a revealed password', async () => {
    service.SFTP.mockResolvedValue(GameserverSFTP.createFrom({ status: 'disabled' }));
    service.EnableManagedSFTP.mockResolvedValue(activeSftp());
    await renderAccess();
    await click(button('Verwalteten Schlüssel verwenden'));
    expect(service.EnableManagedSFTP).toHaveBeenCalledWith('gs_1');
    await click(button('SFTP-Passwort anzeigen'));
    expect(screen.getByText(secret)).toBeVisible();

    await click(button('Verwalteten Schlüssel verwenden'));
    expect(screen.queryByText(secret)).not.toBeInTheDocument();
  });

  it('saves the private key under the server name', async () => {
    const payload = BinaryPayload.createFrom({ content_type: 'application/x-pem-file' });
    service.DownloadSFTPKey.mockResolvedValue(payload);
    await renderAccess();
    await click(button('Private Key laden'));
    expect(save).toHaveBeenCalledWith(payload, 'Alpha-sftp-key.pem');
  });

  it('sets an own public key as pasted and clears the field', async () => {
    const pasted = 'ssh-ed25519 AAAAC3Nza lena@laptop\n';
    service.SetSFTPKey.mockResolvedValue(activeSftp({ authentication: 'public_key' }));
    await renderAccess();
    const field = screen.getByPlaceholderText('Eigenen SSH Public Key einfügen …');
    expect(button('Eigenen Public Key setzen')).toBeDisabled();
    await type(field, '   ');
    expect(button('Eigenen Public Key setzen')).toBeDisabled();

    await type(field, pasted);
    await click(button('Eigenen Public Key setzen'));
    expect(service.SetSFTPKey).toHaveBeenCalledWith('gs_1', pasted);
    expect(field).toHaveValue('');
    expect(screen.getByText('public_key')).toBeVisible();
  });
});
