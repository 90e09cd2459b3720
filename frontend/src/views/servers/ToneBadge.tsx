import type { ReactNode } from 'react';
import './toneBadge.css';

export type BadgeTone = 'online' | 'pending' | 'error' | 'neutral';

/** A status badge coloured by its tone. */
export function ToneBadge({ tone, children }: { tone: BadgeTone; children: ReactNode }) {
  return (
    <span className="badge tone-badge" data-tone={tone}>
      {children}
    </span>
  );
}
