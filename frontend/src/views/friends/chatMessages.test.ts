import { describe, expect, it } from 'vitest';
import { DirectMessage } from '../../bridge/generated/records';
import { chronological, draftState, remainingText, withSent } from './chatMessages';

describe('draft rules', () => {
  it.each([
    ['empty', '', { text: '', remaining: 4000, nearLimit: false, sendable: false }],
    [
      'blanks and line breaks',
      ' \n\t ',
      { text: '', remaining: 4000, nearLimit: false, sendable: false },
    ],
    ['trimmed', '  Hallo  ', { text: 'Hallo', remaining: 3995, nearLimit: false, sendable: true }],
    ['4000 umlauts', 'ä'.repeat(4000), { remaining: 0, nearLimit: true, sendable: true }],
    ['4001 characters', 'x'.repeat(4001), { remaining: -1, nearLimit: true, sendable: false }],
    // Emoji take two UTF-16 units but are one character each.
    ['3900 emoji', '🙂'.repeat(3900), { remaining: 100, nearLimit: true, sendable: true }],
    [
      'just below the warning',
      'x'.repeat(3799),
      { remaining: 201, nearLimit: false, sendable: true },
    ],
  ])('%s', (_, draft, expected) => {
    expect(draftState(draft)).toMatchObject(expected);
  });

  it('says how many characters are left or too many', () => {
    expect(remainingText(12)).toBe('Noch 12 Zeichen');
    expect(remainingText(-3)).toBe('3 Zeichen zu viel (höchstens 4000)');
  });
});

describe('message list', () => {
  const message = (id: string, created_at: string) => DirectMessage.createFrom({ id, created_at });

  it('shows the oldest first', () => {
    const list = [message('b', '2026-12-13T12:01:00Z'), message('a', '2026-12-13T12:00:00Z')];
    expect(chronological(list).map((m) => m.id)).toEqual(['a', 'b']);
  });

  it('adds a sent message once, even when polling already brought it', () => {
    const polled = [message('a', '2026-12-13T12:00:00Z')];
    expect(withSent(polled, message('a', '2026-12-13T12:00:00Z'))).toHaveLength(1);
    expect(withSent(polled, message('b', '2026-12-13T12:00:01Z'))).toHaveLength(2);
  });
});
