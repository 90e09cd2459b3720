import type { ReactNode } from 'react';
import './eyebrow.css';

/** The small upper-case line above a heading. */
export function Eyebrow({ children }: { children: ReactNode }) {
  return <span className="eyebrow">{children}</span>;
}
