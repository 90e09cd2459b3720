export type ApplyTone = 'online' | 'pending' | 'error' | 'neutral';

const tones: Record<string, ApplyTone> = {
  applied: 'online',
  pending: 'pending',
  applying: 'pending',
  queued: 'pending',
  failed: 'error',
  error: 'error',
};

/** Colour of the apply badge; statuses the client does not know stay neutral. */
export function applyStatusTone(status: string): ApplyTone {
  return tones[status.trim().toLowerCase()] ?? 'neutral';
}
