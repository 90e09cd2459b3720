import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import {
  confirmDialog,
  detailHeader,
  noSpinnerInPage,
  noSpinnerInTab,
  openServerFromSidebar,
  openTab,
} from "./servers";

// Lena's stopped Minecraft server of the default scenario: every lifecycle,
// backup and settings capability.
const serverId = "gs_mc01";
const serverName = "Kreativwelt Hoffmann";
const serverPath = `/api/v1/gameservers/${serverId}`;
const actionFailed =
  "Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("servers.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

interface LoggedRequest {
  method: string;
  path: string;
}

async function requestsTo(prefix: string): Promise<LoggedRequest[]> {
  const { requests } = await control<{ requests: LoggedRequest[] }>(
    "GET",
    `/control/requests?service=api&path_prefix=${encodeURIComponent(prefix)}`,
  );
  return requests;
}

test("a server opened from the sidebar starts and reaches online through realtime", () =>
  onStage("server-start", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await main
      .getByTestId("sidebar")
      .getByRole("button", { name: /^GAMESERVER/ })
      .click();
    await visible(
      "the catalogue's cards",
      main.getByRole("region", { name: "Serverkatalog" }).getByText(serverName),
    );
    await expectAccessible(main, "the server catalogue");
    await openServerFromSidebar(main, serverName);
    await until(
      "the status in the header",
      async () => (await detailHeader(main).innerText()).includes("Gestoppt"),
      true,
    );
    await expectAccessible(main, "the Übersicht tab");

    await main.getByRole("button", { name: "Server starten" }).click();
    await visible(
      "the start message",
      main.getByText("Der Server wird gestartet."),
    );
    await until(
      "the status in the header",
      async () => (await detailHeader(main).innerText()).includes("Online"),
      true,
      45_000,
    );
    await visible(
      "the stop button of a running server",
      main.getByRole("button", { name: "Server stoppen" }),
    );

    await openTab(main, "Aktivität");
    const row = main.getByTestId("operation-row").first();
    await visible(
      "the start operation",
      row.getByRole("progressbar", {
        name: "Fortschritt: Server wird gestartet",
      }),
    );
    await until(
      "the operation's state",
      async () => (await row.innerText()).includes("Abgeschlossen"),
      true,
    );
    await expectAccessible(main, "the Aktivität tab");
    await main.screenshot({
      path: path.join(artifactsDir, "servers-activity.png"),
    });
  }));

test("a backup is created and an older one restored after the question", () =>
  onStage("server-backups", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openServerFromSidebar(main, serverName);
    await openTab(main, "Backups");
    const rows = main.getByTestId("backup-row");
    await until("the seeded backups", () => rows.count(), 2);

    await main.getByRole("button", { name: "Backup erstellen" }).click();
    await until("the backups after creating one", () => rows.count(), 3);
    await expectAccessible(main, "the Backups tab");
    await main.screenshot({
      path: path.join(artifactsDir, "servers-backups.png"),
    });

    const restorable = rows
      .filter({ hasText: "Abgeschlossen" })
      .last()
      .getByRole("button", { name: "Wiederherstellen" });
    await restorable.click();
    await visible("the confirmation", main.getByRole("alertdialog"));
    await expectAccessible(main, "the confirmation dialog");
    await confirmDialog(
      main,
      "Dieses Backup wirklich wiederherstellen? Die aktuellen Serverdaten werden dabei überschrieben.",
      "Wiederherstellen",
    );
    await until(
      "the restore request",
      async () =>
        (await requestsTo(`${serverPath}/backups/`)).some(
          (request) =>
            request.method === "POST" && request.path.endsWith("/restore"),
        ),
      true,
    );
    await noSpinnerInTab(main, "after the restore");
  }));

test("a changed setting is saved, and a version conflict is explained", () =>
  onStage("server-settings", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openServerFromSidebar(main, serverName);
    await openTab(main, "Einstellungen");
    const players = main.getByLabel("Maximale Spieler", { exact: false });
    await visible("the players field", players);
    await expectAccessible(main, "the Einstellungen tab");

    await players.fill("14");
    const save = main.getByRole("button", { name: /Änderungen speichern/ });
    await untilText("the save button", save, "Änderungen speichern (1)");
    await save.click();
    await visible(
      "the saved message",
      main.getByText("Einstellungen wurden übernommen."),
    );
    await untilText("the save button", save, "Änderungen speichern (0)");
    await main.screenshot({
      path: path.join(artifactsDir, "servers-settings.png"),
    });

    // Someone else saves in between: the held version is stale now.
    await control("POST", `/control/gameservers/${serverId}/settings`, {
      settings: { max_players: 12 },
    });
    await players.fill("16");
    await save.click();
    await visible(
      "the conflict message",
      main.getByText(
        "Der Serverstand wurde zwischenzeitlich geändert. Bitte neu laden.",
      ),
    );
    assert.equal(await players.inputValue(), "16", "the edit is kept");
    await noSpinnerInTab(main, "after the conflict");
  }));

test("each tab shows a failing platform in German without a stuck spinner", () =>
  onStage("server-faults", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openServerFromSidebar(main, serverName);

    await simulator.fault({
      service: "api",
      method: "POST",
      path: `${serverPath}/start`,
      status: 500,
      code: "INTERNAL_ERROR",
      message: "Knoten nicht erreichbar",
      times: 1,
    });
    await main.getByRole("button", { name: "Server starten" }).click();
    await visible("the overview's error", main.getByText(actionFailed));
    await noSpinnerInTab(main, "overview");

    const tabFaults: [string, string][] = [
      ["Backups", `${serverPath}/backups`],
      ["Einstellungen", `${serverPath}/settings`],
      ["Aktivität", "/api/v1/operations"],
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

test("a failing server list shows the error bar and loads again from it", () =>
  onStage("server-list-fault", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openServerFromSidebar(main, serverName);
    // Until cleared: quiet refreshes on realtime signals read the list too.
    await simulator.fault({
      service: "api",
      method: "GET",
      path: "/api/v1/gameservers",
      drop: true,
    });
    await main
      .getByTestId("servers-page")
      .getByRole("button", { name: "Aktualisieren", exact: true })
      .first()
      .click();
    const bar = main.getByRole("alert").filter({ hasText: actionFailed });
    await visible("the page's error bar", bar);
    await noSpinnerInPage(main);
    await control("DELETE", "/control/faults");
    await bar.getByRole("button", { name: "Erneut laden" }).click();
    await until("the error bar gone", () => bar.count(), 0);
    await visible(
      "the detail still shown",
      main.getByRole("heading", { level: 2, name: serverName }),
    );
  }));
