import { useRef, type ChangeEvent } from 'react';
import { AvatarImage } from '../../components/AvatarImage';
import { Eyebrow } from '../../components/Eyebrow';
import { profileName } from '../../format/names';
import { BusyButton } from '../servers/BusyButton';
import { avatarAccept } from './avatarChecks';
import type { AccountView } from './useAccountView';

/** Who the account is, with its picture and the ways to change or remove it. */
export function AvatarCard({ view }: { view: AccountView }) {
  const { profile, busy, avatarPreview } = view;
  const chooser = useRef<HTMLInputElement>(null);
  const name = profileName(profile);
  const hasAvatar = Boolean(profile.avatar_url?.trim());

  const chosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      await view.chooseAvatar(file);
    } finally {
      // The same file may be chosen again after a refusal.
      input.value = '';
    }
  };

  return (
    <section className="account-card account-identity" aria-label="Halvenkor Konto">
      <AvatarImage
        url={avatarPreview ?? profile.avatar_url}
        name={name}
        size={76}
        className="account-avatar"
      />
      <div className="account-identity-text">
        <Eyebrow>HALVENKOR KONTO</Eyebrow>
        <h2 className="account-name">{name}</h2>
        <span className="account-email">{profile.email}</span>
        <span className="account-number">
          {profile.customer_number ? `Kundennummer ${profile.customer_number}` : 'Halvenkor Kunde'}
        </span>
      </div>
      <div className="account-avatar-actions">
        <div className="account-avatar-buttons">
          <BusyButton
            label={hasAvatar ? 'Bild ändern' : 'Profilbild auswählen'}
            icon="users"
            busy={busy === 'avatar'}
            disabled={busy !== null}
            onClick={() => chooser.current?.click()}
          />
          {hasAvatar && (
            <BusyButton
              label="Bild entfernen"
              icon="trash"
              busy={busy === 'avatarRemoval'}
              disabled={busy !== null}
              className="btn btn-ghost"
              onClick={() => void view.removeAvatar()}
            />
          )}
        </div>
        <span className="account-hint">PNG oder JPEG · max. 5 MiB</span>
        <input
          ref={chooser}
          type="file"
          accept={avatarAccept}
          hidden
          data-testid="avatar-chooser"
          onChange={(event) => void chosen(event)}
        />
      </div>
    </section>
  );
}
