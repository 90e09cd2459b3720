import { describe, expect, it } from 'vitest';
import { adminsComplete, choicesWith, newAdmin, type AdminDraft } from './adminRows';

const draft = (userid: string, name: string, key = 0): AdminDraft => ({
  key,
  admin: { platform: 'steam', userid, name, role: 'admin', permission_level: 0 },
});

describe('newAdmin', () => {
  it.each([
    [['epic', 'steam'], ['owner', 'admin'], 'epic', 'owner'],
    [[], [], 'Steam', 'admin'],
  ])('with platforms %j and roles %j', (platforms, roles, platform, role) => {
    expect(newAdmin(platforms, roles)).toEqual({
      platform,
      userid: '',
      name: '',
      role,
      permission_level: 0,
    });
  });
});

describe('adminsComplete', () => {
  it.each([
    ['no rows', [], true],
    ['filled rows', [draft('7656', 'Lena'), draft('42', 'Mara', 1)], true],
    ['a blank name', [draft('7656', 'Lena'), draft('42', '   ', 1)], false],
    ['an empty platform ID', [draft('', 'Lena')], false],
  ])('%s', (_, rows, complete) => {
    expect(adminsComplete(rows)).toBe(complete);
  });
});

describe('choicesWith', () => {
  it.each([
    [['steam', 'epic'], 'epic', ['steam', 'epic']],
    [['steam'], 'xbox', ['steam', 'xbox']],
    [[], 'Steam', ['Steam']],
    [['steam'], '', ['steam']],
  ])('%j with %s', (offered, current, choices) => {
    expect(choicesWith(offered, current)).toEqual(choices);
  });
});
