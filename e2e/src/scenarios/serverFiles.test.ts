import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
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

// Lena's stopped Minecraft server: the writable roots "server" and "config"
// and the read-only "logs".
const serverId = "gs_mc01";
const serverName = "Kreativwelt Hoffmann";
const filesPath = `/api/v1/gameservers/${serverId}/files`;
const actionFailed =
  "Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("server-files.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

async function openFiles(stage: Stage): Promise<Page> {
  await signIn(stage);
  const main = await openMain(stage);
  await openServerFromSidebar(main, serverName);
  await openTab(main, "Dateien");
  await visible("the file list", fileRow(main, "server.properties"));
  return main;
}

// The window's own close button bears the same name.
function closeEditor(main: Page) {
  return main
    .locator(".server-tab-view")
    .getByRole("button", { name: "Schließen" });
}

/** The row whose open button carries exactly this name. */
function fileRow(main: Page, name: string) {
  return main.getByTestId("file-row").filter({
    has: main.getByRole("button", { name, exact: true }),
  });
}

async function answerPrompt(
  main: Page,
  label: string,
  value: string,
  confirmLabel: string,
): Promise<void> {
  const dialog = main.getByRole("dialog", { name: label });
  await visible(`the question "${label}"`, dialog);
  await dialog.getByRole("textbox", { name: label }).fill(value);
  await dialog.getByRole("button", { name: confirmLabel }).click();
  await until("the question closed", () => dialog.count(), 0);
}

async function writeRequests(kind: string): Promise<number> {
  const { requests } = await control<{ requests: unknown[] }>(
    "GET",
    `/control/requests?service=api&method=POST&path_prefix=${encodeURIComponent(`${filesPath}/${kind}`)}`,
  );
  return requests.length;
}

test("an uploaded binary file downloads again byte for byte", () =>
  onStage("server-files-upload", async (stage) => {
    const main = await openFiles(stage);
    const bytes = Buffer.from([0x00, 0xff, 0x01, 0x80, 0x7f, 0x00, 0xfe, 0x0a]);

    await main.getByLabel("Upload", { exact: true }).setInputFiles({
      name: "probe.bin",
      mimeType: "application/octet-stream",
      buffer: bytes,
    });
    await visible("the uploaded file", fileRow(main, "probe.bin"));
    await noSpinnerInTab(main, "after the upload");

    const [download] = await Promise.all([
      main.waitForEvent("download"),
      fileRow(main, "probe.bin")
        .getByRole("button", { name: "Download", exact: true })
        .click(),
    ]);
    assert.equal(download.suggestedFilename(), "probe.bin");
    const saved = await download.path();
    assert.deepEqual(fs.readFileSync(saved), bytes, "the same bytes");
  }));

test("a config file is edited in place, saved and read back", () =>
  onStage("server-files-editor", async (stage) => {
    const main = await openFiles(stage);
    await fileRow(main, "server.properties")
      .getByRole("button", { name: "Bearbeiten" })
      .click();
    const text = main.getByRole("textbox", {
      name: "Inhalt von server.properties",
    });
    await visible("the editor", text);
    await until(
      "the file's text",
      async () => (await text.innerText()).includes("difficulty=normal"),
      true,
    );
    await visible(
      "the path",
      main.locator(".file-editor-path", {
        hasText: "/server/server.properties",
      }),
    );
    await expectAccessible(main, "the file editor");

    await text.click();
    await main.keyboard.press("Control+End");
    await main.keyboard.type("white-list=true");
    await visible("the unsaved marker", main.getByText("Ungespeichert"));
    await main.keyboard.press("Control+s");
    await visible("the saved message", main.getByText("Datei gespeichert."));
    await main.screenshot({
      path: path.join(artifactsDir, "server-files-editor.png"),
    });
    await closeEditor(main).click();
    await visible("the list again", fileRow(main, "server.properties"));

    await fileRow(main, "server.properties")
      .getByRole("button", { name: "Bearbeiten" })
      .click();
    await until(
      "the saved text read back",
      async () => (await text.innerText()).includes("white-list=true"),
      true,
    );
    await closeEditor(main).click();
    await visible("the list again", fileRow(main, "server.properties"));
  }));

test("a folder is created, a file renamed and deleted after the question", () =>
  onStage("server-files-manage", async (stage) => {
    const main = await openFiles(stage);
    await expectAccessible(main, "the Dateien tab");

    await main.getByRole("button", { name: "Ordner", exact: true }).click();
    await answerPrompt(main, "Name des neuen Ordners", "../etc", "Anlegen");
    await visible(
      "the refused name",
      main.getByText(
        "Der Ordnername darf keine Schrägstriche oder „..“ enthalten.",
      ),
    );
    assert.equal(await writeRequests("mkdir"), 0, "nothing sent");

    await main.getByRole("button", { name: "Ordner", exact: true }).click();
    await answerPrompt(main, "Name des neuen Ordners", "maps", "Anlegen");
    await visible("the new folder", fileRow(main, "maps"));
    await main.screenshot({
      path: path.join(artifactsDir, "server-files.png"),
    });
    await fileRow(main, "maps").getByRole("button", { name: "maps" }).click();
    await untilText(
      "the breadcrumb",
      main.locator(".file-crumb-path"),
      "/server/maps",
    );
    await visible("the empty folder", main.getByText("Ordner ist leer"));
    await main.getByRole("button", { name: "Übergeordneter Ordner" }).click();
    await untilText(
      "the breadcrumb",
      main.locator(".file-crumb-path"),
      "/server",
    );

    await fileRow(main, "eula.txt")
      .getByRole("button", { name: "Umbenennen" })
      .click();
    const renameField = main.getByRole("textbox", { name: "Neuer Name" });
    assert.equal(await renameField.inputValue(), "eula.txt", "prefilled");
    await answerPrompt(main, "Neuer Name", "eula-alt.txt", "Umbenennen");
    await visible("the renamed file", fileRow(main, "eula-alt.txt"));
    await until(
      "the old name gone",
      () => fileRow(main, "eula.txt").count(),
      0,
    );

    await fileRow(main, "eula-alt.txt")
      .getByRole("button", { name: "Löschen" })
      .click();
    await confirmDialog(main, "eula-alt.txt wirklich löschen?", "Löschen");
    await until(
      "the deleted file gone",
      () => fileRow(main, "eula-alt.txt").count(),
      0,
    );
    await noSpinnerInTab(main, "after deleting");

    await main
      .getByRole("group", { name: "Dateibereiche" })
      .getByRole("button", { name: "logs · nur lesen" })
      .click();
    await visible("the read-only root's file", fileRow(main, "latest.log"));
    assert.equal(
      await main.getByRole("button", { name: "Ordner", exact: true }).count(),
      0,
      "no new folder on a read-only root",
    );
    assert.equal(
      await main.getByRole("button", { name: "Löschen" }).count(),
      0,
      "no delete on a read-only root",
    );
  }));

test("a failing delete shows the German error without a stuck spinner", () =>
  onStage("server-files-fault", async (stage) => {
    const main = await openFiles(stage);
    await simulator.fault({
      service: "api",
      method: "POST",
      path: `${filesPath}/delete`,
      status: 500,
      code: "INTERNAL_ERROR",
      message: "Speicherknoten nicht erreichbar",
      times: 1,
    });
    await fileRow(main, "eula.txt")
      .getByRole("button", { name: "Löschen" })
      .click();
    await confirmDialog(main, "eula.txt wirklich löschen?", "Löschen");
    await visible(
      "the tab's error",
      main.locator(".server-tab-view").getByText(actionFailed),
    );
    await noSpinnerInTab(main, "after the failed delete");
    await visible("the file still listed", fileRow(main, "eula.txt"));
  }));
