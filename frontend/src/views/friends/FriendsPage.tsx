import type { FriendSummary } from '../../bridge/generated/records';
import { AddFriendDialog } from './AddFriendDialog';
import { ChatPanel } from './ChatPanel';
import { FriendBrowser } from './FriendBrowser';
import { FriendConfirmDialog } from './FriendConfirmDialog';
import { FriendDetail } from './FriendDetail';
import { pageGroups } from './friendLists';
import { FriendRequestsDialog } from './FriendRequestsDialog';
import { useFriendsPage } from './useFriendsPage';
import { useNow } from './useNow';
import './friends.css';
import './friendsPage.css';

export interface FriendsPageProps {
  /** The dashboard's friends, until the page has newer ones. */
  friends: readonly FriendSummary[];
  /** Every fresh list, so the frame shows the same friends. */
  onFriendsChanged: (friends: FriendSummary[]) => void;
  ownUserId: string;
}

/** "Freunde": the list with requests and search, the selected friend, dialogs and chat. */
export default function FriendsPage({ friends, onFriendsChanged, ownUserId }: FriendsPageProps) {
  const page = useFriendsPage(friends, onFriendsChanged);
  const now = useNow();
  const shown = pageGroups(page.friends, page.search, page.tab).flatMap((group) => group.friends);
  const selected =
    page.friends.find((friend) => friend.user_id === page.selectedId) ?? shown[0] ?? null;

  const afterChange = () => {
    page.reload();
    page.refreshCounts();
  };

  return (
    <div className="friends-page" data-testid="friends-page">
      <FriendBrowser page={page} now={now} selectedId={selected?.user_id ?? null} />
      <FriendDetail
        friend={selected}
        now={now}
        onMessage={page.openChat}
        onBlock={(friend) => page.setConfirmation({ kind: 'block', friend })}
      />

      {page.chat && (
        <ChatPanel
          key={page.chat.friend.user_id}
          friend={page.chat.friend}
          ownUserId={ownUserId}
          focusOnOpen={page.chat.focus}
          onClose={page.closeChat}
          className="friends-page-chat"
        />
      )}
      {page.requestsTab && (
        <FriendRequestsDialog
          counts={page.counts}
          initialTab={page.requestsTab}
          onClose={() => page.setRequestsTab(null)}
          onChanged={afterChange}
        />
      )}
      {page.addOpen && (
        <AddFriendDialog
          friendIds={page.friends.map((friend) => friend.user_id)}
          onClose={() => page.setAddOpen(false)}
          onRequestSent={page.refreshCounts}
        />
      )}
      {page.confirmation && (
        <FriendConfirmDialog
          confirmation={page.confirmation}
          busy={page.confirmBusy}
          onCancel={() => page.setConfirmation(null)}
          onConfirm={page.confirm}
        />
      )}
    </div>
  );
}
