// Every secret the simulator handed out or was given (tokens, codes, PKCE
// verifiers, passwords, SFTP credentials), so tests can check that the client
// never writes one down. Kept across resets: a test run reads it at its end.

export type SecretKind =
  | "authorization_code"
  | "code_verifier"
  | "access_token"
  | "refresh_token"
  | "voice_token"
  | "account_password"
  | "server_password"
  | "sftp_password"
  | "sftp_private_key";

export interface IssuedSecret {
  kind: SecretKind;
  value: string;
}

export class SecretLedger {
  private readonly entries = new Map<string, SecretKind>();

  note(kind: SecretKind, value: string | null | undefined): void {
    if (value) this.entries.set(value, kind);
  }

  list(): IssuedSecret[] {
    return [...this.entries].map(([value, kind]) => ({ kind, value }));
  }
}
