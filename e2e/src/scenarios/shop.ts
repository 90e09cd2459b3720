import path from "node:path";
import type { Locator, Page } from "playwright-core";
import { openedURIs } from "../harness/browserStandIn";
import { artifactsDir } from "../harness/paths";
import { control } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openTopTab } from "./home";

/**
 * Saves the page at the main window's start size and at its smallest size,
 * each time with the part that matters scrolled into view.
 */
export async function screenshotShowing(
  page: Page,
  part: Locator,
  name: string,
): Promise<void> {
  for (const [size, suffix] of [
    [{ width: 1440, height: 900 }, ""],
    [{ width: 1120, height: 700 }, "-small"],
  ] as const) {
    await page.setViewportSize(size);
    await part.scrollIntoViewIfNeeded();
    await page.screenshot({
      path: path.join(artifactsDir, `${name}${suffix}.png`),
    });
  }
  await page.setViewportSize({ width: 1440, height: 900 });
}

export interface LoggedRequest {
  method: string;
  path: string;
  body: unknown;
}

/** What the client sent to the customer API under this path. */
export async function apiRequests(
  method: string,
  path: string,
): Promise<LoggedRequest[]> {
  const { requests } = await control<{ requests: LoggedRequest[] }>(
    "GET",
    `/control/requests?service=api&method=${method}&path_prefix=${encodeURIComponent(path)}`,
  );
  return requests.filter((request) => request.path === path);
}

/** The locator's text with blanks collapsed; amounts carry a no-break space. */
export async function textOf(locator: Locator): Promise<string> {
  return (await locator.innerText()).replace(/\s+/g, " ").trim();
}

export function checkoutPanel(main: Page): Locator {
  return main.getByTestId("checkout-panel");
}

export function priceLine(main: Page, label: string): Locator {
  return main
    .getByTestId("price-preview")
    .locator("div", { has: main.getByText(label, { exact: true }) })
    .locator("dd");
}

/** Opens the shop from the top bar and waits for the first tariff's price. */
export async function openShop(main: Page): Promise<void> {
  await openTopTab(main, "MIETEN");
  await visible("the shop", main.getByTestId("rent-page"));
  await visible("the price preview", main.getByTestId("price-preview"));
}

export async function chooseProduct(main: Page, name: string): Promise<void> {
  await main.getByTestId("product-card").filter({ hasText: name }).click();
  await visible(
    `the checkout of ${name}`,
    checkoutPanel(main).getByRole("heading", { name, exact: true }),
  );
  await visible("the price preview", main.getByTestId("price-preview"));
}

/** Types the server name and waits for the preview the server computed for it. */
export async function nameServer(main: Page, name: string): Promise<void> {
  await checkoutPanel(main).getByLabel("Servername (optional)").fill(name);
  await visible("the price preview", main.getByTestId("price-preview"));
}

export async function tickConfirmations(main: Page): Promise<void> {
  const panel = checkoutPanel(main);
  await panel
    .getByRole("checkbox", { name: /vor Ablauf der Widerrufsfrist/ })
    .check();
  await panel.getByRole("checkbox", { name: /Widerrufsinformation/ }).check();
}

export function payButton(main: Page, label: string): Locator {
  return checkoutPanel(main).getByRole("button", { name: label, exact: true });
}

export async function walletChipShows(
  main: Page,
  amount: string,
): Promise<void> {
  await untilText("the wallet chip", main.getByTestId("wallet-chip"), amount);
}

/** Opens the wallet dialog from the top bar and waits for its lists. */
export async function openWallet(main: Page): Promise<Locator> {
  await main.getByTestId("wallet-chip").click();
  const dialog = main.getByRole("dialog", { name: "Guthaben & Rechnungen" });
  await visible("the wallet dialog", dialog);
  await visible("the invoices", dialog.getByTestId("invoice-row").first());
  return dialog;
}

/** The Stripe session id of the checkout page the client handed to the system browser. */
export async function openedStripeSession(
  standInDir: string,
  known = 0,
): Promise<string> {
  const pages = () =>
    openedURIs(standInDir).filter((uri) => uri.includes("/stripe/checkout/"));
  await until("Stripe pages opened", async () => pages().length, known + 1);
  const url = new URL(pages()[known]);
  if (url.protocol !== "https:")
    throw new Error(`the payment page is not https: ${url.href}`);
  return url.pathname.split("/").pop() ?? "";
}

export async function completeStripe(sessionId: string): Promise<void> {
  await control("POST", `/control/stripe/${sessionId}/complete`, {
    outcome: "paid",
  });
}

export async function confirmBankTransfer(reference: string): Promise<void> {
  await control("POST", "/control/bank-transfers/confirm", { reference });
}

export async function expectFocused(what: string, locator: Locator) {
  await until(
    `focus on ${what}`,
    () => locator.evaluate((element) => element === document.activeElement),
    true,
  );
}
