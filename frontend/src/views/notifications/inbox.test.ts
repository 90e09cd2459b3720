import { describe, expect, it } from 'vitest';
import { NotificationInbox } from '../../bridge/generated/records';
import {
  markedAllRead,
  markedRead,
  notificationCategoryLabel,
  shownNotifications,
  unreadBadge,
  withoutItem,
} from './inbox';

const inbox = NotificationInbox.createFrom({
  notifications: [
    {
      id: 'old',
      type: 'support.ticket',
      title: 'Ticket beantwortet',
      body: 'Antwort da',
      read: true,
      created_at: '2026-12-10T08:00:00Z',
    },
    {
      id: 'new',
      type: 'announcement.maintenance',
      title: 'Wartung',
      body: 'Heute Nacht',
      read: false,
      created_at: '2026-12-13T08:00:00Z',
    },
    {
      id: 'mid',
      type: 'subscription.renewal',
      title: 'Verlängert',
      body: 'Dein Vertrag',
      read: false,
      created_at: '2026-12-12T08:00:00+02:00',
    },
  ],
  count: 3,
  unread_count: 2,
});

const ids = (filter: 'all' | 'unread', search = '') =>
  shownNotifications(inbox, filter, search).map((item) => item.id);

describe('notification category', () => {
  it.each([
    ['support.ticket', 'Support'],
    ['ANNOUNCEMENT.news', 'Halvenkor'],
    ['subscription.renewal', 'Vertrag & Zahlung'],
    ['support', 'Benachrichtigung'],
    ['', 'Benachrichtigung'],
    [null, 'Benachrichtigung'],
  ])('%j → %s', (type, label) => {
    expect(notificationCategoryLabel(type)).toBe(label);
  });
});

describe('shown notifications', () => {
  it('sorts the newest first and filters to unread ones', () => {
    expect(ids('all')).toEqual(['new', 'mid', 'old']);
    expect(ids('unread')).toEqual(['new', 'mid']);
  });

  it.each([
    ['  WARTUNG ', ['new']],
    ['vertrag', ['mid']],
    ['support', ['old']],
    ['halvenkor', ['new']],
    ['nichts', []],
  ])('search %j finds %j', (search, found) => {
    expect(ids('all', search)).toEqual(found);
  });
});

describe('local inbox changes', () => {
  it('marks one unread item read and lowers the unread count once', () => {
    const next = markedRead(inbox, 'new');
    expect(next.unread_count).toBe(1);
    expect(next.notifications.find((item) => item.id === 'new')?.read).toBe(true);
    expect(markedRead(next, 'new')).toBe(next);
    expect(markedRead(inbox, 'old')).toBe(inbox);
  });

  it('marks all read', () => {
    const next = markedAllRead(inbox);
    expect(next.unread_count).toBe(0);
    expect(next.notifications.every((item) => item.read)).toBe(true);
  });

  it('deleting an unread item lowers both counts, a read one only the total', () => {
    expect(withoutItem(inbox, 'new')).toMatchObject({ count: 2, unread_count: 1 });
    expect(withoutItem(inbox, 'old')).toMatchObject({ count: 2, unread_count: 2 });
    expect(withoutItem(inbox, 'old').notifications.map((item) => item.id)).toEqual(['new', 'mid']);
    expect(withoutItem(inbox, 'gone')).toBe(inbox);
  });

  it('never lowers a count below zero', () => {
    const drifted = { ...inbox, count: 0, unread_count: 0 };
    expect(withoutItem(drifted, 'new')).toMatchObject({ count: 0, unread_count: 0 });
    expect(markedRead(drifted, 'mid').unread_count).toBe(0);
  });
});

describe('unread badge', () => {
  it.each([
    [0, ''],
    [-3, ''],
    [1, '1'],
    [99, '99'],
    [100, '99+'],
    [150, '99+'],
  ])('%d → %j', (unread, text) => {
    expect(unreadBadge(unread)).toBe(text);
  });
});
