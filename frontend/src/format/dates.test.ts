import { describe, expect, it } from 'vitest';
import {
  formatDate,
  formatDateTime,
  formatDayMonth,
  formatDayMonthTime,
  formatTime,
} from './dates';

// Local wall-clock times, so the expectations hold in any time zone.
const afternoon = '2026-12-13T14:05:00';
const morning = '2026-03-02T08:07:00';

describe('date formatters', () => {
  it.each([
    [formatDateTime, afternoon, '13.12.2026, 14:05'],
    [formatDateTime, morning, '02.03.2026, 08:07'],
    [formatDateTime, '', '—'],
    [formatDateTime, null, '—'],
    [formatDateTime, 'morgen', 'morgen'],
    [formatDate, afternoon, '13.12.2026'],
    [formatDate, '', '—'],
    [formatDate, 'bald', 'bald'],
    [formatTime, morning, '08:07'],
    [formatTime, '', ''],
    [formatTime, 'bald', ''],
    [formatDayMonthTime, morning, '02.03., 08:07'],
    [formatDayMonthTime, 'bald', ''],
    [formatDayMonth, afternoon, '13. Dez.'],
    [formatDayMonth, morning, '02. März'],
    [formatDayMonth, undefined, ''],
  ])('%o(%j) → %s', (format, input, expected) => {
    expect(format(input)).toBe(expected);
  });

  it('reads offsets and UTC timestamps as instants', () => {
    expect(formatDateTime('2026-12-13T14:05:00Z')).toBe(
      formatDateTime(new Date(Date.UTC(2026, 11, 13, 14, 5)).toISOString()),
    );
    expect(formatTime('2026-12-13T14:05:00+01:00')).toBe(
      formatTime(new Date(Date.UTC(2026, 11, 13, 13, 5)).toISOString()),
    );
  });
});
