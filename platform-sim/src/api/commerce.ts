// Shop, checkout (wallet, Stripe, bank transfer), wallet top-ups and billing.
import { ApiError, badRequest, conflict, notFound } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendJSON,
  type Ctx,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { hexId, seqId } from "../core/ids";
import type { Sim } from "../context";
import {
  PRODUCTS,
  productById,
  storeProduct,
  type ProductDef,
} from "../data/catalog";
import { startOperation } from "../data/operations";
import { FULL_CAPS, makeServer } from "../data/servers";
import type {
  Account,
  Invoice,
  StripeSession,
  Topup,
  User,
} from "../data/world";
import { idempotent, int } from "./common";

const LEGAL_VERSION = "2025-03";
const TOPUP_MIN = 500;
const TOPUP_MAX = 50_000;
const BANK = {
  account_holder: "Halvenkor GmbH",
  iban: "DE89 3704 0044 0532 0130 00",
  bic: "COBADEFFXXX",
  bank_name: "Commerzbank",
};

interface Line {
  product: ProductDef;
  quantity: number;
  server_name: string | null;
}

function parseItems(body: Record<string, unknown>): Line[] {
  const items = body.items;
  if (!Array.isArray(items) || items.length === 0)
    throw badRequest("CHECKOUT_ITEMS_REQUIRED", "Der Warenkorb ist leer.");
  if (items.length > 5)
    throw badRequest(
      "CHECKOUT_ITEMS_INVALID",
      "Höchstens fünf Positionen pro Bestellung.",
    );
  return items.map((raw) => {
    const it = (raw ?? {}) as Record<string, unknown>;
    const product =
      typeof it.product_id === "string"
        ? productById(it.product_id.trim())
        : undefined;
    if (!product)
      throw notFound(
        "PRODUCT_NOT_FOUND",
        `Das Produkt „${String(it.product_id ?? "")}“ gibt es nicht.`,
      );
    const quantity = it.quantity;
    if (
      typeof quantity !== "number" ||
      !Number.isInteger(quantity) ||
      quantity < 1 ||
      quantity > 5
    ) {
      throw badRequest(
        "CHECKOUT_ITEMS_INVALID",
        "Die Menge muss zwischen 1 und 5 liegen.",
      );
    }
    let serverName: string | null = null;
    if (it.server_name !== undefined && it.server_name !== null) {
      if (
        typeof it.server_name !== "string" ||
        [...it.server_name.trim()].length > 48
      ) {
        throw badRequest(
          "SERVER_NAME_INVALID",
          "Der Servername darf höchstens 48 Zeichen haben.",
        );
      }
      serverName = it.server_name.trim() || null;
    }
    return { product, quantity, server_name: serverName };
  });
}

function totals(lines: Line[]) {
  const recurring = lines.reduce(
    (s, l) => s + l.product.price_cents * l.quantity,
    0,
  );
  const setup = lines.reduce(
    (s, l) => s + l.product.setup_fee_cents * l.quantity,
    0,
  );
  // Small-business pricing: no VAT is charged.
  return {
    recurring,
    setup,
    subtotal: recurring + setup,
    tax: 0,
    total: recurring + setup,
  };
}

function preview(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const lines = parseItems(jsonBody(ctx));
  const t = totals(lines);
  const acc = sim.world.account(user.id);
  const placeable = lines.every((l) => l.product.orderable);
  sendJSON(ctx, 200, {
    preview: {
      currency: "EUR",
      recurring_subtotal_cents: t.recurring,
      setup_fee_total_cents: t.setup,
      subtotal_cents: t.subtotal,
      tax_cents: t.tax,
      total_cents: t.total,
      wallet_balance_cents: acc.wallet_cents,
      wallet_sufficient: acc.wallet_cents >= t.total,
      placement_available: placeable,
      checkout_available: placeable,
    },
    pricing_notice: {
      small_business: true,
      text: "Gemäß § 19 UStG wird keine Umsatzsteuer berechnet.",
    },
    checkout_legal: {
      required: true,
      notice_version: LEGAL_VERSION,
      early_performance_request_required: true,
      withdrawal_acknowledgement_required: true,
    },
  });
}

function invoiceNumber(sim: Sim): string {
  let n = 0;
  for (const a of sim.world.accounts.values()) n += a.invoices.length;
  return `HVK-${sim.clock.now().getUTCFullYear()}-${String(900 + n).padStart(5, "0")}`;
}

function newInvoice(
  sim: Sim,
  acc: Account,
  lines: Line[],
  status: "paid" | "open",
  subscriptionId: string | null,
): Invoice {
  const t = totals(lines);
  const now = sim.world.iso();
  const inv: Invoice = {
    id: seqId("inv"),
    owner: acc.userId,
    invoice_number: invoiceNumber(sim),
    status,
    currency: "EUR",
    subtotal_cents: t.subtotal,
    tax_cents: t.tax,
    total_cents: t.total,
    issued_at: now,
    due_at: sim.world.iso(14 * 86400_000),
    paid_at: status === "paid" ? now : null,
    items: lines.flatMap((l) => {
      const rows = [
        {
          product_id: l.product.id,
          product_sku: l.product.id.toUpperCase(),
          product_name: l.product.name,
          description: `Laufzeit ${l.product.billing_period_days} Tage${l.server_name ? ` · ${l.server_name}` : ""}`,
          quantity: l.quantity,
          unit_amount_cents: l.product.price_cents,
          line_total_cents: l.product.price_cents * l.quantity,
        },
      ];
      if (l.product.setup_fee_cents > 0)
        rows.push({
          product_id: l.product.id,
          product_sku: `${l.product.id.toUpperCase()}-SETUP`,
          product_name: l.product.name,
          description: "Einrichtungsgebühr",
          quantity: l.quantity,
          unit_amount_cents: l.product.setup_fee_cents,
          line_total_cents: l.product.setup_fee_cents * l.quantity,
        });
      return rows;
    }),
    subscription_id: subscriptionId,
    bank_reference: null,
  };
  acc.invoices.unshift(inv);
  return inv;
}

/** The order is paid: create subscriptions and provision the servers. */
export function fulfil(
  sim: Sim,
  acc: Account,
  lines: Line[],
  invoice: Invoice,
): void {
  for (const l of lines) {
    for (let i = 0; i < l.quantity; i++) {
      const sub = {
        id: seqId("sub"),
        owner: acc.userId,
        status: "active",
        version: 2,
        events: [] as Account["subscriptions"][number]["events"],
      };
      sub.events.push(
        {
          id: seqId("sev"),
          type: "subscription.created",
          previous_status: null,
          new_status: "pending",
          reason_code: "order_placed",
          actor_type: "customer",
          correlation_id: invoice.id,
          version_before: null,
          version_after: 1,
          metadata: { product_id: l.product.id },
          created_at: sim.world.iso(),
        },
        {
          id: seqId("sev"),
          type: "subscription.activated",
          previous_status: "pending",
          new_status: "active",
          reason_code: "payment_received",
          actor_type: "system",
          correlation_id: invoice.id,
          version_before: 1,
          version_after: 2,
          metadata: { invoice_number: invoice.invoice_number },
          created_at: sim.world.iso(),
        },
      );
      acc.subscriptions.unshift(sub);
      invoice.subscription_id ??= sub.id;
      const server = makeServer(sim.world, acc.userId, {
        id: seqId("gs"),
        name: l.server_name ?? `Mein ${l.product.name.split(" ·")[0]}`,
        game: l.product.game_id,
        state: "stopped",
        caps: FULL_CAPS,
        slots: l.product.slots,
        ageDays: 0,
      });
      server.observed_state = "provisioning";
      server.desired_state = "stopped";
      server.backups = [];
      server.backup_limit = l.product.backup_limit;
      acc.servers.push(server);
      const op = startOperation(sim.world, {
        owner: acc.userId,
        type: "gameserver.provision",
        resource_type: "gameserver",
        resource_id: server.id,
        durationMs: 8_000,
        onSuccess: () => {
          server.busy = null;
          server.observed_state = "stopped";
          server.updated_at = sim.world.iso();
          sim.world.notify(
            acc.userId,
            "gameserver",
            "Server bereit",
            `„${server.name}“ ist eingerichtet und kann gestartet werden.`,
          );
        },
      });
      server.busy = op.id;
    }
  }
  sim.world.notify(
    acc.userId,
    "billing",
    "Bestellung eingegangen",
    `Rechnung ${invoice.invoice_number} über ${(invoice.total_cents / 100).toFixed(2).replace(".", ",")} € wurde bezahlt.`,
  );
}

function checkout(
  sim: Sim,
  ctx: Ctx,
  method: "wallet" | "stripe" | "bank-transfer",
): void {
  const user = requireUser(sim, ctx);
  const acc = sim.world.account(user.id);
  const body = jsonBody(ctx);
  idempotent(ctx, acc, `checkout:${method}`, body, () => {
    const lines = parseItems(body);
    for (const l of lines) {
      if (!l.product.orderable)
        throw conflict(
          "PRODUCT_NOT_ORDERABLE",
          `„${l.product.name}“ ist derzeit nicht bestellbar.`,
        );
    }
    if (
      body.early_performance_requested !== true ||
      body.withdrawal_acknowledged !== true
    ) {
      throw new ApiError(
        422,
        "CHECKOUT_LEGAL_CONFIRMATION_REQUIRED",
        "Bitte bestätige den sofortigen Leistungsbeginn und den Hinweis zum Widerrufsrecht.",
      );
    }
    const t = totals(lines);
    if (method === "wallet") {
      if (acc.wallet_cents < t.total)
        throw new ApiError(
          402,
          "WALLET_INSUFFICIENT_FUNDS",
          "Das Guthaben reicht für diese Bestellung nicht aus.",
        );
      acc.wallet_cents -= t.total;
      const inv = newInvoice(sim, acc, lines, "paid", null);
      fulfil(sim, acc, lines, inv);
      return { status: 201, body: { created: true } };
    }
    if (method === "stripe") {
      const inv = newInvoice(sim, acc, lines, "open", null);
      const session = stripeSession(
        sim,
        user,
        "order",
        t.total,
        lines.map((l) => l.product.name).join(", "),
      );
      session.invoiceId = inv.id;
      session.productId = lines[0].product.id;
      session.serverName = lines[0].server_name;
      pendingLines.set(session.id, lines);
      return {
        status: 201,
        body: {
          created: true,
          stripe: {
            session_id: session.id,
            checkout_url: `${sim.urls.webSecure}/stripe/checkout/${session.id}`,
          },
        },
      };
    }
    const inv = newInvoice(sim, acc, lines, "open", null);
    inv.bank_reference = `HVK-${inv.invoice_number.slice(-5)}-${user.customer_number?.replace(/\D/g, "") ?? "0"}`;
    pendingLines.set(inv.id, lines);
    return {
      status: 201,
      body: {
        created: true,
        bank_transfer: {
          ...BANK,
          reference: inv.bank_reference,
          amount_cents: t.total,
          currency: "EUR",
        },
      },
    };
  });
}

/** Order lines waiting for payment, by Stripe session or invoice id. */
export const pendingLines = new Map<string, Line[]>();

function stripeSession(
  sim: Sim,
  user: User,
  kind: "order" | "topup",
  amount: number,
  description: string,
): StripeSession {
  const s: StripeSession = {
    id: hexId("cs_test", 12),
    owner: user.id,
    kind,
    amount_cents: amount,
    description,
    status: "open",
    productId: null,
    serverName: null,
    topupId: null,
    invoiceId: null,
    created_at: sim.world.iso(),
  };
  sim.world.stripeSessions.set(s.id, s);
  return s;
}

/** Completes a Stripe session as the payment page would. */
export function completeStripe(
  sim: Sim,
  id: string,
  outcome: "paid" | "cancelled",
): StripeSession {
  const s = sim.world.stripeSessions.get(id);
  if (!s)
    throw notFound(
      "STRIPE_SESSION_NOT_FOUND",
      "Diese Zahlungssitzung gibt es nicht.",
    );
  if (s.status !== "open") return s;
  const acc = sim.world.account(s.owner);
  s.status = outcome;
  if (s.kind === "order") {
    const inv = acc.invoices.find((i) => i.id === s.invoiceId);
    if (inv && outcome === "paid") {
      inv.status = "paid";
      inv.paid_at = sim.world.iso();
      fulfil(sim, acc, pendingLines.get(s.id) ?? [], inv);
    } else if (inv) {
      inv.status = "void";
    }
  } else {
    const top = acc.topups.find((t) => t.id === s.topupId);
    if (top && outcome === "paid")
      confirmTopup(sim, acc, top, `pi_${id.slice(8)}`);
    else if (top) {
      top.status = "cancelled";
      top.updated_at = sim.world.iso();
    }
  }
  pendingLines.delete(s.id);
  return s;
}

export function confirmTopup(
  sim: Sim,
  acc: Account,
  top: Topup,
  providerRef: string | null,
): void {
  if (top.status === "confirmed") return;
  top.status = "confirmed";
  top.confirmed_at = sim.world.iso();
  top.updated_at = top.confirmed_at;
  top.provider_reference ??= providerRef;
  acc.wallet_cents += top.amount_cents;
  sim.world.notify(
    acc.userId,
    "billing",
    "Guthaben aufgeladen",
    `${(top.amount_cents / 100).toFixed(2).replace(".", ",")} € wurden deinem Guthaben gutgeschrieben.`,
  );
}

/** A bank transfer arrives: pays the invoice or top-up with this reference. */
export function confirmBankTransfer(sim: Sim, reference: string): boolean {
  for (const acc of sim.world.accounts.values()) {
    const top = acc.topups.find(
      (t) => t.bank_reference === reference && t.status === "pending",
    );
    if (top) {
      confirmTopup(sim, acc, top, null);
      return true;
    }
    const inv = acc.invoices.find(
      (i) => i.bank_reference === reference && i.status === "open",
    );
    if (inv) {
      inv.status = "paid";
      inv.paid_at = sim.world.iso();
      fulfil(sim, acc, pendingLines.get(inv.id) ?? [], inv);
      pendingLines.delete(inv.id);
      return true;
    }
  }
  return false;
}

function topup(sim: Sim, ctx: Ctx, provider: "stripe" | "bank_transfer"): void {
  const user = requireUser(sim, ctx);
  const acc = sim.world.account(user.id);
  const body = jsonBody(ctx);
  idempotent(ctx, acc, `topup:${provider}`, body, () => {
    const amount = body.amount_cents;
    if (typeof amount !== "number" || !Number.isInteger(amount))
      throw badRequest(
        "TOPUP_AMOUNT_INVALID",
        "amount_cents muss eine ganze Zahl sein.",
      );
    if (amount < TOPUP_MIN || amount > TOPUP_MAX) {
      throw badRequest(
        "TOPUP_AMOUNT_OUT_OF_RANGE",
        `Aufladungen sind von ${TOPUP_MIN / 100} € bis ${TOPUP_MAX / 100} € möglich.`,
      );
    }
    int(body, "amount_cents", TOPUP_MIN, TOPUP_MAX);
    const now = sim.world.iso();
    const top: Topup = {
      id: seqId("top"),
      owner: user.id,
      provider,
      amount_cents: amount,
      currency: "EUR",
      status: "pending",
      bank_reference: null,
      provider_reference: null,
      confirmed_at: null,
      created_at: now,
      updated_at: now,
    };
    acc.topups.unshift(top);
    if (provider === "stripe") {
      const s = stripeSession(sim, user, "topup", amount, "Guthaben-Aufladung");
      s.topupId = top.id;
      top.provider_reference = s.id;
      return {
        status: 201,
        body: {
          created: true,
          topup: topupWire(top),
          stripe: {
            session_id: s.id,
            checkout_url: `${sim.urls.webSecure}/stripe/checkout/${s.id}`,
          },
        },
      };
    }
    top.bank_reference = `HVK-TOP-${top.id.slice(-6).toUpperCase()}`;
    return {
      status: 201,
      body: {
        created: true,
        topup: topupWire(top),
        bank_transfer: {
          ...BANK,
          reference: top.bank_reference,
          amount_cents: amount,
          currency: "EUR",
        },
      },
    };
  });
}

function topupWire(t: Topup) {
  const { owner: _o, ...rest } = t;
  void _o;
  return rest;
}

function invoiceWire(i: Invoice) {
  const { owner: _o, subscription_id: _s, bank_reference: _b, ...rest } = i;
  void _o;
  void _s;
  void _b;
  return rest;
}

function summaryWire(i: Invoice) {
  const { items: _i, ...rest } = invoiceWire(i);
  void _i;
  return rest;
}

export function registerCommerce(r: Router, sim: Sim): void {
  r.get("/api/v1/products", (ctx) => {
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    sendJSON(ctx, 200, {
      products: PRODUCTS.slice(0, limit).map(storeProduct),
      count: PRODUCTS.length,
    });
  });
  r.get("/api/v1/payment-methods", (ctx) => {
    sendJSON(ctx, 200, {
      payment_methods: [
        { code: "wallet", label: "Guthaben", available: true, message: null },
        {
          code: "stripe",
          label: "Kreditkarte, PayPal & mehr (Stripe)",
          available: true,
          message: null,
        },
        {
          code: "bank_transfer",
          label: "Überweisung",
          available: true,
          message:
            "Der Server wird nach Zahlungseingang eingerichtet (1–2 Werktage).",
        },
        {
          code: "sepa_debit",
          label: "SEPA-Lastschrift",
          available: false,
          message: "Derzeit nicht verfügbar.",
        },
      ],
      count: 4,
    });
  });
  r.post("/api/v1/checkout/preview", (ctx) => preview(sim, ctx));
  r.post("/api/v1/checkout/wallet", (ctx) => checkout(sim, ctx, "wallet"));
  r.post("/api/v1/checkout/stripe", (ctx) => checkout(sim, ctx, "stripe"));
  r.post("/api/v1/checkout/bank-transfer", (ctx) =>
    checkout(sim, ctx, "bank-transfer"),
  );
  r.get("/api/v1/billing/overview", (ctx) => {
    const user = requireUser(sim, ctx);
    const acc = sim.world.account(user.id);
    const open = acc.invoices.filter((i) => i.status === "open");
    const next =
      open
        .map((i) => i.due_at)
        .filter((d): d is string => !!d)
        .sort()[0] ?? null;
    sendJSON(ctx, 200, {
      wallet: { currency: "EUR", balance_cents: acc.wallet_cents },
      open_amount_cents: open.reduce((s, i) => s + i.total_cents, 0),
      next_due_at: next,
    });
  });
  r.get("/api/v1/billing/wallet/topups", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const list = sim.world.account(user.id).topups;
    sendJSON(ctx, 200, {
      topups: list.slice(0, limit).map(topupWire),
      count: list.length,
      limits: {
        min_amount_cents: TOPUP_MIN,
        max_amount_cents: TOPUP_MAX,
        currency: "EUR",
      },
    });
  });
  r.post("/api/v1/billing/wallet/topups/stripe", (ctx) =>
    topup(sim, ctx, "stripe"),
  );
  r.post("/api/v1/billing/wallet/topups/bank-transfer", (ctx) =>
    topup(sim, ctx, "bank_transfer"),
  );
  r.get("/api/v1/billing/invoices", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const list = sim.world.account(user.id).invoices;
    sendJSON(ctx, 200, {
      invoices: list.slice(0, limit).map(summaryWire),
      count: list.length,
    });
  });
  const ownInvoice = (ctx: Ctx) => {
    const user = requireUser(sim, ctx);
    const acc = sim.world.account(user.id);
    const inv = acc.invoices.find((i) => i.id === ctx.params.id);
    if (!inv)
      throw notFound("INVOICE_NOT_FOUND", "Diese Rechnung gibt es nicht.");
    return { acc, inv };
  };
  r.get("/api/v1/billing/invoices/:id", (ctx) =>
    sendJSON(ctx, 200, { invoice: invoiceWire(ownInvoice(ctx).inv) }),
  );
  r.post("/api/v1/billing/invoices/:id/pay-wallet", (ctx) => {
    const { acc, inv } = ownInvoice(ctx);
    if (inv.status === "paid")
      throw conflict(
        "INVOICE_ALREADY_PAID",
        "Diese Rechnung ist bereits bezahlt.",
      );
    if (inv.status !== "open")
      throw conflict(
        "INVOICE_NOT_PAYABLE",
        "Diese Rechnung kann nicht bezahlt werden.",
      );
    if (acc.wallet_cents < inv.total_cents)
      throw new ApiError(
        402,
        "WALLET_INSUFFICIENT_FUNDS",
        "Das Guthaben reicht für diese Rechnung nicht aus.",
      );
    acc.wallet_cents -= inv.total_cents;
    inv.status = "paid";
    inv.paid_at = sim.world.iso();
    const lines = pendingLines.get(inv.id);
    if (lines) {
      fulfil(sim, acc, lines, inv);
      pendingLines.delete(inv.id);
    }
    sendJSON(ctx, 200, { invoice: invoiceWire(inv) });
  });
  r.get("/api/v1/billing/adjustments", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const list = sim.world
      .account(user.id)
      .adjustments.map(({ owner: _o, ...rest }) => (void _o, rest));
    sendJSON(ctx, 200, {
      adjustments: list.slice(0, limit),
      count: list.length,
    });
  });
  r.get("/api/v1/subscriptions/:id/events", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const sub = sim.world
      .account(user.id)
      .subscriptions.find((x) => x.id === ctx.params.id);
    if (!sub)
      throw notFound(
        "SUBSCRIPTION_NOT_FOUND",
        "Dieses Abonnement gibt es nicht.",
      );
    const events = [...sub.events].reverse();
    sendJSON(ctx, 200, {
      events: events.slice(0, limit),
      count: events.length,
    });
  });
}
