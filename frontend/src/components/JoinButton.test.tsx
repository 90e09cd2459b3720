import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as JoinService from '../bridge/generated/JoinService';
import { copyText } from '../bridge/results';
import { JoinButton } from './JoinButton';

vi.mock('../bridge/generated/JoinService', () => ({ Join: vi.fn() }));
vi.mock('../bridge/results', () => ({ copyText: vi.fn() }));

const join = vi.mocked(JoinService.Join);
const copy = vi.mocked(copyText);

function result(fields: Record<string, unknown>) {
  return { server_id: 'srv-1', method: '', address: null, search_name: null, ...fields } as never;
}

async function click() {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Beitreten' }));
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  copy.mockResolvedValue(undefined);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('JoinButton', () => {
  it.each([
    [
      { action: 'copy', address: '203.0.113.5:27015' },
      'Serveradresse 203.0.113.5:27015 wurde kopiert.',
      '203.0.113.5:27015',
    ],
    [{ action: 'launched' }, 'Das Spiel wird geöffnet.', null],
    [
      { action: 'platform_search', search_name: 'Halvenkor #12' },
      'Servername Halvenkor #12 wurde kopiert. Suche ihn in der Plattform-Serverliste.',
      'Halvenkor #12',
    ],
  ])('%j succeeds with its message', async (fields, message, copied) => {
    join.mockResolvedValue(result(fields));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();

    expect(join).toHaveBeenCalledWith('srv-1');
    expect(screen.getByRole('status')).toHaveTextContent(message);
    expect(screen.getByRole('button', { name: 'Beitreten' })).toHaveTextContent('Bereit');
    if (copied) expect(copy).toHaveBeenCalledWith(copied);
    else expect(copy).not.toHaveBeenCalled();
  });

  it.each([
    [
      { action: 'copy', address: null },
      'Für diesen Server fehlen noch Angaben zum direkten Beitreten.',
    ],
    [
      { action: 'teleport' },
      'Diese Art der direkten Verbindung wird von Tavonix noch nicht unterstützt.',
    ],
  ])('%j fails with the mapped text', async (fields, message) => {
    join.mockResolvedValue(result(fields));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();

    expect(screen.getByRole('status')).toHaveTextContent(message);
    expect(screen.getByRole('button', { name: 'Beitreten' })).toHaveTextContent('Fehler');
    expect(copy).not.toHaveBeenCalled();
  });

  it('reports a missing search name and returns to idle after 4200 ms', async () => {
    join.mockResolvedValue(result({ action: 'platform_search', search_name: '' }));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();
    expect(screen.getByRole('status')).toHaveTextContent(
      'Für diesen Server fehlen noch Angaben zum direkten Beitreten.',
    );

    act(() => vi.advanceTimersByTime(4199));
    expect(screen.getByRole('status')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByRole('button', { name: 'Beitreten' })).toHaveTextContent('Beitreten');
  });

  it('maps a clipboard failure and a service failure', async () => {
    join.mockResolvedValueOnce(result({ action: 'copy', address: 'a:1' }));
    copy.mockRejectedValueOnce(new Error('CLIPBOARD_WRITE_FAILED'));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();
    expect(screen.getByRole('status')).toHaveTextContent(
      'Die Serveradresse konnte nicht in die Zwischenablage kopiert werden.',
    );

    join.mockRejectedValueOnce(new Error('gameserver connection request: JOIN_NOT_SUPPORTED'));
    await click();
    expect(screen.getByRole('status')).toHaveTextContent(
      'Dieser Server unterstützt keinen direkten Beitritt.',
    );
  });

  it('shows the pending state and ignores clicks until the join ends', async () => {
    let finish: (value: never) => void = () => undefined;
    join.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();

    const button = screen.getByRole('button', { name: 'Beitreten' });
    expect(button).toBeDisabled();
    expect(button).toHaveTextContent('Verbinde …');
    expect(screen.getByRole('status')).toHaveTextContent('Verbindung wird vorbereitet …');
    await click();
    expect(join).toHaveBeenCalledTimes(1);

    await act(async () => finish(result({ action: 'launched' })));
    expect(button).toHaveTextContent('Bereit');
  });

  it('a new attempt cancels the pending reset', async () => {
    join.mockResolvedValue(result({ action: 'launched' }));
    render(<JoinButton serverId="srv-1" joinable />);
    await click();
    act(() => vi.advanceTimersByTime(3000));
    await click();
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.getByRole('status')).toHaveTextContent('Das Spiel wird geöffnet.');
  });

  it.each([
    [false, 'srv-1', 'Dieser Kontakt bzw. Server ist nicht beitretbar.'],
    [true, '', 'Für diese Verbindung fehlen noch Angaben zum Gameserver.'],
    [true, 'srv-1', 'Beitreten'],
  ])('joinable %s with id %j explains itself as %j', (joinable, serverId, tooltip) => {
    render(<JoinButton serverId={serverId} joinable={joinable} />);
    const button = screen.getByRole('button', { name: 'Beitreten' });
    expect(button).toHaveAttribute('title', tooltip);
    expect(button.hasAttribute('disabled')).toBe(tooltip !== 'Beitreten');
  });

  it('keeps the click from enclosing elements when asked', async () => {
    join.mockResolvedValue(result({ action: 'launched' }));
    const outer = vi.fn();
    render(
      <div onClick={outer}>
        <JoinButton serverId="srv-1" joinable stopPropagation />
      </div>,
    );
    await click();
    expect(outer).not.toHaveBeenCalled();
  });
});
