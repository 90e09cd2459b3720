import { useRef } from 'react';
import type { BillingOverview } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { ModalDialog } from '../../components/ModalDialog';
import { useConfirm } from '../../components/useConfirm';
import { formatDate } from '../../format/dates';
import { formatMoney } from '../../format/money';
import { useFocusReturn } from '../rent/useFocusReturn';
import { LoadingLine } from '../servers/LoadingLine';
import { AdjustmentList } from './AdjustmentList';
import { InvoicePanel } from './InvoicePanel';
import { TopupPanel } from './TopupPanel';
import { useWallet } from './useWallet';
import './wallet.css';

interface WalletDialogProps {
  /** The dashboard's billing overview: balance, open amount and next due date. */
  billing: BillingOverview | null | undefined;
  onClose: () => void;
  /** Reloads the frame's dashboard. */
  onRefresh: () => void;
}

/** "Guthaben & Rechnungen": balance, top-ups, invoices and adjustments. */
export function WalletDialog({ billing, onClose, onRefresh }: WalletDialogProps) {
  const wallet = useWallet(billing, onRefresh);
  const [confirm, confirmDialog] = useConfirm();
  const balance = billing?.wallet;
  const openCents = billing?.open_amount_cents ?? 0;
  const columnsRef = useRef<HTMLDivElement>(null);
  // A paid invoice loses its pay button; focus then stays on the invoice.
  const holdFocus = useFocusReturn(wallet.busy !== null, () =>
    columnsRef.current?.querySelector<HTMLElement>('[aria-pressed="true"]'),
  );

  const payInvoice = async (control: HTMLElement) => {
    const shown = wallet.invoice;
    if (!shown) return;
    holdFocus(control);
    const amount = formatMoney(shown.total_cents, shown.currency || undefined);
    const confirmed = await confirm(
      `Rechnung ${shown.invoice_number} über ${amount} jetzt mit deinem Guthaben bezahlen?`,
      { confirmLabel: 'Bezahlen' },
    );
    if (confirmed) await wallet.payInvoice();
  };

  return (
    <>
      <ModalDialog label="Guthaben & Rechnungen" onClose={onClose} className="wallet-dialog">
        <header className="wallet-head">
          <div>
            <Eyebrow>HALVENKOR BILLING</Eyebrow>
            <h2>Guthaben &amp; Rechnungen</h2>
          </div>
          <button
            type="button"
            className="icon-button"
            aria-label="Guthaben schließen"
            onClick={onClose}
          >
            <Icon name="close" />
          </button>
        </header>

        <div className="wallet-summary">
          <section className="wallet-balance" aria-label="Aktuelles Guthaben">
            <span className="wallet-balance-icon">
              <Icon name="wallet" size={22} />
            </span>
            <div>
              <span className="wallet-label">Aktuelles Guthaben</span>
              <strong className="wallet-balance-amount" data-testid="wallet-balance">
                {formatMoney(balance?.balance_cents ?? 0, balance?.currency || 'EUR')}
              </strong>
            </div>
            <button type="button" className="btn btn-small" onClick={wallet.refresh}>
              <Icon name="refresh" size={14} />
              Aktualisieren
            </button>
          </section>
          <section className="wallet-billing" aria-label="Offene Beträge" data-due={openCents > 0}>
            <span className="wallet-label">OFFENE BETRÄGE</span>
            <strong data-testid="wallet-open-amount">
              {formatMoney(openCents, wallet.currency)}
            </strong>
            <span className="wallet-due">
              Nächste Fälligkeit: {formatDate(billing?.next_due_at)}
            </span>
          </section>
        </div>

        {wallet.notice && <ErrorBar text={wallet.notice} />}

        {wallet.loaded ? (
          <div className="wallet-columns" ref={columnsRef}>
            <TopupPanel wallet={wallet} holdFocus={holdFocus} />
            <div className="wallet-column">
              <InvoicePanel wallet={wallet} onPay={payInvoice} />
              <AdjustmentList adjustments={wallet.adjustments} />
            </div>
          </div>
        ) : (
          <LoadingLine text="Abrechnungsdaten werden geladen …" />
        )}
      </ModalDialog>
      {confirmDialog}
    </>
  );
}
