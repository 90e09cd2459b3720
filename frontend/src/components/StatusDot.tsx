interface StatusDotProps {
  tone: string;
  className?: string;
}

/** Coloured dot for presence and server tones. */
export function StatusDot({ tone, className }: StatusDotProps) {
  return (
    <span className={className ? `dot ${className}` : 'dot'} data-tone={tone} aria-hidden="true" />
  );
}
