import { useCallback, useEffect, useRef, useState } from 'react';
import { accountErrorText } from '../../bridge/errors';
import * as AccountService from '../../bridge/generated/AccountService';
import {
  AccountProfile,
  type AccountPrivacy,
  type SecurityEvent,
} from '../../bridge/generated/records';
import { useConfirm } from '../../components/useConfirm';
import {
  deletionConfirmed,
  emptyPasswordDraft,
  passwordProblem,
  type PasswordDraft,
} from './accountForms';
import { avatarDimensionsProblem, avatarFileProblem } from './avatarChecks';
import { readImageFile } from './imageFile';
import { profileUpdate, type ProfileFieldKey } from './profileForm';

export type AccountTab = 'profile' | 'privacy' | 'security';
export type AccountBusy =
  'profile' | 'avatar' | 'avatarRemoval' | 'privacy' | 'password' | 'deletion';
export type PrivacyKey = 'presence_visibility' | 'activity_visibility' | 'join_visibility';

const deletionEmailText = 'Gib zur Bestätigung exakt die E-Mail-Adresse deines Kontos ein.';

export interface AccountViewInputs {
  profile: AccountProfile;
  onProfileChanged: (profile: AccountProfile) => void;
  /** Signs out after the platform ended every session. */
  onSessionInvalidated: () => void;
}

/** Profile, picture, privacy, password, deletion and sign-in history of the account. */
export function useAccountView({
  profile,
  onProfileChanged,
  onSessionInvalidated,
}: AccountViewInputs) {
  const [tab, setTab] = useState<AccountTab>('profile');
  const [edited, setEdited] = useState(() => AccountProfile.createFrom(profile));
  const [privacy, setPrivacy] = useState<AccountPrivacy | null>(null);
  const [events, setEvents] = useState<SecurityEvent[]>([]);
  const [loading, setLoading] = useState(true);
  const [busy, setBusy] = useState<AccountBusy | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const [password, setPassword] = useState<PasswordDraft>(emptyPasswordDraft);
  const [deletionEmail, setDeletionEmail] = useState('');
  // The chosen picture, shown while it uploads.
  const [avatarPreview, setAvatarPreview] = useState<string | null>(null);
  const [confirm, confirmDialog] = useConfirm();
  const active = useRef(true);
  const reported = useRef(onProfileChanged);
  useEffect(() => {
    reported.current = onProfileChanged;
  });

  const storeProfile = useCallback((next: AccountProfile) => {
    setEdited(AccountProfile.createFrom(next));
    reported.current(next);
  }, []);

  const clearMessages = () => {
    setError(null);
    setSuccess(null);
  };

  // Fetches all three together; sets state only once they have answered.
  const fetchAccount = useCallback(
    () =>
      Promise.all([
        AccountService.Profile(),
        AccountService.Privacy(),
        AccountService.SecurityEvents(),
      ])
        .then(
          ([loadedProfile, loadedPrivacy, loadedEvents]) => {
            if (!active.current) return;
            storeProfile(loadedProfile);
            setPrivacy(loadedPrivacy);
            setEvents(loadedEvents);
          },
          (failure: unknown) => {
            if (active.current) setError(accountErrorText(failure));
          },
        )
        .finally(() => {
          if (active.current) setLoading(false);
        }),
    [storeProfile],
  );

  useEffect(() => {
    active.current = true;
    void fetchAccount();
    return () => {
      active.current = false;
    };
  }, [fetchAccount]);

  const load = () => {
    setLoading(true);
    setError(null);
    return fetchAccount();
  };

  // One platform call with the view locked; its success text (if any), or the mapped error.
  const run = async (kind: AccountBusy, work: () => Promise<string | null>) => {
    setBusy(kind);
    clearMessages();
    try {
      const done = await work();
      if (active.current) setSuccess(done);
      return true;
    } catch (failure) {
      if (active.current) setError(accountErrorText(failure));
      return false;
    } finally {
      if (active.current) setBusy(null);
    }
  };

  const editProfile = (key: ProfileFieldKey, value: string) =>
    setEdited((current) => AccountProfile.createFrom({ ...current, [key]: value }));

  const saveProfile = () =>
    run('profile', async () => {
      const saved = await AccountService.UpdateProfile(profileUpdate(edited));
      if (active.current) storeProfile(saved);
      return 'Dein Profil wurde gespeichert und sofort in Tavonix aktualisiert.';
    });

  const chooseAvatar = async (file: File) => {
    clearMessages();
    const fileProblem = avatarFileProblem(file);
    if (fileProblem) {
      setError(fileProblem);
      return;
    }
    let dataUrl: string;
    try {
      const image = await readImageFile(file);
      const sizeProblem = avatarDimensionsProblem(image.width, image.height);
      if (sizeProblem) {
        if (active.current) setError(sizeProblem);
        return;
      }
      dataUrl = image.dataUrl;
    } catch (failure) {
      if (active.current) setError(accountErrorText(failure));
      return;
    }
    if (!active.current) return;
    setAvatarPreview(dataUrl);
    await run('avatar', async () => {
      const uploaded = await AccountService.UploadAvatar(dataUrl);
      if (active.current) storeProfile(uploaded);
      return 'Dein neues Profilbild ist jetzt in Tavonix sichtbar.';
    });
    if (active.current) setAvatarPreview(null);
  };

  const removeAvatar = async () => {
    if (!edited.avatar_url) return;
    const confirmed = await confirm(
      'Profilbild entfernen? Tavonix zeigt danach wieder den Anfangsbuchstaben deines Namens.',
      { confirmLabel: 'Bild entfernen' },
    );
    if (!confirmed) return;
    await run('avatarRemoval', async () => {
      const removed = await AccountService.DeleteAvatar();
      if (active.current) storeProfile(removed);
      return 'Dein Profilbild wurde entfernt.';
    });
  };

  const choosePrivacy = (key: PrivacyKey, value: string) =>
    setPrivacy((current) => current && { ...current, [key]: value });

  const savePrivacy = async () => {
    if (!privacy) return;
    await run('privacy', async () => {
      const saved = await AccountService.UpdatePrivacy(privacy);
      if (active.current) setPrivacy(saved);
      return 'Deine Privatsphäre-Einstellungen wurden gespeichert.';
    });
  };

  const changePassword = async () => {
    clearMessages();
    const problem = passwordProblem(password);
    if (problem) {
      setError(problem);
      return;
    }
    const changed = await run('password', async () => {
      await AccountService.ChangePassword(password.current, password.next);
      if (active.current) setPassword(emptyPasswordDraft);
      return 'Passwort geändert. Halvenkor hat aus Sicherheitsgründen alle Sitzungen beendet.';
    });
    if (changed) onSessionInvalidated();
  };

  const deleteAccount = async () => {
    if (!deletionConfirmed(deletionEmail, edited.email)) {
      setError(deletionEmailText);
      return;
    }
    const confirmed = await confirm(
      'Konto endgültig löschen? Diese Aktion kann nicht rückgängig gemacht werden.',
      { confirmLabel: 'Konto endgültig löschen' },
    );
    if (!confirmed) return;
    const deleted = await run('deletion', async () => {
      await AccountService.DeleteAccount(deletionEmail.trim());
      return null;
    });
    if (deleted) onSessionInvalidated();
  };

  return {
    tab,
    setTab,
    profile: edited,
    privacy,
    events,
    loading,
    busy,
    error,
    success,
    password,
    deletionEmail,
    avatarPreview,
    confirmDialog,
    load,
    editProfile,
    saveProfile,
    chooseAvatar,
    removeAvatar,
    choosePrivacy,
    savePrivacy,
    setPassword,
    changePassword,
    setDeletionEmail,
    deleteAccount,
  };
}

export type AccountView = ReturnType<typeof useAccountView>;
