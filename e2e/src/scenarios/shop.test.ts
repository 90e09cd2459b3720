import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import { noSpinnerIn } from "./home";
import {
  apiRequests,
  checkoutPanel,
  chooseProduct,
  completeStripe,
  confirmBankTransfer,
  expectFocused,
  nameServer,
  openedStripeSession,
  openShop,
  openWallet,
  payButton,
  priceLine,
  screenshotShowing,
  textOf,
  tickConfirmations,
  walletChipShows,
} from "./shop";

// Lena of the default scenario: 25 € in the wallet and one open invoice of
// 9,99 €. Valheim costs 9,99 € a month without setup fee, Counter-Strike 2
// 14,99 € plus a 4,99 € setup fee.
const valheim = "Valheim Server · 10 Slots";
const counterStrike = "Counter-Strike 2 Server · 16 Slots";
const openInvoice = "HVK-2025-00103";
const walletCheckout = "/api/v1/checkout/wallet";
const walletOrdered =
  "Bestellung wurde angelegt. Die Bereitstellung läuft serverseitig weiter.";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("shop.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

function sidebarServer(main: Page, name: string) {
  return main
    .getByTestId("sidebar")
    .getByTestId("server-row")
    .filter({ hasText: name });
}

test("a tariff is priced by the server and ordered from the wallet", () =>
  onStage("shop-wallet-order", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await walletChipShows(main, "25,00 €");
    await openShop(main);
    await untilText("the Valheim total", priceLine(main, "Gesamt"), "9,99 €");
    await expectAccessible(main, "the shop");
    await screenshotShowing(main, main.locator(".shop-hero"), "shop");

    await chooseProduct(main, counterStrike);
    await untilText("the setup fee", priceLine(main, "Einrichtung"), "4,99 €");
    await untilText(
      "the Counter-Strike total",
      priceLine(main, "Gesamt"),
      "19,98 €",
    );
    await chooseProduct(main, valheim);
    await untilText("the Valheim total", priceLine(main, "Gesamt"), "9,99 €");

    await nameServer(main, "  Nordlicht  ");
    await until(
      "the server name in the last preview",
      async () =>
        (
          (await apiRequests("POST", "/api/v1/checkout/preview")).at(-1)
            ?.body as { items: { server_name?: string }[] }
        ).items[0].server_name,
      "Nordlicht",
    );
    for (const label of ["Guthaben", "Stripe", "Überweisung"])
      assert.equal(await payButton(main, label).isDisabled(), true, label);
    await tickConfirmations(main);
    await expectAccessible(main, "the checkout with its confirmations");
    await screenshotShowing(
      main,
      payButton(main, "Guthaben"),
      "shop-configured",
    );

    await payButton(main, "Guthaben").click();
    await visible("the order message", main.getByText(walletOrdered));
    await expectFocused("the wallet button", payButton(main, "Guthaben"));
    await walletChipShows(main, "15,01 €");
    await visible(
      "the new server in the sidebar",
      sidebarServer(main, "Nordlicht"),
    );
    await noSpinnerIn(main, ".shop-checkout", "after the order");
    await expectAccessible(main, "the shop after the order");
    await screenshotShowing(
      main,
      main.getByText(walletOrdered),
      "shop-ordered",
    );
  }));

test("a card order opens Stripe in the system browser and completes there", () =>
  onStage("shop-stripe-order", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openShop(main);
    await nameServer(main, "Kartenwelt");
    await tickConfirmations(main);
    await payButton(main, "Stripe").click();
    await visible(
      "the Stripe message",
      main.getByText(
        "Stripe wurde im Systembrowser geöffnet. Bezahlt gilt die Bestellung erst nach dem bestätigten Stripe-Webhook.",
      ),
    );
    const session = await openedStripeSession(stage.devhost.standInDir);

    await completeStripe(session);
    const wallet = await openWallet(main);
    await wallet.getByRole("button", { name: "Aktualisieren" }).click();
    await until(
      "the statuses of the invoices",
      async () =>
        (await wallet.getByTestId("invoice-row").allInnerTexts()).filter(
          (row) => row.includes("paid"),
        ).length,
      3,
    );
    await wallet.getByRole("button", { name: "Guthaben schließen" }).click();
    await visible(
      "the paid server in the sidebar",
      sidebarServer(main, "Kartenwelt"),
    );
    await walletChipShows(main, "25,00 €");
  }));

test("a bank-transfer order shows the transfer data, and the transfer provisions the server", () =>
  onStage("shop-bank-order", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openShop(main);
    await chooseProduct(main, counterStrike);
    await nameServer(main, "Überweisungsserver");
    await tickConfirmations(main);
    await payButton(main, "Überweisung").click();
    const details = checkoutPanel(main).getByTestId("bank-details");
    await visible("the transfer data", details);
    const text = await textOf(details);
    for (const part of [
      "Halvenkor GmbH",
      "Commerzbank",
      "DE89 3704 0044 0532 0130 00",
      "BIC COBADEFFXXX",
      "19,98 €",
    ])
      assert.ok(text.includes(part), `${part} in ${text}`);
    await visible(
      "the bank-transfer message",
      main.getByText(
        "Bestellung wurde angelegt. Verwende für die Überweisung exakt die angezeigte Referenz.",
      ),
    );
    await expectAccessible(main, "the bank-transfer order");
    await screenshotShowing(main, details, "shop-bank-transfer");

    const reference = await details
      .locator(".bank-details-reference")
      .innerText();
    await confirmBankTransfer(reference);
    await main
      .getByTestId("sidebar")
      .getByRole("button", { name: /^GAMESERVER/ })
      .click();
    await visible(
      "the paid server in the catalogue",
      main.getByTestId("servers-page").getByText("Überweisungsserver").first(),
    );
  }));

test("a double click places exactly one order", () =>
  onStage("shop-double-click", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openShop(main);
    await tickConfirmations(main);
    const wallet = payButton(main, "Guthaben");

    await wallet.dblclick();
    await visible("the order message", main.getByText(walletOrdered));
    await walletChipShows(main, "15,01 €");
    assert.equal((await apiRequests("POST", walletCheckout)).length, 1);

    // Two clicks in one task: the second arrives before React has drawn the busy state.
    await wallet.evaluate((button: HTMLButtonElement) => {
      button.click();
      button.click();
    });
    await walletChipShows(main, "5,02 €");
    await noSpinnerIn(main, ".shop-checkout", "after the second order");
    assert.equal((await apiRequests("POST", walletCheckout)).length, 2);
  }));

test("a failing checkout shows its error and leaves no spinner behind", () =>
  onStage("shop-checkout-fault", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openShop(main);
    await tickConfirmations(main);
    await simulator.fault({
      service: "api",
      method: "POST",
      path: walletCheckout,
      times: 1,
      delay_ms: 1500,
      status: 503,
      code: "CHECKOUT_UNAVAILABLE",
      message: "Der Checkout ist gerade nicht verfügbar.",
    });

    const wallet = payButton(main, "Guthaben");
    await wallet.click();
    await until(
      "the busy wallet button",
      () => wallet.getAttribute("aria-busy"),
      "true",
    );
    assert.equal(await payButton(main, "Stripe").isDisabled(), true);
    const alert = main.getByTestId("rent-page").getByRole("alert");
    await untilText(
      "the error bar",
      alert,
      "CHECKOUT_UNAVAILABLE: Der Checkout ist gerade nicht verfügbar.",
    );
    await until(
      "the error bar within the window",
      async () => {
        const box = await alert.boundingBox();
        const window = main.viewportSize();
        return (
          !!box && !!window && box.y >= 0 && box.y + box.height <= window.height
        );
      },
      true,
    );
    await noSpinnerIn(main, ".shop-page", "after the failed order");
    assert.equal(await wallet.isEnabled(), true);
    await walletChipShows(main, "25,00 €");
    await expectAccessible(main, "the shop with an error");
    await main.screenshot({ path: path.join(artifactsDir, "shop-error.png") });

    await wallet.click();
    await visible("the order message", main.getByText(walletOrdered));
    await until(
      "the error bar gone",
      () => main.getByTestId("rent-page").getByRole("alert").count(),
      0,
    );
  }));

test("the wallet is topped up by bank transfer and by Stripe", () =>
  onStage("wallet-topups", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    const wallet = await openWallet(main);
    await untilText(
      "the balance",
      wallet.getByTestId("wallet-balance"),
      "25,00 €",
    );
    await visible("the limits", wallet.getByText("5,00 € bis 500,00 €"));
    await expectAccessible(main, "the wallet dialog");
    await screenshotShowing(main, wallet, "wallet-dialog");

    const amount = wallet.getByLabel("Betrag in EUR");
    const byStripe = wallet.getByRole("button", { name: "Mit Stripe" });
    const byTransfer = wallet.getByRole("button", { name: "Per Überweisung" });
    await amount.fill("4,99");
    assert.equal(await byStripe.isDisabled(), true);
    assert.equal(await byTransfer.isDisabled(), true);

    await amount.fill("12,5");
    await byTransfer.click();
    const details = wallet.getByTestId("bank-details");
    await visible("the transfer data", details);
    await until(
      "the new top-up in the history",
      async () =>
        (await textOf(wallet.getByTestId("topup-row").first())).includes(
          "12,50 €",
        ),
      true,
    );
    await expectAccessible(main, "the wallet dialog with transfer data");
    await main.screenshot({
      path: path.join(artifactsDir, "wallet-bank-topup.png"),
    });
    await confirmBankTransfer(
      await details.locator(".bank-details-reference").innerText(),
    );
    await wallet.getByRole("button", { name: "Aktualisieren" }).click();
    await untilText(
      "the balance",
      wallet.getByTestId("wallet-balance"),
      "37,50 €",
    );

    await amount.fill("10");
    await byStripe.click();
    const session = await openedStripeSession(stage.devhost.standInDir);
    await until(
      "the Stripe top-up in the history",
      () => wallet.getByTestId("topup-row").count(),
      4,
    );
    await completeStripe(session);
    await wallet.getByRole("button", { name: "Aktualisieren" }).click();
    await untilText(
      "the balance",
      wallet.getByTestId("wallet-balance"),
      "47,50 €",
    );
    await walletChipShows(main, "47,50 €");
  }));

test("an open invoice is paid from the wallet after the question", () =>
  onStage("wallet-invoice", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    const wallet = await openWallet(main);
    await untilText(
      "the open amount",
      wallet.getByTestId("wallet-open-amount"),
      "9,99 €",
    );
    await wallet
      .getByTestId("invoice-row")
      .filter({ hasText: openInvoice })
      .click();
    const detail = wallet.getByRole("region", { name: openInvoice });
    await visible("the invoice detail", detail);
    await wallet.getByRole("button", { name: "Mit Guthaben bezahlen" }).click();
    const question = main.getByRole("alertdialog");
    await visible(
      "the question",
      question.getByText(
        `Rechnung ${openInvoice} über 9,99 € jetzt mit deinem Guthaben bezahlen?`,
      ),
    );
    await expectAccessible(main, "the payment question");
    await question.getByRole("button", { name: "Bezahlen" }).click();

    await until(
      "the pay button gone",
      () =>
        wallet.getByRole("button", { name: "Mit Guthaben bezahlen" }).count(),
      0,
    );
    await expectFocused(
      "the paid invoice",
      wallet.getByTestId("invoice-row").filter({ hasText: openInvoice }),
    );
    await until(
      "the invoice's status",
      async () =>
        (
          await wallet
            .getByTestId("invoice-row")
            .filter({ hasText: openInvoice })
            .innerText()
        ).includes("paid"),
      true,
    );
    await untilText(
      "the balance",
      wallet.getByTestId("wallet-balance"),
      "15,01 €",
    );
    await untilText(
      "the open amount",
      wallet.getByTestId("wallet-open-amount"),
      "0,00 €",
    );
    assert.equal(
      (
        await apiRequests(
          "POST",
          "/api/v1/billing/invoices/inv_lena_3/pay-wallet",
        )
      ).length,
      1,
    );
    await expectAccessible(main, "the paid invoice");
    await main.screenshot({
      path: path.join(artifactsDir, "wallet-invoice-paid.png"),
    });
  }));
