import { useEffect, useId, useRef, type KeyboardEvent } from 'react';
import { Panel } from '../../../components/Panel';
import { formatDateTime } from '../../../format/dates';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { ConsoleTerminal } from './ConsoleTerminal';
import { useConsoleFeed } from './useConsoleFeed';
import './console.css';

export function ConsoleTab({ detail }: ServerTabProps) {
  const feed = useConsoleFeed(detail.id);
  const { busy, commandReady, command } = feed;
  const inputId = useId();
  const inputRef = useRef<HTMLInputElement>(null);
  // The input is disabled while a command is on its way; the caret comes back after it.
  const refocus = useRef(false);

  useEffect(() => {
    if (busy !== null || !refocus.current) return;
    refocus.current = false;
    inputRef.current?.focus();
  }, [busy]);

  const send = () => {
    if (command.trim() === '') return;
    refocus.current = true;
    void feed.send();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    send();
  };

  return (
    <Panel
      eyebrow="LIVE-KONSOLE"
      heading="Gameserver-Konsole"
      className="console-tab"
      error={feed.error}
      actions={
        <BusyButton
          label="Aktualisieren"
          icon="refresh"
          busy={busy === 'refresh'}
          disabled={busy !== null}
          className="btn btn-small"
          onClick={() => void feed.refresh()}
        />
      }
    >
      {feed.loaded ? (
        <ConsoleTerminal lines={feed.lines} />
      ) : (
        <LoadingLine text="Konsole wird geladen …" />
      )}
      <p className="console-stand">Stand: {formatDateTime(feed.collectedAt)}</p>
      {detail.capabilities.console.write && (
        <div className="console-command">
          <label htmlFor={inputId} className="visually-hidden">
            Konsolenbefehl
          </label>
          <span className="console-prompt" aria-hidden="true">
            &gt;
          </span>
          <input
            ref={inputRef}
            id={inputId}
            className="text-field console-input"
            type="text"
            autoComplete="off"
            spellCheck={false}
            value={command}
            placeholder={commandReady ? 'Befehl eingeben …' : 'Kommandotransport noch nicht bereit'}
            disabled={!commandReady || busy !== null}
            onChange={(event) => feed.setCommand(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <BusyButton
            label="Senden"
            icon="send"
            busy={busy === 'send'}
            disabled={!commandReady || command.trim() === '' || busy !== null}
            className="btn btn-primary"
            onClick={send}
          />
        </div>
      )}
    </Panel>
  );
}
