import { useState } from 'react';
import type { FriendRequest } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { ErrorLine } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { userName } from '../../format/names';
import { FriendDialog } from './FriendDialog';
import { requestTimeLabel } from './requestTime';
import { useFriendRequests } from './useFriendRequests';
import type { RequestsTab } from './useFriendsPage';
import type { RequestCounts } from './useRequestCounts';

interface FriendRequestsDialogProps {
  counts: RequestCounts;
  initialTab?: RequestsTab;
  onClose: () => void;
  onChanged: () => void;
}

const tabs: readonly { id: RequestsTab; label: string }[] = [
  { id: 'incoming', label: 'Eingehend' },
  { id: 'outgoing', label: 'Ausgehend' },
];

/** Incoming and sent friend requests: accept, decline, withdraw. */
export function FriendRequestsDialog({
  counts,
  initialTab = 'incoming',
  onClose,
  onChanged,
}: FriendRequestsDialogProps) {
  const [tab, setTab] = useState<RequestsTab>(initialTab);
  const requests = useFriendRequests(counts, onChanged);
  const rows = tab === 'incoming' ? requests.incoming : requests.outgoing;

  return (
    <FriendDialog
      eyebrow="HALVENKOR FREUNDE"
      heading="Freundschaftsanfragen"
      onClose={onClose}
      className="friend-requests-dialog"
    >
      <div className="friend-dialog-tabs" role="group" aria-label="Richtung">
        {tabs.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            className="friend-dialog-tab"
            aria-pressed={tab === id}
            onClick={() => setTab(id)}
          >
            {label}
            <span className="friend-count">{counts[id]}</span>
          </button>
        ))}
      </div>
      <ErrorLine error={requests.error} />
      <ul
        className="friend-dialog-list"
        aria-label={tab === 'incoming' ? 'Eingehende Anfragen' : 'Gesendete Anfragen'}
        aria-busy={requests.loading}
      >
        {requests.loading ? (
          <li className="friend-dialog-state">
            <Spinner size="large" />
            <span role="status">Anfragen werden geladen …</span>
          </li>
        ) : rows.length === 0 ? (
          <li className="friend-dialog-state">
            Keine {tab === 'incoming' ? 'eingehenden' : 'ausgehenden'} Anfragen.
          </li>
        ) : (
          rows.map((request) => (
            <RequestRow
              key={request.friendship_id}
              request={request}
              busy={requests.busy === request.friendship_id}
              onAccept={requests.accept}
              onRemove={requests.remove}
            />
          ))
        )}
      </ul>
    </FriendDialog>
  );
}

interface RequestRowProps {
  request: FriendRequest;
  busy: boolean;
  onAccept: (request: FriendRequest) => void;
  onRemove: (request: FriendRequest) => void;
}

function RequestRow({ request, busy, onAccept, onRemove }: RequestRowProps) {
  const name = userName(request.user);
  const username = request.user.username?.trim();
  const incoming = request.direction !== 'outgoing';
  return (
    <li className="friend-dialog-row" data-testid="friend-request-row">
      <AvatarImage url={request.user.avatar_url} name={name} size={38} />
      <div className="friend-dialog-who">
        <strong>{name}</strong>
        {username && username !== name && <span>@{username}</span>}
        <span>Ausstehend · {requestTimeLabel(request.created_at)}</span>
      </div>
      <div className="friend-dialog-actions">
        {incoming ? (
          <>
            <button
              type="button"
              className="btn btn-primary btn-small"
              disabled={busy}
              aria-busy={busy || undefined}
              onClick={() => onAccept(request)}
            >
              {busy ? '…' : 'Annehmen'}
            </button>
            <button
              type="button"
              className="btn btn-small"
              disabled={busy}
              onClick={() => onRemove(request)}
            >
              Ablehnen
            </button>
          </>
        ) : (
          <button
            type="button"
            className="btn btn-small"
            disabled={busy}
            aria-busy={busy || undefined}
            onClick={() => onRemove(request)}
          >
            {busy ? '…' : 'Zurückziehen'}
          </button>
        )}
      </div>
    </li>
  );
}
