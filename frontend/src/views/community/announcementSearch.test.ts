import { describe, expect, it } from 'vitest';
import { Announcement } from '../../bridge/generated/records';
import { searchAnnouncements } from './announcementSearch';

const announcements = [
  { id: 'a', title: 'Wartung Nürnberg', summary: null, body: 'Kurze Pause', category: null },
  { id: 'b', title: 'Neue Spiele', summary: 'Valheim ist da', body: null, type: 'release' },
  { id: 'c', title: 'Sommeraktion', summary: '', body: '', category: 'Angebot' },
].map((fields) => Announcement.createFrom(fields));

const ids = (query: string) => searchAnnouncements(announcements, query).map((a) => a.id);

describe('searchAnnouncements', () => {
  it.each([
    ['', ['a', 'b', 'c']],
    ['   ', ['a', 'b', 'c']],
    ['wartung', ['a']],
    ['  VALHEIM ', ['b']],
    ['pause', ['a']],
    ['release', ['b']],
    ['angebot', ['c']],
    ['halvenkor', ['a']],
    ['null', []],
    ['nürnberg pause', []],
  ])('%j finds %j', (query, found) => {
    expect(ids(query)).toEqual(found);
  });
});
