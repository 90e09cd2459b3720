import { describe, expect, it } from 'vitest';
import {
  announcementDate,
  announcementStatusLabel,
  categoryLabel,
  priorityLabel,
} from './announcements';

describe('announcement labels', () => {
  it.each([
    ['critical', 'Hoch'],
    ['URGENT', 'Hoch'],
    ['high', 'Hoch'],
    ['low', 'Niedrig'],
    ['Minor', 'Niedrig'],
    ['normal', 'Normal'],
    ['', 'Normal'],
    [null, 'Normal'],
  ])('priority %j → %s', (priority, label) => {
    expect(priorityLabel(priority)).toBe(label);
  });

  it.each([
    ['published', 'Veröffentlicht'],
    ['Live', 'Veröffentlicht'],
    ['active', 'Veröffentlicht'],
    ['scheduled', 'Geplant'],
    ['planned', 'Geplant'],
    ['resolved', 'Beendet'],
    ['closed', 'Beendet'],
    ['ended', 'Beendet'],
    ['maintenance', 'Wartung'],
    ['draft', 'draft'],
    ['', 'Unbekannt'],
  ])('status %j → %s', (status, label) => {
    expect(announcementStatusLabel(status)).toBe(label);
  });

  it.each([
    [{ category: 'Wartung', type: 'news' }, 'WARTUNG'],
    [{ category: '', type: 'news' }, 'NEWS'],
    [{ category: null, type: '' }, 'HALVENKOR'],
    [{}, 'HALVENKOR'],
  ])('category of %j → %s', (announcement, label) => {
    expect(categoryLabel(announcement)).toBe(label);
  });

  it('dates an announcement by its publication, else its creation', () => {
    expect(announcementDate({ published_at: 'p', created_at: 'c' })).toBe('p');
    expect(announcementDate({ published_at: null, created_at: 'c' })).toBe('c');
    expect(announcementDate({})).toBe('');
  });
});
