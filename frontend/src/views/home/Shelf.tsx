import type { ReactNode } from 'react';
import { Icon } from '../../components/Icon';

interface ShelfProps {
  heading: string;
  subtitle: string;
  /** The link at the right of the head. */
  link?: { label: string; onClick: () => void };
  className?: string;
  children: ReactNode;
}

/** One row of the home view: heading, subtitle, an optional link and its cards. */
export function Shelf({ heading, subtitle, link, className, children }: ShelfProps) {
  return (
    <section className={className ? `shelf ${className}` : 'shelf'} aria-label={heading}>
      <header className="shelf-head">
        <div className="shelf-titles">
          <h2>{heading}</h2>
          <p>{subtitle}</p>
        </div>
        {link && (
          <button type="button" className="btn btn-ghost btn-small" onClick={link.onClick}>
            {link.label}
            <Icon name="chevron" size={15} />
          </button>
        )}
      </header>
      {children}
    </section>
  );
}

/** Grey cards standing in while the dashboard loads. */
export function PlaceholderCards({ className }: { className: string }) {
  return (
    <>
      {[0, 1, 2, 3].map((index) => (
        <div key={index} className={`${className} shelf-placeholder`} aria-hidden="true" />
      ))}
    </>
  );
}
