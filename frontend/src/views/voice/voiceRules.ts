import { trailingErrorText } from '../../bridge/errors';
import type { ChorvaneJoin, ChorvaneOverview } from '../../bridge/generated/records';

export type DeviceMode = 'primary' | 'companion' | 'takeover';
export type ConnectionState = 'idle' | 'connected' | 'reconnecting';

export const firstHeartbeatMs = 15_000;
/** After a failed beat, while the resume runs. */
export const heartbeatRetryMs = 15_000;
export const participantPollMs = 5000;

const fallbackHeartbeatSeconds = 15;
const minimumHeartbeatSeconds = 5;

export function voiceErrorText(failure: unknown): string {
  return trailingErrorText(failure, 'Chorvane-Aktion fehlgeschlagen.');
}

export function isVoiceReady(overview: ChorvaneOverview | null): boolean {
  return overview !== null && overview.status.enabled && overview.status.ready;
}

/** The view speaks exactly one media contract; any other join answer is refused. */
export function checkJoinContract(join: ChorvaneJoin): void {
  if (join.runtime_contract !== 'chorvane-rtc/1' || join.media.provider !== 'livekit') {
    throw new Error('CHORVANE_RUNTIME_CONTRACT_UNSUPPORTED');
  }
}

/** When the platform wants the next beat; never sooner than five seconds. */
export function nextHeartbeatMs(nextInSeconds: number | null | undefined): number {
  const asked = nextInSeconds ? nextInSeconds : fallbackHeartbeatSeconds;
  return Math.max(minimumHeartbeatSeconds, asked) * 1000;
}
