import { Spinner } from '../../components/Spinner';
import { formatDate } from '../../format/dates';
import { formatMoney } from '../../format/money';
import type { Wallet } from './useWallet';

interface InvoicePanelProps {
  wallet: Wallet;
  /** Asks, then pays the shown invoice from the wallet; gets the pressed button. */
  onPay: (control: HTMLElement) => void;
}

/** The invoices, and the one opened with its lines. */
export function InvoicePanel({ wallet, onPay }: InvoicePanelProps) {
  const shown = wallet.invoice;
  return (
    <section className="wallet-invoices" aria-labelledby="wallet-invoices-heading">
      <h3 id="wallet-invoices-heading">Rechnungen</h3>
      {wallet.invoices.length > 0 ? (
        <ul className="wallet-list">
          {wallet.invoices.map((invoice) => (
            <li key={invoice.id}>
              <button
                type="button"
                className="wallet-row wallet-invoice"
                aria-pressed={invoice.id === shown?.id}
                data-testid="invoice-row"
                onClick={() => wallet.openInvoice(invoice.id)}
              >
                <strong>{invoice.invoice_number}</strong>
                <span>{formatMoney(invoice.total_cents, invoice.currency || undefined)}</span>
                <span className="wallet-status">{invoice.status}</span>
                <span className="wallet-muted">
                  {formatDate(invoice.due_at ?? invoice.issued_at)}
                </span>
              </button>
            </li>
          ))}
        </ul>
      ) : (
        <p className="wallet-empty">Keine Rechnungen vorhanden.</p>
      )}

      {shown && (
        <section className="wallet-invoice-detail" aria-labelledby="wallet-invoice-number">
          <h4 id="wallet-invoice-number">{shown.invoice_number}</h4>
          <ul className="wallet-items">
            {shown.items.map((item, index) => (
              <li key={index}>
                <span>
                  {item.product_name || item.description} × {item.quantity}
                </span>
                <span>{formatMoney(item.line_total_cents, shown.currency || undefined)}</span>
              </li>
            ))}
            <li className="wallet-items-total">
              <span>Gesamt</span>
              <strong>{formatMoney(shown.total_cents, shown.currency || undefined)}</strong>
            </li>
          </ul>
          {shown.status === 'open' && (
            <button
              type="button"
              className="btn btn-primary"
              disabled={wallet.busy !== null}
              aria-busy={wallet.busy === 'invoice' || undefined}
              onClick={(event) => onPay(event.currentTarget)}
            >
              {wallet.busy === 'invoice' && <Spinner size="small" />}
              Mit Guthaben bezahlen
            </button>
          )}
        </section>
      )}
    </section>
  );
}
