import { useCallback, useEffect, useRef, useState } from 'react';
import { trailingErrorFallbacks, trailingErrorText } from '../../bridge/errors';
import * as CommerceService from '../../bridge/generated/CommerceService';
import type {
  BankTransferInstructions,
  BillingAdjustment,
  BillingOverview,
  InvoiceDetail,
  InvoiceSummary,
  WalletTopupOverview,
} from '../../bridge/generated/records';
import { amountCents, amountValid, topupCurrency } from './walletRules';

export type TopupWay = 'stripe' | 'bank';
type Busy = TopupWay | 'invoice';

function walletError(failure: unknown): string {
  return trailingErrorText(failure, trailingErrorFallbacks.wallet);
}

export interface Wallet {
  /** The first load has answered, one way or the other. */
  loaded: boolean;
  overview: WalletTopupOverview | null;
  invoices: InvoiceSummary[];
  adjustments: BillingAdjustment[];
  invoice: InvoiceDetail | null;
  amountText: string;
  setAmountText: (text: string) => void;
  currency: string;
  amountValid: boolean;
  busy: Busy | null;
  notice: string;
  bankDetails: BankTransferInstructions | null;
  refresh: () => void;
  topup: (way: TopupWay) => void;
  openInvoice: (invoiceId: string) => void;
  /** Pays the shown invoice from the wallet; settles when the payment has ended. */
  payInvoice: () => Promise<void>;
}

/**
 * The wallet dialog's data: top-ups with their limits, invoices and
 * adjustments, read again after every change; `onRefresh` reloads the
 * frame's dashboard, whose billing overview gives the balance.
 */
export function useWallet(
  billing: BillingOverview | null | undefined,
  onRefresh: () => void,
): Wallet {
  const [loaded, setLoaded] = useState(false);
  const [overview, setOverview] = useState<WalletTopupOverview | null>(null);
  const [invoices, setInvoices] = useState<InvoiceSummary[]>([]);
  const [adjustments, setAdjustments] = useState<BillingAdjustment[]>([]);
  const [invoice, setInvoice] = useState<InvoiceDetail | null>(null);
  const [amountText, setAmountText] = useState('25');
  const [busy, setBusy] = useState<Busy | null>(null);
  const [notice, setNotice] = useState('');
  const [bankDetails, setBankDetails] = useState<BankTransferInstructions | null>(null);
  // Read synchronously, so a quick second click cannot start a second payment.
  const working = useRef(false);
  // Only the invoice clicked last is shown, whatever order the answers take.
  const invoiceRequest = useRef(0);

  const load = useCallback(
    () =>
      Promise.all([
        CommerceService.WalletTopups(),
        CommerceService.Invoices(),
        CommerceService.Adjustments(),
      ]).then(
        ([nextOverview, nextInvoices, nextAdjustments]) => {
          setOverview(nextOverview);
          setInvoices(nextInvoices);
          setAdjustments(nextAdjustments);
          setNotice('');
          setLoaded(true);
        },
        (failure: unknown) => {
          setNotice(walletError(failure));
          setLoaded(true);
        },
      ),
    [],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const refresh = useCallback(() => {
    onRefresh();
    void load();
  }, [onRefresh, load]);

  const cents = amountCents(amountText);
  const valid = amountValid(cents, overview);

  // One change at a time; afterwards the lists and the balance are read again.
  const change = useCallback(
    async (what: Busy, run: () => Promise<void>) => {
      if (working.current) return;
      working.current = true;
      setBusy(what);
      try {
        await run();
        await load();
        onRefresh();
      } catch (failure) {
        setNotice(walletError(failure));
      } finally {
        working.current = false;
        setBusy(null);
      }
    },
    [load, onRefresh],
  );

  const topup = useCallback(
    (way: TopupWay) => {
      if (!valid) return;
      void change(way, async () => {
        setNotice('');
        setBankDetails(null);
        const result = await (way === 'stripe'
          ? CommerceService.WalletTopupStripe(cents)
          : CommerceService.WalletTopupBankTransfer(cents));
        if (result.bank_transfer) setBankDetails(result.bank_transfer);
      });
    },
    [valid, cents, change],
  );

  const openInvoice = useCallback((invoiceId: string) => {
    const request = ++invoiceRequest.current;
    CommerceService.Invoice(invoiceId).then(
      (detail) => {
        if (request !== invoiceRequest.current) return;
        setInvoice(detail);
        setNotice('');
      },
      (failure: unknown) => request === invoiceRequest.current && setNotice(walletError(failure)),
    );
  }, []);

  const payInvoice = useCallback(async () => {
    if (!invoice) return;
    const invoiceId = invoice.id;
    await change('invoice', async () => {
      const paid = await CommerceService.PayInvoiceWallet(invoiceId);
      invoiceRequest.current += 1;
      setInvoice(paid);
    });
  }, [invoice, change]);

  return {
    loaded,
    overview,
    invoices,
    adjustments,
    invoice,
    amountText,
    setAmountText,
    currency: topupCurrency(overview, billing),
    amountValid: valid,
    busy,
    notice,
    bankDetails,
    refresh,
    topup,
    openInvoice,
    payInvoice,
  };
}
