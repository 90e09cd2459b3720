import type {
  PublicGameCatalogAssets,
  PublicGameCatalogPlatform,
} from '../../bridge/generated/records';

const imageOrder = [
  'cover_url',
  'header_url',
  'capsule_url',
  'thumbnail_url',
  'icon_url',
] as const satisfies readonly (keyof PublicGameCatalogAssets)[];

/** The first picture a catalogue entry has, from the largest kind down. */
export function catalogueImage(assets: PublicGameCatalogAssets): string | null {
  for (const key of imageOrder) {
    const url = assets[key];
    if (url) return url;
  }
  return null;
}

export function catalogueStatusLabel(status: string): string {
  return status === 'review' ? 'Review · nicht technisch unterstützt' : status;
}

export function platformChip(platform: PublicGameCatalogPlatform): string {
  return `${platform.platform}: ${catalogueStatusLabel(platform.status)}`;
}
