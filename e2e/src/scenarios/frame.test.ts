import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { accessTokenFor, serverNames } from "../harness/customer";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, ownPresence, signIn } from "./flows";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("frame.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

const presenceLabels: Record<string, string> = {
  online: "Online",
  away: "Abwesend",
  busy: "Beschäftigt",
  invisible: "Unsichtbar",
  offline: "Offline",
};

async function presenceOf(user: string): Promise<string | undefined> {
  const { accounts } = await control<{
    accounts: { id: string; presence?: string }[];
  }>("GET", "/control/accounts");
  return accounts.find((account) => account.id === `usr_${user}`)?.presence;
}

test("the main window lists the servers and shows the own profile and presence", () =>
  onStage("main-window", async (stage) => {
    const expected = await serverNames(await accessTokenFor("lena"));
    assert.ok(expected.length > 0, "the default scenario gives Lena servers");
    await signIn(stage);
    const main = await openMain(stage);

    const rows = main.getByTestId("sidebar").getByTestId("server-row");
    await until(
      "server rows in the sidebar",
      () => rows.count(),
      expected.length,
    );
    const shown = await rows.allInnerTexts();
    for (const name of expected)
      assert.equal(
        shown.filter((row) => row.includes(name)).length,
        1,
        `one sidebar row names ${name}; rows: ${JSON.stringify(shown)}`,
      );

    const account = main.getByTestId("account-block");
    await visible("the account block", account);
    assert.match(await account.innerText(), /Lena Hoffmann/);
    const status = await presenceOf("lena");
    assert.ok(status && status !== "offline", `signing in left Lena ${status}`);
    await untilText(
      "the own presence",
      ownPresence(main),
      presenceLabels[status] ?? "Verbunden",
    );
    await expectAccessible(main, "the main window's home section");
  }));

test("a presence change on the platform reaches the account block and the profile chip", () =>
  onStage("realtime-presence", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await untilText(
      "the sync badge",
      main.getByTestId("sync-badge"),
      "Live",
      30_000,
    );

    await simulator.setPresence("lena", "busy");

    await untilText("the own presence", ownPresence(main), "Beschäftigt");
    await until(
      "the profile chip's presence",
      async () =>
        (await main.getByTestId("profile-chip").innerText()).includes(
          "Beschäftigt",
        ),
      true,
    );
  }));

test("the chosen section survives a reload", () =>
  onStage("section-persistence", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await visible("the home section", main.getByTestId("section-home"));

    await main
      .getByTestId("sidebar")
      .getByRole("button", { name: "Community", exact: true })
      .click();
    await visible(
      "the community section",
      main.getByTestId("section-community"),
    );
    await until(
      "the saved last section",
      async () =>
        (
          (await stage.devhost.call("SettingsService", "Load")) as {
            lastSection?: string;
          }
        ).lastSection,
      "community",
    );

    await main.reload();
    await visible(
      "the community section after the reload",
      main.getByTestId("section-community"),
    );
    assert.equal(await main.getByTestId("section-home").count(), 0);
  }));

test("the friends window opens behind the session gate", () =>
  onStage("friends-window", async (stage) => {
    await signIn(stage);
    const friends = await stage.open("friends");
    await visible("the friends window", friends.getByTestId("friends-window"));
    await expectAccessible(friends, "the friends window");
  }));

function isFocused(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => element === document.activeElement);
}

async function expectFocused(what: string, locator: Locator): Promise<void> {
  await until(`focus on ${what}`, () => isFocused(locator), true);
}

async function tabStaysIn(page: Page, dialog: Locator, presses: number) {
  for (let press = 0; press < presses; press += 1) {
    await page.keyboard.press(press % 2 ? "Shift+Tab" : "Tab");
    assert.ok(
      await dialog.evaluate((element) =>
        element.contains(document.activeElement),
      ),
      `focus left the dialog after ${press + 1} presses`,
    );
  }
}

test("menus and dialogs work from the keyboard and pass the accessibility checks", () =>
  onStage("frame-keyboard", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    const menuButton = (label: string) =>
      main
        .getByRole("navigation", { name: "Menü" })
        .getByRole("button", { name: label, exact: true });

    await menuButton("Hilfe").focus();
    await main.keyboard.press("ArrowDown");
    await expectFocused(
      "the first entry",
      main.getByRole("menuitem", { name: "Tavonix-Hilfe" }),
    );
    await main.keyboard.press("ArrowLeft");
    await expectFocused(
      "the neighbouring menu's first entry",
      main.getByRole("menuitem", { name: "Meine Gameserver" }),
    );
    await main.keyboard.press("ArrowRight");
    await expectAccessible(main, "the open Hilfe menu");
    await main.screenshot({ path: path.join(artifactsDir, "frame-menu.png") });

    await main.keyboard.press("Enter");
    const help = main.getByRole("dialog", { name: "Tavonix Hilfe" });
    await visible("the help dialog", help);
    await expectFocused(
      "the help's search field",
      help.getByRole("searchbox", { name: "Hilfe durchsuchen" }),
    );
    await tabStaysIn(main, help, 3);
    await expectAccessible(main, "the help dialog");
    await main.screenshot({ path: path.join(artifactsDir, "frame-help.png") });
    await main.keyboard.press("Escape");
    await until("the help dialog closed", () => help.count(), 0);
    await expectFocused("the Hilfe menu button", menuButton("Hilfe"));

    await main.keyboard.press("ArrowUp");
    await expectFocused(
      "the last entry",
      main.getByRole("menuitem", { name: "Gameserver-Angebot" }),
    );
    await main.keyboard.press("i");
    await main.keyboard.press("Enter");
    const about = main.getByRole("dialog", { name: "Info über Tavonix" });
    await visible("the about dialog", about);
    await expectAccessible(main, "the about dialog");
    await main.keyboard.press("Escape");
    await until("the about dialog closed", () => about.count(), 0);

    const walletChip = main.getByTestId("wallet-chip");
    await walletChip.focus();
    await main.keyboard.press("Enter");
    const wallet = main.getByRole("dialog", { name: "Guthaben & Rechnungen" });
    await visible("the wallet dialog", wallet);
    await tabStaysIn(main, wallet, 5);
    await expectAccessible(main, "the wallet dialog");
    await main.keyboard.press("Escape");
    await until("the wallet dialog closed", () => wallet.count(), 0);
    await expectFocused("the wallet chip", walletChip);
  }));
