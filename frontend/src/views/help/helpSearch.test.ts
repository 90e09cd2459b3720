import { describe, expect, it } from 'vitest';
import { groupHelpTopics, normaliseHelpText, searchHelpTopics } from './helpSearch';
import { helpTopics } from './helpTopics';

const ids = (query: string) => searchHelpTopics(helpTopics, query).map((topic) => topic.id);

describe('help topics', () => {
  it('has the 34 topics with unique ids, in fourteen categories', () => {
    expect(helpTopics).toHaveLength(34);
    expect(new Set(helpTopics.map((topic) => topic.id)).size).toBe(34);
    expect(groupHelpTopics(helpTopics).map((group) => group.name)).toEqual([
      'Erste Schritte',
      'Übersicht',
      'Gameserver',
      'Gameserver mieten',
      'Guthaben',
      'Freunde & Chat',
      'Chorvane',
      'Community',
      'Downloads & Vorgänge',
      'Benachrichtigungen',
      'Einstellungen',
      'Konto & Profil',
      'Probleme lösen',
      'Hilfe & Info',
    ]);
  });
});

describe('help search', () => {
  it('normalises case and accents but not ß', () => {
    expect(normaliseHelpText('Übersicht ÄÖÜ Straße')).toBe('ubersicht aou straße');
  });

  it('shows every topic for a blank query', () => {
    expect(ids('   ')).toHaveLength(34);
  });

  it('finds "übersicht" when typed without umlaut and in any case', () => {
    const found = ids('UBERSICHT');
    expect(found).toEqual(ids('übersicht'));
    expect(found).toEqual(expect.arrayContaining(['start', 'home', 'gamescom']));
    expect(found.length).toBeGreaterThan(2);
  });

  it('does not treat ß as ss', () => {
    expect(ids('passwort')).toContain('password');
    expect(ids('paßwort')).not.toContain('password');
  });

  it.each([
    ['backup', 'backups'],
    ['  Nachricht ', 'messages'],
    ['f1', 'help-search'],
    ['livekit', 'voice'],
    ['banküberweisung', 'topup'],
  ])('finds %j in topic %s', (query, id) => {
    expect(ids(query)).toContain(id);
  });

  it('searches keywords joined by blanks and the category', () => {
    expect(ids('online status')).toContain('privacy');
    expect(ids('probleme lösen')).toEqual(['sync', 'avatar']);
  });

  it('finds nothing for an unknown word', () => {
    expect(ids('quantencomputer')).toEqual([]);
  });

  it('groups results by category in order of their first result', () => {
    const groups = groupHelpTopics(searchHelpTopics(helpTopics, 'profilbild'));
    expect(groups.map((group) => [group.name, group.topics.map((topic) => topic.id)])).toEqual([
      ['Konto & Profil', ['profile-avatar']],
      ['Probleme lösen', ['avatar']],
    ]);
  });
});
