// The checks the account view makes before it asks the platform.

const passwordMismatchText = 'Die Bestätigung stimmt nicht mit dem neuen Passwort überein.';
const passwordLengthText = 'Das neue Passwort muss mindestens 12 Zeichen lang sein.';
const minPasswordCharacters = 12;

export interface PasswordDraft {
  current: string;
  next: string;
  confirmation: string;
}

export const emptyPasswordDraft: PasswordDraft = { current: '', next: '', confirmation: '' };

/** The button is offered once all three fields hold something. */
export function passwordDraftComplete(draft: PasswordDraft): boolean {
  return draft.current !== '' && draft.next !== '' && draft.confirmation !== '';
}

/** Why the new password cannot be sent; null when it can. A mismatch is reported first. */
export function passwordProblem(draft: PasswordDraft): string | null {
  if (draft.next !== draft.confirmation) return passwordMismatchText;
  if (Array.from(draft.next).length < minPasswordCharacters) return passwordLengthText;
  return null;
}

const comparable = (email: string) => email.trim().toLowerCase();

/** Whether the typed address names the account, regardless of case and surrounding blanks. */
export function deletionConfirmed(typed: string, accountEmail: string): boolean {
  return comparable(typed) !== '' && comparable(typed) === comparable(accountEmail);
}
