import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as NotificationService from '../../bridge/generated/NotificationService';
import { NotificationInbox } from '../../bridge/generated/records';
import { onEvent } from '../../bridge/runtime';
import { NotificationBell } from './NotificationBell';

vi.mock('../../bridge/generated/NotificationService', () => ({
  List: vi.fn(),
  MarkRead: vi.fn(),
  MarkAllRead: vi.fn(),
  Delete: vi.fn(),
}));
vi.mock('../../bridge/runtime', () => ({ onEvent: vi.fn() }));

const service = vi.mocked(NotificationService);
let changed: ((data: unknown) => void) | undefined;

const item = (id: string, read: boolean, created: string, title = `Titel ${id}`) => ({
  id,
  type: 'support.ticket',
  title,
  body: `Text ${id}`,
  read,
  created_at: created,
});

const inbox = (notifications: ReturnType<typeof item>[], count?: number, unread?: number) =>
  NotificationInbox.createFrom({
    notifications,
    count: count ?? notifications.length,
    unread_count: unread ?? notifications.filter((n) => !n.read).length,
  });

const seeded = () =>
  inbox([
    item('a', false, '2026-12-13T10:00:00Z'),
    item('b', true, '2026-12-12T10:00:00Z'),
    item('c', false, '2026-12-14T10:00:00Z'),
  ]);

async function settle() {
  await act(async () => undefined);
}

async function renderBell() {
  render(<NotificationBell />);
  await settle();
  const user = userEvent.setup();
  await user.click(bell());
  return user;
}

const bell = () => screen.getByRole('button', { name: 'Benachrichtigungen' });
const popover = () => screen.getByRole('dialog', { name: 'Benachrichtigungen' });
const badge = () => screen.queryByTestId('notification-badge');
const titles = () =>
  within(popover())
    .queryAllByTestId('notification-item')
    .map((row) => row.querySelector('strong')?.textContent);

beforeEach(() => {
  changed = undefined;
  vi.mocked(onEvent).mockImplementation((name, listener) => {
    if (name === 'tavonix:notifications:changed') changed = listener;
    return () => undefined;
  });
  service.List.mockResolvedValue(seeded());
  service.MarkRead.mockResolvedValue(undefined);
  service.MarkAllRead.mockResolvedValue(undefined);
  service.Delete.mockResolvedValue(undefined);
});

describe('notification centre', () => {
  it('loads the inbox and lists it, the newest first', async () => {
    await renderBell();
    expect(service.List).toHaveBeenCalledWith(100, false);
    expect(bell()).toHaveAttribute('aria-expanded', 'true');
    expect(badge()).toHaveTextContent('2');
    expect(titles()).toEqual(['Titel c', 'Titel a', 'Titel b']);
    const first = within(popover()).getAllByTestId('notification-item')[0];
    expect(first).toHaveTextContent('Support');
    expect(first).toHaveTextContent('· Neu');
  });

  it('shows 99+ for more than 99 unread notices', async () => {
    service.List.mockResolvedValue(inbox([], 150, 150));
    await renderBell();
    expect(badge()).toHaveTextContent('99+');
  });

  it('replaces the inbox from the service event', async () => {
    await renderBell();
    act(() =>
      changed?.({
        notifications: [item('z', false, '2026-12-14T12:00:00Z')],
        count: 1,
        unread_count: 1,
      }),
    );
    expect(titles()).toEqual(['Titel z']);
    expect(badge()).toHaveTextContent('1');
    act(() => changed?.({ notifications: [], count: 0, unread_count: 0 }));
    expect(badge()).toBeNull();
    expect(within(popover()).getByText('Keine Benachrichtigungen vorhanden.')).toBeVisible();
  });

  it('marks an opened notice read at once and reloads when the call fails', async () => {
    const user = await renderBell();
    service.MarkRead.mockRejectedValueOnce(new Error('NOTIFICATION_NOT_FOUND'));
    service.List.mockResolvedValueOnce(inbox([item('c', false, '2026-12-14T10:00:00Z')]));
    await user.click(within(popover()).getByRole('button', { name: /Titel a/ }));
    expect(service.MarkRead).toHaveBeenCalledWith('a');
    await settle();
    expect(service.List).toHaveBeenCalledTimes(2);
    expect(titles()).toEqual(['Titel c']);
  });

  it('deletes a notice without opening it and lowers the counts', async () => {
    const user = await renderBell();
    const rows = within(popover()).getAllByTestId('notification-item');
    await user.click(within(rows[0]).getByRole('button', { name: 'Löschen' }));
    expect(service.Delete).toHaveBeenCalledWith('c');
    expect(service.MarkRead).not.toHaveBeenCalled();
    expect(badge()).toHaveTextContent('1');
    expect(within(popover()).getByRole('button', { name: 'Alle 2' })).toBeInTheDocument();

    await user.click(within(popover()).getAllByRole('button', { name: 'Löschen' })[1]);
    expect(service.Delete).toHaveBeenLastCalledWith('b');
    expect(badge()).toHaveTextContent('1');
    expect(within(popover()).getByRole('button', { name: 'Alle 1' })).toBeInTheDocument();
  });

  it('marks all read and filters, searches and explains empty lists', async () => {
    const user = await renderBell();
    await user.click(within(popover()).getByRole('button', { name: 'Neu 2' }));
    expect(titles()).toEqual(['Titel c', 'Titel a']);
    await user.click(within(popover()).getByRole('button', { name: 'Alle gelesen' }));
    expect(service.MarkAllRead).toHaveBeenCalled();
    expect(badge()).toBeNull();
    expect(within(popover()).queryByRole('button', { name: 'Alle gelesen' })).toBeNull();
    expect(within(popover()).getByText('Du hast keine ungelesenen Meldungen.')).toBeVisible();

    await user.click(within(popover()).getByRole('button', { name: 'Alle 3' }));
    await user.type(within(popover()).getByRole('searchbox'), 'nichts');
    expect(within(popover()).getByText('Keine passende Meldung')).toBeVisible();
  });

  it('closes on Escape wherever the focus is, and on a press outside', async () => {
    const user = await renderBell();
    await user.click(within(popover()).getByRole('button', { name: 'Alle gelesen' }));
    expect(document.activeElement).toBe(document.body);
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();

    await user.click(bell());
    await user.click(document.body);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('offers to retry a failed load', async () => {
    service.List.mockRejectedValueOnce(new Error('AUTH_REQUIRED'));
    const user = await renderBell();
    const retry = within(popover()).getByRole('button', {
      name: 'Benachrichtigungen konnten nicht geladen werden. Erneut versuchen',
    });
    await user.click(retry);
    await settle();
    expect(titles()).toEqual(['Titel c', 'Titel a', 'Titel b']);
    expect(within(popover()).queryByText(/Erneut versuchen/)).toBeNull();
  });

  it('closes on Escape and returns focus to the bell', async () => {
    const user = await renderBell();
    await user.click(within(popover()).getByRole('searchbox'));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(bell()).toHaveFocus();
  });
});
