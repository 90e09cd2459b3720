import path from "node:path";
import type { Page } from "playwright-core";
import { artifactsDir } from "../harness/paths";
import { until } from "../harness/wait";

// The main window's start size and the smallest size it allows.
const startSize = { width: 1440, height: 900 };
const smallestSize = { width: 1120, height: 700 };

/**
 * Saves the page at its start size, at the smallest main-window size and,
 * with the section scrolled to its end, once more at the start size.
 */
export async function screenshotBothSizes(
  page: Page,
  name: string,
): Promise<void> {
  const shot = (suffix: string) =>
    page.screenshot({ path: path.join(artifactsDir, `${name}${suffix}.png`) });
  await shot("");
  await page.setViewportSize(smallestSize);
  await shot("-small");
  await page.setViewportSize(startSize);
  const content = page.locator(".workspace-content");
  const scrolled = await content.evaluate((element) => {
    const top = element.scrollTop;
    element.scrollTo({ top: element.scrollHeight, behavior: "instant" });
    return top;
  });
  await shot("-end");
  await content.evaluate(
    (element, top) => element.scrollTo({ top, behavior: "instant" }),
    scrolled,
  );
}

/** Opens a section from the top bar's tabs. */
export async function openTopTab(main: Page, label: string): Promise<void> {
  await main
    .getByRole("navigation", { name: "Hauptbereiche" })
    .getByRole("button", { name: label, exact: true })
    .click();
}

/** Waits until no spinner is left inside the locator's part of the page. */
export async function noSpinnerIn(
  main: Page,
  selector: string,
  what: string,
): Promise<void> {
  await until(
    `${what}: spinners`,
    () => main.locator(`${selector} .spinner`).count(),
    0,
  );
}
