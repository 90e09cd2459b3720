// The desktop smoke test: the real tavonix binary on an Xvfb display, on a
// private session bus with a keyring, against the platform simulator. It
// must already run inside that desktop (scripts/test-smoke arranges it).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { openedURIs, writeBrowserStandIn } from "../harness/browserStandIn";
import { keepOwnClientFiles } from "../harness/clientFiles";
import { artifactsDir, tavonixBinary } from "../harness/paths";
import { ProcessGroup } from "../harness/processes";
import { ssoOrigin, Simulator } from "../harness/simulator";
import { TrayHost } from "../harness/trayHost";
import { sleep, until } from "../harness/wait";
import {
  click,
  colourCount,
  moveAndResize,
  screenshot,
  visibleWindows,
  type X11Window,
} from "../harness/x11";
import { expectHandOver } from "./handOver";
import {
  expectConversationBroughtUp,
  startAccessibilityBus,
} from "./incomingMessage";
import { serverRowCentre, signInButtonCentre } from "./layout";

const screen = { width: 1920, height: 1080 };
// A server of the default scenario that the overview's sidebar lists.
const sidebarServer = "Kreativwelt Hoffmann";
const titles = /^Tavonix( - (Anmeldung|Freunde))?$/;

async function shown(): Promise<X11Window[]> {
  return visibleWindows(titles);
}

async function expectShown(
  what: string,
  expected: string[],
  timeoutMs = 30_000,
): Promise<X11Window[]> {
  await until(
    what,
    async () => (await shown()).map((w) => w.title),
    [...expected].sort(),
    timeoutMs,
  );
  return shown();
}

function expectSize(window: X11Window, width: number, height: number): void {
  assert.deepEqual(
    [window.width, window.height],
    [width, height],
    `size of „${window.title}“`,
  );
}

function expectLoginWindow(window: X11Window): void {
  expectSize(window, 620, 700);
  const centred = [(screen.width - 620) / 2, (screen.height - 700) / 2];
  assert.deepEqual(
    [window.x, window.y],
    centred,
    "the login window is centred",
  );
}

function byTitle(windows: X11Window[], title: string): X11Window {
  const window = windows.find((w) => w.title === title);
  assert.ok(window, `no window „${title}“`);
  return window;
}

// A blank window shows one or two colours; any drawn page shows many more.
const drawnColours = 16;

// The first paint can come after the page has loaded, so wait for pixels.
async function painted(window: X11Window): Promise<void> {
  await until(
    `„${window.title}“ shows content`,
    async () => (await colourCount(window)) > drawnColours,
    true,
    30_000,
  );
}

interface Sighting {
  title: string;
  id: string;
  colours: number;
  // Milliseconds since the watch began.
  at: number;
}

/**
 * Watches the client's windows from the outside and counts the colours of
 * each one the moment it is seen to appear, so a window that comes up
 * before its page is drawn (an empty or half-built window) is caught.
 */
class FirstSight {
  private readonly sightings: Sighting[] = [];
  private running = true;
  private readonly watching: Promise<void>;

  constructor() {
    this.watching = this.watch();
  }

  private async watch(): Promise<void> {
    const began = Date.now();
    let before = new Set<string>();
    while (this.running) {
      // A window that goes away while it is looked at is simply looked at
      // again in the next round, or is gone.
      const windows = await shown().catch(() => null);
      for (const window of (windows ?? []).filter((w) => !before.has(w.id))) {
        const colours = await colourCount(window).catch(() => null);
        if (colours !== null)
          this.sightings.push({
            title: window.title,
            id: window.id,
            colours,
            at: Date.now() - began,
          });
      }
      if (windows) before = new Set(windows.map((w) => w.id));
      await sleep(20);
    }
  }

  /** Stops watching (again, harmlessly); the windows seen appearing. */
  async stop(): Promise<Sighting[]> {
    this.running = false;
    await this.watching;
    return this.sightings;
  }
}

/** The sightings as one line, for a failure's message: which window, when. */
function described(sightings: Sighting[]): string {
  return sightings.map((s) => `„${s.title}“ ${s.id} at ${s.at} ms`).join(", ");
}

/** Every window seen appearing was drawn at once; their titles, in the order seen. */
function expectDrawnAtFirstSight(sightings: Sighting[]): string[] {
  for (const { title, id, colours, at } of sightings)
    assert.ok(
      colours > drawnColours,
      `„${title}“ (${id}) appeared before it was drawn: ${colours} colours at first sight, ${at} ms after the watch began`,
    );
  return sightings.map((s) => s.title);
}

function startClient(standInDir: string, run: string): ProcessGroup {
  // The client joins the accessibility bus, which the private session
  // otherwise turns off.
  const env = { ...process.env };
  delete env.NO_AT_BRIDGE;
  return ProcessGroup.start("tavonix", tavonixBinary, [], {
    env: {
      ...env,
      PATH: `${standInDir}:${process.env.PATH ?? ""}`,
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
    },
    logFile: path.join(artifactsDir, `smoke.${run}.tavonix.log`),
  });
}

async function quit(tray: TrayHost, client: ProcessGroup): Promise<void> {
  await tray.click("Tavonix beenden");
  assert.equal(
    await client.exit(20_000),
    0,
    "tavonix's exit status after „Tavonix beenden“",
  );
  await until(
    "nothing of tavonix left running",
    async () => client.gone,
    true,
    5000,
  );
}

async function screenshotsOnFailure(): Promise<void> {
  for (const window of await shown().catch(() => []))
    await screenshot(
      window,
      path.join(artifactsDir, `smoke-failure-${window.id}.png`),
    ).catch(() => undefined);
}

/**
 * Runs the client while watching its windows appear; body ends by quitting
 * it. The windows seen appearing, with their colours at first sight.
 */
async function watchedRun(
  standInDir: string,
  run: string,
  body: (client: ProcessGroup) => Promise<void>,
): Promise<Sighting[]> {
  const sight = new FirstSight();
  const client = startClient(standInDir, run);
  try {
    await body(client);
    return await sight.stop();
  } catch (error) {
    await screenshotsOnFailure();
    throw error;
  } finally {
    await sight.stop();
    await client.stop();
  }
}

async function firstStart(tray: TrayHost, standInDir: string): Promise<void> {
  const sightings = await watchedRun(standInDir, "first", async (client) => {
    const [started] = await expectShown("windows at start", [
      "Tavonix - Anmeldung",
    ]);
    expectLoginWindow(started);
    await tray.registered(30_000);

    // Before sign-in the tray's overview entry brings back the login window as it was made.
    await moveAndResize(started, 10, 10, 700, 760);
    // xdotool returns once the X server has the new geometry; GTK takes it in
    // on its next turn of the main loop. A tray click handled before that
    // would be undone by the late configure event (a user's drag always ends
    // long before the next click).
    await sleep(1500);
    await tray.click("Übersicht öffnen");
    await until(
      "the login window after „Übersicht öffnen“ before sign-in",
      async () =>
        (await shown()).map((w) => [w.title, w.width, w.height, w.x, w.y]),
      [
        [
          "Tavonix - Anmeldung",
          620,
          700,
          (screen.width - 620) / 2,
          (screen.height - 700) / 2,
        ],
      ],
    );
    const [login] = await shown();
    await painted(login);
    const button = await signInButtonCentre();
    const serverRow = await serverRowCentre(sidebarServer);

    // The page may still be booting at the first click; a click on the waiting button does nothing.
    // A click while the page still boots does nothing, and WebKit may wrap the
    // text above the button a line differently from Chromium: later attempts
    // try a little above and below the measured centre. Clicks beside the
    // button land on plain text and do nothing.
    let signedIn = false;
    for (const dy of [0, 0, -18, 18, -36, 36]) {
      if (signedIn) break;
      await screenshot(login, path.join(artifactsDir, "smoke-login.png"));
      await click(login, button.x, button.y + dy);
      signedIn = await expectShown(
        "windows after sign-in",
        ["Tavonix - Freunde"],
        8000,
      ).then(
        () => true,
        () => false,
      );
    }
    const afterSignIn = await expectShown("windows after sign-in", [
      "Tavonix - Freunde",
    ]);
    const friends = byTitle(afterSignIn, "Tavonix - Freunde");
    expectSize(friends, 360, 680);
    assert.ok(
      openedURIs(standInDir).some((uri) =>
        uri.startsWith(`${ssoOrigin}/api/v1/auth/sso/authorize?`),
      ),
      "the sign-in opened the authorisation page in the system browser",
    );
    await painted(friends);
    await screenshot(friends, path.join(artifactsDir, "smoke-friends.png"));

    await tray.click("Übersicht öffnen");
    const withOverview = await expectShown("windows after „Übersicht öffnen“", [
      "Tavonix",
      "Tavonix - Freunde",
    ]);
    const overview = byTitle(withOverview, "Tavonix");
    expectSize(overview, 1440, 900);
    await painted(overview);
    await screenshot(overview, path.join(artifactsDir, "smoke-overview.png"));

    // A server opened from the sidebar, at the start size and at the smallest.
    await click(overview, serverRow.x, serverRow.y);
    await sleep(4000);
    await screenshot(overview, path.join(artifactsDir, "smoke-server.png"));
    await moveAndResize(overview, 0, 0, 1120, 700);
    await sleep(2000);
    const [smallest] = (await shown()).filter((w) => w.title === "Tavonix");
    expectSize(smallest, 1120, 700);
    await screenshot(
      smallest,
      path.join(artifactsDir, "smoke-server-smallest.png"),
    );

    await quit(tray, client);
  });
  assert.deepEqual(
    [...new Set(expectDrawnAtFirstSight(sightings))].sort(),
    ["Tavonix", "Tavonix - Anmeldung", "Tavonix - Freunde"],
    `the windows seen appearing: ${described(sightings)}`,
  );
}

// The stored session comes back from the keyring: the friends window comes
// up drawn, and the sign-in window never shows, not even for a moment.
async function restoredStart(
  tray: TrayHost,
  standInDir: string,
): Promise<void> {
  const since = tray.printed;
  const sightings = await watchedRun(standInDir, "restored", async (client) => {
    const [friends] = await expectShown("windows at a restored start", [
      "Tavonix - Freunde",
    ]);
    expectSize(friends, 360, 680);
    await painted(friends);
    await screenshot(
      friends,
      path.join(artifactsDir, "smoke-restored-friends.png"),
    );
    await tray.registered(30_000, since);
    // With only the friends window open, a friend's message brings up her chat.
    await expectConversationBroughtUp();
    await screenshot(
      friends,
      path.join(artifactsDir, "smoke-incoming-message.png"),
    );
    // A second start hands over to this client and ends; no second client
    // puts up a tray item.
    const beforeSecond = tray.printed;
    await expectHandOver(friends, () => startClient(standInDir, "second"));
    await assert.rejects(
      tray.registered(2000, beforeSecond),
      "no tray item registers after a second start",
    );
    await quit(tray, client);
  });
  assert.deepEqual(
    expectDrawnAtFirstSight(sightings),
    ["Tavonix - Freunde"],
    `the windows seen appearing at a restored start: ${described(sightings)}`,
  );
}

async function main(): Promise<void> {
  fs.mkdirSync(artifactsDir, { recursive: true });
  const standInDir = writeBrowserStandIn(
    fs.mkdtempSync(path.join(os.tmpdir(), "tavonix-smoke-browser-")),
  );
  const simulator = await Simulator.start("smoke.simulator.log");
  let tray: TrayHost | undefined;
  const accessibility = startAccessibilityBus();
  try {
    await simulator.reset();
    tray = await TrayHost.start(path.join(artifactsDir, "smoke.tray-host.log"));
    await firstStart(tray, standInDir);
    await restoredStart(tray, standInDir);
  } finally {
    await tray?.stop();
    await accessibility.stop();
    await simulator.stop();
    fs.rmSync(standInDir, { recursive: true, force: true });
    keepOwnClientFiles("smoke");
  }
}

main().then(
  () => console.log("smoke: 1 passed, 0 failed"),
  (error: unknown) => {
    console.error(
      `smoke: ${error instanceof Error ? error.message : String(error)}`,
    );
    console.error("smoke: screenshots and logs are in e2e/artifacts/");
    console.log("smoke: 0 passed, 1 failed");
    process.exitCode = 1;
  },
);
