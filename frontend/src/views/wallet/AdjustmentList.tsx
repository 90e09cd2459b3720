import type { BillingAdjustment } from '../../bridge/generated/records';
import { formatDate } from '../../format/dates';
import { formatMoney } from '../../format/money';
import { adjustmentTypeLabel } from './walletRules';

/** Credits, refunds, chargebacks and invoice corrections. */
export function AdjustmentList({ adjustments }: { adjustments: readonly BillingAdjustment[] }) {
  return (
    <section className="wallet-adjustments" aria-labelledby="wallet-adjustments-heading">
      <h3 id="wallet-adjustments-heading">Korrekturen &amp; Erstattungen</h3>
      {adjustments.length > 0 ? (
        <ul className="wallet-list">
          {adjustments.map((adjustment) => (
            <li key={adjustment.id} className="wallet-adjustment" data-testid="adjustment-row">
              <div className="wallet-adjustment-head">
                <strong>{adjustmentTypeLabel(adjustment.type)}</strong>
                <span>Rechnung {adjustment.invoice_number}</span>
                <strong>
                  {formatMoney(adjustment.amount_cents, adjustment.currency || undefined)}
                </strong>
              </div>
              <span className="wallet-muted">
                {adjustment.reason_code} · {formatDate(adjustment.created_at)}
              </span>
              {adjustment.note && <p>{adjustment.note}</p>}
            </li>
          ))}
        </ul>
      ) : (
        <p className="wallet-empty">
          Keine Erstattungen, Chargebacks oder Rechnungskorrekturen vorhanden.
        </p>
      )}
    </section>
  );
}
