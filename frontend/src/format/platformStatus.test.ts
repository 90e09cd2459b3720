import { describe, expect, it } from 'vitest';
import { statusLabel, statusTone } from './platformStatus';

describe('platform status', () => {
  it.each([
    ['operational', 'online', 'Alles läuft'],
    ['OK', 'online', 'Alles läuft'],
    ['Online', 'online', 'Alles läuft'],
    ['healthy', 'online', 'Alles läuft'],
    ['degraded', 'pending', 'Eingeschränkt'],
    ['WARNING', 'pending', 'Eingeschränkt'],
    ['maintenance', 'pending', 'Wartung'],
    ['outage', 'error', 'Störung'],
    ['down', 'error', 'Störung'],
    ['offline', 'error', 'Störung'],
    ['Error', 'error', 'Störung'],
    ['partial', 'stopped', 'partial'],
    ['', 'stopped', 'Unbekannt'],
    [null, 'stopped', 'Unbekannt'],
  ])('%j → %s, %s', (status, tone, label) => {
    expect(statusTone(status)).toBe(tone);
    expect(statusLabel(status)).toBe(label);
  });
});
