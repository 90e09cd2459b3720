import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as FriendService from '../../bridge/generated/FriendService';
import { FriendRequest, UserSearchResult } from '../../bridge/generated/records';
import { AddFriendDialog } from './AddFriendDialog';

vi.mock('../../bridge/generated/FriendService', () => ({
  Search: vi.fn(),
  Requests: vi.fn(),
  SendRequest: vi.fn(),
}));

const service = vi.mocked(FriendService);

const user = (id: string, name: string, username = name) =>
  UserSearchResult.createFrom({ user_id: id, display_name: name, username });
const mara = user('usr_mara', 'Mara Schulz', 'mara.s');
const emre = user('usr_emre', 'Emre Yılmaz', 'emre.y');
const nina = user('usr_nina', 'Nina Fischer', 'nina.f');

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((res) => {
    resolve = res;
  });
  return { promise, resolve };
}

async function settle() {
  await act(async () => undefined);
}

function renderDialog(onRequestSent = () => undefined) {
  render(
    <AddFriendDialog
      friendIds={['usr_mara']}
      onClose={() => undefined}
      onRequestSent={onRequestSent}
    />,
  );
  const field = screen.getByRole('searchbox', { name: 'Username oder Anzeigename suchen' });
  const type = (value: string) => fireEvent.change(field, { target: { value } });
  return { field, type };
}

async function wait(ms: number) {
  await act(async () => vi.advanceTimersByTimeAsync(ms));
}

async function click(name: string) {
  fireEvent.click(screen.getByRole('button', { name }));
  await act(async () => undefined);
}

// Name, user name and the row's button, without the avatar's letter.
const rows = () =>
  screen
    .queryAllByTestId('user-search-row')
    .map(
      (row) =>
        `${row.querySelector('.friend-dialog-who')?.textContent} ${row.querySelector('button')?.textContent}`,
    );

beforeEach(() => {
  vi.useFakeTimers();
  service.Requests.mockResolvedValue([
    FriendRequest.createFrom({ friendship_id: 'fs_e', user: emre, direction: 'outgoing' }),
  ]);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('add friend dialog', () => {
  it('starts in the search field and searches nothing under two characters', async () => {
    const { field, type } = renderDialog();
    expect(field).toHaveFocus();
    type(' m ');
    await wait(1000);
    expect(service.Search).not.toHaveBeenCalled();
    expect(screen.getByText('Mindestens zwei Zeichen eingeben.')).toBeInTheDocument();
  });

  it('searches 320 ms after the last change, with the trimmed query', async () => {
    service.Search.mockResolvedValue([mara]);
    const { type } = renderDialog();
    type(' ma');
    await wait(200);
    type(' mar ');
    await wait(319);
    expect(service.Search).not.toHaveBeenCalled();
    await wait(1);
    expect(service.Search).toHaveBeenCalledExactlyOnceWith('mar');
    await settle();
    expect(rows()).toEqual(['Mara Schulz@mara.s Bereits befreundet']);
  });

  it('shows "Suche läuft …" while searching and drops an answer to an older query', async () => {
    const older = deferred<UserSearchResult[]>();
    const newer = deferred<UserSearchResult[]>();
    service.Search.mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise);
    const { type } = renderDialog();
    type('ni');
    await wait(320);
    expect(screen.getByText('Suche läuft …')).toBeInTheDocument();
    type('nin');
    await wait(320);
    await act(async () => newer.resolve([nina]));
    await act(async () => older.resolve([mara, nina]));
    expect(rows()).toEqual(['Nina Fischer@nina.f Hinzufügen']);
  });

  it('says when nobody matches', async () => {
    service.Search.mockResolvedValue([]);
    const { type } = renderDialog();
    type('zz');
    await wait(320);
    expect(screen.getByText('Keine passenden Halvenkor-Benutzer gefunden.')).toBeInTheDocument();
  });

  it('keeps a user with a sent request pending across searches', async () => {
    service.Search.mockResolvedValue([emre]);
    const { type } = renderDialog();
    type('em');
    await wait(320);
    expect(rows()).toEqual(['Emre Yılmaz@emre.y Ausstehend']);
    type('emre');
    await wait(320);
    expect(rows()).toEqual(['Emre Yılmaz@emre.y Ausstehend']);
  });

  it('sends a request, confirms it and marks the user pending', async () => {
    service.Search.mockResolvedValue([nina]);
    service.SendRequest.mockResolvedValue();
    const onRequestSent = vi.fn();
    const { field, type } = renderDialog(onRequestSent);
    type('nina');
    await wait(320);
    await click('Hinzufügen');
    await settle();
    expect(service.SendRequest).toHaveBeenCalledWith('usr_nina', 'Nina Fischer');
    expect(screen.getByRole('status')).toHaveTextContent(
      'Anfrage an Nina Fischer erfolgreich gesendet.',
    );
    expect(rows()).toEqual(['Nina Fischer@nina.f Ausstehend']);
    expect(onRequestSent).toHaveBeenCalledOnce();
    // The pressed button is disabled now, so the keyboard goes back to the search.
    expect(field).toHaveFocus();
  });

  it('maps a refused request and reads the pending users again', async () => {
    service.Search.mockResolvedValue([nina]);
    service.SendRequest.mockRejectedValue(
      new Error('send friend request: FRIEND_REQUEST_EXISTS: bereits gesendet'),
    );
    const { type } = renderDialog();
    type('nina');
    await wait(320);
    service.Requests.mockResolvedValue([
      FriendRequest.createFrom({ friendship_id: 'fs_n', user: nina, direction: 'outgoing' }),
    ]);
    await click('Hinzufügen');
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.',
    );
    expect(service.Requests).toHaveBeenCalledTimes(2);
    expect(rows()).toEqual(['Nina Fischer@nina.f Ausstehend']);
  });
});
