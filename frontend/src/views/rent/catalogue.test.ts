import { describe, expect, it } from 'vitest';
import { PublicGameCatalogAssets } from '../../bridge/generated/records';
import { catalogueImage, platformChip } from './catalogue';

describe('catalogueImage', () => {
  it.each([
    [{ icon_url: 'i', cover_url: 'c', header_url: 'h' }, 'c'],
    [{ icon_url: 'i', thumbnail_url: 't', capsule_url: 'k', header_url: 'h' }, 'h'],
    [{ icon_url: 'i', thumbnail_url: 't', capsule_url: 'k' }, 'k'],
    [{ icon_url: 'i', thumbnail_url: 't', cover_url: '' }, 't'],
    [{ icon_url: 'i', hero_url: 'x' }, 'i'],
    [{ hero_url: 'x' }, null],
  ])('%j → %s', (assets, url) => {
    expect(catalogueImage(PublicGameCatalogAssets.createFrom(assets))).toBe(url);
  });
});

describe('platformChip', () => {
  it.each([
    ['review', 'pc: Review · nicht technisch unterstützt'],
    ['supported', 'pc: supported'],
    ['', 'pc: '],
  ])('status %s → %s', (status, chip) => {
    expect(platformChip({ platform: 'pc', status, note: null })).toBe(chip);
  });
});
