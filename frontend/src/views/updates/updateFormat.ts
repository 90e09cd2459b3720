const bytesPerMiB = 1024 * 1024;

export interface MiBOptions {
  /** The update panel shows "—" for a size of 0 or less as well. */
  positiveOnly?: boolean;
}

/** Bytes as MiB: one decimal below 100 MiB, none from there on. */
export function formatMiB(bytes: number, { positiveOnly = false }: MiBOptions = {}): string {
  if (!Number.isFinite(bytes) || (positiveOnly && bytes <= 0)) return '—';
  const mib = bytes / bytesPerMiB;
  return `${mib.toFixed(mib >= 100 ? 0 : 1)} MiB`;
}

const platforms: Record<string, string> = {
  windows: 'Windows',
  linux: 'Linux',
  macos: 'macOS',
};

const architectures: Record<string, string> = {
  amd64: '64-Bit (x86-64)',
  arm64: '64-Bit (ARM)',
  universal: 'Universal',
};

export function platformLabel(platform: string): string {
  return Object.hasOwn(platforms, platform) ? platforms[platform] : platform;
}

export function architectureLabel(architecture: string): string {
  return Object.hasOwn(architectures, architecture) ? architectures[architecture] : architecture;
}
