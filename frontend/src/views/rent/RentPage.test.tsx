import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as CommerceService from '../../bridge/generated/CommerceService';
import {
  CheckoutPreviewResult,
  CheckoutResult,
  PaymentMethod,
  PublicGameCatalog,
  StoreProduct,
} from '../../bridge/generated/records';
import RentPage from './RentPage';

vi.mock('../../bridge/generated/CommerceService', () => ({
  Products: vi.fn(),
  PaymentMethods: vi.fn(),
  GameCatalog: vi.fn(),
  Preview: vi.fn(),
  CheckoutWallet: vi.fn(),
  CheckoutStripe: vi.fn(),
  CheckoutBankTransfer: vi.fn(),
}));

const commerce = vi.mocked(CommerceService);

const products = [
  StoreProduct.createFrom({
    id: 'prod_valheim',
    name: 'Valheim Server',
    shop_short_description: 'Für Freundesgruppen',
    shop_badge: 'Beliebt',
    slots: 10,
    backup_limit: 5,
    billing_period_days: 30,
    availability: { label: 'Sofort verfügbar' },
  }),
  StoreProduct.createFrom({
    id: 'prod_cs2',
    name: 'Counter-Strike 2 Server',
    platform_profile: 'pc',
    backup_limit: 3,
    billing_period_days: 30,
    availability: { label: 'Sofort verfügbar' },
  }),
];

const methods = [
  PaymentMethod.createFrom({ code: 'wallet', label: 'Guthaben', available: true }),
  PaymentMethod.createFrom({
    code: 'sepa_debit',
    label: 'SEPA-Lastschrift',
    available: false,
    message: 'Derzeit nicht verfügbar.',
  }),
];

interface PreviewOptions {
  total?: number;
  walletSufficient?: boolean;
  legalRequired?: boolean;
}

function previewOf({
  total = 999,
  walletSufficient = true,
  legalRequired = true,
}: PreviewOptions = {}) {
  return CheckoutPreviewResult.createFrom({
    preview: {
      currency: 'EUR',
      recurring_subtotal_cents: total,
      setup_fee_total_cents: 0,
      tax_cents: 0,
      total_cents: total,
      wallet_sufficient: walletSufficient,
      placement_available: true,
      checkout_available: true,
    },
    pricing_notice: { text: 'Gemäß § 19 UStG wird keine Umsatzsteuer berechnet.' },
    checkout_legal: {
      required: legalRequired,
      notice_version: '2025-03',
      early_performance_request_required: legalRequired,
      withdrawal_acknowledgement_required: legalRequired,
    },
  });
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function settle() {
  await act(async () => undefined);
}

async function afterPreviewDelay() {
  await act(async () => {
    vi.advanceTimersByTime(250);
  });
  await settle();
}

async function renderShop(onOrdered = vi.fn()) {
  render(<RentPage onOrdered={onOrdered} />);
  await settle();
  await afterPreviewDelay();
  return onOrdered;
}

const nameField = () => screen.getByRole('textbox', { name: 'Servername (optional)' });
const payButton = (name: string) => screen.getByRole('button', { name });
const price = () => within(screen.getByTestId('price-preview'));

function tickBoth() {
  fireEvent.click(screen.getByRole('checkbox', { name: /vor Ablauf der Widerrufsfrist/ }));
  fireEvent.click(screen.getByRole('checkbox', { name: /Widerrufsinformation/ }));
}

beforeEach(() => {
  vi.useFakeTimers();
  commerce.Products.mockResolvedValue(products);
  commerce.PaymentMethods.mockResolvedValue(methods);
  commerce.GameCatalog.mockResolvedValue(PublicGameCatalog.createFrom({ games: [] }));
  commerce.Preview.mockResolvedValue(previewOf());
});

afterEach(() => {
  vi.useRealTimers();
});

describe('rent page: loading', () => {
  it('shows the products, selects the first one and prices it', async () => {
    const pending = deferred<StoreProduct[]>();
    commerce.Products.mockReturnValue(pending.promise);
    render(<RentPage onOrdered={vi.fn()} />);
    expect(screen.getByRole('status')).toHaveTextContent('Produkte werden geladen …');

    pending.resolve(products);
    await settle();
    const cards = screen.getAllByTestId('product-card');
    expect(cards).toHaveLength(2);
    expect(cards[0]).toHaveAttribute('aria-pressed', 'true');
    expect(cards[0]).toHaveTextContent('Beliebt');
    expect(cards[0]).toHaveTextContent('10 Slots · 5 Backups · 30 Tage');
    expect(cards[1]).toHaveTextContent('PC');
    expect(cards[1]).toHaveTextContent('Halvenkor Gameserver-Tarif');
    expect(screen.getByText('2 Produkte')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Valheim Server' })).toBeInTheDocument();
    expect(screen.getByText('Preis wird berechnet …')).toBeInTheDocument();

    await afterPreviewDelay();
    expect(commerce.Preview).toHaveBeenCalledExactlyOnceWith('prod_valheim', '');
    expect(price().getByText('Gesamt').nextSibling).toHaveTextContent('9,99');
    expect(screen.getByText('Checkout verfügbar')).toBeInTheDocument();
    expect(screen.getByText('Hinweisversion: 2025-03')).toBeInTheDocument();
    expect(screen.getByText('SEPA-Lastschrift: Derzeit nicht verfügbar.')).toBeInTheDocument();
  });

  it('filters by name and description but keeps the selection in the checkout', async () => {
    await renderShop();
    fireEvent.change(screen.getByRole('searchbox', { name: 'Tarif suchen' }), {
      target: { value: ' COUNTER ' },
    });
    expect(screen.getAllByTestId('product-card')).toHaveLength(1);
    expect(screen.getByText('1 Produkte')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Valheim Server' })).toBeInTheDocument();
  });

  it('shows the first eight catalogue entries, and no catalogue when it fails', async () => {
    const games = Array.from({ length: 10 }, (_, index) => ({
      key: `g${index}`,
      name: `game ${index}`,
      display_name: index === 0 ? 'Valheim' : '',
      provider: 'Iron Gate',
      platforms: [{ platform: 'ps5', status: 'review' }],
    }));
    commerce.GameCatalog.mockResolvedValue(PublicGameCatalog.createFrom({ games }));
    const { unmount } = render(<RentPage onOrdered={vi.fn()} />);
    await settle();
    const cards = screen.getAllByTestId('catalogue-game');
    expect(cards).toHaveLength(8);
    expect(cards[0]).toHaveTextContent('Valheim');
    expect(cards[1]).toHaveTextContent('game 1');
    expect(cards[0]).toHaveTextContent('ps5: Review · nicht technisch unterstützt');
    expect(screen.getByText('10 Einträge · Assets direkt aus API 0.0.140')).toBeInTheDocument();
    unmount();

    commerce.GameCatalog.mockRejectedValue(new Error('public game catalog: boom'));
    render(<RentPage onOrdered={vi.fn()} />);
    await settle();
    expect(screen.queryByText('Serverautoritativ gepflegte Spiele')).toBeNull();
    expect(screen.getAllByTestId('product-card')).toHaveLength(2);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the service text after its prefix when the products cannot be read', async () => {
    commerce.PaymentMethods.mockRejectedValue(new Error('payment methods: UPSTREAM_DOWN: Wartung'));
    await renderShop();
    expect(screen.getByRole('alert')).toHaveTextContent('UPSTREAM_DOWN: Wartung');
    expect(screen.getByText('Produkt auswählen')).toBeInTheDocument();
    expect(commerce.Preview).not.toHaveBeenCalled();
  });
});

describe('rent page: preview', () => {
  it('asks once, 250 ms after the last keystroke, with the name as typed', async () => {
    await renderShop();
    commerce.Preview.mockClear();
    for (const text of [' K', ' Kr', ' Kre ']) {
      fireEvent.change(nameField(), { target: { value: text } });
      await act(async () => {
        vi.advanceTimersByTime(100);
      });
    }
    expect(commerce.Preview).not.toHaveBeenCalled();
    await act(async () => {
      vi.advanceTimersByTime(149);
    });
    expect(commerce.Preview).not.toHaveBeenCalled();
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    expect(commerce.Preview).toHaveBeenCalledExactlyOnceWith('prod_valheim', ' Kre ');
  });

  it('ignores an answer for a selection that has changed meanwhile', async () => {
    await renderShop();
    const slow = deferred<CheckoutPreviewResult>();
    const fast = deferred<CheckoutPreviewResult>();
    commerce.Preview.mockReturnValueOnce(slow.promise).mockReturnValueOnce(fast.promise);

    fireEvent.click(screen.getAllByTestId('product-card')[1]);
    await afterPreviewDelay();
    fireEvent.click(screen.getAllByTestId('product-card')[0]);
    await afterPreviewDelay();
    fast.resolve(previewOf({ total: 999 }));
    await settle();
    slow.resolve(previewOf({ total: 1998 }));
    await settle();

    expect(screen.getByRole('heading', { name: 'Valheim Server' })).toBeInTheDocument();
    expect(price().getByText('Gesamt').nextSibling).toHaveTextContent('9,99');
  });

  it('clears the preview and shows the error when pricing fails', async () => {
    await renderShop();
    commerce.Preview.mockRejectedValue(new Error('checkout preview: SERVER_NAME_INVALID: zu lang'));
    fireEvent.change(nameField(), { target: { value: 'x'.repeat(60) } });
    await afterPreviewDelay();
    expect(screen.getByRole('alert')).toHaveTextContent('SERVER_NAME_INVALID: zu lang');
    expect(screen.getByText('Keine Preisvorschau')).toBeInTheDocument();
    expect(
      screen.getByText('Der Server hat für diese Auswahl keine Vorschau geliefert.'),
    ).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Guthaben' })).toBeNull();

    commerce.Preview.mockResolvedValue(previewOf());
    fireEvent.change(nameField(), { target: { value: 'Kurz' } });
    await afterPreviewDelay();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('keeps the payments closed until both confirmations are ticked, and a new preview unticks them', async () => {
    await renderShop();
    for (const name of ['Guthaben', 'Stripe', 'Überweisung'])
      expect(payButton(name)).toBeDisabled();
    fireEvent.click(screen.getByRole('checkbox', { name: /vor Ablauf der Widerrufsfrist/ }));
    expect(payButton('Stripe')).toBeDisabled();
    fireEvent.click(screen.getByRole('checkbox', { name: /Widerrufsinformation/ }));
    for (const name of ['Guthaben', 'Stripe', 'Überweisung']) expect(payButton(name)).toBeEnabled();

    commerce.Preview.mockResolvedValue(previewOf({ walletSufficient: false }));
    fireEvent.change(nameField(), { target: { value: 'Neu' } });
    await afterPreviewDelay();
    for (const checkbox of screen.getAllByRole('checkbox')) expect(checkbox).not.toBeChecked();
    tickBoth();
    expect(payButton('Guthaben')).toBeDisabled();
    expect(payButton('Stripe')).toBeEnabled();
    expect(payButton('Überweisung')).toBeEnabled();
  });

  it('needs no confirmation when the preview asks for none', async () => {
    commerce.Preview.mockResolvedValue(previewOf({ legalRequired: false }));
    await renderShop();
    expect(screen.queryByRole('checkbox')).toBeNull();
    expect(screen.queryByText(/Hinweisversion/)).toBeNull();
    expect(payButton('Guthaben')).toBeEnabled();
  });
});

describe('rent page: checkout', () => {
  it('orders once for two clicks in a row and shows the order under way', async () => {
    const order = deferred<CheckoutResult>();
    commerce.CheckoutWallet.mockReturnValue(order.promise);
    const onOrdered = await renderShop();
    fireEvent.change(nameField(), { target: { value: ' Mein Server ' } });
    await afterPreviewDelay();
    tickBoth();

    const wallet = payButton('Guthaben');
    act(() => {
      wallet.click();
      wallet.click();
    });
    expect(commerce.CheckoutWallet).toHaveBeenCalledExactlyOnceWith(
      'prod_valheim',
      ' Mein Server ',
      true,
      true,
    );
    expect(wallet).toHaveAttribute('aria-busy', 'true');
    for (const name of ['Guthaben', 'Stripe', 'Überweisung'])
      expect(payButton(name)).toBeDisabled();

    order.resolve(CheckoutResult.createFrom({ created: true }));
    await settle();
    expect(
      screen.getByText('Bestellung wurde angelegt. Die Bereitstellung läuft serverseitig weiter.'),
    ).toBeInTheDocument();
    expect(wallet).not.toHaveAttribute('aria-busy');
    expect(wallet).toBeEnabled();
    expect(onOrdered).toHaveBeenCalledTimes(1);
  });

  it('shows the transfer details of a bank-transfer order', async () => {
    commerce.CheckoutBankTransfer.mockResolvedValue(
      CheckoutResult.createFrom({
        created: true,
        bank_transfer: {
          account_holder: 'Halvenkor GmbH',
          iban: 'DE89 3704 0044 0532 0130 00',
          bic: 'COBADEFFXXX',
          bank_name: 'Commerzbank',
          reference: 'HVK-00903-1001',
          amount_cents: 999,
          currency: 'EUR',
        },
      }),
    );
    await renderShop();
    tickBoth();
    fireEvent.click(payButton('Überweisung'));
    await settle();
    expect(commerce.CheckoutBankTransfer).toHaveBeenCalledWith('prod_valheim', '', true, true);
    expect(
      screen.getByText(
        'Bestellung wurde angelegt. Verwende für die Überweisung exakt die angezeigte Referenz.',
      ),
    ).toBeInTheDocument();
    const details = within(screen.getByRole('region', { name: 'Überweisungsdaten' }));
    for (const text of ['Halvenkor GmbH', 'Commerzbank', 'DE89 3704 0044 0532 0130 00'])
      expect(details.getByText(text)).toBeInTheDocument();
    expect(details.getByText('BIC COBADEFFXXX')).toBeInTheDocument();
    expect(details.getByText('HVK-00903-1001')).toHaveClass('selectable');
    expect(details.getByText('9,99 €')).toBeInTheDocument();
  });

  it('tells that Stripe opened in the browser', async () => {
    commerce.CheckoutStripe.mockResolvedValue(CheckoutResult.createFrom({ created: true }));
    await renderShop();
    tickBoth();
    fireEvent.click(payButton('Stripe'));
    await settle();
    expect(
      screen.getByText(
        'Stripe wurde im Systembrowser geöffnet. Bezahlt gilt die Bestellung erst nach dem bestätigten Stripe-Webhook.',
      ),
    ).toBeInTheDocument();
  });

  it('shows a failed order and lets the user try again', async () => {
    commerce.CheckoutWallet.mockRejectedValueOnce(
      new Error('wallet checkout: WALLET_INSUFFICIENT_FUNDS: Das Guthaben reicht nicht aus.'),
    );
    const onOrdered = await renderShop();
    tickBoth();
    fireEvent.click(payButton('Guthaben'));
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'WALLET_INSUFFICIENT_FUNDS: Das Guthaben reicht nicht aus.',
    );
    expect(payButton('Guthaben')).toBeEnabled();
    expect(payButton('Guthaben')).not.toHaveAttribute('aria-busy');
    expect(onOrdered).not.toHaveBeenCalled();

    commerce.CheckoutWallet.mockRejectedValueOnce(new Error('wallet checkout: '));
    fireEvent.click(payButton('Guthaben'));
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Aktion konnte nicht abgeschlossen werden.',
    );
  });
});
