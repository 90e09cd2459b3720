import { strict as assert } from "node:assert";
import { after, before, beforeEach, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import { advance, api, control, signIn, startTestSim } from "./helpers";

let sim: RunningSim;
let token: string;
before(async () => (sim = await startTestSim()));
after(async () => sim.close());
beforeEach(async () => {
  await control(sim, "POST", "/control/reset", { scenario: "default" });
  token = (await signIn(sim)).access;
});

const order = (key: string, productId = "prod_factorio_8") => ({
  early_performance_requested: true,
  idempotency_key: key,
  items: [{ product_id: productId, quantity: 1, server_name: "Testfabrik" }],
  withdrawal_acknowledged: true,
});

const wallet = async () =>
  (await api(sim, token, "GET", "/api/v1/billing/overview")).body.wallet
    .balance_cents as number;
const servers = async () =>
  (await api(sim, token, "GET", "/api/v1/gameservers?limit=200")).body
    .gameservers as { name: string; observed_state: string }[];

describe("wallet checkout", () => {
  it("charges once per idempotency key and provisions one server", async () => {
    const before = await wallet();
    const count = (await servers()).length;
    const key = "tavonix-0123456789abcdef0123456789abcdef";
    const first = await api(
      sim,
      token,
      "POST",
      "/api/v1/checkout/wallet",
      order(key),
    );
    const second = await api(
      sim,
      token,
      "POST",
      "/api/v1/checkout/wallet",
      order(key),
    );
    assert.equal(first.status, 201);
    assert.deepEqual(second, { ...second, status: 201, body: first.body });
    assert.deepEqual(first.body, { created: true });
    assert.equal(await wallet(), before - 599);
    const list = await servers();
    assert.equal(list.length, count + 1);
    assert.equal(list.at(-1)!.observed_state, "provisioning");
    await advance(sim, 10);
    assert.equal((await servers()).at(-1)!.observed_state, "stopped");

    const reused = await api(
      sim,
      token,
      "POST",
      "/api/v1/checkout/wallet",
      order(key, "prod_valheim_10"),
    );
    assert.equal(reused.status, 409);
    assert.equal(reused.body.error.code, "IDEMPOTENCY_KEY_CONFLICT");
    assert.equal(await wallet(), before - 599);
  });

  it("validates orders like the platform does", async () => {
    const cases: [Record<string, unknown>, number, string][] = [
      [
        { ...order("tavonix-k1"), idempotency_key: undefined },
        400,
        "IDEMPOTENCY_KEY_REQUIRED",
      ],
      [
        { ...order("tavonix-k2-long-enough"), items: [] },
        400,
        "CHECKOUT_ITEMS_REQUIRED",
      ],
      [
        order("tavonix-k3-long-enough", "prod_unbekannt"),
        404,
        "PRODUCT_NOT_FOUND",
      ],
      [
        order("tavonix-k4-long-enough", "prod_ark_40"),
        409,
        "PRODUCT_NOT_ORDERABLE",
      ],
      [
        { ...order("tavonix-k5-long-enough"), withdrawal_acknowledged: false },
        422,
        "CHECKOUT_LEGAL_CONFIRMATION_REQUIRED",
      ],
      [
        {
          ...order("tavonix-k6-long-enough"),
          items: [{ product_id: "prod_palworld_16", quantity: 2 }],
        },
        402,
        "WALLET_INSUFFICIENT_FUNDS",
      ],
    ];
    const before = await wallet();
    for (const [body, status, code] of cases) {
      const res = await api(
        sim,
        token,
        "POST",
        "/api/v1/checkout/wallet",
        body,
      );
      assert.equal(res.status, status, code);
      assert.equal(res.body.error.code, code);
    }
    assert.equal(await wallet(), before);
  });

  it("completes a Stripe order on the local checkout page over https", async () => {
    const res = await api(
      sim,
      token,
      "POST",
      "/api/v1/checkout/stripe",
      order("tavonix-stripe-0000000000000001", "prod_palworld_16"),
    );
    const url = new URL(res.body.stripe.checkout_url);
    assert.equal(url.protocol, "https:");
    assert.equal(url.host, `127.0.0.1:${sim.ports.web}`);
    const count = (await servers()).length;
    await control(
      sim,
      "POST",
      `/control/stripe/${res.body.stripe.session_id}/complete`,
      { outcome: "paid" },
    );
    assert.equal((await servers()).length, count + 1);
    const invoices = (
      await api(sim, token, "GET", "/api/v1/billing/invoices?limit=1")
    ).body.invoices;
    assert.equal(invoices[0].status, "paid");
  });
});
