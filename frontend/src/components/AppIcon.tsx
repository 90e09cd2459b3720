import { useId } from 'react';

interface AppIconProps {
  size?: number;
  className?: string;
}

// The application icon (assets/icons/tavonix.svg) drawn in the page itself:
// as an image, every page would hold a separate SVG document for it.
export function AppIcon({ size = 20, className }: AppIconProps) {
  const id = useId();
  const brand = `${id}-brand`;
  const glow = `${id}-glow`;
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 1254 1254"
      aria-hidden="true"
      focusable="false"
      className={className}
    >
      <defs>
        <linearGradient id={brand} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#056eec" />
          <stop offset="0.3" stopColor="#2cd6f9" />
          <stop offset="0.65" stopColor="#6a35d5" />
          <stop offset="1" stopColor="#c344e8" />
        </linearGradient>
        <radialGradient id={glow} cx="0.5" cy="0.38" r="0.62">
          <stop offset="0" stopColor="#0e1f3a" />
          <stop offset="1" stopColor="#050912" />
        </radialGradient>
      </defs>
      <rect x="40" y="40" width="1174" height="1174" rx="260" fill={`url(#${glow})`} />
      <rect
        x="70"
        y="70"
        width="1114"
        height="1114"
        rx="232"
        fill="none"
        stroke={`url(#${brand})`}
        strokeWidth="44"
      />
      <path
        d="M282 300 H972 L918 470 H720 V958 L627 1010 L534 958 V470 H336 Z"
        fill={`url(#${brand})`}
      />
    </svg>
  );
}
