import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage, type Stage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import {
  confirmDialog,
  noSpinnerInTab,
  openServerFromSidebar,
  openTab,
} from "./servers";

// Lena's stopped Minecraft server: logs, mods, admins, server password and
// SFTP; the running Valheim server takes console commands.
const stoppedId = "gs_mc01";
const stoppedName = "Kreativwelt Hoffmann";
const runningName = "Wikinger-Festung";
const stoppedPath = `/api/v1/gameservers/${stoppedId}`;
const actionFailed =
  "Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("server-tools.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

interface LoggedRequest {
  method: string;
  path: string;
  body: unknown;
}

async function requestsTo(
  method: string,
  route: string,
): Promise<LoggedRequest[]> {
  const { requests } = await control<{ requests: LoggedRequest[] }>(
    "GET",
    `/control/requests?service=api&method=${method}&path_prefix=${encodeURIComponent(route)}`,
  );
  return requests.filter((request) => request.path === route);
}

async function openServerTab(
  stage: Stage,
  server: string,
  tab: string,
): Promise<Page> {
  await signIn(stage);
  const main = await openMain(stage);
  await openServerFromSidebar(main, server);
  await openTab(main, tab);
  return main;
}

/** The panel of the access tab under this heading. */
function panel(main: Page, heading: string): Locator {
  return main.locator("section.panel", {
    has: main.getByRole("heading", { name: heading, exact: true }),
  });
}

function adminRow(main: Page, index: number): Locator {
  return main.getByRole("group", { name: `Admin ${index}`, exact: true });
}

async function adminNames(main: Page): Promise<string[]> {
  const names = main
    .getByRole("group", { name: /^Admin \d+$/ })
    .getByRole("textbox", { name: "Name", exact: true });
  const values: string[] = [];
  for (const field of await names.all()) values.push(await field.inputValue());
  return values;
}

async function clipboard(main: Page): Promise<string> {
  return main.evaluate(() => navigator.clipboard.readText());
}

test("a console command is sent and its echo appears in the terminal", () =>
  onStage("server-console", async (stage) => {
    const main = await openServerTab(stage, runningName, "Konsole");
    const command = main.getByRole("textbox", { name: "Konsolenbefehl" });
    await until("the command line ready", () => command.isEnabled(), true);
    assert.equal(
      await command.getAttribute("placeholder"),
      "Befehl eingeben …",
    );
    const readable = main.getByRole("log", { name: "Letzte Konsolenzeilen" });
    await until(
      "the first console lines",
      async () =>
        (await readable.textContent())?.includes("Konsole verbunden") ?? false,
      true,
    );
    await expectAccessible(main, "the Konsole tab");

    await command.fill("say Hallo aus Tavonix");
    await command.press("Enter");
    await until("the input cleared", () => command.inputValue(), "");
    await until(
      "the echo in the readable lines",
      async () =>
        (await readable.textContent())?.includes(
          "[Server] Hallo aus Tavonix",
        ) ?? false,
      true,
    );
    await until(
      "the echo on the terminal's screen",
      async () =>
        (await main.locator(".xterm-rows").innerText()).includes(
          "[Server] Hallo aus Tavonix",
        ),
      true,
    );
    await noSpinnerInTab(main, "after the command");
    await main.screenshot({
      path: path.join(artifactsDir, "server-console.png"),
    });
  }));

test("the logs reload and download as a text file", () =>
  onStage("server-logs", async (stage) => {
    const main = await openServerTab(stage, stoppedName, "Logs");
    const box = main.getByRole("region", { name: "Logzeilen" });
    await visible("the log lines", box);
    await expectAccessible(main, "the Logs tab");

    await main.getByRole("button", { name: "Neu laden" }).click();
    await until(
      "the refresh request",
      async () =>
        (await requestsTo("POST", `${stoppedPath}/logs/refresh`)).length,
      1,
    );
    await noSpinnerInTab(main, "after reloading");

    const lastLine = (await box.textContent())?.trim().split("\n").pop() ?? "";
    assert.notEqual(lastLine, "", "the box shows lines");
    const [download] = await Promise.all([
      main.waitForEvent("download"),
      main.getByRole("button", { name: "Download", exact: true }).click(),
    ]);
    assert.equal(download.suggestedFilename(), `${stoppedName}-logs.txt`);
    const saved = fs.readFileSync(await download.path(), "utf8");
    assert.ok(saved.includes(lastLine), "the file holds the shown lines");
    await noSpinnerInTab(main, "after the download");
  }));

test("the server password is changed and removed after the question", () =>
  onStage("server-password", async (stage) => {
    const main = await openServerTab(stage, stoppedName, "Zugriff");
    const password = panel(main, "Server-Passwort");
    await visible("the configured badge", password.getByText("Gesetzt"));
    await expectAccessible(main, "the Zugriff tab");

    const input = password.getByLabel("Neues Server-Passwort");
    await input.fill("Burg-2026!");
    await password.getByRole("button", { name: "Speichern" }).click();
    await visible(
      "the new revision",
      password.getByText(
        "Apply-Status: pending · Revision 3 · Klartext wird niemals von der API zurückgegeben.",
      ),
    );
    assert.equal(await input.inputValue(), "", "the input is cleared");
    const [saved] = await requestsTo(
      "PUT",
      `${stoppedPath}/secrets/server-password`,
    );
    const body = saved.body as Record<string, unknown>;
    assert.equal(body.expected_version, 2, "the version as received");
    assert.equal(body.password, "Burg-2026!");
    assert.equal(body.clear, undefined);

    await password.getByRole("button", { name: "Entfernen" }).click();
    await confirmDialog(
      main,
      "Server-Passwort wirklich entfernen?",
      "Entfernen",
    );
    await visible("the cleared badge", password.getByText("Nicht gesetzt"));
    await noSpinnerInTab(main, "after removing the password");
  }));

test("the SFTP password is revealed, copied and hidden after a minute", () =>
  onStage("server-sftp", async (stage) => {
    await stage.context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const main = await openServerTab(stage, stoppedName, "Zugriff");
    const sftp = panel(main, "Dateizugang");
    await sftp
      .getByRole("button", { name: "Verwalteten Schlüssel verwenden" })
      .click();
    await visible("the SFTP host", sftp.getByText("Host", { exact: true }));
    await noSpinnerInTab(main, "after switching to the managed key");

    await sftp.getByRole("button", { name: "Host kopieren" }).click();
    await until(
      "the host on the clipboard",
      async () => /^sftp\..+:2022$/.test(await clipboard(main)),
      true,
    );

    const reveal = sftp.getByRole("button", { name: "SFTP-Passwort anzeigen" });
    const value = sftp.getByTestId("sftp-password");
    await reveal.click();
    await visible("the revealed password", value);
    await visible(
      "the note",
      sftp.getByText(
        "Temporäres SFTP-Passwort · wird nach 60 Sekunden ausgeblendet",
      ),
    );
    await expectAccessible(main, "the revealed SFTP password");
    await sftp.getByRole("button", { name: "Ausblenden" }).click();
    await until("the password hidden on request", () => value.count(), 0);

    // From here the page's timers wait for the test to move the clock on.
    await main.clock.install();
    await main.clock.pauseAt(Date.now() + 1_000);
    await reveal.click();
    await visible("the password revealed again", value);
    const revealed = (await value.textContent()) ?? "";
    assert.notEqual(revealed, "");
    await sftp.getByRole("button", { name: "Kopieren", exact: true }).click();
    await visible(
      "the copied note",
      sftp.getByText("Kopiert", { exact: true }),
    );
    assert.equal(await clipboard(main), revealed);

    await main.clock.fastForward(59_000);
    await visible("the password before the minute", value);
    await main.clock.fastForward(1_000);
    await until("the password hidden after the minute", () => value.count(), 0);
    await main.clock.resume();

    await sftp.getByRole("button", { name: "SFTP deaktivieren" }).click();
    await confirmDialog(
      main,
      "SFTP-Zugang wirklich deaktivieren?",
      "Deaktivieren",
    );
    await until(
      "the reveal button gone",
      () =>
        sftp.getByRole("button", { name: "SFTP-Passwort anzeigen" }).count(),
      0,
    );
    await noSpinnerInTab(main, "after disabling SFTP");
  }));

test("an admin is added, another removed, and both saves hold", () =>
  onStage("server-admins", async (stage) => {
    const main = await openServerTab(stage, stoppedName, "Zugriff");
    const admins = panel(main, "Server-Admins");
    await until("the seeded admins", () => adminNames(main), ["LenaH", "Mara"]);
    const save = admins.getByRole("button", { name: "Admins speichern" });

    await admins.getByRole("button", { name: "Hinzufügen" }).click();
    const added = adminRow(main, 3);
    await added
      .getByRole("textbox", { name: "Plattform-ID" })
      .fill("76561198000000077");
    assert.equal(await save.isDisabled(), true, "no save with a blank name");
    await added.getByRole("textbox", { name: "Name" }).fill("Tobias");
    await added
      .getByRole("combobox", { name: "Rolle" })
      .selectOption("moderator");
    await expectAccessible(main, "the admin rows");
    await save.click();
    await until(
      "the first save",
      async () => (await requestsTo("PUT", `${stoppedPath}/admins`)).length,
      1,
    );
    await untilText("the save button", save, "Admins speichern");

    await adminRow(main, 2).getByRole("button", { name: "Entfernen" }).click();
    await save.click();
    await until(
      "the second save",
      async () => (await requestsTo("PUT", `${stoppedPath}/admins`)).length,
      2,
    );
    await untilText("the save button", save, "Admins speichern");

    await openTab(main, "Logs");
    await openTab(main, "Zugriff");
    await until("the saved admins read back", () => adminNames(main), [
      "LenaH",
      "Tobias",
    ]);
    await main.screenshot({
      path: path.join(artifactsDir, "server-access.png"),
    });
  }));

test("each tool tab shows a failing platform in German without a stuck spinner", () =>
  onStage("server-tools-faults", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openServerFromSidebar(main, stoppedName);

    const tabFaults: [string, string][] = [
      ["Konsole", `${stoppedPath}/console`],
      ["Logs", `${stoppedPath}/logs`],
      ["Mods", `${stoppedPath}/mods`],
      ["Zugriff", `${stoppedPath}/admins`],
    ];
    for (const [tab, route] of tabFaults) {
      await simulator.fault({
        service: "api",
        method: "GET",
        path: route,
        status: 503,
        code: "SERVICE_UNAVAILABLE",
        message: "Wartung",
        times: 1,
      });
      await openTab(main, tab);
      await visible(
        `the ${tab} tab's error`,
        main.locator(".server-tab-view").getByText(actionFailed),
      );
      await noSpinnerInTab(main, tab);
    }
  }));
