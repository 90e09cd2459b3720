import { describe, expect, it } from 'vitest';
import { StoreProduct } from '../../bridge/generated/records';
import { matchingProducts, platformProfileLabel, productFacts } from './products';

describe('platformProfileLabel', () => {
  it.each([
    ['ps5_crossplay', 'PS5 / Crossplay'],
    ['pc', 'PC'],
    ['PC', 'Plattform laut Tarif'],
    ['minecraft-java', 'Plattform laut Tarif'],
    [null, 'Plattform laut Tarif'],
  ])('%s → %s', (profile, label) => {
    expect(platformProfileLabel(profile)).toBe(label);
  });
});

describe('matchingProducts', () => {
  const products = [
    StoreProduct.createFrom({
      id: 'a',
      name: 'Valheim Server',
      shop_short_description: 'Mit Mods',
    }),
    StoreProduct.createFrom({ id: 'b', name: 'Minecraft Server', shop_short_description: null }),
  ];

  it.each([
    ['', ['a', 'b']],
    ['  SERVER ', ['a', 'b']],
    ['mods', ['a']],
    ['server mit', ['a']],
    ['null', []],
    ['ark', []],
  ])('"%s" → %j', (search, ids) => {
    expect(matchingProducts(products, search).map((product) => product.id)).toEqual(ids);
  });
});

describe('productFacts', () => {
  it('names slots only when the tariff has them', () => {
    const base = { backup_limit: 5, billing_period_days: 30 };
    expect(productFacts(StoreProduct.createFrom({ ...base, slots: 10 }))).toBe(
      '10 Slots · 5 Backups · 30 Tage',
    );
    expect(productFacts(StoreProduct.createFrom({ ...base, slots: 0 }))).toBe(
      '0 Slots · 5 Backups · 30 Tage',
    );
    expect(productFacts(StoreProduct.createFrom(base))).toBe('5 Backups · 30 Tage');
  });
});
