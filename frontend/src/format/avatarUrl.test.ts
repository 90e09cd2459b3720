import { describe, expect, it } from 'vitest';
import { avatarUrl } from './avatarUrl';

const base = 'http://api.test';

describe('avatarUrl', () => {
  it.each([
    ['', null],
    ['   ', null],
    [null, null],
    ['//cdn.test/a.png', 'https://cdn.test/a.png'],
    ['https://cdn.test/a.png', 'https://cdn.test/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['/avatars/a.png', 'http://api.test/avatars/a.png'],
    ['avatars/a.png', 'http://api.test/avatars/a.png'],
    ['./avatars/a.png', 'http://api.test/avatars/a.png'],
    ['  avatars/a.png  ', 'http://api.test/avatars/a.png'],
  ])('%j → %j', (value, expected) => {
    expect(avatarUrl(value, base)).toBe(expected);
  });
});
