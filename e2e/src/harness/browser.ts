import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { Devhost, type WindowFace } from "./devhost";
import { artifactsDir } from "./paths";

// Debian's Chromium only; Playwright never downloads a browser of its own.
const chromiumFlags = [
  "--no-sandbox",
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// The desktop windows' start sizes.
const viewports: Record<WindowFace, { width: number; height: number }> = {
  main: { width: 1440, height: 900 },
  friends: { width: 360, height: 680 },
  auth: { width: 620, height: 700 },
};

export interface Stage {
  devhost: Devhost;
  context: BrowserContext;
  /** Opens a window face in a new tab. */
  open(face: WindowFace): Promise<Page>;
}

function fileName(title: string): string {
  return title.replace(/[^A-Za-z0-9äöüÄÖÜß-]+/g, "-").replace(/^-|-$/g, "");
}

/**
 * Runs body against a fresh devhost and a fresh Chromium profile; on
 * failure every open page is saved as a screenshot in e2e/artifacts/.
 */
export async function onStage(
  title: string,
  body: (stage: Stage) => Promise<void>,
  onSessionBus = false,
  captureNotifications = false,
): Promise<void> {
  const name = fileName(title);
  const devhost = await Devhost.start(name, onSessionBus, captureNotifications);
  const profile = fs.mkdtempSync(
    path.join(os.tmpdir(), "tavonix-e2e-chromium-"),
  );
  let context: BrowserContext | undefined;
  const readings: Promise<void>[] = [];
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: chromiumFlags,
      locale: "de-DE",
    });
    const opened = context;
    // Error texts the page receives from bound methods, for scripts/check-secrets.
    opened.on("response", (response) => {
      if (new URL(response.url()).pathname !== "/bridge/call") return;
      readings.push(
        response
          .json()
          .then((answer: { error?: unknown }) => {
            if (typeof answer.error === "string")
              devhost.noteError(answer.error);
          })
          .catch(() => undefined),
      );
    });
    const stage: Stage = {
      devhost,
      context: opened,
      async open(face) {
        const page = await opened.newPage();
        await page.setViewportSize(viewports[face]);
        await page.goto(devhost.pageURL(face));
        return page;
      },
    };
    await body(stage);
  } catch (error) {
    if (context) {
      fs.mkdirSync(artifactsDir, { recursive: true });
      let index = 0;
      for (const page of context.pages()) {
        if (page.url() === "about:blank") continue;
        index += 1;
        await page
          .screenshot({
            path: path.join(artifactsDir, `${name}-${index}.png`),
            fullPage: true,
          })
          .catch(() => undefined);
      }
    }
    throw error;
  } finally {
    await Promise.all(readings);
    await context?.close().catch(() => undefined);
    await devhost.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
