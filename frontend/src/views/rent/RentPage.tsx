import { useEffect, useRef } from 'react';
import { AppIcon } from '../../components/AppIcon';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { CheckoutPanel } from './CheckoutPanel';
import { GameCatalogue } from './GameCatalogue';
import { ProductCard } from './ProductCard';
import { matchingProducts } from './products';
import { useShop } from './useShop';
import './rent.css';

export interface RentPageProps {
  /** Runs after every placed order: the wallet balance and the server list change. */
  onOrdered: () => void;
}

/** The shop: tariffs, the public game catalogue and the server-authoritative checkout. */
export default function RentPage({ onOrdered }: RentPageProps) {
  const shop = useShop(onOrdered);
  const shown = matchingProducts(shop.products, shop.search);
  // An order or a preview fails down in the checkout; its message sits at the top.
  const errorRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (shop.error) errorRef.current?.scrollIntoView?.({ block: 'nearest' });
  }, [shop.error]);

  return (
    <div className="shop-page" data-testid="rent-page">
      <header className="shop-hero">
        <div className="shop-hero-text">
          <Eyebrow>HALVENKOR STORE</Eyebrow>
          <h1>Gameserver direkt in Tavonix.</h1>
          <p>
            Tarife kommen aus dem öffentlichen Produktkatalog. Preise und Verfügbarkeit werden für
            jede Auswahl serverseitig neu berechnet.
          </p>
        </div>
        <div className="shop-emblem" aria-hidden="true">
          <AppIcon size={44} />
          <strong>TAVONIX</strong>
          <span>SERVERAUTORITATIVER CHECKOUT</span>
        </div>
      </header>

      {shop.error && (
        <div ref={errorRef}>
          <ErrorBar text={shop.error} />
        </div>
      )}

      {shop.games.length > 0 && <GameCatalogue games={shop.games} />}

      <div className="shop-toolbar">
        <label className="shop-search">
          <Icon name="search" size={16} />
          <input
            className="text-field"
            type="search"
            aria-label="Tarif suchen"
            placeholder="Tarif suchen …"
            value={shop.search}
            onChange={(event) => shop.setSearch(event.target.value)}
          />
        </label>
        <span className="shop-note" aria-live="polite">
          {shown.length} Produkte
        </span>
      </div>

      {shop.loading ? (
        <p className="shop-loading" role="status">
          <Spinner />
          Produkte werden geladen …
        </p>
      ) : (
        <div className="shop-main">
          <ul className="shop-products" aria-label="Tarife">
            {shown.map((product) => (
              <li key={product.id}>
                <ProductCard
                  product={product}
                  selected={product.id === shop.selected?.id}
                  onSelect={shop.select}
                />
              </li>
            ))}
          </ul>
          <CheckoutPanel shop={shop} />
        </div>
      )}
    </div>
  );
}
