import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as FriendService from '../../bridge/generated/FriendService';
import * as MessageService from '../../bridge/generated/MessageService';
import * as RealtimeService from '../../bridge/generated/RealtimeService';
import {
  AccountProfile,
  ConversationSession,
  FriendRequestCounts,
  FriendSummary,
  MessagePage,
  RealtimeStatus,
} from '../../bridge/generated/records';
import { FriendsWindowShell } from '../../frame/FriendsWindowShell';
import { emit } from './testEvents';

vi.mock('../../bridge/runtime', async () => ({
  ...(await import('./testEvents')).runtimeMock,
  windowControls: { minimise: vi.fn(), close: vi.fn() },
}));
vi.mock('../../bridge/generated/RealtimeService', () => ({
  Start: vi.fn(),
  Snapshot: vi.fn(),
  Status: vi.fn(),
}));
vi.mock('../../bridge/generated/FriendService', () => ({
  List: vi.fn(),
  RequestCounts: vi.fn(),
  Requests: vi.fn(),
}));
vi.mock('../../bridge/generated/MessageService', () => ({
  Open: vi.fn(),
  Messages: vi.fn(),
  Send: vi.fn(),
  MarkRead: vi.fn(),
}));

const friends = vi.mocked(FriendService);
const profile = AccountProfile.createFrom({ id: 'usr_lena', display_name: 'Lena Hoffmann' });
const paul = FriendSummary.createFrom({
  user_id: 'usr_paul',
  display_name: 'Paul Richter',
  presence: { status: 'online' },
});
const tobias = FriendSummary.createFrom({
  user_id: 'usr_tobias',
  display_name: 'Tobias Keller',
  presence: { status: 'offline' },
});

async function settle() {
  await act(async () => undefined);
}

beforeEach(() => {
  vi.mocked(RealtimeService.Start).mockResolvedValue();
  vi.mocked(RealtimeService.Snapshot).mockRejectedValue(new Error('not yet'));
  vi.mocked(RealtimeService.Status).mockResolvedValue(
    RealtimeStatus.createFrom({ state: 'polling' }),
  );
  friends.RequestCounts.mockResolvedValue(FriendRequestCounts.createFrom({ incoming: 1 }));
  friends.List.mockResolvedValue([tobias, paul]);
  friends.Requests.mockResolvedValue([]);
  vi.mocked(MessageService.Open).mockResolvedValue(
    ConversationSession.createFrom({ conversation_id: 'c9' }),
  );
  vi.mocked(MessageService.Messages).mockResolvedValue(MessagePage.createFrom({}));
  vi.mocked(MessageService.MarkRead).mockResolvedValue();
});

describe('friends window', () => {
  it('shows the own status, quick contacts and both groups', async () => {
    render(<FriendsWindowShell profile={profile} />);
    expect(screen.getByText('Freunde werden geladen …')).toBeInTheDocument();
    await settle();
    expect(screen.getByTestId('own-status')).toHaveTextContent('Online');
    expect(screen.getByRole('img', { name: 'Paul Richter · Online' })).toBeInTheDocument();
    const list = screen.getByTestId('friends-window-list');
    expect(
      within(list)
        .getAllByRole('heading')
        .map((h) => h.textContent),
    ).toEqual(['›Freunde Online(1)', '›Offline(1)']);
    expect(
      screen.getByRole('img', { name: 'Tavonix hält die Freundesliste regelmäßig aktuell' }),
    ).toBeInTheDocument();

    emit('tavonix:realtime:snapshot', {
      snapshot: { self_presence: { status: 'busy' }, friends: [tobias], generated_at: 'g' },
    });
    expect(screen.getByTestId('own-status')).toHaveTextContent('Beschäftigt');
    expect(screen.getByText('Noch keine Freunde online')).toBeInTheDocument();
    expect(screen.getByText('Niemand ist gerade online.')).toBeInTheDocument();
  });

  it('offers the incoming requests with a count button named for one request', async () => {
    render(<FriendsWindowShell profile={profile} />);
    await settle();
    const button = screen.getByRole('button', { name: '1 eingehende Freundschaftsanfrage öffnen' });
    await userEvent.click(button);
    expect(screen.getByRole('dialog', { name: 'Freundschaftsanfragen' })).toBeInTheDocument();
    emit('tavonix:friends:request-counts', { incoming: 0, outgoing: 0 });
    expect(
      screen.queryByRole('button', { name: /eingehende Freundschaftsanfrage/ }),
    ).not.toBeInTheDocument();
  });

  it('opens a chat for a message from someone not in the list', async () => {
    render(<FriendsWindowShell profile={profile} />);
    await settle();
    emit('tavonix:message:incoming', {
      conversation_id: 'c9',
      other: {
        user_id: 'usr_nina',
        username: 'nina.f',
        display_name: 'Nina Fischer',
        avatar_url: null,
      },
      message: {
        id: 'm1',
        conversation_id: 'c9',
        sender_id: 'usr_nina',
        content: 'Hallo!',
        created_at: '2026-12-13T12:00:00Z',
      },
    });
    await settle();
    expect(screen.getByRole('region', { name: 'Chat mit Nina Fischer' })).toBeInTheDocument();
    expect(MessageService.Open).toHaveBeenCalledWith('usr_nina');
  });

  it('offers to try again when the list cannot be read', async () => {
    friends.List.mockRejectedValueOnce(new Error('friends request: 503'));
    render(<FriendsWindowShell profile={profile} />);
    await settle();
    await userEvent.click(
      screen.getByRole('button', {
        name: 'Freundesliste konnte nicht geladen werden. Erneut versuchen.',
      }),
    );
    expect(friends.List).toHaveBeenCalledTimes(2);
    expect(screen.queryByText(/Erneut versuchen/)).not.toBeInTheDocument();
    expect(screen.getAllByTestId('window-friend-row')).toHaveLength(2);
  });

  it('clears the search when it is closed and matches the trimmed text', async () => {
    render(<FriendsWindowShell profile={profile} />);
    await settle();
    const toggle = screen.getByRole('button', { name: 'Freunde suchen' });
    await userEvent.click(toggle);
    const field = screen.getByRole('searchbox', { name: 'Freunde suchen' });
    expect(field).toHaveFocus();
    await userEvent.type(field, ' pa');
    expect(screen.getAllByTestId('window-friend-row')).toHaveLength(1);
    await userEvent.click(toggle);
    expect(screen.queryByRole('searchbox')).not.toBeInTheDocument();
    expect(screen.getAllByTestId('window-friend-row')).toHaveLength(2);
  });
});
