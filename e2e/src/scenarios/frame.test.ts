import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { onStage } from "../harness/browser";
import { accessTokenFor, serverNames } from "../harness/customer";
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
  }));
