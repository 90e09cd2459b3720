import { describe, expect, it } from 'vitest';
import { serverStatus } from './serverStatus';

describe('serverStatus', () => {
  it.each([
    [{ online: true, observed_state: 'stopped' }, 'Online', 'online', false],
    [{ online: false, observed_state: 'RUNNING' }, 'Online', 'online', false],
    [{ observed_state: 'started' }, 'Online', 'online', false],
    [{ observed_state: '', desired_state: 'online' }, 'Online', 'online', false],
    [{ observed_state: 'stopped', desired_state: 'running' }, 'Gestoppt', 'stopped', false],
    [{ observed_state: 'Provisioning' }, 'Startet', 'pending', true],
    [{ observed_state: 'installing' }, 'Startet', 'pending', true],
    [{ observed_state: 'updating' }, 'Startet', 'pending', true],
    [{ observed_state: null, desired_state: 'starting' }, 'Startet', 'pending', true],
    [{ observed_state: 'stopping' }, 'Stoppt', 'pending', true],
    [{ observed_state: 'failed' }, 'Fehler', 'error', false],
    [{ observed_state: 'ERROR' }, 'Fehler', 'error', false],
    [{ observed_state: 'suspended' }, 'Gestoppt', 'stopped', false],
    [{}, 'Gestoppt', 'stopped', false],
  ])('%j → %s', (server, label, tone, busy) => {
    expect(serverStatus(server)).toEqual({ label, tone, busy });
  });
});
