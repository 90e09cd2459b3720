import type { FriendSummary } from '../../bridge/generated/records';

/** Whom the chat panel talks to; focus says whether it takes the keyboard when it opens. */
export interface ChatTarget {
  friend: FriendSummary;
  focus: boolean;
}
