import type { DirectMessage } from '../../bridge/generated/records';

/** The most a message may hold, in characters (Unicode code points) after trimming. */
export const messageLimit = 4000;
// From here on the composer shows how many characters are left.
const nearLimitFrom = messageLimit - 200;

export interface DraftState {
  /** What would be sent. */
  text: string;
  /** Characters left; negative when over the limit. */
  remaining: number;
  /** Whether the count is worth showing. */
  nearLimit: boolean;
  sendable: boolean;
}

export function draftState(draft: string): DraftState {
  const text = draft.trim();
  const length = [...text].length;
  return {
    text,
    remaining: messageLimit - length,
    nearLimit: length >= nearLimitFrom,
    sendable: length > 0 && length <= messageLimit,
  };
}

export function remainingText(remaining: number): string {
  return remaining >= 0
    ? `Noch ${remaining} Zeichen`
    : `${-remaining} Zeichen zu viel (höchstens ${messageLimit})`;
}

/** Oldest first, as the chat shows them. */
export function chronological(messages: readonly DirectMessage[]): DirectMessage[] {
  return [...messages].sort(
    (a, b) =>
      Date.parse(a.created_at) - Date.parse(b.created_at) ||
      a.created_at.localeCompare(b.created_at),
  );
}

/** The list with a sent message added, unless polling already brought it. */
export function withSent(
  messages: readonly DirectMessage[],
  sent: DirectMessage,
): readonly DirectMessage[] {
  return messages.some((message) => message.id === sent.id) ? messages : [...messages, sent];
}
