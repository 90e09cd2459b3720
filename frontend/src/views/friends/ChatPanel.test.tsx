import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as MessageService from '../../bridge/generated/MessageService';
import {
  ConversationSession,
  DirectMessage,
  FriendSummary,
  MessagePage,
} from '../../bridge/generated/records';
import { formatTime } from '../../format/dates';
import { ChatPanel } from './ChatPanel';

vi.mock('../../bridge/generated/MessageService', () => ({
  Open: vi.fn(),
  Messages: vi.fn(),
  Send: vi.fn(),
  MarkRead: vi.fn(),
}));

const service = vi.mocked(MessageService);
const mara = FriendSummary.createFrom({ user_id: 'usr_mara', display_name: 'Mara Schulz' });

function message(id: string, sender: string, content: string, second: number) {
  return DirectMessage.createFrom({
    id,
    conversation_id: 'c1',
    sender_id: sender,
    content,
    created_at: `2026-12-13T12:00:${String(second).padStart(2, '0')}Z`,
  });
}

const first = message('m1', 'usr_mara', 'Hey, Valheim heute?', 1);
const reply = message('m2', 'usr_me', 'Klar!', 2);

function page(...messages: DirectMessage[]) {
  return MessagePage.createFrom({ messages: [...messages].reverse(), count: messages.length });
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function settle() {
  await act(async () => undefined);
}

function renderChat() {
  const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
  const view = render(
    <ChatPanel friend={mara} ownUserId="usr_me" onClose={() => undefined} focusOnOpen />,
  );
  return { user, ...view };
}

const input = () => screen.getByRole('textbox', { name: 'Nachricht an Mara Schulz' });
const sendButton = () => screen.getByRole('button', { name: /Senden|…/ });
const shown = () => screen.queryAllByTestId('chat-message').map((item) => item.textContent);

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  service.Open.mockResolvedValue(ConversationSession.createFrom({ conversation_id: 'c1' }));
  service.Messages.mockResolvedValue(page(first));
  service.MarkRead.mockResolvedValue();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('chat panel', () => {
  it('opens the conversation, shows the messages oldest first and marks them read', async () => {
    service.Messages.mockResolvedValue(page(first, reply));
    renderChat();
    expect(screen.getByText('Nachrichten werden geladen …')).toBeInTheDocument();
    await settle();
    expect(service.Open).toHaveBeenCalledWith('usr_mara');
    expect(service.Messages).toHaveBeenCalledWith('c1', 100, '');
    expect(service.MarkRead).toHaveBeenCalledWith('c1');
    const time = formatTime(first.created_at);
    expect(shown()).toEqual([`Mara Schulz: Hey, Valheim heute?${time}`, `Du: Klar!${time}`]);
    const items = screen.getAllByTestId('chat-message');
    expect(items.map((item) => item.dataset.own)).toEqual(['false', 'true']);
    expect(input()).toHaveFocus();
  });

  it('invites to start when there are no messages yet', async () => {
    service.Messages.mockResolvedValue(page());
    renderChat();
    await settle();
    expect(screen.getByText('Noch keine Nachrichten')).toBeInTheDocument();
    expect(screen.getByText('Starte die Unterhaltung mit Mara Schulz.')).toBeInTheDocument();
  });

  it('says so when the conversation cannot be opened', async () => {
    service.Open.mockRejectedValue(new Error('open conversation: CONVERSATION_NOT_ALLOWED'));
    renderChat();
    await settle();
    expect(
      screen.getByText('Der Chat konnte gerade nicht geöffnet werden. Bitte versuche es erneut.'),
    ).toBeInTheDocument();
    expect(screen.queryByText('Nachrichten werden geladen …')).not.toBeInTheDocument();
    expect(sendButton()).toBeDisabled();
  });

  it('sends with Enter, keeps Shift+Enter as a line break and sends the text trimmed', async () => {
    const sent = message('m3', 'usr_me', 'Ja\ngerne', 3);
    service.Send.mockResolvedValue(sent);
    const { user } = renderChat();
    await settle();
    await user.type(input(), '  Ja{Shift>}{Enter}{/Shift}gerne ');
    expect(input()).toHaveValue('  Ja\ngerne ');
    expect(service.Send).not.toHaveBeenCalled();
    await user.keyboard('{Enter}');
    await settle();
    expect(service.Send).toHaveBeenCalledExactlyOnceWith('c1', 'Ja\ngerne');
    expect(input()).toHaveValue('');
    expect(shown()).toHaveLength(2);
  });

  it('sends nothing that is blank', async () => {
    const { user } = renderChat();
    await settle();
    await user.type(input(), '   {Enter}');
    expect(sendButton()).toBeDisabled();
    expect(service.Send).not.toHaveBeenCalled();
  });

  it('keeps the typed text when sending fails and ends the busy state', async () => {
    const sending = deferred<DirectMessage>();
    service.Send.mockReturnValue(sending.promise);
    const { user } = renderChat();
    await settle();
    await user.type(input(), 'Bis gleich{Enter}');
    expect(sendButton()).toHaveTextContent('…');
    expect(sendButton()).toBeDisabled();
    await act(async () => sending.reject(new Error('send message: 503')));
    expect(screen.getByRole('alert')).toHaveTextContent('Nachricht konnte nicht gesendet werden.');
    expect(input()).toHaveValue('Bis gleich');
    expect(sendButton()).toHaveTextContent('Senden');
    expect(sendButton()).toBeEnabled();
  });

  it('does not cut a long paste, counts what is left and refuses more than 4000 characters', async () => {
    const { user } = renderChat();
    await settle();
    await user.click(input());
    await user.paste('🙂'.repeat(4001));
    expect([...(input() as HTMLTextAreaElement).value]).toHaveLength(4001);
    expect(screen.getByText('1 Zeichen zu viel (höchstens 4000)')).toBeInTheDocument();
    expect(sendButton()).toBeDisabled();
    await user.clear(input());
    await user.paste('x'.repeat(3999));
    expect(screen.getByText('Noch 1 Zeichen')).toBeInTheDocument();
    expect(sendButton()).toBeEnabled();
  });

  it('shows a message once when its echo came by polling before the send answered', async () => {
    const sending = deferred<DirectMessage>();
    service.Send.mockReturnValue(sending.promise);
    const { user } = renderChat();
    await settle();
    await user.type(input(), 'Klar!{Enter}');
    service.Messages.mockResolvedValue(page(first, reply));
    await act(async () => vi.advanceTimersByTime(5000));
    await act(async () => sending.resolve(reply));
    expect(shown()).toHaveLength(2);
  });

  it('keeps a sent message that a read begun before the send did not hold yet', async () => {
    service.Send.mockResolvedValue(reply);
    const polling = deferred<MessagePage>();
    const { user } = renderChat();
    await settle();
    service.Messages.mockReturnValue(polling.promise);
    await act(async () => vi.advanceTimersByTime(5000));
    await user.type(input(), 'Klar!{Enter}');
    await settle();
    await act(async () => polling.resolve(page(first)));
    expect(shown()).toHaveLength(2);
  });

  it('polls quietly every 5 s and stops when closed', async () => {
    const { unmount } = renderChat();
    await settle();
    expect(service.Messages).toHaveBeenCalledTimes(1);
    service.Messages.mockRejectedValue(new Error('messages: 503'));
    await act(async () => vi.advanceTimersByTime(5000));
    expect(service.Messages).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(within(screen.getByRole('log')).getAllByRole('listitem')).toHaveLength(1);
    unmount();
    await act(async () => vi.advanceTimersByTime(15_000));
    expect(service.Messages).toHaveBeenCalledTimes(2);
  });
});
