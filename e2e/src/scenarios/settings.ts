import { crc32, deflateSync } from "node:zlib";
import type { Page } from "playwright-core";
import { until, visible } from "../harness/wait";

/** Opens "Einstellungen" from the sidebar and waits for the Tavonix panel. */
export async function openSettings(main: Page): Promise<void> {
  await main
    .getByRole("navigation", { name: "Bereiche" })
    .getByRole("button", { name: "Einstellungen", exact: true })
    .click();
  await visible("the settings page", main.getByTestId("settings-page"));
}

/** Opens a panel from the settings menu. */
export async function openSettingsPanel(
  main: Page,
  label: "Tavonix" | "Konto & Privatsphäre" | "Tavonix-Updates",
): Promise<void> {
  await main
    .getByRole("navigation", { name: "Einstellungsbereiche" })
    .getByRole("button", { name: label, exact: true })
    .click();
}

/** Opens the account panel and waits until its data has arrived. */
export async function openAccount(main: Page): Promise<void> {
  await openSettings(main);
  await openSettingsPanel(main, "Konto & Privatsphäre");
  await visible("the account view", main.getByTestId("account-view"));
  await noSpinnerIn(main, "the account view", ".account-view");
}

export async function openAccountTab(main: Page, label: string) {
  const tab = main.getByRole("tab", { name: label, exact: true });
  await tab.click();
  await until(
    `the ${label} tab selected`,
    () => tab.getAttribute("aria-selected"),
    "true",
  );
}

export async function noSpinnerIn(
  main: Page,
  what: string,
  selector: string,
): Promise<void> {
  await until(
    `${what}: spinners`,
    () => main.locator(`${selector} .spinner`).count(),
    0,
  );
}

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

/** A valid RGB PNG of the given size, a diagonal blue-to-magenta sweep. */
export function pngImage(width: number, height: number): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.writeUInt8(8, 8); // bit depth
  header.writeUInt8(2, 9); // truecolour
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; y += 1) {
    const row = y * (1 + width * 3);
    for (let x = 0; x < width; x += 1) {
      const t = (x + y) / Math.max(1, width + height - 2);
      const at = row + 1 + x * 3;
      rows[at] = Math.round(5 + t * 190);
      rows[at + 1] = Math.round(110 - t * 42);
      rows[at + 2] = Math.round(236 - t * 4);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/** A one-pixel GIF. */
export const gifImage = Buffer.from(
  "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==",
  "base64",
);
