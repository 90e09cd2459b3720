import type { BadgeTone } from '../ToneBadge';

const tones: Record<string, BadgeTone> = {
  applied: 'online',
  pending: 'pending',
  applying: 'pending',
  queued: 'pending',
  failed: 'error',
  error: 'error',
};

/** Colour of the apply badge; statuses the client does not know stay neutral. */
export function applyStatusTone(status: string): BadgeTone {
  return tones[status.trim().toLowerCase()] ?? 'neutral';
}
