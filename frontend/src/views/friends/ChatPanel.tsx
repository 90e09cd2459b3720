import { useEffect, useId, useRef, type FormEvent, type KeyboardEvent } from 'react';
import type { FriendSummary } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { ErrorLine } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { formatTime } from '../../format/dates';
import { userName } from '../../format/names';
import { chronological, draftState, remainingText } from './chatMessages';
import { useChat } from './useChat';
import './chatPanel.css';

interface ChatPanelProps {
  friend: FriendSummary;
  ownUserId: string;
  onClose: () => void;
  /** Take the keyboard on open (when the user asked for the chat, not when a message opened it). */
  focusOnOpen: boolean;
  className?: string;
}

/** Direct messages with one friend: the conversation and a composer. */
export function ChatPanel({ friend, ownUserId, onClose, focusOnOpen, className }: ChatPanelProps) {
  const chat = useChat(friend.user_id);
  const name = userName(friend);
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const counterId = useId();
  const messages = chronological(chat.messages);
  const draft = draftState(chat.draft);

  useEffect(() => {
    if (focusOnOpen) inputRef.current?.focus();
  }, [focusOnOpen]);

  useEffect(() => {
    const list = listRef.current;
    list?.scrollTo?.({ top: list.scrollHeight, behavior: 'smooth' });
  }, [messages.length]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    chat.send();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    chat.send();
  };

  return (
    <section
      className={className ? `chat-panel ${className}` : 'chat-panel'}
      aria-label={`Chat mit ${name}`}
      data-testid="chat-panel"
    >
      <header className="chat-head">
        <AvatarImage url={friend.avatar_url} name={name} size={34} />
        <div className="chat-titles">
          <span className="chat-eyebrow">CHAT</span>
          <strong>{name}</strong>
        </div>
        <button type="button" className="icon-button" aria-label="Chat schließen" onClick={onClose}>
          <Icon name="close" />
        </button>
      </header>

      {chat.loading ? (
        <p className="chat-state" role="status">
          <Spinner />
          Nachrichten werden geladen …
        </p>
      ) : messages.length === 0 ? (
        <div className="chat-state chat-empty">
          <strong>Noch keine Nachrichten</strong>
          <span>Starte die Unterhaltung mit {name}.</span>
        </div>
      ) : (
        <div ref={listRef} className="chat-messages selectable" role="log" aria-label="Nachrichten">
          <ol>
            {messages.map((message) => {
              const own = message.sender_id === ownUserId;
              return (
                <li
                  key={message.id}
                  className="chat-message"
                  data-own={own}
                  data-testid="chat-message"
                >
                  <span className="visually-hidden">{own ? 'Du' : name}: </span>
                  <p>{message.content}</p>
                  <time dateTime={message.created_at}>{formatTime(message.created_at)}</time>
                </li>
              );
            })}
          </ol>
        </div>
      )}

      <ErrorLine error={chat.error} />

      <form className="chat-compose" onSubmit={submit}>
        <textarea
          ref={inputRef}
          className="text-field chat-input"
          rows={2}
          placeholder="Nachricht schreiben …"
          aria-label={`Nachricht an ${name}`}
          aria-describedby={draft.nearLimit ? counterId : undefined}
          value={chat.draft}
          onChange={(event) => chat.setDraft(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div className="chat-compose-foot">
          {draft.nearLimit && (
            <span id={counterId} className="chat-counter" data-over={draft.remaining < 0}>
              {remainingText(draft.remaining)}
            </span>
          )}
          <button
            type="submit"
            className="btn btn-primary btn-small"
            disabled={!chat.ready || !draft.sendable || chat.sending}
            aria-busy={chat.sending || undefined}
          >
            {chat.sending ? '…' : 'Senden'}
          </button>
        </div>
      </form>
    </section>
  );
}
