import { describe, expect, it } from 'vitest';
import { FriendSummary, IncomingMessageNotice } from '../../bridge/generated/records';
import {
  categoryCounts,
  friendFromNotice,
  keptSelection,
  pageGroups,
  quickContacts,
  requestCountTooltip,
  windowLists,
} from './friendLists';

function friend(id: string, name: string, presence: Record<string, unknown> | null = null) {
  return FriendSummary.createFrom({ user_id: id, display_name: name, presence });
}

const alex = friend('a', 'Alex', { status: 'online' });
const bea = friend('b', 'Bea', {
  status: 'online',
  activity: { type: 'playing', game_name: 'Valheim' },
});
const cem = friend('c', 'Cem', { status: 'away', activity: { type: 'voice' } });
const dora = friend('d', 'Dora', { status: 'offline' });
const aenne = friend('e', 'Änne', { status: 'online' });
const all = [dora, cem, bea, alex, aenne];

const names = (list: readonly FriendSummary[]) => list.map((f) => f.display_name);

describe('friends page list', () => {
  it('groups by category in a fixed order and sorts names with German collation', () => {
    expect(pageGroups(all, '', 'all').map((g) => [g.title, names(g.friends)])).toEqual([
      ['Online', ['Alex', 'Änne']],
      ['Spielt gerade', ['Bea']],
      ['In Chorvane', ['Cem']],
      ['Offline', ['Dora']],
    ]);
  });

  it('shows one category per tab and leaves empty groups out', () => {
    expect(pageGroups(all, '', 'voice').map((g) => g.title)).toEqual(['In Chorvane']);
    expect(pageGroups([alex], '', 'offline')).toEqual([]);
  });

  it('matches the search text as typed: a leading blank finds no Alex', () => {
    expect(pageGroups(all, 'AL', 'all').flatMap((g) => names(g.friends))).toEqual(['Alex']);
    expect(pageGroups(all, ' al', 'all')).toEqual([]);
  });

  it('counts every category over the whole list', () => {
    expect(categoryCounts(all)).toEqual({ online: 2, game: 1, voice: 1, offline: 1 });
  });

  it('keeps the selection while that user is still a friend, else takes the first', () => {
    expect(keptSelection(all, 'c')).toBe('c');
    expect(keptSelection(all, 'gone')).toBe('d');
    expect(keptSelection([], 'c')).toBeNull();
  });
});

describe('friends window list', () => {
  it('trims the search text: a leading blank still finds Alex', () => {
    expect(names(windowLists(all, ' al ').online)).toEqual(['Alex']);
  });

  it('puts visibly online friends first and splits off the rest', () => {
    const capitalOffline = friend('f', 'Finn', { status: 'Offline' });
    const lists = windowLists([...all, capitalOffline], '');
    expect(names(lists.online)).toEqual(['Alex', 'Änne', 'Bea', 'Cem', 'Finn']);
    expect(names(lists.offline)).toEqual(['Dora']);
  });

  it('offers at most three quick contacts, those doing something first', () => {
    expect(names(quickContacts(all))).toEqual(['Bea', 'Cem', 'Alex']);
    expect(quickContacts([dora])).toEqual([]);
  });
});

describe('messages from someone not in the list', () => {
  it('makes a friend record from the notice', () => {
    const notice = IncomingMessageNotice.createFrom({
      conversation_id: 'c1',
      other: { user_id: 'usr_n', username: 'nina.f', display_name: 'Nina' },
      message: { id: 'm1', created_at: '2026-12-13T12:00:00Z' },
    });
    expect({ ...friendFromNotice(notice) }).toEqual({
      friendship_id: 'incoming:usr_n',
      user_id: 'usr_n',
      username: 'nina.f',
      display_name: 'Nina',
      avatar_url: null,
      status: 'accepted',
      presence: null,
      created_at: '2026-12-13T12:00:00Z',
      accepted_at: null,
    });
  });
});

describe('request count tooltip', () => {
  it.each([
    [1, '1 eingehende Freundschaftsanfrage öffnen'],
    [2, '2 eingehende Freundschaftsanfragen öffnen'],
  ])('%i', (count, text) => expect(requestCountTooltip(count)).toBe(text));
});
