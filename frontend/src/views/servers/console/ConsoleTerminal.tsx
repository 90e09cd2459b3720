import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';
import { useEffect, useRef, useState } from 'react';
import stripAnsi from 'strip-ansi';
import { Icon } from '../../../components/Icon';
import { consoleUpdate } from './consoleLines';

// Lines the hidden log keeps for screen readers; the terminal holds the rest.
const readableLines = 50;
const hideCursor = '\x1b[?25l';

function createTerminal(): Terminal {
  Terminal.strings.promptLabel = 'Konsolenausgabe';
  return new Terminal({
    disableStdin: true,
    convertEol: true,
    cursorBlink: false,
    scrollback: 5000,
    fontFamily: "'JetBrains Mono', 'Cascadia Mono', 'DejaVu Sans Mono', monospace",
    fontSize: 13,
    lineHeight: 1.2,
    theme: {
      background: '#0b1422',
      foreground: '#dce5f0',
      selectionBackground: 'rgba(44, 214, 249, 0.3)',
    },
  });
}

function atBottom(terminal: Terminal): boolean {
  const buffer = terminal.buffer.active;
  return buffer.viewportY >= buffer.baseY;
}

/**
 * The read-only terminal of the console tab. Lines are written as they come,
 * so colours and control sequences of the game server take effect; a view
 * scrolled up by the user stays where it is.
 */
export function ConsoleTerminal({ lines }: { lines: readonly string[] }) {
  const hostRef = useRef<HTMLDivElement>(null);
  const terminalRef = useRef<Terminal | null>(null);
  const writtenRef = useRef<readonly string[]>([]);
  const followingRef = useRef(true);
  const [following, setFollowing] = useState(true);

  const follow = (value: boolean) => {
    followingRef.current = value;
    setFollowing(value);
  };

  useEffect(() => {
    const host = hostRef.current;
    if (!host) return;
    const terminal = createTerminal();
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    terminal.open(host);
    terminal.write(hideCursor);
    fit.fit();
    const resized = new ResizeObserver(() => fit.fit());
    resized.observe(host);
    const scrolled = terminal.onScroll(() => follow(atBottom(terminal)));
    terminalRef.current = terminal;
    writtenRef.current = [];
    return () => {
      scrolled.dispose();
      resized.disconnect();
      terminal.dispose();
      terminalRef.current = null;
    };
  }, []);

  useEffect(() => {
    const terminal = terminalRef.current;
    if (!terminal) return;
    const { reset, added } = consoleUpdate(writtenRef.current, lines);
    const continues = writtenRef.current.length > 0 && !reset;
    writtenRef.current = lines;
    if (reset) {
      terminal.reset();
      terminal.write(hideCursor);
      followingRef.current = true;
    }
    if (added.length === 0) return;
    const stayAtEnd = followingRef.current;
    terminal.write(`${continues ? '\r\n' : ''}${added.join('\r\n')}`, () => {
      if (stayAtEnd) terminal.scrollToBottom();
      follow(atBottom(terminal));
    });
  }, [lines]);

  const toEnd = () => {
    terminalRef.current?.scrollToBottom();
    follow(true);
  };

  return (
    <div className="console-screen">
      <div ref={hostRef} className="console-terminal" data-testid="console-terminal" />
      {lines.length === 0 && <p className="console-empty">Noch keine Konsolenausgabe verfügbar.</p>}
      {!following && (
        <button type="button" className="btn btn-small console-to-end" onClick={toEnd}>
          <Icon name="toEnd" size={14} />
          Zum Ende
        </button>
      )}
      <div className="visually-hidden" role="log" aria-label="Letzte Konsolenzeilen">
        {lines.slice(-readableLines).map((line, index) => (
          <div key={index}>{stripAnsi(line)}</div>
        ))}
      </div>
    </div>
  );
}
