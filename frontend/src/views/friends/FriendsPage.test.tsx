import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as FriendService from '../../bridge/generated/FriendService';
import * as MessageService from '../../bridge/generated/MessageService';
import * as RealtimeService from '../../bridge/generated/RealtimeService';
import {
  ConversationSession,
  FriendRequestCounts,
  FriendSummary,
  MessagePage,
  RealtimeSnapshot,
  RealtimeStatus,
} from '../../bridge/generated/records';
import FriendsPage from './FriendsPage';
import { emit } from './testEvents';

vi.mock('../../bridge/runtime', async () => (await import('./testEvents')).runtimeMock);
vi.mock('../../bridge/generated/RealtimeService', () => ({
  Start: vi.fn(),
  Snapshot: vi.fn(),
  Status: vi.fn(),
}));
vi.mock('../../bridge/generated/FriendService', () => ({
  List: vi.fn(),
  RequestCounts: vi.fn(),
  Requests: vi.fn(),
  Remove: vi.fn(),
  Block: vi.fn(),
}));
vi.mock('../../bridge/generated/MessageService', () => ({
  Open: vi.fn(),
  Messages: vi.fn(),
  Send: vi.fn(),
  MarkRead: vi.fn(),
}));

const friends = vi.mocked(FriendService);

const mara = FriendSummary.createFrom({
  friendship_id: 'fs_mara',
  user_id: 'usr_mara',
  display_name: 'Mara Schulz',
  presence: {
    status: 'online',
    activity: {
      type: 'playing',
      game_name: 'Valheim',
      server_name: 'Wikinger-Festung',
      joinable: true,
    },
  },
});
const tobias = FriendSummary.createFrom({
  friendship_id: 'fs_tobias',
  user_id: 'usr_tobias',
  display_name: 'Tobias Keller',
  presence: { status: 'offline' },
});

async function settle() {
  await act(async () => undefined);
}

function notice(userId: string, name: string) {
  return {
    conversation_id: 'c1',
    other: { user_id: userId, username: null, display_name: name, avatar_url: null },
    message: {
      id: 'm1',
      conversation_id: 'c1',
      sender_id: userId,
      content: 'Hi',
      created_at: '2026-12-13T12:00:00Z',
    },
  };
}

beforeEach(() => {
  vi.mocked(RealtimeService.Start).mockResolvedValue();
  vi.mocked(RealtimeService.Snapshot).mockRejectedValue(new Error('not yet'));
  vi.mocked(RealtimeService.Status).mockResolvedValue(
    RealtimeStatus.createFrom({ state: 'connected' }),
  );
  friends.RequestCounts.mockResolvedValue(
    FriendRequestCounts.createFrom({ incoming: 2, outgoing: 0 }),
  );
  friends.List.mockResolvedValue([mara, tobias]);
  friends.Requests.mockResolvedValue([]);
  vi.mocked(MessageService.Open).mockResolvedValue(
    ConversationSession.createFrom({ conversation_id: 'c1' }),
  );
  vi.mocked(MessageService.Messages).mockResolvedValue(MessagePage.createFrom({}));
  vi.mocked(MessageService.MarkRead).mockResolvedValue();
});

function renderPage(input: FriendSummary[] = [mara, tobias], onFriendsChanged = vi.fn()) {
  render(<FriendsPage friends={input} onFriendsChanged={onFriendsChanged} ownUserId="usr_lena" />);
  return onFriendsChanged;
}

describe('friends page', () => {
  it('shows the frame’s friends grouped, the first one selected, and the request counts', async () => {
    renderPage();
    await settle();
    expect(friends.List).not.toHaveBeenCalled();
    const list = screen.getByTestId('friend-list');
    expect(
      within(list)
        .getAllByRole('heading')
        .map((h) => h.textContent),
    ).toEqual(['›Spielt gerade(1)', '›Offline(1)']);
    const detail = screen.getByTestId('friend-detail');
    expect(within(detail).getByRole('heading', { name: 'Mara Schulz' })).toBeInTheDocument();
    expect(within(detail).getByText('Wikinger-Festung')).toBeInTheDocument();
    expect(within(detail).getByText('Beitreten noch nicht verfügbar')).toBeInTheDocument();
    const requests = screen.getByRole('group', { name: 'Freundschaftsanfragen' });
    expect(within(requests).getByRole('button', { name: /^Eingehend\s*2$/ })).toBeInTheDocument();
    expect(screen.getByText('Live')).toBeInTheDocument();

    emit('tavonix:friends:request-counts', { incoming: 0, outgoing: 3 });
    expect(within(requests).getByRole('button', { name: /^Ausgehend\s*3$/ })).toBeInTheDocument();
  });

  it('loads the list itself without friends from the frame and follows snapshots', async () => {
    let finishListing!: (list: FriendSummary[]) => void;
    const listing = {
      promise: new Promise<FriendSummary[]>((resolve) => (finishListing = resolve)),
    };
    friends.List.mockReturnValue(listing.promise);
    const onFriendsChanged = renderPage([]);
    expect(screen.getByText('Freundesliste wird geladen …')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();
    await act(async () => finishListing([tobias]));
    expect(onFriendsChanged).toHaveBeenLastCalledWith([tobias]);
    expect(screen.getAllByTestId('friend-row')).toHaveLength(1);

    const snapshot = RealtimeSnapshot.createFrom({ friends: [mara, tobias] });
    emit('tavonix:realtime:snapshot', { sequence: 2, snapshot });
    expect(screen.getAllByTestId('friend-row')).toHaveLength(2);
    expect(onFriendsChanged).toHaveBeenLastCalledWith(snapshot.friends);
    // A snapshot also reads the counts again.
    expect(friends.RequestCounts).toHaveBeenCalledTimes(2);
  });

  it('maps a failed reload and keeps the list', async () => {
    friends.List.mockRejectedValue(new Error('friends request: AUTH_REQUIRED'));
    renderPage();
    await settle();
    await userEvent.click(screen.getByRole('button', { name: 'Aktualisieren' }));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Halvenkor-Sitzung ist nicht mehr gültig.',
    );
    expect(screen.getAllByTestId('friend-row')).toHaveLength(2);
  });

  it('opens the chat for a message from a friend, not from someone else', async () => {
    renderPage();
    await settle();
    emit('tavonix:message:incoming', notice('usr_nina', 'Nina Fischer'));
    expect(screen.queryByTestId('chat-panel')).not.toBeInTheDocument();
    emit('tavonix:message:incoming', notice('usr_tobias', 'Tobias'));
    await settle();
    expect(screen.getByRole('region', { name: 'Chat mit Tobias Keller' })).toBeInTheDocument();
    // Opened by a message, so the keyboard stays where the user was.
    expect(screen.getByRole('textbox', { name: 'Nachricht an Tobias Keller' })).not.toHaveFocus();
  });

  it('keeps a failed removal open with the reason and reloads after a block', async () => {
    friends.Remove.mockRejectedValue(new Error('remove friend: FRIENDSHIP_NOT_FOUND'));
    friends.Block.mockResolvedValue();
    renderPage();
    await settle();
    const row = screen.getAllByTestId('friend-row')[1];
    await userEvent.click(
      within(row).getByRole('button', { name: 'Weitere Aktionen für Tobias Keller' }),
    );
    expect(screen.getByRole('menuitem', { name: 'Freund entfernen' })).toHaveFocus();
    await userEvent.click(screen.getByRole('menuitem', { name: 'Freund entfernen' }));
    const remove = screen.getByRole('alertdialog', { name: 'Tobias Keller' });
    expect(remove).toHaveTextContent('FREUNDSCHAFT ENTFERNEN');
    expect(remove).toHaveTextContent('Die Freundschaft wird aus deinem Halvenkor-Konto entfernt.');
    expect(within(remove).getByRole('button', { name: 'Abbrechen' })).toHaveFocus();
    await userEvent.click(within(remove).getByRole('button', { name: 'Entfernen' }));
    expect(friends.Remove).toHaveBeenCalledWith('fs_tobias');
    await settle();
    const reason = 'Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.';
    expect(within(remove).getByRole('alert')).toHaveTextContent(reason);
    expect(screen.getByTestId('friend-list').previousElementSibling).toHaveTextContent(reason);
    await userEvent.click(within(remove).getByRole('button', { name: 'Abbrechen' }));

    const detail = screen.getByTestId('friend-detail');
    await userEvent.click(within(detail).getByRole('button', { name: 'Blockieren' }));
    const block = screen.getByRole('alertdialog', { name: 'Mara Schulz' });
    expect(block).toHaveTextContent('BENUTZER BLOCKIEREN');
    friends.List.mockResolvedValue([tobias]);
    await userEvent.click(within(block).getByRole('button', { name: 'Blockieren' }));
    expect(friends.Block).toHaveBeenCalledWith('usr_mara');
    await settle();
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    expect(screen.getAllByTestId('friend-row')).toHaveLength(1);
    expect(screen.getByTestId('friend-detail')).toHaveAccessibleName('Tobias Keller');
  });

  it('selects a row without its buttons selecting it', async () => {
    renderPage();
    await settle();
    const row = screen.getAllByTestId('friend-row')[1];
    await userEvent.click(within(row).getByRole('button', { name: 'Nachricht an Tobias Keller' }));
    expect(screen.getByTestId('friend-detail')).toHaveAccessibleName('Mara Schulz');
    await settle();
    expect(screen.getByRole('textbox', { name: 'Nachricht an Tobias Keller' })).toHaveFocus();
    await userEvent.click(within(row).getByText('Tobias Keller'));
    expect(screen.getByTestId('friend-detail')).toHaveAccessibleName('Tobias Keller');
  });
});
