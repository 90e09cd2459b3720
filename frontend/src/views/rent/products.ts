import type { StoreProduct } from '../../bridge/generated/records';

const platformLabels: Record<string, string> = {
  ps5_crossplay: 'PS5 / Crossplay',
  pc: 'PC',
};

export function platformProfileLabel(profile: string | null | undefined): string {
  return (profile && platformLabels[profile]) || 'Plattform laut Tarif';
}

/** The products whose name and short description contain the search text. */
export function matchingProducts(
  products: readonly StoreProduct[],
  search: string,
): StoreProduct[] {
  const query = search.trim().toLowerCase();
  return products.filter((product) =>
    `${product.name} ${product.shop_short_description ?? ''}`.toLowerCase().includes(query),
  );
}

/** The small line of a product card: slots, backups and billing period. */
export function productFacts(product: StoreProduct): string {
  const slots = product.slots != null ? `${product.slots} Slots · ` : '';
  return `${slots}${product.backup_limit} Backups · ${product.billing_period_days} Tage`;
}
