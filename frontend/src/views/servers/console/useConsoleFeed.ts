import { useCallback, useEffect, useRef, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import {
  Console,
  RefreshConsole,
  SendConsoleCommand,
} from '../../../bridge/generated/ServerService';

const pollMs = 5000;
// The platform needs a moment to run a command before its answer is in the output.
const reloadAfterCommandMs = 500;

export type ConsoleBusy = 'refresh' | 'send' | null;

/** The console output of one server, polled while the tab is open, and its command line. */
export function useConsoleFeed(serverId: string) {
  const [lines, setLines] = useState<string[]>([]);
  const [commandReady, setCommandReady] = useState(false);
  const [collectedAt, setCollectedAt] = useState<string | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [busy, setBusy] = useState<ConsoleBusy>(null);
  const [error, setError] = useState<string | null>(null);
  const [command, setCommand] = useState('');
  const active = useRef(true);
  const reloadTimer = useRef<number | undefined>(undefined);
  // Loads overlap (poll, button, after a command); an older answer never replaces a newer one.
  const issued = useRef(0);
  const shown = useRef(0);

  // A shown error stays until the next answer replaces or clears it.
  const load = useCallback(
    (withRefresh: boolean) =>
      (withRefresh ? RefreshConsole(serverId) : Promise.resolve(true))
        .then(() => {
          issued.current += 1;
          const ticket = issued.current;
          return Console(serverId).then((snapshot) => ({ snapshot, ticket }));
        })
        .then(
          ({ snapshot, ticket }) => {
            if (!active.current || ticket < shown.current) return;
            shown.current = ticket;
            setError(null);
            setLines(snapshot.console.lines);
            setCommandReady(snapshot.console.command_ready);
            setCollectedAt(snapshot.console.collected_at);
          },
          (failure: unknown) => {
            if (active.current) setError(serverErrorText(failure));
          },
        )
        .finally(() => {
          if (active.current) setLoaded(true);
        }),
    [serverId],
  );

  useEffect(() => {
    active.current = true;
    void load(false);
    const timer = window.setInterval(() => void load(false), pollMs);
    return () => {
      active.current = false;
      window.clearInterval(timer);
      window.clearTimeout(reloadTimer.current);
    };
  }, [load]);

  const refresh = async () => {
    if (busy) return;
    setBusy('refresh');
    setError(null);
    await load(true);
    if (active.current) setBusy(null);
  };

  const send = async () => {
    const text = command.trim();
    if (!text || busy) return;
    setBusy('send');
    setError(null);
    try {
      await SendConsoleCommand(serverId, text);
      if (!active.current) return;
      setCommand('');
      window.clearTimeout(reloadTimer.current);
      reloadTimer.current = window.setTimeout(() => void load(false), reloadAfterCommandMs);
    } catch (failure) {
      if (active.current) setError(serverErrorText(failure));
    } finally {
      if (active.current) setBusy(null);
    }
  };

  return {
    lines,
    commandReady,
    collectedAt,
    loaded,
    busy,
    error,
    command,
    setCommand,
    refresh,
    send,
  };
}
