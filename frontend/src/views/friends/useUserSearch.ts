import { useEffect, useState } from 'react';
import { friendActionErrorText } from '../../bridge/errors';
import * as FriendService from '../../bridge/generated/FriendService';
import type { UserSearchResult } from '../../bridge/generated/records';

const searchDelayMs = 320;

export interface UserSearch {
  /** Fewer than two characters: nothing is searched. */
  tooShort: boolean;
  searching: boolean;
  results: readonly UserSearchResult[];
  /** Whether the shown results answer a search (so an empty list means no match). */
  answered: boolean;
  error: string;
}

interface Answer {
  results: readonly UserSearchResult[];
  answered: boolean;
  searching: boolean;
  error: string;
}

const noAnswer: Answer = { results: [], answered: false, searching: false, error: '' };

/**
 * Searches users 320 ms after the last change of a query of at least two
 * characters (trimmed); an answer to an older query is dropped.
 */
export function useUserSearch(query: string): UserSearch {
  const trimmed = query.trim();
  const tooShort = [...trimmed].length < 2;
  const [answer, setAnswer] = useState<Answer>(noAnswer);
  if (tooShort && answer !== noAnswer) setAnswer(noAnswer);

  useEffect(() => {
    if (tooShort) return;
    let current = true;
    const timer = window.setTimeout(() => {
      setAnswer((last) => ({ ...last, searching: true, error: '' }));
      FriendService.Search(trimmed).then(
        (results) => {
          if (current) setAnswer({ results, answered: true, searching: false, error: '' });
        },
        (failure: unknown) => {
          if (current)
            setAnswer((last) => ({
              ...last,
              searching: false,
              error: friendActionErrorText(failure),
            }));
        },
      );
    }, searchDelayMs);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
  }, [trimmed, tooShort]);

  return { tooShort, ...answer };
}
