import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as CommerceService from '../../bridge/generated/CommerceService';
import {
  BillingAdjustment,
  BillingOverview,
  InvoiceDetail,
  InvoiceSummary,
  WalletTopupOverview,
  WalletTopupResult,
} from '../../bridge/generated/records';
import { WalletDialog } from './WalletDialog';

vi.mock('../../bridge/generated/CommerceService', () => ({
  WalletTopups: vi.fn(),
  Invoices: vi.fn(),
  Adjustments: vi.fn(),
  WalletTopupStripe: vi.fn(),
  WalletTopupBankTransfer: vi.fn(),
  Invoice: vi.fn(),
  PayInvoiceWallet: vi.fn(),
}));

const commerce = vi.mocked(CommerceService);

const billing = BillingOverview.createFrom({
  wallet: { balance_cents: 2500, currency: 'EUR' },
  open_amount_cents: 999,
  next_due_at: '2026-01-10T12:00:00Z',
});

const topups = WalletTopupOverview.createFrom({
  topups: [
    {
      id: 'top_1',
      provider: 'stripe',
      amount_cents: 2000,
      currency: 'EUR',
      status: 'confirmed',
      created_at: '2025-11-01T10:00:00Z',
    },
  ],
  limits: { min_amount_cents: 500, max_amount_cents: 50000, currency: 'EUR' },
});

const openSummary = InvoiceSummary.createFrom({
  id: 'inv_3',
  invoice_number: 'HVK-2025-00103',
  status: 'open',
  currency: 'EUR',
  total_cents: 999,
  issued_at: '2025-12-12T10:00:00Z',
  due_at: '2025-12-26T10:00:00Z',
});
const paidSummary = InvoiceSummary.createFrom({
  id: 'inv_2',
  invoice_number: 'HVK-2025-00102',
  status: 'paid',
  currency: 'EUR',
  total_cents: 999,
  issued_at: '2025-11-12T10:00:00Z',
});

function detailOf(summary: InvoiceSummary, status = summary.status) {
  return InvoiceDetail.createFrom({
    ...summary,
    status,
    items: [
      {
        product_name: 'Valheim Server · 10 Slots',
        description: 'Laufzeit 30 Tage',
        quantity: 1,
        line_total_cents: 999,
      },
      { product_name: null, description: 'Einrichtungsgebühr', quantity: 2, line_total_cents: 0 },
    ],
  });
}

const adjustments = [
  BillingAdjustment.createFrom({
    id: 'adj_1',
    invoice_number: 'HVK-2025-00102',
    type: 'service_credit',
    amount_cents: 250,
    currency: 'EUR',
    reason_code: 'service_outage',
    note: 'Gutschrift für die Wartung.',
    created_at: '2025-11-20T10:00:00Z',
  }),
];

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((res) => {
    resolve = res;
  });
  return { promise, resolve };
}

async function settle() {
  await act(async () => undefined);
}

async function renderWallet(props: Partial<Parameters<typeof WalletDialog>[0]> = {}) {
  const onRefresh = vi.fn();
  const onClose = vi.fn();
  render(<WalletDialog billing={billing} onClose={onClose} onRefresh={onRefresh} {...props} />);
  await settle();
  return { onRefresh, onClose };
}

const amountField = () => screen.getByRole('textbox', { name: 'Betrag in EUR' });
const button = (name: string) => screen.getByRole('button', { name });

beforeEach(() => {
  commerce.WalletTopups.mockResolvedValue(topups);
  commerce.Invoices.mockResolvedValue([openSummary, paidSummary]);
  commerce.Adjustments.mockResolvedValue(adjustments);
  commerce.Invoice.mockImplementation(async (id) =>
    detailOf(id === openSummary.id ? openSummary : paidSummary),
  );
});

describe('wallet dialog: overview', () => {
  it('shows balance, open amounts, top-ups, invoices and adjustments', async () => {
    const pending = deferred<InvoiceSummary[]>();
    commerce.Invoices.mockReturnValue(pending.promise);
    render(<WalletDialog billing={billing} onClose={vi.fn()} onRefresh={vi.fn()} />);
    const dialog = screen.getByRole('dialog', { name: 'Guthaben & Rechnungen' });
    expect(button('Guthaben schließen')).toHaveFocus();
    expect(within(dialog).getByRole('status')).toHaveTextContent(
      'Abrechnungsdaten werden geladen …',
    );
    pending.resolve([openSummary, paidSummary]);
    await settle();

    expect(screen.getByTestId('wallet-balance')).toHaveTextContent('25,00 €');
    expect(screen.getByTestId('wallet-open-amount')).toHaveTextContent('9,99 €');
    expect(screen.getByRole('region', { name: 'Offene Beträge' })).toHaveAttribute(
      'data-due',
      'true',
    );
    expect(screen.getByText('Nächste Fälligkeit: 10.01.2026')).toBeInTheDocument();
    expect(screen.getByText('5,00 € bis 500,00 €')).toBeInTheDocument();
    expect(screen.getByTestId('topup-row')).toHaveTextContent(
      /stripe.*20,00 €.*confirmed.*01\.11\.2025/,
    );
    const rows = screen.getAllByTestId('invoice-row');
    expect(rows[0]).toHaveTextContent(/HVK-2025-00103.*9,99 €.*open.*26\.12\.2025/);
    expect(rows[1]).toHaveTextContent(/HVK-2025-00102.*paid.*12\.11\.2025/);
    const adjustment = screen.getByTestId('adjustment-row');
    expect(adjustment).toHaveTextContent('service credit');
    expect(adjustment).toHaveTextContent('Rechnung HVK-2025-00102');
    expect(adjustment).toHaveTextContent('2,50 €');
    expect(adjustment).toHaveTextContent('service_outage · 20.11.2025');
    expect(adjustment).toHaveTextContent('Gutschrift für die Wartung.');
  });

  it('shows the empty lists and the fallbacks without billing data', async () => {
    commerce.WalletTopups.mockResolvedValue(WalletTopupOverview.createFrom({}));
    commerce.Invoices.mockResolvedValue([]);
    commerce.Adjustments.mockResolvedValue([]);
    await renderWallet({ billing: null });
    expect(screen.getByTestId('wallet-balance')).toHaveTextContent('0,00 €');
    expect(screen.getByRole('region', { name: 'Offene Beträge' })).toHaveAttribute(
      'data-due',
      'false',
    );
    expect(screen.getByText('Nächste Fälligkeit: —')).toBeInTheDocument();
    expect(screen.getByText('Noch keine Aufladungen.')).toBeInTheDocument();
    expect(screen.getByText('Keine Rechnungen vorhanden.')).toBeInTheDocument();
    expect(
      screen.getByText('Keine Erstattungen, Chargebacks oder Rechnungskorrekturen vorhanden.'),
    ).toBeInTheDocument();
  });

  it('keeps what it showed when a reload fails and refreshes the dashboard on request', async () => {
    const { onRefresh } = await renderWallet();
    commerce.Adjustments.mockRejectedValue(new Error('billing adjustments: AUTH_REQUIRED'));
    fireEvent.click(button('Aktualisieren'));
    await settle();
    expect(onRefresh).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('alert')).toHaveTextContent('AUTH_REQUIRED');
    expect(screen.getAllByTestId('invoice-row')).toHaveLength(2);
  });

  it('closes on the close button and on the backdrop itself', async () => {
    const { onClose } = await renderWallet();
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    fireEvent.click(button('Guthaben schließen'));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe('wallet dialog: top-ups', () => {
  it.each([
    ['4,99', false],
    ['5', true],
    ['12,5', true],
    ['500,01', false],
    ['zwölf', false],
  ])('the amount %s leaves the top-up buttons enabled: %s', async (text, enabled) => {
    await renderWallet();
    fireEvent.change(amountField(), { target: { value: text } });
    for (const name of ['Mit Stripe', 'Per Überweisung'])
      expect(button(name)).toHaveProperty('disabled', !enabled);
  });

  it('starts a bank transfer top-up in cents and shows where to transfer', async () => {
    commerce.WalletTopupBankTransfer.mockResolvedValue(
      WalletTopupResult.createFrom({
        created: true,
        bank_transfer: {
          account_holder: 'Halvenkor GmbH',
          iban: 'DE89 3704 0044 0532 0130 00',
          bic: 'COBADEFFXXX',
          bank_name: 'Commerzbank',
          reference: 'HVK-TOP-000042',
          amount_cents: 1250,
          currency: 'EUR',
        },
      }),
    );
    const { onRefresh } = await renderWallet();
    commerce.WalletTopups.mockClear();
    fireEvent.change(amountField(), { target: { value: '12,5' } });
    fireEvent.click(button('Per Überweisung'));
    await settle();
    expect(commerce.WalletTopupBankTransfer).toHaveBeenCalledExactlyOnceWith(1250);
    const details = within(screen.getByRole('region', { name: 'Überweisungsdaten' }));
    expect(details.getByText('HVK-TOP-000042')).toBeInTheDocument();
    expect(details.getByText('12,50 €')).toBeInTheDocument();
    expect(details.queryByText('Commerzbank')).toBeNull();
    expect(commerce.WalletTopups).toHaveBeenCalledTimes(1);
    expect(onRefresh).toHaveBeenCalledTimes(1);
  });

  it('starts one Stripe top-up for two quick clicks and shows a refusal', async () => {
    commerce.WalletTopupStripe.mockRejectedValue(
      new Error('stripe wallet topup: TOPUP_AMOUNT_OUT_OF_RANGE: zu hoch'),
    );
    const { onRefresh } = await renderWallet();
    const stripe = button('Mit Stripe');
    act(() => {
      stripe.click();
      stripe.click();
    });
    expect(stripe).toHaveAttribute('aria-busy', 'true');
    await settle();
    expect(commerce.WalletTopupStripe).toHaveBeenCalledExactlyOnceWith(2500);
    expect(screen.getByRole('alert')).toHaveTextContent('TOPUP_AMOUNT_OUT_OF_RANGE: zu hoch');
    expect(stripe).toBeEnabled();
    expect(onRefresh).not.toHaveBeenCalled();
  });
});

describe('wallet dialog: invoices', () => {
  it('pays an open invoice from the wallet after asking', async () => {
    commerce.PayInvoiceWallet.mockResolvedValue(detailOf(openSummary, 'paid'));
    const { onRefresh } = await renderWallet();
    fireEvent.click(screen.getAllByTestId('invoice-row')[0]);
    await settle();
    expect(commerce.Invoice).toHaveBeenCalledWith('inv_3');
    expect(screen.getAllByTestId('invoice-row')[0]).toHaveAttribute('aria-pressed', 'true');
    const detail = within(screen.getByRole('region', { name: 'HVK-2025-00103' }));
    expect(detail.getByText('Valheim Server · 10 Slots × 1')).toBeInTheDocument();
    expect(detail.getByText('Einrichtungsgebühr × 2')).toBeInTheDocument();
    expect(detail.getByText('Gesamt').nextSibling).toHaveTextContent('9,99 €');

    fireEvent.click(button('Mit Guthaben bezahlen'));
    const question = screen.getByRole('alertdialog');
    expect(question).toHaveTextContent(
      'Rechnung HVK-2025-00103 über 9,99 € jetzt mit deinem Guthaben bezahlen?',
    );
    fireEvent.click(within(question).getByRole('button', { name: 'Abbrechen' }));
    await settle();
    expect(commerce.PayInvoiceWallet).not.toHaveBeenCalled();

    commerce.Invoices.mockClear();
    const pay = button('Mit Guthaben bezahlen');
    pay.focus();
    fireEvent.click(pay);
    fireEvent.click(
      within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Bezahlen' }),
    );
    await settle();
    expect(commerce.PayInvoiceWallet).toHaveBeenCalledExactlyOnceWith('inv_3');
    expect(screen.queryByRole('button', { name: 'Mit Guthaben bezahlen' })).toBeNull();
    expect(screen.getAllByTestId('invoice-row')[0]).toHaveFocus();
    expect(commerce.Invoices).toHaveBeenCalledTimes(1);
    expect(onRefresh).toHaveBeenCalledTimes(1);
  });

  it('offers no payment for a paid invoice', async () => {
    await renderWallet();
    fireEvent.click(screen.getAllByTestId('invoice-row')[1]);
    await settle();
    expect(screen.getByRole('heading', { name: 'HVK-2025-00102' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Mit Guthaben bezahlen' })).toBeNull();
  });

  it('shows a refused payment and keeps the invoice payable', async () => {
    commerce.PayInvoiceWallet.mockRejectedValue(
      new Error('pay invoice wallet: WALLET_INSUFFICIENT_FUNDS: reicht nicht'),
    );
    const { onRefresh } = await renderWallet();
    fireEvent.click(screen.getAllByTestId('invoice-row')[0]);
    await settle();
    fireEvent.click(button('Mit Guthaben bezahlen'));
    fireEvent.click(
      within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Bezahlen' }),
    );
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('WALLET_INSUFFICIENT_FUNDS: reicht nicht');
    expect(button('Mit Guthaben bezahlen')).toBeEnabled();
    expect(onRefresh).not.toHaveBeenCalled();
  });

  it('shows the invoice clicked last when answers arrive out of order', async () => {
    const first = deferred<InvoiceDetail>();
    commerce.Invoice.mockReturnValueOnce(first.promise);
    await renderWallet();
    const rows = screen.getAllByTestId('invoice-row');
    fireEvent.click(rows[0]);
    fireEvent.click(rows[1]);
    await settle();
    first.resolve(detailOf(openSummary));
    await settle();
    expect(screen.getByRole('heading', { name: 'HVK-2025-00102' })).toBeInTheDocument();
    expect(rows[1]).toHaveAttribute('aria-pressed', 'true');
  });
});
