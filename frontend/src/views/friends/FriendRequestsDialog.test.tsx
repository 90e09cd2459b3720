import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as FriendService from '../../bridge/generated/FriendService';
import { FriendRequest } from '../../bridge/generated/records';
import { FriendRequestsDialog } from './FriendRequestsDialog';

vi.mock('../../bridge/generated/FriendService', () => ({
  Requests: vi.fn(),
  AcceptRequest: vi.fn(),
  DeleteRequest: vi.fn(),
}));

const service = vi.mocked(FriendService);

const sophie = FriendRequest.createFrom({
  friendship_id: 'fs_1',
  user: { user_id: 'usr_sophie', username: 'sophie_w', display_name: 'Sophie Wagner' },
  status: 'pending',
  direction: 'incoming',
  created_at: '2026-12-13T14:05:00',
});
const emre = FriendRequest.createFrom({
  friendship_id: 'fs_2',
  user: { user_id: 'usr_emre', username: 'Emre', display_name: 'Emre' },
  status: 'pending',
  direction: 'outgoing',
  created_at: 'unbekannt',
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function settle() {
  await act(async () => undefined);
}

function serve(incoming: FriendRequest[], outgoing: FriendRequest[]) {
  service.Requests.mockImplementation(async (direction) =>
    direction === 'incoming' ? incoming : outgoing,
  );
}

beforeEach(() => serve([sophie], [emre]));

describe('friend requests dialog', () => {
  it('loads both directions and shows each side with its own texts', async () => {
    render(
      <FriendRequestsDialog
        counts={{ incoming: 1, outgoing: 1 }}
        onClose={() => undefined}
        onChanged={() => undefined}
      />,
    );
    expect(screen.getByText('Anfragen werden geladen …')).toBeInTheDocument();
    await settle();
    const dialog = screen.getByRole('dialog', { name: 'Freundschaftsanfragen' });
    const incoming = within(dialog).getByRole('list', { name: 'Eingehende Anfragen' });
    expect(within(incoming).getByText('@sophie_w')).toBeInTheDocument();
    expect(within(incoming).getByText('Ausstehend · 13.12.2026, 14:05')).toBeInTheDocument();
    expect(within(incoming).getByRole('button', { name: 'Annehmen' })).toBeEnabled();

    await userEvent.click(within(dialog).getByRole('button', { name: /Ausgehend/ }));
    const outgoing = within(dialog).getByRole('list', { name: 'Gesendete Anfragen' });
    // The name equals the user name, so no "@" line; the time does not parse.
    expect(outgoing.querySelector('.friend-dialog-who')).toHaveTextContent(
      /^EmreAusstehend · Ausstehend$/,
    );
    expect(within(outgoing).getByRole('button', { name: 'Zurückziehen' })).toBeEnabled();
  });

  it('marks the row busy while accepting, then reads again and reports the change', async () => {
    const accepting = deferred<void>();
    service.AcceptRequest.mockReturnValue(accepting.promise);
    const onChanged = vi.fn();
    render(
      <FriendRequestsDialog
        counts={{ incoming: 1, outgoing: 1 }}
        onClose={() => undefined}
        onChanged={onChanged}
      />,
    );
    await settle();
    await userEvent.click(screen.getByRole('button', { name: 'Annehmen' }));
    const row = screen.getAllByTestId('friend-request-row')[0];
    expect(within(row).getByRole('button', { name: '…' })).toBeDisabled();
    expect(within(row).getByRole('button', { name: 'Ablehnen' })).toBeDisabled();
    expect(service.AcceptRequest).toHaveBeenCalledWith('fs_1');

    serve([], [emre]);
    await act(async () => accepting.resolve());
    expect(service.Requests).toHaveBeenCalledTimes(4);
    expect(onChanged).toHaveBeenCalledOnce();
    expect(screen.getByText('Keine eingehenden Anfragen.')).toBeInTheDocument();
  });

  it('shows why an action failed and frees the row again', async () => {
    service.DeleteRequest.mockRejectedValue(
      new Error('delete friend request: FRIEND_REQUEST_NOT_FOUND: gibt es nicht'),
    );
    const onChanged = vi.fn();
    render(
      <FriendRequestsDialog
        counts={{ incoming: 1, outgoing: 1 }}
        initialTab="outgoing"
        onClose={() => undefined}
        onChanged={onChanged}
      />,
    );
    await settle();
    await userEvent.click(screen.getByRole('button', { name: 'Zurückziehen' }));
    expect(service.DeleteRequest).toHaveBeenCalledWith('fs_2');
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Anfrage wurde bereits bearbeitet oder existiert nicht mehr.',
    );
    expect(screen.getByRole('button', { name: 'Zurückziehen' })).toBeEnabled();
    expect(onChanged).not.toHaveBeenCalled();
  });

  it('reads again when a count changes and maps a failed read', async () => {
    const props = { onClose: () => undefined, onChanged: () => undefined };
    const { rerender } = render(
      <FriendRequestsDialog counts={{ incoming: 1, outgoing: 1 }} {...props} />,
    );
    await settle();
    expect(service.Requests).toHaveBeenCalledTimes(2);
    service.Requests.mockRejectedValue(new Error('friend requests: AUTH_REQUIRED'));
    rerender(<FriendRequestsDialog counts={{ incoming: 2, outgoing: 1 }} {...props} />);
    await settle();
    expect(service.Requests).toHaveBeenCalledTimes(4);
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Halvenkor-Sitzung ist nicht mehr gültig.',
    );
    expect(screen.getByText('Sophie Wagner')).toBeInTheDocument();
  });

  it('closes from the backdrop', async () => {
    const onClose = vi.fn();
    const { container } = render(
      <FriendRequestsDialog
        counts={{ incoming: 0, outgoing: 0 }}
        onClose={onClose}
        onChanged={() => undefined}
      />,
    );
    await settle();
    await userEvent.pointer({
      keys: '[MouseLeft]',
      target: container.querySelector('.friend-dialog-backdrop')!,
    });
    expect(onClose).toHaveBeenCalledOnce();
  });
});
