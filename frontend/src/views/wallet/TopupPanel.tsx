import { Spinner } from '../../components/Spinner';
import { formatDate } from '../../format/dates';
import { formatMoney } from '../../format/money';
import { BankTransferDetails } from '../rent/BankTransferDetails';
import type { TopupWay, Wallet } from './useWallet';

const topupButtons: { way: TopupWay; label: string }[] = [
  { way: 'stripe', label: 'Mit Stripe' },
  { way: 'bank', label: 'Per Überweisung' },
];

interface TopupPanelProps {
  wallet: Wallet;
  /** Takes the pressed button, to return focus to it afterwards. */
  holdFocus: (control: HTMLElement) => void;
}

/** Topping up the wallet, and the top-ups so far. */
export function TopupPanel({ wallet, holdFocus }: TopupPanelProps) {
  const limits = wallet.overview?.limits;
  const money = (cents: number) => formatMoney(cents, wallet.currency);
  return (
    <section className="wallet-column" aria-labelledby="wallet-topup-heading">
      <h3 id="wallet-topup-heading">Guthaben aufladen</h3>
      <label className="wallet-field">
        <span>Betrag in {wallet.currency}</span>
        <input
          className="text-field"
          inputMode="decimal"
          value={wallet.amountText}
          onChange={(event) => wallet.setAmountText(event.target.value)}
        />
      </label>
      {limits && (
        <p className="wallet-hint">
          {money(limits.min_amount_cents)} bis {money(limits.max_amount_cents)}
        </p>
      )}
      <div className="wallet-actions">
        {topupButtons.map(({ way, label }) => (
          <button
            key={way}
            type="button"
            className={way === 'stripe' ? 'btn btn-primary' : 'btn'}
            disabled={!wallet.amountValid || wallet.busy !== null}
            aria-busy={wallet.busy === way || undefined}
            onClick={(event) => {
              holdFocus(event.currentTarget);
              wallet.topup(way);
            }}
          >
            {wallet.busy === way && <Spinner size="small" />}
            {label}
          </button>
        ))}
      </div>
      {wallet.bankDetails && <BankTransferDetails details={wallet.bankDetails} />}

      <h3>Aufladehistorie</h3>
      {wallet.overview && wallet.overview.topups.length > 0 ? (
        <ul className="wallet-list">
          {wallet.overview.topups.map((topup) => (
            <li key={topup.id} className="wallet-row" data-testid="topup-row">
              <span>{topup.provider}</span>
              <strong>{formatMoney(topup.amount_cents, topup.currency || undefined)}</strong>
              <span className="wallet-status">{topup.status}</span>
              <span className="wallet-muted">{formatDate(topup.created_at)}</span>
            </li>
          ))}
        </ul>
      ) : (
        <p className="wallet-empty">Noch keine Aufladungen.</p>
      )}
    </section>
  );
}
