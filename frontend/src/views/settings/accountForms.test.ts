import { describe, expect, it } from 'vitest';
import {
  deletionConfirmed,
  passwordDraftComplete,
  passwordProblem,
  type PasswordDraft,
} from './accountForms';

const mismatch = 'Die Bestätigung stimmt nicht mit dem neuen Passwort überein.';
const tooShort = 'Das neue Passwort muss mindestens 12 Zeichen lang sein.';

const draft = (next: string, confirmation = next, current = 'demo-passwort'): PasswordDraft => ({
  current,
  next,
  confirmation,
});

describe('passwordProblem', () => {
  it.each([
    ['twelve characters', draft('abcdefghijkl'), null],
    ['eleven characters', draft('abcdefghijk'), tooShort],
    [
      'a mismatch of short passwords is reported before the length',
      draft('kurz', 'kurz!'),
      mismatch,
    ],
    [
      'a mismatch of long passwords',
      draft('ein-langes-passwort', 'ein-langes-passwort '),
      mismatch,
    ],
    ['twelve characters beyond the basic plane', draft('🔒'.repeat(12)), null],
    ['eleven characters beyond the basic plane', draft('🔒'.repeat(11)), tooShort],
    ['blanks count as characters', draft('            '), null],
  ])('%s', (_, input, problem) => {
    expect(passwordProblem(input)).toBe(problem);
  });
});

describe('passwordDraftComplete', () => {
  it.each([
    [draft('neu', 'neu', 'alt'), true],
    [draft('neu', 'neu', ''), false],
    [draft('', 'neu', 'alt'), false],
    [draft('neu', '', 'alt'), false],
    [draft(' ', ' ', ' '), true],
  ])('%j → %s', (input, complete) => {
    expect(passwordDraftComplete(input)).toBe(complete);
  });
});

describe('deletionConfirmed', () => {
  it.each([
    ['lena@demo.halvenkor.de', true],
    ['  LENA@Demo.Halvenkor.DE\t', true],
    ['lena@demo.halvenkor.d', false],
    ['jonas@demo.halvenkor.de', false],
    ['', false],
  ])('%j → %s', (typed, confirmed) => {
    expect(deletionConfirmed(typed, ' lena@demo.halvenkor.de ')).toBe(confirmed);
  });

  it('never confirms when the account has no address', () => {
    expect(deletionConfirmed('  ', '')).toBe(false);
  });
});
