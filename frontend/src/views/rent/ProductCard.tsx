import type { StoreProduct } from '../../bridge/generated/records';
import { platformProfileLabel, productFacts } from './products';

interface ProductCardProps {
  product: StoreProduct;
  selected: boolean;
  onSelect: (productId: string) => void;
}

/** One tariff; pressing it puts it into the checkout panel. */
export function ProductCard({ product, selected, onSelect }: ProductCardProps) {
  return (
    <button
      type="button"
      className="shop-product"
      aria-pressed={selected}
      data-testid="product-card"
      onClick={() => onSelect(product.id)}
    >
      {product.shop_image_url && (
        <span className="shop-product-art">
          <img src={product.shop_image_url} alt="" draggable={false} />
        </span>
      )}
      <span className="shop-product-body">
        <span className="badge">
          {product.shop_badge || platformProfileLabel(product.platform_profile)}
        </span>
        <strong className="shop-product-name">{product.name}</strong>
        <span className="shop-product-text">
          {product.shop_short_description || 'Halvenkor Gameserver-Tarif'}
        </span>
        <small className="shop-product-facts">{productFacts(product)}</small>
      </span>
      <span className="shop-product-availability" data-orderable={product.availability.orderable}>
        {product.availability.label}
      </span>
    </button>
  );
}
