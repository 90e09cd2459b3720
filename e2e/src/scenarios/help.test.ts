import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import { noSpinnerIn, screenshotBothSizes } from "./home";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("help.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

test("F1 opens the help, whose search finds a topic that leads to its section", () =>
  onStage("help", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await visible("the home view", main.getByTestId("home-page"));

    await main.keyboard.press("F1");
    const help = main.getByRole("dialog", { name: "Tavonix Hilfe" });
    await visible("the help", help);
    await expectAccessible(main, "the help");
    await screenshotBothSizes(main, "help");

    await main.keyboard.type("Backup");
    await untilText(
      "the result count",
      help.locator(".help-count"),
      "3 Treffer",
    );
    const question = help.getByRole("button", {
      name: /Wie funktionieren Backups\?/,
    });
    await question.click();
    await visible(
      "the answer",
      help.getByText(/Zum Wiederherstellen muss der Server/),
    );
    await help.getByRole("button", { name: /Diesen Bereich öffnen/ }).click();
    await until("the closed help", () => help.count(), 0);
    await visible("the servers section", main.getByTestId("servers-page"));
  }));

test("the help says when nothing matches", () =>
  onStage("help-empty", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await main
      .getByRole("button", { name: "Hilfe", exact: true })
      .last()
      .click();
    const help = main.getByRole("dialog", { name: "Tavonix Hilfe" });
    await help
      .getByRole("searchbox", { name: "Hilfe durchsuchen" })
      .fill("Quantencomputer");
    await visible(
      "the empty result",
      help.getByText("Kein passendes Hilfethema gefunden"),
    );
    await expectAccessible(main, "the help without results");
  }));

test("about shows the version, this computer and the bundled licences", () =>
  onStage("about", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await main
      .getByRole("navigation", { name: "Menü" })
      .getByRole("button", { name: "Hilfe", exact: true })
      .click();
    await main.getByRole("menuitem", { name: "Info über Tavonix" }).click();
    const about = main.getByRole("dialog", { name: "Info über Tavonix" });
    await untilText(
      "the installed version",
      about.getByTestId("about-version"),
      "0.9.4-beta.2",
    );
    await noSpinnerIn(main, ".about-dialog", "the read system overview");
    const cores = about.getByText("Prozessorkerne").locator("xpath=..");
    assert.match(await cores.innerText(), /Prozessorkerne\s+\d+/);
    await visible(
      "the footer version",
      about.getByText(/^Tavonix v0\.9\.4-beta\.2/),
    );
    await expectAccessible(main, "the about dialog");
    await screenshotBothSizes(main, "about");

    await about
      .getByRole("button", { name: "Open-Source-Lizenzen anzeigen" })
      .click();
    const react = about.getByText("react", { exact: true });
    await visible("the React licence entry", react);
    await react.click();
    await visible(
      "the React licence text",
      about
        .locator("details")
        .filter({ has: main.getByText("react", { exact: true }) })
        .getByText(/MIT License/),
    );
    await expectAccessible(main, "the licence list");
    await screenshotBothSizes(main, "about-licences");
  }));
