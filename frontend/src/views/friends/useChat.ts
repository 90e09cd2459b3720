import { useCallback, useEffect, useRef, useState } from 'react';
import * as MessageService from '../../bridge/generated/MessageService';
import type { DirectMessage } from '../../bridge/generated/records';
import { draftState, withSent } from './chatMessages';

const pollMs = 5000;
const pageSize = 100;

const chatOpenErrorText = 'Der Chat konnte gerade nicht geöffnet werden. Bitte versuche es erneut.';
const chatLoadErrorText = 'Nachrichten konnten nicht geladen werden.';
const chatSendErrorText = 'Nachricht konnte nicht gesendet werden.';

export interface Chat {
  /** Whether the conversation is open, so messages can be sent. */
  ready: boolean;
  messages: readonly DirectMessage[];
  loading: boolean;
  error: string;
  sending: boolean;
  draft: string;
  setDraft: (draft: string) => void;
  send: () => void;
}

/**
 * The conversation with one user: opened once, read at once and then
 * quietly every 5 s while mounted, marked read after every read.
 */
export function useChat(userId: string): Chat {
  const [conversationId, setConversationId] = useState<string | null>(null);
  const [messages, setMessages] = useState<readonly DirectMessage[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [sending, setSending] = useState(false);
  const [draft, setDraft] = useState('');
  // Messages sent so far: a read that started before one was sent may not
  // hold it yet, and must not take it away again.
  const sent = useRef<DirectMessage[]>([]);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    let active = true;
    let timer: number | undefined;

    const load = async (id: string, silent: boolean) => {
      const sentBefore = sent.current.length;
      try {
        const page = await MessageService.Messages(id, pageSize, '');
        if (!active) return;
        const read = page.messages;
        const missing = sent.current
          .slice(sentBefore)
          .filter((message) => !read.some((known) => known.id === message.id));
        setMessages([...read, ...missing]);
        setError('');
        MessageService.MarkRead(id).catch(() => undefined);
      } catch {
        if (active && !silent) setError(chatLoadErrorText);
      }
    };

    MessageService.Open(userId).then(
      async (session) => {
        if (!active) return;
        const id = session.conversation_id;
        setConversationId(id);
        await load(id, false);
        if (!active) return;
        setLoading(false);
        timer = window.setInterval(() => void load(id, true), pollMs);
      },
      () => {
        if (!active) return;
        setError(chatOpenErrorText);
        setLoading(false);
      },
    );

    return () => {
      active = false;
      mounted.current = false;
      window.clearInterval(timer);
    };
  }, [userId]);

  const send = useCallback(() => {
    const state = draftState(draft);
    if (!conversationId || !state.sendable || sending) return;
    const typed = draft;
    setSending(true);
    setError('');
    MessageService.Send(conversationId, state.text).then(
      (message) => {
        if (!mounted.current) return;
        sent.current.push(message);
        setMessages((shown) => withSent(shown, message));
        // What was typed while sending stays.
        setDraft((current) => (current === typed ? '' : current));
        setSending(false);
      },
      () => {
        if (!mounted.current) return;
        setError(chatSendErrorText);
        setSending(false);
      },
    );
  }, [conversationId, draft, sending]);

  return {
    ready: conversationId !== null,
    messages,
    loading,
    error,
    sending,
    draft,
    setDraft,
    send,
  };
}
