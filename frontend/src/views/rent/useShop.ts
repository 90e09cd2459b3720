import { useCallback, useEffect, useRef, useState } from 'react';
import { trailingErrorFallbacks, trailingErrorText } from '../../bridge/errors';
import * as CommerceService from '../../bridge/generated/CommerceService';
import type {
  BankTransferInstructions,
  CheckoutPreviewResult,
  CheckoutResult,
  PaymentMethod,
  PublicGameCatalogEntry,
  StoreProduct,
} from '../../bridge/generated/records';
import { acknowledged, checkoutSuccess, type PaymentWay } from './checkoutRules';

/** Quiet time after the last change of product or server name before the price is asked for. */
export const previewDelayMs = 250;

const orderCalls: Record<
  PaymentWay,
  (product: string, name: string, early: boolean, withdrawal: boolean) => Promise<CheckoutResult>
> = {
  wallet: CommerceService.CheckoutWallet,
  stripe: CommerceService.CheckoutStripe,
  bank_transfer: CommerceService.CheckoutBankTransfer,
};

function shopError(failure: unknown): string {
  return trailingErrorText(failure, trailingErrorFallbacks.shop);
}

// A preview belongs to one product and one server name as typed.
function selectionKey(productId: string, serverName: string): string {
  return JSON.stringify([productId, serverName]);
}

interface SettledPreview {
  key: string;
  result: CheckoutPreviewResult | null;
}

export interface Shop {
  products: StoreProduct[];
  games: PublicGameCatalogEntry[];
  methods: PaymentMethod[];
  selected: StoreProduct | null;
  select: (productId: string) => void;
  search: string;
  setSearch: (text: string) => void;
  serverName: string;
  setServerName: (name: string) => void;
  loading: boolean;
  /** The price for the current selection is on its way. */
  previewing: boolean;
  preview: CheckoutPreviewResult | null;
  earlyPerformance: boolean;
  setEarlyPerformance: (ticked: boolean) => void;
  withdrawal: boolean;
  setWithdrawal: (ticked: boolean) => void;
  acknowledged: boolean;
  busy: PaymentWay | null;
  error: string;
  success: string;
  bankDetails: BankTransferInstructions | null;
  checkout: (way: PaymentWay) => void;
}

/**
 * The shop's data and actions: products, catalogue and payment methods, the
 * server-computed preview of the selection and the three ways to order.
 * `onOrdered` runs after every placed order, so balance and servers follow.
 */
export function useShop(onOrdered: () => void): Shop {
  const [products, setProducts] = useState<StoreProduct[]>([]);
  const [games, setGames] = useState<PublicGameCatalogEntry[]>([]);
  const [methods, setMethods] = useState<PaymentMethod[]>([]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [serverName, setServerName] = useState('');
  const [loading, setLoading] = useState(true);
  const [settled, setSettled] = useState<SettledPreview | null>(null);
  const [earlyPerformance, setEarlyPerformance] = useState(false);
  const [withdrawal, setWithdrawal] = useState(false);
  const [busy, setBusy] = useState<PaymentWay | null>(null);
  const [error, setError] = useState('');
  const [success, setSuccess] = useState('');
  const [bankDetails, setBankDetails] = useState<BankTransferInstructions | null>(null);
  // Set before the order call and read synchronously: a second click that
  // arrives before React has drawn the busy state must not order again.
  const ordering = useRef(false);

  useEffect(() => {
    let current = true;
    Promise.all([CommerceService.Products(), CommerceService.PaymentMethods()])
      .then(
        async ([nextProducts, nextMethods]) => {
          if (!current) return;
          setProducts(nextProducts);
          setMethods(nextMethods);
          setSelectedId(nextProducts[0]?.id ?? null);
          setError('');
          const catalogue = await CommerceService.GameCatalog().then(
            (result) => result.games,
            () => [],
          );
          if (current) setGames(catalogue);
        },
        (failure: unknown) => current && setError(shopError(failure)),
      )
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, []);

  // Each change of product or name replaces the pending request; an answer
  // for an older selection is dropped when it arrives late.
  useEffect(() => {
    if (!selectedId) return;
    let current = true;
    const key = selectionKey(selectedId, serverName);
    const timer = window.setTimeout(() => {
      CommerceService.Preview(selectedId, serverName).then(
        (result) => {
          if (!current) return;
          setSettled({ key, result });
          setError('');
          setEarlyPerformance(false);
          setWithdrawal(false);
        },
        (failure: unknown) => {
          if (!current) return;
          setSettled({ key, result: null });
          setError(shopError(failure));
        },
      );
    }, previewDelayMs);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
  }, [selectedId, serverName]);

  const selected = products.find((product) => product.id === selectedId) ?? null;
  const previewing = selectedId !== null && settled?.key !== selectionKey(selectedId, serverName);
  const preview = selectedId && !previewing ? (settled?.result ?? null) : null;
  const confirmed = preview
    ? acknowledged(preview.checkout_legal, { earlyPerformance, withdrawal })
    : false;

  const checkout = useCallback(
    (way: PaymentWay) => {
      if (!selected || !preview || !confirmed || ordering.current) return;
      ordering.current = true;
      setBusy(way);
      setError('');
      setBankDetails(null);
      setSuccess('');
      orderCalls[way](selected.id, serverName, earlyPerformance, withdrawal)
        .then(
          (result) => {
            setSuccess(checkoutSuccess[way]);
            if (way === 'bank_transfer') setBankDetails(result.bank_transfer);
            onOrdered();
          },
          (failure: unknown) => setError(shopError(failure)),
        )
        .finally(() => {
          ordering.current = false;
          setBusy(null);
        });
    },
    [selected, preview, confirmed, serverName, earlyPerformance, withdrawal, onOrdered],
  );

  return {
    products,
    games,
    methods,
    selected,
    select: setSelectedId,
    search,
    setSearch,
    serverName,
    setServerName,
    loading,
    previewing,
    preview,
    earlyPerformance,
    setEarlyPerformance,
    withdrawal,
    setWithdrawal,
    acknowledged: confirmed,
    busy,
    error,
    success,
    bankDetails,
    checkout,
  };
}
