import type { BankTransferInstructions } from '../../bridge/generated/records';
import { formatMoney } from '../../format/money';
import './bankTransferDetails.css';

interface BankTransferDetailsProps {
  details: BankTransferInstructions;
  /** The shop names the bank; the wallet dialog leaves it out. */
  withBankName?: boolean;
}

/** Where to transfer what; IBAN and reference can be selected for copying. */
export function BankTransferDetails({ details, withBankName = false }: BankTransferDetailsProps) {
  return (
    <section className="bank-details" aria-label="Überweisungsdaten" data-testid="bank-details">
      <strong className="bank-details-title">Überweisungsdaten</strong>
      <span>{details.account_holder}</span>
      {withBankName && <span>{details.bank_name}</span>}
      <span className="bank-details-iban selectable">{details.iban}</span>
      <span>BIC {details.bic}</span>
      <span>
        Referenz: <span className="bank-details-reference selectable">{details.reference}</span>
      </span>
      <strong className="bank-details-amount">
        {formatMoney(details.amount_cents, details.currency || undefined)}
      </strong>
    </section>
  );
}
