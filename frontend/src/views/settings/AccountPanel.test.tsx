import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as AccountService from '../../bridge/generated/AccountService';
import { AccountPrivacy, AccountProfile, SecurityEvent } from '../../bridge/generated/records';
import { AccountPanel } from './AccountPanel';
import { readImageFile } from './imageFile';

vi.mock('../../bridge/generated/AccountService', () => ({
  Profile: vi.fn(),
  UpdateProfile: vi.fn(),
  UploadAvatar: vi.fn(),
  DeleteAvatar: vi.fn(),
  ChangePassword: vi.fn(),
  Privacy: vi.fn(),
  UpdatePrivacy: vi.fn(),
  SecurityEvents: vi.fn(),
  DeleteAccount: vi.fn(),
}));
vi.mock('./imageFile', () => ({ readImageFile: vi.fn() }));

const service = vi.mocked(AccountService);
const readImage = vi.mocked(readImageFile);

const MiB = 1024 * 1024;
const pngDataUrl = 'data:image/png;base64,iVBORw0KGgo=';
const generalFailure = 'Die Kontodaten konnten nicht aktualisiert werden.';

const lena = (fields: Record<string, unknown> = {}) =>
  AccountProfile.createFrom({
    id: 'usr_lena',
    email: 'lena@demo.halvenkor.de',
    username: 'lena.hoffmann',
    display_name: 'Lena Hoffmann',
    company_name: 'Hoffmann GbR',
    phone: '+49 30 1234567',
    locale: 'de-DE',
    customer_number: 'K-100231',
    account_status: 'active',
    customer_status: 'pending',
    created_at: '2025-01-10T09:00:00Z',
    ...fields,
  });

const privacy = (fields: Record<string, unknown> = {}) =>
  AccountPrivacy.createFrom({
    presence_visibility: 'friends',
    activity_visibility: 'friends',
    join_visibility: 'nobody',
    updated_at: '2026-03-01T12:00:00Z',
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

async function choose(file: File) {
  await act(async () => {
    fireEvent.change(screen.getByTestId('avatar-chooser'), { target: { files: [file] } });
  });
}

function pending<T>() {
  let resolve: (value: T) => void = () => undefined;
  let reject: (error: unknown) => void = () => undefined;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function renderPanel(profile = lena()) {
  const onProfileChanged = vi.fn();
  const onSessionInvalidated = vi.fn();
  render(
    <AccountPanel
      profile={profile}
      onProfileChanged={onProfileChanged}
      onSessionInvalidated={onSessionInvalidated}
    />,
  );
  await settle();
  return { onProfileChanged, onSessionInvalidated };
}

async function openTab(name: string) {
  await click(screen.getByRole('tab', { name }));
}

const button = (name: string) => screen.getByRole('button', { name });
const field = (label: string) => screen.getByLabelText(label);

beforeEach(() => {
  for (const fn of Object.values(service)) fn.mockReset();
  readImage.mockReset();
  service.Profile.mockResolvedValue(lena());
  service.Privacy.mockResolvedValue(privacy());
  service.SecurityEvents.mockResolvedValue([]);
});

describe('loading', () => {
  it('shows the loading line, then the account, and hands the loaded profile to the frame', async () => {
    const profile = pending<AccountProfile>();
    service.Profile.mockReturnValue(profile.promise);
    const onProfileChanged = vi.fn();
    render(
      <AccountPanel
        profile={lena({ display_name: 'Alt' })}
        onProfileChanged={onProfileChanged}
        onSessionInvalidated={vi.fn()}
      />,
    );
    expect(screen.getByRole('status')).toHaveTextContent('Kontodaten werden geladen …');

    await act(async () => profile.resolve(lena({ display_name: 'Lena Sturm' })));

    expect(screen.queryByText('Kontodaten werden geladen …')).not.toBeInTheDocument();
    expect(field('Anzeigename')).toHaveValue('Lena Sturm');
    expect(screen.getByRole('heading', { name: 'Lena Sturm' })).toBeInTheDocument();
    expect(screen.getByText('Kundennummer K-100231')).toBeInTheDocument();
    expect(screen.getByText('Aktiv')).toBeInTheDocument();
    expect(screen.getByText('In Bearbeitung')).toBeInTheDocument();
    expect(onProfileChanged).toHaveBeenCalledWith(lena({ display_name: 'Lena Sturm' }));
  });

  it('shows a failed load with the account mapper', async () => {
    service.Privacy.mockRejectedValue(new Error('account privacy request: AUTH_REQUIRED'));
    await renderPanel();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Halvenkor-Sitzung ist nicht mehr gültig.',
    );
    expect(field('Benutzername')).toHaveValue('lena.hoffmann');
  });
});

describe('profile', () => {
  it('sends the edited profile trimmed, blanks as null, and reports the saved one', async () => {
    const { onProfileChanged } = await renderPanel();
    const saved = pending<AccountProfile>();
    service.UpdateProfile.mockReturnValue(saved.promise);

    await type(field('Anzeigename'), '  Lena   Sturm ');
    await type(field('Unternehmen'), '   ');
    await click(button('Profil speichern'));

    expect(button('Speichert …')).toBeDisabled();
    expect({ ...service.UpdateProfile.mock.calls[0][0] }).toEqual({
      username: 'lena.hoffmann',
      display_name: 'Lena   Sturm',
      company_name: null,
      phone: '+49 30 1234567',
      avatar_url: null,
      locale: 'de-DE',
    });

    await act(async () =>
      saved.resolve(lena({ display_name: 'Lena   Sturm', company_name: null })),
    );
    expect(screen.getByRole('status')).toHaveTextContent(
      'Dein Profil wurde gespeichert und sofort in Tavonix aktualisiert.',
    );
    expect(button('Profil speichern')).toBeEnabled();
    expect(field('Unternehmen')).toHaveValue('');
    expect(onProfileChanged).toHaveBeenLastCalledWith(
      lena({ display_name: 'Lena   Sturm', company_name: null }),
    );
  });

  it.each([
    [
      'account profile update: PROFILE_INVALID: zu lang',
      'Die Profildaten konnten so nicht gespeichert werden.',
    ],
    ['account profile update: INTERNAL: boom', generalFailure],
  ])('a failed save (%s) shows its message and frees the button', async (message, shown) => {
    const { onProfileChanged } = await renderPanel();
    onProfileChanged.mockClear();
    service.UpdateProfile.mockRejectedValue(new Error(message));

    await click(button('Profil speichern'));

    expect(screen.getByRole('alert')).toHaveTextContent(shown);
    expect(button('Profil speichern')).toBeEnabled();
    expect(onProfileChanged).not.toHaveBeenCalled();
  });
});

describe('avatar', () => {
  const png = (bytes = 2048) =>
    new File([new Uint8Array(bytes)], 'bild.png', { type: 'image/png' });

  it.each([
    [
      'a GIF',
      new File(['GIF89a'], 'bild.gif', { type: 'image/gif' }),
      'Bitte wähle ein PNG- oder JPEG-Bild aus.',
    ],
    ['a 6 MiB PNG', png(6 * MiB), 'Das Profilbild darf höchstens 5 MiB groß sein.'],
  ])('refuses %s before reading it', async (_, file, message) => {
    await renderPanel();
    await choose(file);
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(readImage).not.toHaveBeenCalled();
    expect(service.UploadAvatar).not.toHaveBeenCalled();
  });

  it.each([
    [4097, 100],
    [31, 64],
  ])('refuses a picture of %d × %d pixels after decoding it', async (width, height) => {
    readImage.mockResolvedValue({ dataUrl: pngDataUrl, width, height });
    await renderPanel();
    await choose(png());
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Das Profilbild muss zwischen 32 und 4096 Pixel groß sein.',
    );
    expect(service.UploadAvatar).not.toHaveBeenCalled();
  });

  it('reports a picture that cannot be decoded through the mapper', async () => {
    readImage.mockRejectedValue(new Error('AVATAR_DATA_INVALID'));
    await renderPanel();
    await choose(png());
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Das ausgewählte Profilbild konnte nicht gelesen werden.',
    );
  });

  it('uploads a fitting picture as a data URL, shows it meanwhile and reports the new profile', async () => {
    readImage.mockResolvedValue({ dataUrl: pngDataUrl, width: 48, height: 48 });
    const uploaded = pending<AccountProfile>();
    service.UploadAvatar.mockReturnValue(uploaded.promise);
    const { onProfileChanged } = await renderPanel();

    await choose(png());

    expect(service.UploadAvatar).toHaveBeenCalledWith(pngDataUrl);
    expect(button('Profilbild auswählen')).toBeDisabled();
    const card = screen.getByRole('region', { name: 'Halvenkor Konto' });
    expect(card.querySelector('img')).toHaveAttribute('src', pngDataUrl);

    const withAvatar = lena({ avatar_url: 'https://cdn.example/avatars/av_1.png' });
    await act(async () => uploaded.resolve(withAvatar));
    expect(screen.getByRole('status')).toHaveTextContent(
      'Dein neues Profilbild ist jetzt in Tavonix sichtbar.',
    );
    expect(card.querySelector('img')).toHaveAttribute('src', withAvatar.avatar_url);
    expect(button('Bild ändern')).toBeEnabled();
    expect(onProfileChanged).toHaveBeenLastCalledWith(withAvatar);
    expect(screen.getByTestId<HTMLInputElement>('avatar-chooser').value).toBe('');
  });

  it('a refused upload keeps the old picture and frees the buttons', async () => {
    readImage.mockResolvedValue({ dataUrl: pngDataUrl, width: 48, height: 48 });
    service.UploadAvatar.mockRejectedValue(new Error('AVATAR_TOO_LARGE: höchstens 2 MiB'));
    await renderPanel();
    await choose(png());
    expect(screen.getByRole('alert')).toHaveTextContent(generalFailure);
    expect(button('Profilbild auswählen')).toBeEnabled();
    expect(screen.getByRole('region', { name: 'Halvenkor Konto' }).querySelector('img')).toBeNull();
  });

  it('removes the picture only after asking', async () => {
    const withAvatar = lena({ avatar_url: 'https://cdn.example/avatars/av_1.png' });
    service.Profile.mockResolvedValue(withAvatar);
    service.DeleteAvatar.mockResolvedValue(lena());
    const { onProfileChanged } = await renderPanel(withAvatar);

    await click(button('Bild entfernen'));
    const question = screen.getByRole('alertdialog');
    await click(within(question).getByRole('button', { name: 'Abbrechen' }));
    expect(service.DeleteAvatar).not.toHaveBeenCalled();

    await click(button('Bild entfernen'));
    await click(
      within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Bild entfernen' }),
    );
    expect(service.DeleteAvatar).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('status')).toHaveTextContent('Dein Profilbild wurde entfernt.');
    expect(screen.queryByRole('button', { name: 'Bild entfernen' })).not.toBeInTheDocument();
    expect(onProfileChanged).toHaveBeenLastCalledWith(lena());
  });
});

describe('privacy', () => {
  it('saves the chosen visibilities', async () => {
    service.UpdatePrivacy.mockResolvedValue(
      privacy({ presence_visibility: 'nobody', updated_at: '2026-03-02T08:00:00Z' }),
    );
    await renderPanel();
    await openTab('Privatsphäre');

    expect(screen.getByRole('heading', { name: 'Privatsphäre' })).toBeInTheDocument();
    await type(screen.getByRole('combobox', { name: 'Online-Status' }), 'nobody');
    await click(button('Privatsphäre speichern'));

    expect({ ...service.UpdatePrivacy.mock.calls[0][0] }).toEqual({
      ...privacy(),
      presence_visibility: 'nobody',
    });
    expect(screen.getByRole('status')).toHaveTextContent(
      'Deine Privatsphäre-Einstellungen wurden gespeichert.',
    );
  });

  it('keeps an unknown stored value visible instead of pretending a choice', async () => {
    service.Privacy.mockResolvedValue(privacy({ join_visibility: 'everyone' }));
    await renderPanel();
    await openTab('Privatsphäre');
    expect(screen.getByRole('combobox', { name: 'Beitreten' })).toHaveDisplayValue('everyone');
  });
});

describe('password', () => {
  async function fillPassword(current: string, next: string, confirmation: string) {
    await type(field('Aktuelles Passwort'), current);
    await type(field('Neues Passwort'), next);
    await type(field('Neues Passwort bestätigen'), confirmation);
  }

  it('is offered once all three fields hold something', async () => {
    await renderPanel();
    await openTab('Sicherheit');
    expect(button('Passwort ändern')).toBeDisabled();
    await fillPassword('demo-passwort', 'x', '');
    expect(button('Passwort ändern')).toBeDisabled();
    await type(field('Neues Passwort bestätigen'), 'x');
    expect(button('Passwort ändern')).toBeEnabled();
  });

  it.each([
    ['kurz', 'kurz!', 'Die Bestätigung stimmt nicht mit dem neuen Passwort überein.'],
    ['elf-zeichen', 'elf-zeichen', 'Das neue Passwort muss mindestens 12 Zeichen lang sein.'],
  ])('refuses %j / %j before any call', async (next, confirmation, message) => {
    await renderPanel();
    await openTab('Sicherheit');
    await fillPassword('demo-passwort', next, confirmation);
    await click(button('Passwort ändern'));
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(service.ChangePassword).not.toHaveBeenCalled();
  });

  it('changes the password, clears the fields and signs out', async () => {
    service.ChangePassword.mockResolvedValue();
    const { onSessionInvalidated } = await renderPanel();
    await openTab('Sicherheit');
    await fillPassword(' demo-passwort', 'ein-neues-passwort', 'ein-neues-passwort');
    await click(button('Passwort ändern'));

    expect(service.ChangePassword).toHaveBeenCalledWith(' demo-passwort', 'ein-neues-passwort');
    expect(screen.getByRole('status')).toHaveTextContent(
      'Passwort geändert. Halvenkor hat aus Sicherheitsgründen alle Sitzungen beendet.',
    );
    expect(field('Aktuelles Passwort')).toHaveValue('');
    expect(onSessionInvalidated).toHaveBeenCalledTimes(1);
  });

  it('a wrong current password shows its message and keeps the session', async () => {
    service.ChangePassword.mockRejectedValue(
      new Error('INVALID_REQUEST: current password does not match'),
    );
    const { onSessionInvalidated } = await renderPanel();
    await openTab('Sicherheit');
    await fillPassword('falsch', 'ein-neues-passwort', 'ein-neues-passwort');
    await click(button('Passwort ändern'));

    expect(screen.getByRole('alert')).toHaveTextContent(
      'Das aktuelle Passwort ist falsch oder das neue Passwort wird nicht akzeptiert.',
    );
    expect(button('Passwort ändern')).toBeEnabled();
    expect(onSessionInvalidated).not.toHaveBeenCalled();
  });
});

describe('account deletion', () => {
  it('needs the account address, regardless of case and blanks, and a confirmation', async () => {
    service.DeleteAccount.mockResolvedValue();
    const { onSessionInvalidated } = await renderPanel();
    await openTab('Sicherheit');
    const remove = button('Konto endgültig löschen');
    const email = field('E-Mail zur Bestätigung');
    expect(email).toHaveAttribute('placeholder', 'lena@demo.halvenkor.de');

    expect(remove).toBeDisabled();
    await type(email, 'lena@demo.halvenkor');
    expect(remove).toBeDisabled();
    await type(email, '  LENA@demo.Halvenkor.de ');
    expect(remove).toBeEnabled();

    await click(remove);
    const question = within(screen.getByRole('alertdialog'));
    expect(
      question.getByText(
        'Konto endgültig löschen? Diese Aktion kann nicht rückgängig gemacht werden.',
      ),
    ).toBeInTheDocument();
    await click(question.getByRole('button', { name: 'Abbrechen' }));
    expect(service.DeleteAccount).not.toHaveBeenCalled();

    await click(remove);
    await click(
      within(screen.getByRole('alertdialog')).getByRole('button', {
        name: 'Konto endgültig löschen',
      }),
    );
    expect(service.DeleteAccount).toHaveBeenCalledWith('LENA@demo.Halvenkor.de');
    expect(onSessionInvalidated).toHaveBeenCalledTimes(1);
  });

  it('a conflict keeps the account and the session', async () => {
    service.DeleteAccount.mockRejectedValue(
      new Error(
        'delete account: ACCOUNT_DELETION_RESTRICTED: Bitte kündige zuerst alle Spielserver.',
      ),
    );
    const { onSessionInvalidated } = await renderPanel();
    await openTab('Sicherheit');
    await type(field('E-Mail zur Bestätigung'), 'lena@demo.halvenkor.de');
    await click(button('Konto endgültig löschen'));
    await click(
      within(screen.getByRole('alertdialog')).getByRole('button', {
        name: 'Konto endgültig löschen',
      }),
    );
    expect(screen.getByRole('alert')).toHaveTextContent(/nicht direkt gelöscht werden/);
    expect(onSessionInvalidated).not.toHaveBeenCalled();
  });
});

describe('sign-in history', () => {
  it('lists each event with its labels, and reloads on request', async () => {
    service.SecurityEvents.mockResolvedValue([
      SecurityEvent.createFrom({
        id: '1002',
        type: 'login_failed',
        success: false,
        ip_address: null,
        user_agent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)',
        created_at: 'gestern',
      }),
      SecurityEvent.createFrom({
        id: '1001',
        type: 'sso_login',
        success: true,
        ip_address: '127.0.0.1',
        user_agent: 'Tavonix/0.9.4 (X11; Linux x86_64)',
        created_at: '',
      }),
    ]);
    await renderPanel();
    await openTab('Sicherheit');

    const [failed, succeeded] = screen.getAllByTestId('security-event');
    for (const text of [
      'Fehlgeschlagene Anmeldung',
      'Windows-Gerät',
      'Fehlgeschlagen',
      'Netzwerkadresse nicht verfügbar',
      'gestern',
    ])
      expect(failed).toHaveTextContent(text);
    for (const text of [
      'Anmeldung',
      'Linux-Gerät',
      'Erfolgreich',
      'Netzwerkadresse: 127.0.0.1',
      '—',
    ])
      expect(succeeded).toHaveTextContent(text);

    service.SecurityEvents.mockResolvedValue([]);
    await click(button('Aktualisieren'));
    expect(service.Profile).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Noch keine Sicherheitsereignisse vorhanden')).toBeInTheDocument();
  });
});
