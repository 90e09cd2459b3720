import {
  FriendSummary,
  type IncomingMessageNotice,
  type Presence,
} from '../../bridge/generated/records';
import { userName } from '../../format/names';
import { friendCategory, isVoiceActivity, visiblyOnline, type FriendCategory } from './presence';

export type FriendTab = 'all' | FriendCategory;

const collator = new Intl.Collator('de-DE');
const categoryRank: Record<FriendCategory, number> = { online: 0, game: 1, voice: 2, offline: 3 };

const groupOrder: readonly { category: FriendCategory; title: string }[] = [
  { category: 'online', title: 'Online' },
  { category: 'game', title: 'Spielt gerade' },
  { category: 'voice', title: 'In Chorvane' },
  { category: 'offline', title: 'Offline' },
];

export interface FriendGroup {
  category: FriendCategory;
  title: string;
  friends: FriendSummary[];
}

function byName(a: FriendSummary, b: FriendSummary): number {
  return collator.compare(userName(a), userName(b));
}

/** The friends page's list: filtered by name and tab, sorted, grouped; empty groups left out. */
export function pageGroups(
  friends: readonly FriendSummary[],
  search: string,
  tab: FriendTab,
): FriendGroup[] {
  const needle = search.toLowerCase();
  const shown = friends
    .filter((friend) => userName(friend).toLowerCase().includes(needle))
    .filter((friend) => tab === 'all' || friendCategory(friend) === tab)
    .sort(
      (a, b) => categoryRank[friendCategory(a)] - categoryRank[friendCategory(b)] || byName(a, b),
    );
  return groupOrder
    .map(({ category, title }) => ({
      category,
      title,
      friends: shown.filter((friend) => friendCategory(friend) === category),
    }))
    .filter((group) => group.friends.length > 0);
}

/** How many friends each tab holds, over the whole list. */
export function categoryCounts(friends: readonly FriendSummary[]): Record<FriendCategory, number> {
  const counts: Record<FriendCategory, number> = { online: 0, game: 0, voice: 0, offline: 0 };
  for (const friend of friends) counts[friendCategory(friend)] += 1;
  return counts;
}

/** The user id to keep selected after the list changed: the same one while still a friend. */
export function keptSelection(
  friends: readonly FriendSummary[],
  selected: string | null,
): string | null {
  if (selected !== null && friends.some((friend) => friend.user_id === selected)) return selected;
  return friends[0]?.user_id ?? null;
}

export interface WindowLists {
  online: FriendSummary[];
  offline: FriendSummary[];
}

/** The friends window's list: trimmed search, visibly online first, then by name. */
export function windowLists(friends: readonly FriendSummary[], search: string): WindowLists {
  const needle = search.trim().toLocaleLowerCase('de-DE');
  const shown = friends
    .filter((friend) => userName(friend).toLocaleLowerCase('de-DE').includes(needle))
    .sort((a, b) => Number(visiblyOnline(b)) - Number(visiblyOnline(a)) || byName(a, b));
  return {
    online: shown.filter(visiblyOnline),
    offline: shown.filter((friend) => !visiblyOnline(friend)),
  };
}

/** Up to three visibly online friends, those doing something first. */
export function quickContacts(friends: readonly FriendSummary[]): FriendSummary[] {
  const online = friends.filter(visiblyOnline).sort(byName);
  return [
    ...online.filter((friend) => friend.presence?.activity),
    ...online.filter((friend) => !friend.presence?.activity),
  ].slice(0, 3);
}

/** The own activity when it is a voice one. */
export function ownVoiceActivity(presence: Presence | null | undefined) {
  const activity = presence?.activity;
  return activity && isVoiceActivity(activity) ? activity : null;
}

/** A stand-in friend for someone who wrote but is not in the list. */
export function friendFromNotice(notice: IncomingMessageNotice): FriendSummary {
  const other = notice.other;
  return FriendSummary.createFrom({
    friendship_id: `incoming:${other.user_id}`,
    user_id: other.user_id,
    username: other.username ?? null,
    display_name: other.display_name ?? null,
    avatar_url: other.avatar_url ?? null,
    status: 'accepted',
    presence: null,
    created_at: notice.message?.created_at ?? '',
    accepted_at: null,
  });
}

export function requestCountTooltip(count: number): string {
  return `${count} eingehende Freundschaftsanfrage${count === 1 ? '' : 'n'} öffnen`;
}
