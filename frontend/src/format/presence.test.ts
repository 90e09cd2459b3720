import { describe, expect, it } from 'vitest';
import { ownPresenceLabel } from './presence';

describe('ownPresenceLabel', () => {
  it.each([
    [{ status: 'online' }, 'Online', 'online'],
    [{ status: 'away' }, 'Abwesend', 'away'],
    [{ status: 'busy' }, 'Beschäftigt', 'busy'],
    [{ status: 'invisible' }, 'Unsichtbar', 'offline'],
    [{ status: 'offline' }, 'Offline', 'offline'],
    [{ status: 'in_game' }, 'Verbunden', 'online'],
    [{ status: 'toString' }, 'Verbunden', 'online'],
    [{ status: '' }, 'Verbunden', 'online'],
    [null, 'Verbunden', 'online'],
    [undefined, 'Verbunden', 'online'],
  ])('%j → %s', (presence, label, tone) => {
    expect(ownPresenceLabel(presence)).toEqual({ label, tone });
  });
});
