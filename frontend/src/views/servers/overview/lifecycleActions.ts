import {
  RefreshStatus,
  Reinstall,
  Restart,
  Start,
  Stop,
  Update,
} from '../../../bridge/generated/ServerService';

export type LifecycleKind = 'start' | 'stop' | 'restart' | 'update' | 'reinstall' | 'status';

export const lifecycleCalls: Record<LifecycleKind, (server: string) => Promise<unknown>> = {
  start: Start,
  stop: Stop,
  restart: Restart,
  update: Update,
  reinstall: Reinstall,
  status: RefreshStatus,
};

export const lifecycleMessages: Record<LifecycleKind, string> = {
  start: 'Der Server wird gestartet.',
  stop: 'Der Server wird gestoppt.',
  restart: 'Der Server wird neu gestartet.',
  update: 'Das Server-Update wurde gestartet.',
  reinstall: 'Die Neuinstallation wurde gestartet.',
  status: 'Der Serverstatus wird aktualisiert.',
};

export const reinstallQuestion =
  'Gameserver wirklich neu installieren? Dabei wird die aktuelle Installation ersetzt. Der Server muss vorher gestoppt sein.';
