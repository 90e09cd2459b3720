import { describe, expect, it } from 'vitest';
import { accountStatusLabel, deviceLabel, securityEventLabel } from './accountLabels';

describe('accountStatusLabel', () => {
  it.each([
    ['active', 'Aktiv'],
    ['ENABLED', 'Aktiv'],
    ['ok', 'Aktiv'],
    ['suspended', 'Eingeschränkt'],
    ['Blocked', 'Eingeschränkt'],
    ['disabled', 'Eingeschränkt'],
    ['pending', 'In Bearbeitung'],
    ['new', 'In Bearbeitung'],
    ['closed', 'Beendet'],
    ['terminated', 'Beendet'],
    ['Probezeit', 'Probezeit'],
    [' active', ' active'],
    ['', '—'],
    [null, '—'],
  ])('%j → %s', (status, label) => {
    expect(accountStatusLabel(status)).toBe(label);
  });
});

describe('securityEventLabel', () => {
  it.each([
    ['login_failed', 'Fehlgeschlagene Anmeldung'],
    ['LOGIN_FAILURE', 'Fehlgeschlagene Anmeldung'],
    ['login', 'Anmeldung'],
    ['sso_signin', 'Anmeldung'],
    ['oauth_token_issued', 'Anmeldung'],
    ['password_changed', 'Passwort geändert'],
    ['auth_password_reset', 'Anmeldung'],
    ['session_revoked', 'Gerät abgemeldet'],
    ['session_started', 'Kontoaktivität'],
    ['profile_updated', 'Kontoaktivität'],
    ['', 'Kontoaktivität'],
  ])('%j → %s', (type, label) => {
    expect(securityEventLabel(type)).toBe(label);
  });
});

describe('deviceLabel', () => {
  it.each([
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone'],
    ['Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)', 'iPad'],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8)', 'Android-Gerät'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Windows-Gerät'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Mac'],
    ['curl on mac os', 'Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64) Tavonix', 'Linux-Gerät'],
    ['Tavonix/0.9.4', 'Gerät nicht erkannt'],
    [null, 'Gerät nicht erkannt'],
  ])('%j → %s', (agent, label) => {
    expect(deviceLabel(agent)).toBe(label);
  });
});
