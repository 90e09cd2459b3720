import { drawCallId } from './callIds';
import { bindingFailure, noWindowControls, type Transport } from './transport';

const tokenKey = 'tavonix.devhost.token';

// The devhost opens the page as …/?window=main#devhost=<token>. The token is
// kept for this tab so reloads keep working, and taken out of the address
// bar at once.
export function takeDevhostToken(): string | null {
  const fromFragment = new URLSearchParams(window.location.hash.slice(1)).get('devhost');
  if (fromFragment) {
    sessionStorage.setItem(tokenKey, fromFragment);
    const { pathname, search } = window.location;
    window.history.replaceState(window.history.state, '', pathname + search);
    return fromFragment;
  }
  return sessionStorage.getItem(tokenKey);
}

interface CallAnswer {
  result?: unknown;
  error?: string;
}

async function post(path: string, token: string, body: unknown): Promise<Response> {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tavonix-Token': token },
    body: JSON.stringify(body),
  });
  if (!response.ok) {
    const detail = (await response.text()).trim();
    throw new Error(`HTTP ${response.status}${detail ? ` ${detail}` : ''}`);
  }
  return response;
}

export function devhostTransport(token: string): Transport {
  const pending = new Set<string>();
  let events: EventSource | null = null;

  const send = async (id: string, methodId: number, args: unknown[]): Promise<unknown> => {
    let answer: CallAnswer;
    try {
      const response = await post('/bridge/call', token, { id, method: methodId, args });
      answer = (await response.json()) as CallAnswer;
    } catch (failure) {
      throw bindingFailure(failure);
    } finally {
      pending.delete(id);
    }
    if (typeof answer.error === 'string') throw new Error(answer.error);
    return answer.result ?? null;
  };

  return {
    call(methodId, args) {
      const id = drawCallId(pending);
      pending.add(id);
      return {
        result: send(id, methodId, args),
        cancel() {
          // Best effort: the call's own answer still settles its promise.
          if (pending.has(id)) post('/bridge/cancel', token, { id }).catch(() => undefined);
        },
      };
    },
    subscribe(name, deliver) {
      // One stream per window; EventSource sends no headers, so the token
      // travels as a query value.
      events ??= new EventSource(`/bridge/events?token=${encodeURIComponent(token)}`);
      const stream = events;
      const listener = (event: MessageEvent<string>) => {
        let data: unknown;
        try {
          data = JSON.parse(event.data);
        } catch {
          return;
        }
        deliver(data);
      };
      stream.addEventListener(name, listener);
      return () => stream.removeEventListener(name, listener);
    },
    windowControls: noWindowControls,
  };
}
