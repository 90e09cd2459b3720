import { describe, expect, it } from 'vitest';
import { CustomerOperation } from '../../bridge/generated/records';
import { formatDateTime } from '../../format/dates';
import {
  operationCounts,
  operationProgress,
  operationSubject,
  operationTime,
  shownOperations,
} from './operationsList';

const op = (fields: Record<string, unknown>) => CustomerOperation.createFrom(fields);

const operations = [
  op({ id: 'done', status: 'completed', created_at: '2026-12-13T10:00:00Z' }),
  op({ id: 'failed', status: 'FAILED', created_at: '2026-12-13T12:00:00+01:00' }),
  op({ id: 'queued', status: 'queued', created_at: '2026-12-13T11:30:00Z' }),
  op({ id: 'running', status: 'running', created_at: '2026-12-13T09:00:00Z' }),
  op({ id: 'odd', status: 'cancelled', created_at: 'unknown' }),
];

describe('operations list', () => {
  it('counts active, completed and failed operations', () => {
    expect(operationCounts(operations)).toEqual({ all: 5, active: 3, completed: 1, failed: 1 });
  });

  it.each([
    ['all', ['queued', 'failed', 'done', 'running', 'odd']],
    ['active', ['queued', 'running', 'odd']],
    ['completed', ['done']],
    ['failed', ['failed']],
  ] as const)('filter %s shows %j, the newest first', (filter, ids) => {
    expect(shownOperations(operations, filter).map((o) => o.id)).toEqual(ids);
  });

  it.each([
    [{ status: 'running', progress: 42.6 }, 42.6, '43 %'],
    [{ status: 'running', progress: 180 }, 100, '100 %'],
    [{ status: 'failed', progress: -5 }, 0, '0 %'],
    [{ status: 'queued', progress: null }, 8, 'Fortschritt wird noch ermittelt'],
    [{ status: 'running' }, 8, 'Fortschritt wird noch ermittelt'],
    [{ status: 'completed' }, 100, 'Fortschritt wird noch ermittelt'],
    [{ status: 'error' }, 100, 'Fortschritt wird noch ermittelt'],
  ])('progress of %j is %d %% wide with %j', (fields, width, text) => {
    expect(operationProgress(op(fields))).toEqual({ width, text });
  });

  it.each([
    [{ resource_type: 'gameserver', resource_id: 'gs_1' }, 'Alpha'],
    [{ resource_type: 'gameserver', resource_id: 'gs_9' }, 'Gameserver'],
    [{ resource_type: 'gameserver', resource_id: null }, 'Allgemeiner Halvenkor-Vorgang'],
    [{ resource_type: 'account', resource_id: 'gs_1' }, 'Allgemeiner Halvenkor-Vorgang'],
  ])('subject of %j is %s', (fields, subject) => {
    expect(operationSubject(op(fields), [{ id: 'gs_1', name: 'Alpha' }])).toBe(subject);
  });

  it('dates an operation by its end, else its start, else its creation', () => {
    const times = { created_at: '2026-12-13T08:00:00Z', started_at: '2026-12-13T09:00:00Z' };
    expect(operationTime(op({ ...times, finished_at: '2026-12-13T10:00:00Z' }))).toBe(
      formatDateTime('2026-12-13T10:00:00Z'),
    );
    expect(operationTime(op(times))).toBe(formatDateTime('2026-12-13T09:00:00Z'));
    expect(operationTime(op({ created_at: times.created_at }))).toBe(
      formatDateTime('2026-12-13T08:00:00Z'),
    );
  });
});
