import { useEffect, useRef } from 'react';
import type { CheckoutPreviewResult } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon, type IconName } from '../../components/Icon';
import { SuccessLine } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { formatMoney } from '../../format/money';
import { BankTransferDetails } from './BankTransferDetails';
import {
  availabilityText,
  enabledWays,
  paymentWays,
  unavailableNotes,
  type PaymentWay,
} from './checkoutRules';
import { useFocusReturn } from './useFocusReturn';
import type { Shop } from './useShop';

const wayButtons: Record<PaymentWay, { label: string; icon?: IconName; primary?: boolean }> = {
  wallet: { label: 'Guthaben', icon: 'wallet', primary: true },
  stripe: { label: 'Stripe' },
  bank_transfer: { label: 'Überweisung' },
};

/** The selected tariff: server name, the server's price, the confirmations and the ways to pay. */
export function CheckoutPanel({ shop }: { shop: Shop }) {
  const product = shop.selected;
  if (!product) {
    return (
      <section className="shop-checkout shop-checkout-empty" aria-label="Checkout">
        <Icon name="server" size={22} />
        <strong>Produkt auswählen</strong>
      </section>
    );
  }
  return (
    <section
      className="shop-checkout"
      aria-labelledby="shop-checkout-heading"
      data-testid="checkout-panel"
    >
      <header className="shop-checkout-head">
        <Eyebrow>CHECKOUT</Eyebrow>
        <h2 id="shop-checkout-heading">{product.name}</h2>
      </header>
      <label className="shop-field">
        <span>Servername (optional)</span>
        <input
          className="text-field"
          value={shop.serverName}
          placeholder="Mein Gameserver"
          onChange={(event) => shop.setServerName(event.target.value)}
        />
      </label>
      {shop.previewing ? (
        <p className="shop-previewing" role="status">
          <Spinner size="small" />
          Preis wird berechnet …
        </p>
      ) : shop.preview ? (
        <PreviewDetails shop={shop} preview={shop.preview} />
      ) : (
        <div className="shop-no-preview">
          <strong>Keine Preisvorschau</strong>
          <p>Der Server hat für diese Auswahl keine Vorschau geliefert.</p>
        </div>
      )}
    </section>
  );
}

function PreviewDetails({ shop, preview }: { shop: Shop; preview: CheckoutPreviewResult }) {
  const prices = preview.preview;
  const legal = preview.checkout_legal;
  const money = (cents: number) => formatMoney(cents, prices.currency || undefined);
  const enabled = enabledWays(prices, shop.methods, shop.acknowledged, shop.busy !== null);
  const notes = unavailableNotes(shop.methods);
  const holdFocus = useFocusReturn(shop.busy !== null);
  // The order's outcome, with the transfer data, lands below the buttons.
  const resultRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (shop.success) resultRef.current?.scrollIntoView?.({ block: 'nearest' });
  }, [shop.success, shop.bankDetails]);

  return (
    <>
      <dl className="shop-prices" data-testid="price-preview">
        <div>
          <dt>Wiederkehrend</dt>
          <dd>{money(prices.recurring_subtotal_cents)}</dd>
        </div>
        <div>
          <dt>Einrichtung</dt>
          <dd>{money(prices.setup_fee_total_cents)}</dd>
        </div>
        <div>
          <dt>Steuer</dt>
          <dd>{money(prices.tax_cents)}</dd>
        </div>
        <div className="shop-price-total">
          <dt>Gesamt</dt>
          <dd>{money(prices.total_cents)}</dd>
        </div>
      </dl>

      <div className="shop-availability" data-ready={prices.checkout_available}>
        <strong>{availabilityText(prices)}</strong>
        {preview.pricing_notice.text && <p>{preview.pricing_notice.text}</p>}
      </div>

      {legal.required && (
        <p className="shop-legal-version">Hinweisversion: {legal.notice_version}</p>
      )}
      {legal.early_performance_request_required && (
        <label className="shop-check">
          <input
            type="checkbox"
            checked={shop.earlyPerformance}
            onChange={(event) => shop.setEarlyPerformance(event.target.checked)}
          />
          <span>
            Ich verlange ausdrücklich, dass Halvenkor vor Ablauf der Widerrufsfrist mit der Leistung
            beginnt.
          </span>
        </label>
      )}
      {legal.withdrawal_acknowledgement_required && (
        <label className="shop-check">
          <input
            type="checkbox"
            checked={shop.withdrawal}
            onChange={(event) => shop.setWithdrawal(event.target.checked)}
          />
          <span>Ich bestätige die bereitgestellte Widerrufsinformation.</span>
        </label>
      )}

      <div className="shop-pay" role="group" aria-label="Bezahlen">
        {paymentWays.map((way) => {
          const { label, icon, primary } = wayButtons[way];
          const busy = shop.busy === way;
          return (
            <button
              key={way}
              type="button"
              className={primary ? 'btn btn-primary' : 'btn'}
              disabled={!enabled[way]}
              aria-busy={busy || undefined}
              onClick={(event) => {
                holdFocus(event.currentTarget);
                shop.checkout(way);
              }}
            >
              {busy ? <Spinner size="small" /> : icon && <Icon name={icon} size={16} />}
              {label}
            </button>
          );
        })}
      </div>

      {notes.map((note) => (
        <p key={note} className="shop-method-note">
          {note}
        </p>
      ))}
      {shop.success && (
        <div className="shop-result" ref={resultRef}>
          <SuccessLine message={shop.success} />
          {shop.bankDetails && <BankTransferDetails details={shop.bankDetails} withBankName />}
        </div>
      )}
    </>
  );
}
