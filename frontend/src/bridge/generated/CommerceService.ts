// generated — do not edit
import { call } from '../runtime';
import { list } from '../convert';
import * as records from './records';

export async function Products(): Promise<records.StoreProduct[]> {
  return list(await call(0xc800b267, []), (item) => records.StoreProduct.createFrom(item));
}

export async function GameCatalog(): Promise<records.PublicGameCatalog> {
  return records.PublicGameCatalog.createFrom(await call(0xb986dd08, []));
}

export async function PaymentMethods(): Promise<records.PaymentMethod[]> {
  return list(await call(0x62f3ddcb, []), (item) => records.PaymentMethod.createFrom(item));
}

export async function Preview(arg1: string, arg2: string): Promise<records.CheckoutPreviewResult> {
  return records.CheckoutPreviewResult.createFrom(await call(0x58e0ab49, [arg1, arg2]));
}

export async function CheckoutWallet(
  arg1: string,
  arg2: string,
  arg3: boolean,
  arg4: boolean,
): Promise<records.CheckoutResult> {
  return records.CheckoutResult.createFrom(await call(0xdcfa7bbe, [arg1, arg2, arg3, arg4]));
}

export async function CheckoutStripe(
  arg1: string,
  arg2: string,
  arg3: boolean,
  arg4: boolean,
): Promise<records.CheckoutResult> {
  return records.CheckoutResult.createFrom(await call(0x731c9012, [arg1, arg2, arg3, arg4]));
}

export async function CheckoutBankTransfer(
  arg1: string,
  arg2: string,
  arg3: boolean,
  arg4: boolean,
): Promise<records.CheckoutResult> {
  return records.CheckoutResult.createFrom(await call(0x7b3327d2, [arg1, arg2, arg3, arg4]));
}

export async function WalletTopups(): Promise<records.WalletTopupOverview> {
  return records.WalletTopupOverview.createFrom(await call(0x06f919e1, []));
}

export async function WalletTopupStripe(arg1: number): Promise<records.WalletTopupResult> {
  return records.WalletTopupResult.createFrom(await call(0xce95c2f1, [arg1]));
}

export async function WalletTopupBankTransfer(arg1: number): Promise<records.WalletTopupResult> {
  return records.WalletTopupResult.createFrom(await call(0xd3f1ff1d, [arg1]));
}

export async function Invoices(): Promise<records.InvoiceSummary[]> {
  return list(await call(0xfe24a837, []), (item) => records.InvoiceSummary.createFrom(item));
}

export async function Invoice(arg1: string): Promise<records.InvoiceDetail> {
  return records.InvoiceDetail.createFrom(await call(0x8164753e, [arg1]));
}

export async function PayInvoiceWallet(arg1: string): Promise<records.InvoiceDetail> {
  return records.InvoiceDetail.createFrom(await call(0xc4c91f07, [arg1]));
}

export async function Adjustments(): Promise<records.BillingAdjustment[]> {
  return list(await call(0x5eed8ab5, []), (item) => records.BillingAdjustment.createFrom(item));
}

export async function SubscriptionEvents(arg1: string): Promise<records.SubscriptionEvent[]> {
  return list(await call(0xb6b83537, [arg1]), (item) => records.SubscriptionEvent.createFrom(item));
}
