import path from "node:path";
import { after, before, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage, type Stage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { clientVersion, control, Simulator } from "../harness/simulator";
import { sleep, until, untilText, visible } from "../harness/wait";
import {
  busyElements,
  clearFaults,
  faultKinds,
  injectFault,
  injectSseFault,
  platformCode,
  platformMessage,
  untilConsumed,
  type FaultKind,
  type Route,
  type SseFault,
} from "./faultKinds";
import {
  expectLoginScreen,
  expectSignedInWindows,
  openMain,
  signIn,
  signInLabel,
} from "./flows";
import { openTopTab } from "./home";
import { openServerFromSidebar, openTab } from "./servers";
import { apiRequests } from "./shop";
import { openAccountTab, openSettings, openSettingsPanel } from "./settings";
import { openVoiceSection } from "./voice";

// Lena's servers of the default scenario: one stopped, one running.
const stoppedServer = "Kreativwelt Hoffmann";
const runningServer = "Wikinger-Festung";

const unreachable =
  "Halvenkor ist momentan nicht erreichbar. Prüfe deine Netzwerkverbindung und versuche es erneut.";
const serverFailed =
  "Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.";
const serverUndecodable =
  "Die Gameserver-Antwort der API konnte nicht verarbeitet werden. Tavonix erwartet den dokumentierten Customer-Vertrag; bitte den Client/API-Stand prüfen.";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("faults.simulator.log");
});
// Reset at the start of each test only: a root beforeEach would also run
// before the subtests and end their session.
after(() => simulator?.stop());

type Expected = string | RegExp;

/** One section of the main window and the one call of it that is broken. */
interface Section {
  name: string;
  route: Route;
  /** Background loops read the route too, so the fault stays until cleared. */
  unlimited?: boolean;
  /**
   * Whether the trigger's own call is still running. Only for a section whose
   * route a quiet background read also takes: such a read may use up a
   * one-call delay before the trigger's call, and rightly shows nothing.
   */
  triggerRunning?(main: Page): Promise<boolean>;
  /** The section's own part of the window, where no spinner may be left. */
  scope(main: Page): Locator;
  /** Brings the window to where the trigger makes the broken call. */
  prepare(main: Page): Promise<void>;
  trigger(main: Page, stage: Stage): Promise<void>;
  message(main: Page): Locator;
  expected(kind: FaultKind, main: Page): Expected | Promise<Expected>;
  retry(main: Page): Promise<void>;
  /** The section's data, shown again and without the message. */
  loaded(main: Page): Promise<void>;
  leave?(main: Page): Promise<void>;
}

// Shop and wallet show the platform's text behind the operation's prefix.
function trailingText(kind: FaultKind): Expected {
  if (kind === "status") return `${platformCode}: ${platformMessage}`;
  if (kind === "malformed") return /^decode response: \S/;
  return /\S/;
}

const fixed = (text: string) => () => text;
const serverText = (kind: FaultKind) =>
  kind === "malformed" ? serverUndecodable : serverFailed;

async function gone(what: string, locator: Locator): Promise<void> {
  await until(`${what} gone`, () => locator.count(), 0);
}

async function openCatalogue(main: Page): Promise<void> {
  await openTopTab(main, "GAMESERVER");
  const back = main.getByRole("button", { name: "‹ Serverübersicht" });
  if (await back.count()) await back.click();
  await visible(
    "the server catalogue",
    main.getByTestId("server-card").first(),
  );
}

async function reloadMain(main: Page): Promise<void> {
  await main.reload();
  await visible(
    "the main frame after the reload",
    main.getByTestId("main-frame"),
  );
}

// A reloaded frame switches to the stored section once it has read the
// settings, which can come after the test's first click; every window of a
// batch stores the section it shows, so a reload brings back whichever came
// last.
async function storeSection(stage: Stage, section: string): Promise<void> {
  const settings = (await stage.devhost.call("SettingsService", "Load")) as {
    lastSection?: string;
  };
  await stage.devhost.call("SettingsService", "Save", [
    { ...settings, lastSection: section },
  ]);
}

async function openStart(main: Page): Promise<void> {
  await main
    .getByTestId("sidebar")
    .getByRole("button", { name: "Startseite" })
    .click();
  await visible("the home", main.getByTestId("home-page"));
}

const walletDialog = (main: Page) =>
  main.getByRole("dialog", { name: "Guthaben & Rechnungen" });

const sections: Section[] = [
  {
    name: "home",
    route: { path: "/api/v1/games" },
    scope: (main) => main.getByTestId("home-page"),
    prepare: (main) => openTopTab(main, "ÜBERSICHT"),
    async trigger(main, stage) {
      await storeSection(stage, "home");
      await reloadMain(main);
      await openTopTab(main, "ÜBERSICHT");
    },
    message: (main) => main.getByTestId("home-page").locator(".error-bar span"),
    expected: fixed(
      "Einige Informationen konnten gerade nicht geladen werden. Bitte versuche es erneut.",
    ),
    retry: (main) =>
      main
        .getByTestId("home-page")
        .getByRole("button", { name: "Erneut laden" })
        .click(),
    async loaded(main) {
      const home = main.getByTestId("home-page");
      await visible(
        "the home's servers",
        home.getByTestId("home-server-card").first(),
      );
      await gone("the home's error", home.getByRole("alert"));
    },
  },
  {
    name: "servers list",
    route: { path: "/api/v1/gameservers" },
    scope: (main) => main.getByTestId("servers-page"),
    prepare: openCatalogue,
    trigger: (main) =>
      main
        .locator(".servers-head")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    // Each realtime snapshot reads the list again, quietly.
    triggerRunning: async (main) =>
      (await main.locator('.servers-head [aria-busy="true"]').count()) > 0,
    message: (main) => main.locator(".servers-error span"),
    expected: serverText,
    retry: (main) =>
      main
        .locator(".servers-error")
        .getByRole("button", { name: "Erneut laden" })
        .click(),
    async loaded(main) {
      await visible(
        "the server cards",
        main.getByTestId("server-card").first(),
      );
      await gone("the servers' error", main.locator(".servers-error"));
    },
  },
  {
    name: "server detail",
    route: { path: "/api/v1/gameservers/gs_mc01" },
    scope: (main) => main.getByTestId("servers-page"),
    prepare: openCatalogue,
    trigger: (main) =>
      main
        .getByTestId("server-card")
        .filter({ hasText: stoppedServer })
        .click(),
    message: (main) => main.locator(".servers-error span"),
    expected: serverText,
    retry: (main) =>
      main
        .locator(".servers-error")
        .getByRole("button", { name: "Erneut laden" })
        .click(),
    async loaded(main) {
      await visible(
        "the server's detail",
        main.getByRole("heading", {
          level: 2,
          name: stoppedServer,
          exact: true,
        }),
      );
      await gone("the servers' error", main.locator(".servers-error"));
    },
  },
  {
    name: "server logs tab",
    route: { path: "/api/v1/gameservers/gs_valheim01/logs" },
    scope: (main) => main.locator(".logs-tab"),
    async prepare(main) {
      if (await main.locator(".logs-tab").count()) return;
      await openServerFromSidebar(main, runningServer);
      await openTab(main, "Logs");
      await visible(
        "the log lines",
        main.getByRole("region", { name: "Logzeilen" }),
      );
    },
    trigger: (main) =>
      main
        .locator(".logs-tab")
        .getByRole("button", { name: "Neu laden" })
        .click(),
    message: (main) => main.locator(".logs-tab .panel-error"),
    expected: serverText,
    retry: (main) =>
      main
        .locator(".logs-tab")
        .getByRole("button", { name: "Neu laden" })
        .click(),
    async loaded(main) {
      await gone("the logs' error", main.locator(".logs-tab .panel-error"));
      await visible(
        "the log lines",
        main.getByRole("region", { name: "Logzeilen" }),
      );
    },
  },
  {
    name: "server files tab",
    route: { path: "/api/v1/gameservers/gs_mc01/files" },
    scope: (main) => main.locator(".files-tab"),
    async prepare(main) {
      if (await main.locator(".files-tab").count()) return;
      await openServerFromSidebar(main, stoppedServer);
      await openTab(main, "Dateien");
      await visible("a file", main.getByTestId("file-row").first());
    },
    trigger: (main) =>
      main
        .locator(".files-tab")
        .getByRole("button", { name: "Aktualisieren" })
        .click(),
    message: (main) => main.locator(".files-tab .panel-error"),
    expected: serverText,
    retry: (main) =>
      main
        .locator(".files-tab")
        .getByRole("button", { name: "Aktualisieren" })
        .click(),
    async loaded(main) {
      await gone("the files' error", main.locator(".files-tab .panel-error"));
      await visible("a file", main.getByTestId("file-row").first());
    },
  },
  {
    name: "server backups tab",
    route: { path: "/api/v1/gameservers/gs_mc01/backups" },
    scope: (main) => main.locator(".backups"),
    async prepare(main) {
      if (!(await main.locator(".server-tab-view").count()))
        await openServerFromSidebar(main, stoppedServer);
      await openTab(main, "Übersicht");
    },
    // The tab reads its backups when it opens.
    trigger: (main) => openTab(main, "Backups"),
    message: (main) => main.locator(".backups .panel-error"),
    expected: serverText,
    async retry(main) {
      await openTab(main, "Übersicht");
      await openTab(main, "Backups");
    },
    async loaded(main) {
      await gone("the backups' error", main.locator(".backups .panel-error"));
      await visible("a backup", main.getByTestId("backup-row").first());
    },
  },
  {
    name: "friends",
    route: { path: "/api/v1/friends" },
    scope: (main) => main.getByTestId("friends-page"),
    async prepare(main) {
      // The friends page has no top bar of its own to come back through.
      if (!(await main.getByTestId("friends-page").count()))
        await openTopTab(main, "FREUNDE");
      await visible("the friends", main.getByTestId("friend-row").first());
    },
    trigger: (main) =>
      main
        .getByTestId("friends-page")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    message: (main) =>
      main.getByTestId("friends-page").locator(".friend-error"),
    expected: fixed(
      "Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.",
    ),
    retry: (main) =>
      main
        .getByTestId("friends-page")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    async loaded(main) {
      await gone(
        "the friends' error",
        main.getByTestId("friends-page").locator(".friend-error"),
      );
      await visible("the friends", main.getByTestId("friend-row").first());
    },
  },
  {
    name: "community",
    route: { path: "/api/v1/platform/status" },
    scope: (main) => main.getByTestId("community-page"),
    async prepare(main) {
      await openTopTab(main, "COMMUNITY");
      await untilText(
        "the status heading",
        main.getByTestId("status-hero").locator("h2"),
        "Alles läuft",
      );
    },
    trigger: (main) =>
      main
        .getByTestId("community-page")
        .getByRole("button", { name: "Status aktualisieren" })
        .click(),
    message: (main) =>
      main
        .getByTestId("community-page")
        .locator(".error-bar span")
        .filter({ hasText: "Community" }),
    expected: fixed(
      "Einige Community-Informationen konnten gerade nicht geladen werden.",
    ),
    retry: (main) =>
      main
        .getByTestId("community-page")
        .getByRole("alert")
        .getByRole("button", { name: "Erneut laden" })
        .click(),
    async loaded(main) {
      await untilText(
        "the status heading",
        main.getByTestId("status-hero").locator("h2"),
        "Alles läuft",
      );
      await gone(
        "the community's error",
        main.getByTestId("community-page").getByText(/Community-Informationen/),
      );
    },
  },
  {
    name: "notifications",
    // The notification loop polls the inbox on its own.
    route: { path: "/api/v1/notifications" },
    unlimited: true,
    scope: (main) => main.locator(".notification-popover"),
    async prepare() {},
    async trigger(main) {
      await reloadMain(main);
      await main.getByTestId("notification-bell").click();
      await visible(
        "the notification centre",
        main.locator(".notification-popover"),
      );
    },
    message: (main) => main.locator(".notification-error"),
    expected: fixed(
      "Benachrichtigungen konnten nicht geladen werden. Erneut versuchen",
    ),
    retry: (main) => main.locator(".notification-error").click(),
    async loaded(main) {
      await visible("a notice", main.getByTestId("notification-item").first());
      await gone("the inbox error", main.locator(".notification-error"));
    },
    leave: (main) => main.getByTestId("notification-bell").click(),
  },
  {
    name: "operations",
    route: { path: "/api/v1/operations" },
    scope: (main) => main.getByTestId("operations-page"),
    async prepare(main) {
      await main
        .getByRole("contentinfo")
        .getByRole("button", { name: "Vorgänge" })
        .click();
      await visible("an operation", main.getByTestId("operation-card").first());
    },
    trigger: (main) =>
      main
        .getByTestId("operations-page")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    message: (main) =>
      main.getByTestId("operations-page").locator(".error-bar span"),
    expected: fixed("Die Vorgänge konnten nicht geladen werden."),
    // The five-second poll may already have cleared the error bar.
    retry: (main) =>
      main
        .getByTestId("operations-page")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    async loaded(main) {
      await gone(
        "the operations' error",
        main.getByTestId("operations-page").getByRole("alert"),
      );
      await visible("an operation", main.getByTestId("operation-card").first());
    },
  },
  {
    name: "voice",
    route: { path: "/api/v1/chorvane/communities" },
    scope: (main) => main.getByTestId("voice-page"),
    prepare: openStart,
    trigger: openVoiceSection,
    message: (main) =>
      main.getByTestId("voice-page").locator(".error-bar span"),
    expected: trailingText,
    // The section reads its communities when it opens.
    async retry(main) {
      await openStart(main);
      await openVoiceSection(main);
    },
    async loaded(main) {
      await visible(
        "a community",
        main
          .getByRole("navigation", { name: "Communitys" })
          .getByRole("button")
          .first(),
      );
      await gone(
        "the voice error",
        main.getByTestId("voice-page").locator(".error-bar"),
      );
    },
  },
  {
    name: "rent",
    route: { path: "/api/v1/products" },
    scope: (main) => main.getByTestId("rent-page"),
    prepare: (main) => openTopTab(main, "ÜBERSICHT"),
    async trigger(main) {
      await openTopTab(main, "MIETEN");
      await visible("the shop", main.getByTestId("rent-page"));
    },
    message: (main) => main.getByTestId("rent-page").locator(".error-bar span"),
    expected: trailingText,
    // The shop reads its products when it opens.
    async retry(main) {
      await openTopTab(main, "ÜBERSICHT");
      await openTopTab(main, "MIETEN");
    },
    async loaded(main) {
      await visible("a tariff", main.getByTestId("product-card").first());
      await gone(
        "the shop's error",
        main.getByTestId("rent-page").locator(".error-bar"),
      );
    },
  },
  {
    name: "wallet",
    route: { path: "/api/v1/billing/wallet/topups" },
    scope: walletDialog,
    async prepare() {},
    async trigger(main) {
      await main.getByTestId("wallet-chip").click();
      await visible("the wallet dialog", walletDialog(main));
    },
    message: (main) => walletDialog(main).locator(".error-bar span"),
    expected: trailingText,
    retry: (main) =>
      walletDialog(main)
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click(),
    async loaded(main) {
      await visible(
        "an invoice",
        walletDialog(main).getByTestId("invoice-row").first(),
      );
      await gone(
        "the wallet's error",
        walletDialog(main).locator(".error-bar"),
      );
    },
    leave: (main) =>
      walletDialog(main)
        .getByRole("button", { name: "Guthaben schließen" })
        .click(),
  },
  {
    name: "account",
    route: { path: "/api/v1/account/privacy" },
    scope: (main) => main.getByTestId("account-view"),
    async prepare(main) {
      await openSettings(main);
      await openSettingsPanel(main, "Tavonix");
      await visible("the client panel", main.getByTestId("client-panel"));
    },
    async trigger(main) {
      await openSettingsPanel(main, "Konto & Privatsphäre");
      await visible("the account view", main.getByTestId("account-view"));
    },
    message: (main) => main.getByTestId("account-view").locator(".panel-error"),
    expected: fixed("Die Kontodaten konnten nicht aktualisiert werden."),
    async retry(main) {
      await openAccountTab(main, "Sicherheit");
      await main
        .getByTestId("account-view")
        .getByRole("button", { name: "Aktualisieren", exact: true })
        .click();
    },
    async loaded(main) {
      await visible("a sign-in", main.getByTestId("security-event").first());
      await gone(
        "the account's error",
        main.getByTestId("account-view").locator(".panel-error"),
      );
    },
  },
  {
    name: "updates",
    route: { service: "updates", path: "/updates_tavonix/*" },
    scope: (main) => main.getByTestId("update-panel"),
    async prepare(main) {
      await openSettings(main);
      await openSettingsPanel(main, "Tavonix-Updates");
      await visible(
        "the first check's result",
        main.getByTestId("update-badge"),
      );
    },
    trigger: (main) =>
      main
        .getByTestId("update-panel")
        .getByRole("button", { name: "Jetzt prüfen" })
        .click(),
    message: (main) =>
      main.getByTestId("update-panel").locator(".error-bar span"),
    async expected(kind, main) {
      if (kind === "status")
        return "Der Tavonix-Downloadserver meldet beim Manifest derzeit einen Serverfehler.";
      if (kind === "malformed")
        return "Die manifest.json ist kein gültiges einzelnes JSON-Dokument.";
      const host = await main
        .getByTestId("update-panel")
        .locator("code")
        .first()
        .innerText();
      return `${host} konnte für die Updateprüfung nicht erreicht werden.`;
    },
    retry: (main) =>
      main
        .getByTestId("update-panel")
        .getByRole("button", { name: "Jetzt prüfen" })
        .click(),
    async loaded(main) {
      await visible("the check's result", main.getByTestId("update-badge"));
      await gone(
        "the update error",
        main.getByTestId("update-panel").locator(".error-bar"),
      );
      await until(
        "the published version",
        async () =>
          (await main.getByTestId("update-versions").innerText()).includes(
            `Veröffentlicht\nTavonix ${clientVersion}`,
          ),
        true,
      );
    },
  },
];

// Three sections side by side, each in a main window of its own: Chromium
// opens at most six connections to the devhost, each window's event stream
// keeps one, and each call held past its deadline another until it ends.
// A section whose trigger reloads its window (home, notifications) comes
// after the server sections of its batch: the reloaded page's first realtime
// snapshot makes every server list read again, and such a read could take
// the one-call fault meant for a later section's trigger.
const batches: string[][] = [
  ["servers list", "community", "home"],
  ["server detail", "friends", "operations"],
  ["server logs tab", "notifications", "rent"],
  ["wallet", "account", "server files tab"],
  ["voice", "updates", "server backups tab"],
];

interface Case {
  section: Section;
  main: Page;
}

async function expectFailureShown(
  { section, main }: Case,
  kind: FaultKind,
): Promise<void> {
  const what = `${section.name} with ${kind}`;
  const expected = await section.expected(kind, main);
  const message = section.message(main).first();
  await until(
    `${what}: the message ${String(expected)}`,
    async () => {
      const text = (await message.innerText({ timeout: 1000 }))
        .replace(/\s+/g, " ")
        .trim();
      return (
        typeof expected === "string" ? text === expected : expected.test(text)
      )
        ? "shown"
        : text;
    },
    "shown",
    kind === "delay" ? 40_000 : 15_000,
  );
  await until(`${what}: busy elements`, () => busyElements(main), 0, 5000);
  await until(
    `${what}: spinners`,
    () => section.scope(main).locator(".spinner").count(),
    0,
    5000,
  );
}

async function runKind(
  stage: Stage,
  cases: Case[],
  kind: FaultKind,
): Promise<void> {
  // Each section has a window of its own, so all but the injection can run
  // side by side.
  await Promise.all(cases.map(({ section, main }) => section.prepare(main)));
  // One at a time, so that no section's trigger meets another's fault.
  for (const { section, main } of cases) {
    // Quick faults stay until cleared (the HTTP client tries a dropped
    // connection once more, and background reads must not use them up); a
    // delay hits one call only, so that held calls do not pile up.
    const unlimited = section.unlimited || kind !== "delay";
    for (let attempt = 1; ; attempt++) {
      const id = await injectFault(
        unlimited ? section.route : { ...section.route, times: 1 },
        kind,
      );
      await section.trigger(main, stage);
      if (unlimited) break;
      await untilConsumed(id, `${section.name} with ${kind}`);
      if (!section.triggerRunning) break;
      // A call that was not held ends within moments on the local simulator.
      await sleep(1500);
      if (await section.triggerRunning(main)) break;
      if (attempt === 3)
        throw new Error(
          `${section.name} with ${kind}: background reads took the fault ${attempt} times`,
        );
    }
  }
  await Promise.all(cases.map((one) => expectFailureShown(one, kind)));
  if (kind === "status")
    await Promise.all(
      cases.map(({ section, main }) =>
        expectAccessible(main, `the ${section.name} with its error`),
      ),
    );
  await clearFaults();
  await Promise.all(
    cases.map(async ({ section, main }) => {
      await section.retry(main);
      await section.loaded(main);
      // The retry's calls end before the next fault goes in, so that none of
      // them takes it in place of the trigger's (a section may show its data
      // while it still loads).
      await until(
        `${section.name} after its retry: busy elements and spinners`,
        async () =>
          (await busyElements(main)) +
          (await section.scope(main).locator(".spinner").count()),
        0,
        15_000,
      );
      await section.leave?.(main);
    }),
  );
}

async function prepareWorld(stage: Stage): Promise<void> {
  // Each page keeps an event stream open, and Chromium opens at most six
  // connections to the devhost: the sign-in page is not needed any more.
  await (await signIn(stage)).close();
  // Something for the operations page and the inbox to list. The sections
  // start from a settled world: a card still starting would show its spinner
  // through every fault of the server list.
  await stage.devhost.call("ServerService", "Start", ["gs_mc01"]);
  await until(
    "the started server running",
    async () =>
      (
        (await stage.devhost.call("ServerService", "Detail", ["gs_mc01"])) as {
          observed_state?: string;
        }
      ).observed_state,
    "running",
    30_000,
  );
  await control("POST", "/control/notifications", {
    user: "lena",
    type: "system",
    title: "Wartung am Knoten Frankfurt",
    body: "Heute ab 23 Uhr sind kurze Unterbrechungen möglich.",
  });
}

test("every section shows its message for each injected fault, settles and recovers on retry", (t) =>
  onStage("faults-sections", async (stage) => {
    await simulator.reset();
    await prepareWorld(stage);
    for (const batch of batches) {
      await t.test(batch.join(", "), async () => {
        const cases: Case[] = [];
        try {
          for (const name of batch) {
            const section = sections.find((one) => one.name === name);
            if (!section) throw new Error(`no section ${name}`);
            cases.push({ section, main: await stage.open("main") });
          }
          await Promise.all(
            cases.map(({ main }) =>
              visible("the main frame", main.getByTestId("main-frame")),
            ),
          );
          for (const kind of faultKinds) await runKind(stage, cases, kind);
        } catch (error) {
          for (const [index, { main }] of cases.entries())
            await main
              .screenshot({
                path: path.join(
                  artifactsDir,
                  `faults-${batch[0].replaceAll(" ", "-")}-${index}.png`,
                ),
              })
              .catch(() => undefined);
          throw error;
        } finally {
          await clearFaults();
          for (const { main } of cases) await main.close();
        }
      });
    }
  }));

function streamRequests(): Promise<number> {
  return apiRequests("GET", "/api/v1/realtime/stream").then(
    (list) => list.length,
  );
}

// What the badge shows while the stream misbehaves: a stream that breaks
// falls back to the snapshot; one that only ends or stays silent does not.
// A friend's presence change is an event on the stream: the client's wait
// ends, and its next stream request meets the injected fault at once.
let presenceFlips = 0;
function wakeStream(): Promise<void> {
  presenceFlips += 1;
  return simulator.setPresence("mara", presenceFlips % 2 ? "away" : "online");
}

// Each ends the stream in its own way; the client must be live again after it.
const sseFaults: SseFault[] = [
  "http_error",
  "long_line",
  "close",
  "garbage",
  "bad_id",
  "stall",
];

test("the realtime badge goes back to live after each stream fault and after an outage", () =>
  onStage("faults-realtime", async (stage) => {
    await simulator.reset();
    await signIn(stage);
    const main = await openMain(stage);
    const badge = main.getByTestId("sync-badge");
    await untilText("the sync badge", badge, "Live", 30_000);

    for (const fault of sseFaults) {
      const before = await streamRequests();
      const id = await injectSseFault(fault);
      await wakeStream();
      await untilConsumed(id, `the stream fault ${fault}`);
      // The client opens the stream again and is live once more.
      await until(
        `a new stream request after ${fault}`,
        async () => (await streamRequests()) >= before + 2,
        true,
        20_000,
      );
      await untilText(`the badge after ${fault}`, badge, "Live", 20_000);
    }

    await injectFault({ path: "/api/v1/realtime/*" }, "drop");
    await wakeStream();
    await untilText(
      "the badge during the outage",
      badge,
      "Verbindung gestört",
      20_000,
    );
    await expectAccessible(main, "the main window during the outage");
    await clearFaults();
    await untilText("the badge after the outage", badge, "Live", 30_000);
  }));

test("signing in while the platform is down shows why, and works once it is back", () =>
  onStage("faults-sign-in", async (stage) => {
    await simulator.reset();
    await injectFault({ service: "sso", method: "POST", path: "/*" }, "drop");
    await injectFault({ method: "*", path: "/*" }, "drop");
    const auth = await stage.open("auth");
    await expectLoginScreen(auth, "before sign-in");
    await auth.getByRole("button", { name: signInLabel }).click();
    await untilText(
      "the login error",
      auth.getByTestId("login-error"),
      unreachable,
      30_000,
    );
    await expectLoginScreen(auth, "after the failed sign-in");
    await until(
      "busy elements after the failed sign-in",
      () => busyElements(auth),
      0,
      5000,
    );
    await until(
      "spinners after the failed sign-in",
      () => auth.locator(".spinner").count(),
      0,
      5000,
    );
    await expectAccessible(auth, "the login screen with its error");

    await clearFaults();
    await auth.getByRole("button", { name: signInLabel }).click();
    await visible(
      "the sign-in confirmation",
      auth.getByTestId("login-confirmation"),
    );
    await expectSignedInWindows(stage);
  }));
