import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  CustomerOperation,
  GameserverConsoleSnapshot,
  GameserverDetail,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { ConsoleTab } from './ConsoleTab';

const xterm = vi.hoisted(() => {
  const hideCursor = '\x1b[?25l';

  /** Stands in for the xterm terminal: records what is written and how it scrolls. */
  class FakeTerminal {
    static strings = { promptLabel: '' };
    static created: FakeTerminal[] = [];
    writes: string[] = [];
    resets = 0;
    bottomScrolls = 0;
    disposed = false;
    buffer = { active: { viewportY: 0, baseY: 0 } };
    private scrollListeners: (() => void)[] = [];

    constructor() {
      FakeTerminal.created.push(this);
    }

    loadAddon() {}

    open() {}

    write(data: string, written?: () => void) {
      if (data !== hideCursor) this.writes.push(data);
      written?.();
    }

    reset() {
      this.resets += 1;
    }

    scrollToBottom() {
      this.bottomScrolls += 1;
      this.buffer.active.viewportY = this.buffer.active.baseY;
    }

    onScroll(listener: () => void) {
      this.scrollListeners.push(listener);
      return { dispose: () => undefined };
    }

    dispose() {
      this.disposed = true;
    }

    userScrollsUp() {
      this.buffer.active.baseY = 40;
      this.buffer.active.viewportY = 12;
      this.scrollListeners.forEach((listener) => listener());
    }
  }
  return { FakeTerminal };
});

vi.mock('@xterm/xterm', () => ({ Terminal: xterm.FakeTerminal }));
vi.mock('@xterm/addon-fit', () => ({
  FitAddon: class {
    fit() {}
  },
}));
vi.mock('../../../bridge/generated/ServerService', () => ({
  Console: vi.fn(),
  RefreshConsole: vi.fn(),
  SendConsoleCommand: vi.fn(),
}));

const service = vi.mocked(ServerService);

function detailWith(consoleRights = { read: true, write: true }) {
  return GameserverDetail.createFrom({
    id: 'gs_1',
    online: true,
    capabilities: { console: consoleRights },
  });
}

function snapshot(lines: string[] | null, commandReady = true) {
  return GameserverConsoleSnapshot.createFrom({
    gameserver_id: 'gs_1',
    console: { lines, command_ready: commandReady, collected_at: '2026-12-13T10:00:00Z' },
  });
}

const terminal = () => xterm.FakeTerminal.created[xterm.FakeTerminal.created.length - 1];
const commandInput = () => screen.getByRole('textbox', { name: 'Konsolenbefehl' });
const sendButton = () => screen.getByRole('button', { name: 'Senden' });
const readableLog = () => screen.getByRole('log', { name: 'Letzte Konsolenzeilen' });

async function advance(ms: number) {
  await act(async () => vi.advanceTimersByTimeAsync(ms));
}

async function renderConsole(detail = detailWith()) {
  const view = render(<ConsoleTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await advance(0);
  return view;
}

async function typeCommand(text: string) {
  await act(async () => {
    fireEvent.change(commandInput(), { target: { value: text } });
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      disconnect() {}
    },
  );
  xterm.FakeTerminal.created = [];
  service.Console.mockResolvedValue(snapshot(['\x1b[32mServer bereit\x1b[0m', 'Spieler: 2']));
  service.RefreshConsole.mockResolvedValue(true);
  service.SendConsoleCommand.mockResolvedValue(CustomerOperation.createFrom({}));
});

afterEach(() => {
  vi.useRealTimers();
});

describe('ConsoleTab output', () => {
  it('writes the lines as they come and keeps a plain copy readable', async () => {
    await renderConsole();
    expect(service.Console).toHaveBeenCalledWith('gs_1');
    expect(terminal().writes).toEqual(['\x1b[32mServer bereit\x1b[0m\r\nSpieler: 2']);
    expect(xterm.FakeTerminal.strings.promptLabel).toBe('Konsolenausgabe');
    expect(readableLog()).toHaveTextContent(/^Server bereitSpieler: 2$/);
    expect(screen.getByText(/^Stand: /)).toHaveTextContent('Stand: 13.12.2026');
  });

  it('shows the empty note beside the terminal for no output', async () => {
    service.Console.mockResolvedValue(snapshot(null));
    await renderConsole();
    expect(screen.getByText('Noch keine Konsolenausgabe verfügbar.')).toBeVisible();
    expect(terminal().writes).toEqual([]);
  });

  it('appends only new lines on each poll and rewrites without overlap', async () => {
    await renderConsole();
    service.Console.mockResolvedValue(snapshot(['Spieler: 2', 'Spieler: 3']));
    await advance(5000);
    expect(terminal().writes).toEqual([
      '\x1b[32mServer bereit\x1b[0m\r\nSpieler: 2',
      '\r\nSpieler: 3',
    ]);

    await advance(5000);
    expect(terminal().writes).toHaveLength(2);

    service.Console.mockResolvedValue(snapshot(['Neustart', 'Welt geladen']));
    await advance(5000);
    expect(terminal().resets).toBe(1);
    expect(terminal().writes.at(-1)).toBe('Neustart\r\nWelt geladen');
    expect(service.Console).toHaveBeenCalledTimes(4);
  });

  it('follows new lines, stays when scrolled up and returns with "Zum Ende"', async () => {
    await renderConsole();
    expect(terminal().bottomScrolls).toBe(1);
    expect(screen.queryByRole('button', { name: 'Zum Ende' })).not.toBeInTheDocument();

    await act(async () => terminal().userScrollsUp());
    const toEnd = screen.getByRole('button', { name: 'Zum Ende' });
    service.Console.mockResolvedValue(snapshot(['Spieler: 2', 'Spieler: 3']));
    await advance(5000);
    expect(terminal().writes.at(-1)).toBe('\r\nSpieler: 3');
    expect(terminal().bottomScrolls).toBe(1);

    await act(async () => {
      fireEvent.click(toEnd);
    });
    expect(terminal().bottomScrolls).toBe(2);
    expect(screen.queryByRole('button', { name: 'Zum Ende' })).not.toBeInTheDocument();

    service.Console.mockResolvedValue(snapshot(['Spieler: 3', 'Spieler: 4']));
    await advance(5000);
    expect(terminal().bottomScrolls).toBe(3);
  });

  it('shows a failed poll as the mapped error and keeps the lines', async () => {
    await renderConsole();
    service.Console.mockRejectedValue(new Error('console: 429 Too Many Requests'));
    await advance(5000);
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.',
    );
    expect(readableLog()).toHaveTextContent('Spieler: 2');
    expect(terminal().resets).toBe(0);
  });

  it('stops polling and disposes the terminal when the tab goes away', async () => {
    const view = await renderConsole();
    view.unmount();
    await advance(20000);
    expect(service.Console).toHaveBeenCalledTimes(1);
    expect(terminal().disposed).toBe(true);
  });

  it('"Aktualisieren" asks for fresh output first, with progress', async () => {
    let accept: (accepted: boolean) => void = () => undefined;
    service.RefreshConsole.mockReturnValue(new Promise((resolve) => (accept = resolve)));
    await renderConsole();
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Aktualisieren' }));
    });
    expect(service.RefreshConsole).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();
    expect(service.Console).toHaveBeenCalledTimes(1);

    await act(async () => accept(true));
    expect(service.Console).toHaveBeenCalledTimes(2);
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeEnabled();
  });
});

describe('ConsoleTab command line', () => {
  it.each([
    ['ready', true, 'Befehl eingeben …', true],
    ['not ready', false, 'Kommandotransport noch nicht bereit', false],
  ])('while %s', async (_, ready, placeholder, enabled) => {
    service.Console.mockResolvedValue(snapshot(['a'], ready));
    await renderConsole();
    expect(commandInput()).toHaveAttribute('placeholder', placeholder);
    expect(commandInput().hasAttribute('disabled')).toBe(!enabled);
    expect(sendButton()).toBeDisabled();
  });

  it('is absent without the write right', async () => {
    await renderConsole(detailWith({ read: true, write: false }));
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Senden' })).not.toBeInTheDocument();
  });

  it('sends the trimmed command with Enter, clears it and loads again 500 ms later', async () => {
    await renderConsole();
    await typeCommand('  say Hallo  ');
    expect(sendButton()).toBeEnabled();
    await act(async () => {
      fireEvent.keyDown(commandInput(), { key: 'Enter' });
    });

    expect(service.SendConsoleCommand).toHaveBeenCalledWith('gs_1', 'say Hallo');
    expect(commandInput()).toHaveValue('');
    expect(commandInput()).toHaveFocus();
    await advance(499);
    expect(service.Console).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(service.Console).toHaveBeenCalledTimes(2);
  });

  it('"Senden" disables the line while the command is on its way', async () => {
    let accept: () => void = () => undefined;
    service.SendConsoleCommand.mockReturnValue(
      new Promise((resolve) => (accept = () => resolve(CustomerOperation.createFrom({})))),
    );
    await renderConsole();
    await typeCommand('save');
    await act(async () => {
      fireEvent.click(sendButton());
    });
    expect(commandInput()).toBeDisabled();
    expect(sendButton()).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();

    await act(async () => accept());
    expect(commandInput()).toBeEnabled();
    expect(commandInput()).toHaveValue('');
  });

  it('sends nothing for blanks', async () => {
    await renderConsole();
    await typeCommand('   ');
    expect(sendButton()).toBeDisabled();
    await act(async () => {
      fireEvent.keyDown(commandInput(), { key: 'Enter' });
    });
    expect(service.SendConsoleCommand).not.toHaveBeenCalled();
  });

  it('keeps the command and shows the error when sending fails', async () => {
    service.SendConsoleCommand.mockRejectedValue(new Error('CONSOLE_WRITE_CAPABILITY_UNAVAILABLE'));
    await renderConsole();
    await typeCommand('save');
    await act(async () => {
      fireEvent.click(sendButton());
    });
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Diese Funktion ist für deinen Gameserver derzeit nicht verfügbar.',
    );
    expect(commandInput()).toHaveValue('save');
    await advance(1000);
    expect(service.Console).toHaveBeenCalledTimes(1);
  });
});
