export type ServerTone = 'online' | 'pending' | 'error' | 'stopped';

export interface ServerState {
  online?: boolean | null;
  observed_state?: string | null;
  desired_state?: string | null;
}

export interface ServerStatus {
  label: string;
  tone: ServerTone;
  busy: boolean;
}

const startingStates = new Set(['starting', 'provisioning', 'installing', 'updating']);

export function serverStatus(server: ServerState): ServerStatus {
  const state = (server.observed_state || server.desired_state || '').toLowerCase();
  if (server.online === true || state === 'running' || state === 'online' || state === 'started') {
    return { label: 'Online', tone: 'online', busy: false };
  }
  if (startingStates.has(state)) return { label: 'Startet', tone: 'pending', busy: true };
  if (state === 'stopping') return { label: 'Stoppt', tone: 'pending', busy: true };
  if (state === 'failed' || state === 'error')
    return { label: 'Fehler', tone: 'error', busy: false };
  return { label: 'Gestoppt', tone: 'stopped', busy: false };
}
