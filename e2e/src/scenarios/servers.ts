import type { Page } from "playwright-core";
import { until, visible } from "../harness/wait";

/** Opens a server from the sidebar and waits for its detail. */
export async function openServerFromSidebar(
  main: Page,
  name: string,
): Promise<void> {
  await main
    .getByTestId("sidebar")
    .getByTestId("server-row")
    .filter({ hasText: name })
    .click();
  await visible("the servers page", main.getByTestId("servers-page"));
  await visible(
    `the detail of ${name}`,
    main.getByRole("heading", { level: 2, name, exact: true }),
  );
}

export function detailHeader(main: Page) {
  return main.locator(".server-detail-head");
}

export async function openTab(main: Page, label: string): Promise<void> {
  const tab = main.getByRole("tab", { name: label, exact: true });
  await tab.click();
  await until(
    `the ${label} tab selected`,
    () => tab.getAttribute("aria-selected"),
    "true",
  );
}

/** Waits until no spinner is left in the current tab. */
export async function noSpinnerInTab(main: Page, what: string): Promise<void> {
  await until(
    `${what}: spinners in the tab`,
    () => main.locator(".server-tab-view .spinner").count(),
    0,
  );
}

/** Answers the in-window confirmation with its confirming button. */
export async function confirmDialog(
  main: Page,
  message: string,
  confirmLabel: string,
): Promise<void> {
  const dialog = main.getByRole("alertdialog");
  await visible(`the question "${message}"`, dialog.getByText(message));
  await dialog.getByRole("button", { name: confirmLabel }).click();
  await until("the question closed", () => dialog.count(), 0);
}

/** Waits until the page's own refresh button has stopped spinning. */
export async function noSpinnerInPage(main: Page): Promise<void> {
  await until(
    "spinners in the page head",
    () => main.locator(".servers-head .spinner").count(),
    0,
  );
}
