import { useCallback, useEffect, useRef, useState } from 'react';
import { friendActionErrorText } from '../../bridge/errors';
import * as FriendService from '../../bridge/generated/FriendService';
import type { UserSearchResult } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { ErrorLine, SuccessLine } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { userName } from '../../format/names';
import { FriendDialog } from './FriendDialog';
import { useUserSearch } from './useUserSearch';

interface AddFriendDialogProps {
  friendIds: readonly string[];
  onClose: () => void;
  onRequestSent: () => void;
}

/** Finds Halvenkor users by name and sends them a friend request. */
export function AddFriendDialog({ friendIds, onClose, onRequestSent }: AddFriendDialogProps) {
  const [query, setQuery] = useState('');
  const search = useUserSearch(query);
  const [pending, setPending] = useState<ReadonlySet<string>>(new Set());
  const [sending, setSending] = useState<string | null>(null);
  const [error, setError] = useState('');
  const [success, setSuccess] = useState('');
  const inputRef = useRef<HTMLInputElement>(null);

  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const loadPending = useCallback(() => {
    FriendService.Requests('outgoing').then(
      (requests) => {
        if (mounted.current) setPending(new Set(requests.map((r) => r.user.user_id)));
      },
      () => undefined,
    );
  }, []);
  useEffect(loadPending, [loadPending]);

  const send = (user: UserSearchResult) => {
    const name = userName(user);
    setError('');
    setSuccess('');
    setSending(user.user_id);
    FriendService.SendRequest(user.user_id, name)
      .then(() => {
        if (!mounted.current) return;
        setPending((ids) => new Set(ids).add(user.user_id));
        setSuccess(`Anfrage an ${name} erfolgreich gesendet.`);
        // The pressed button is now a disabled "Ausstehend"; the search goes on.
        inputRef.current?.focus();
        onRequestSent();
      })
      .catch((failure: unknown) => {
        if (!mounted.current) return;
        setError(friendActionErrorText(failure));
        loadPending();
      })
      .finally(() => mounted.current && setSending(null));
  };

  const shownError = error || search.error;

  return (
    <FriendDialog
      eyebrow="HALVENKOR SOCIAL"
      heading="Freund hinzufügen"
      onClose={onClose}
      initialFocus={inputRef}
      className="add-friend-dialog"
    >
      <label className="friend-search-field">
        <Icon name="search" size={16} />
        <input
          ref={inputRef}
          type="search"
          className="text-field"
          placeholder="Username oder Anzeigename suchen..."
          aria-label="Username oder Anzeigename suchen"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </label>
      <p className="friend-dialog-hint">
        Du kannst Freunde über ihren Benutzernamen oder Anzeigenamen finden. E-Mail-Adressen werden
        nicht für die öffentliche Suche verwendet.
      </p>
      <SuccessLine message={success} />
      <ErrorLine error={shownError} />
      <div className="friend-dialog-results">
        {search.tooShort ? (
          <p className="friend-dialog-state">Mindestens zwei Zeichen eingeben.</p>
        ) : search.searching ? (
          <p className="friend-dialog-state" role="status">
            <Spinner />
            Suche läuft …
          </p>
        ) : search.results.length > 0 ? (
          <ul className="friend-dialog-list">
            {search.results.map((user) => (
              <ResultRow
                key={user.user_id}
                user={user}
                state={
                  friendIds.includes(user.user_id)
                    ? 'friend'
                    : pending.has(user.user_id)
                      ? 'pending'
                      : 'open'
                }
                sending={sending === user.user_id}
                onSend={send}
              />
            ))}
          </ul>
        ) : (
          search.answered &&
          !search.error && (
            <p className="friend-dialog-state">Keine passenden Halvenkor-Benutzer gefunden.</p>
          )
        )}
      </div>
    </FriendDialog>
  );
}

interface ResultRowProps {
  user: UserSearchResult;
  state: 'friend' | 'pending' | 'open';
  sending: boolean;
  onSend: (user: UserSearchResult) => void;
}

function ResultRow({ user, state, sending, onSend }: ResultRowProps) {
  const name = userName(user);
  const username = user.username?.trim();
  return (
    <li className="friend-dialog-row" data-testid="user-search-row">
      <AvatarImage url={user.avatar_url} name={name} size={38} />
      <div className="friend-dialog-who">
        <strong>{name}</strong>
        {username && username !== name && <span>@{username}</span>}
      </div>
      <div className="friend-dialog-actions">
        {state === 'open' ? (
          <button
            type="button"
            className="btn btn-primary btn-small"
            disabled={sending}
            aria-busy={sending || undefined}
            onClick={() => onSend(user)}
          >
            {sending ? <Spinner size="small" /> : <Icon name="plus" size={14} />}
            Hinzufügen
          </button>
        ) : (
          <button type="button" className="btn btn-small" disabled>
            {state === 'friend' ? 'Bereits befreundet' : 'Ausstehend'}
          </button>
        )}
      </div>
    </li>
  );
}
