import { describe, expect, it } from 'vitest';
import { PlatformStatus, PlatformStatusHistory } from '../../bridge/generated/records';
import { formatDateTime } from '../../format/dates';
import { componentsWithNotice, historyTracks } from './statusHistory';

const status = PlatformStatus.createFrom({
  components: [
    { code: 'api', name: 'Kunden-API', status: 'operational' },
    { code: 'voice', name: 'Sprachchat', status: 'maintenance' },
    { code: 'pay', name: 'Zahlungen', status: 'outage' },
  ],
});

const entry = (code: string, minute: number, state = 'degraded') => ({
  code,
  status: state,
  message: `m${minute}`,
  recorded_at: `2026-12-13T10:${String(minute).padStart(2, '0')}:00Z`,
});

describe('historyTracks', () => {
  it('puts the baseline before the changes and keeps the last twelve', () => {
    const history = PlatformStatusHistory.createFrom({
      baseline: [entry('api', 0, 'operational')],
      history: [
        ...Array.from({ length: 15 }, (_, i) => entry('api', i + 1)),
        entry('voice', 30, 'maintenance'),
      ],
    });
    const [api, voice, pay] = historyTracks(status, history);
    expect(api.changes).toBe(15);
    expect(api.points).toHaveLength(12);
    expect(api.points[0].tooltip).toBe(
      `${formatDateTime('2026-12-13T10:04:00Z')} · Eingeschränkt · m4`,
    );
    expect(voice).toMatchObject({ name: 'Sprachchat', changes: 1 });
    expect(voice.points).toEqual([
      { tone: 'pending', tooltip: `${formatDateTime('2026-12-13T10:30:00Z')} · Wartung · m30` },
    ]);
    expect(pay).toEqual({
      code: 'pay',
      name: 'Zahlungen',
      changes: 0,
      points: [{ tone: 'error', tooltip: 'Störung' }],
    });
  });

  it('keeps a baseline alone as one point and counts no change', () => {
    const history = PlatformStatusHistory.createFrom({ baseline: [entry('api', 0, 'ok')] });
    const [api] = historyTracks(status, history);
    expect(api.changes).toBe(0);
    expect(api.points).toEqual([
      { tone: 'online', tooltip: `${formatDateTime('2026-12-13T10:00:00Z')} · Alles läuft · m0` },
    ]);
  });

  it('has no tracks without a status', () => {
    expect(historyTracks(null, PlatformStatusHistory.createFrom({}))).toEqual([]);
  });
});

describe('componentsWithNotice', () => {
  it('counts the components that are not online', () => {
    expect(componentsWithNotice(status)).toBe(2);
    expect(componentsWithNotice(null)).toBe(0);
  });
});
