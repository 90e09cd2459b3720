import { describe, expect, it } from 'vitest';
import { profileName, userName } from './names';

describe('profileName', () => {
  it.each([
    [{ display_name: '  Lena K. ', username: 'lena', email: 'lena@example.org' }, 'Lena K.'],
    [{ display_name: '   ', username: ' lena ', email: 'lena@example.org' }, 'lena'],
    [{ display_name: null, username: null, email: 'lena@example.org' }, 'lena@example.org'],
    [{ display_name: '', username: '  ', email: 'lena@example.org' }, 'lena@example.org'],
  ])('%j → %s', (profile, expected) => {
    expect(profileName(profile)).toBe(expected);
  });
});

describe('userName', () => {
  it.each([
    [{ display_name: ' Mika ', username: 'mika' }, 'Mika'],
    [{ display_name: null, username: ' mika ' }, 'mika'],
    [{ display_name: ' ', username: '' }, 'Halvenkor Nutzer'],
    [{}, 'Halvenkor Nutzer'],
  ])('%j → %s', (user, expected) => {
    expect(userName(user)).toBe(expected);
  });
});
