import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage, type Stage } from "../harness/browser";
import { installerRuns } from "../harness/installerStandIn";
import { artifactsDir } from "../harness/paths";
import { Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { screenshotBothSizes } from "./home";
import { openMain, signIn } from "./flows";
import { noSpinnerIn, openSettings, openSettingsPanel } from "./settings";

const updateHost = "127.0.0.1:47812";
const newer = "0.9.5";
const linuxStarted =
  "Systemfreigabe geöffnet. Schließe Tavonix nach erfolgreicher Installation und starte es anschließend neu.";
// A package of a few MiB that arrives in pieces, so the bar has time to move.
const slowPackage = {
  padding_bytes: 3 << 20,
  package_body: "slow",
  slow_chunk_bytes: 96 << 10,
  slow_interval_ms: 100,
};

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("updates.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

const prompt = (page: Page) =>
  page.getByRole("dialog", { name: "Tavonix-Update verfügbar" });
const panel = (main: Page) => main.getByTestId("update-panel");
const progressBar = (main: Page) =>
  panel(main).getByRole("progressbar", { name: "Fortschritt des Updates" });

async function shoot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: path.join(artifactsDir, name) });
}

/** The update folders the devhost has left in its temporary folder. */
function updateFolders(stage: Stage): string[] {
  return fs
    .readdirSync(stage.devhost.tempDir)
    .filter((name) => name.startsWith("tavonix-update-"));
}

function filesIn(stage: Stage, folder: string): string[] {
  return fs.readdirSync(path.join(stage.devhost.tempDir, folder));
}

/** Waits for the prompt of a newer release and puts it off with "Später". */
async function putOffPrompt(page: Page): Promise<void> {
  await visible("the update prompt", prompt(page), 20_000);
  await prompt(page).getByRole("button", { name: "Später" }).click();
  await until("the prompt closed", () => prompt(page).count(), 0);
}

/** Signs in with a newer release published, puts off the prompt and opens the update panel. */
async function openUpdatePanel(stage: Stage): Promise<Page> {
  await signIn(stage);
  const main = await openMain(stage);
  await putOffPrompt(main);
  await openSettings(main);
  await openSettingsPanel(main, "Tavonix-Updates");
  await untilText(
    "the badge",
    panel(main).getByTestId("update-badge"),
    "Update verfügbar",
  );
  await noSpinnerIn(main, "the update panel", ".update-panel");
  return main;
}

const installButton = (main: Page) =>
  panel(main).getByRole("button", {
    name: `${newer} herunterladen & installieren`,
  });

test("every window offers the newer release by itself; Später puts it off in that window, Update installieren installs it", () =>
  onStage("updates-prompt", async (stage) => {
    await simulator.updates({
      version: newer,
      notes: "Neu: Sprachchat.",
      ...slowPackage,
    });
    await signIn(stage);
    const main = await openMain(stage);
    const friends = await stage.open("friends");

    const offer = prompt(main);
    await visible("the update prompt", offer, 20_000);
    await untilText(
      "the offer",
      offer.locator(".update-prompt-body > p").first(),
      "Eine neue Tavonix-Version für linux / amd64 ist verfügbar.",
    );
    assert.match(await offer.innerText(), /Tavonix 0\.9\.5/);
    assert.match(await offer.innerText(), /3\.0 MiB · SHA-256-verifiziert/);
    assert.match(await offer.innerText(), /Neu: Sprachchat\./);
    assert.match(
      await offer.innerText(),
      new RegExp(`Das Update wird ausschließlich von ${updateHost} geladen\\.`),
    );
    await expectAccessible(main, "the update prompt");
    await screenshotBothSizes(main, "updates-prompt");
    // Pressing beside the dialog leaves it open.
    await main.mouse.click(8, 450);
    await visible("the prompt after a press beside it", offer);

    await visible("the prompt in the friends window", prompt(friends), 20_000);
    await expectAccessible(friends, "the update prompt in the friends window");
    await shoot(friends, "updates-prompt-friends.png");
    await prompt(friends).getByRole("button", { name: "Später" }).click();
    await until(
      "the friends window's prompt closed",
      () => prompt(friends).count(),
      0,
    );
    // The main window keeps its own offer.
    await visible("the main window's prompt still", offer);

    await offer.getByRole("button", { name: "Update installieren" }).click();
    const bar = offer.getByRole("progressbar", {
      name: "Fortschritt des Updates",
    });
    await until(
      "the prompt's bar between start and end",
      async () => {
        const now = Number(await bar.getAttribute("aria-valuenow"));
        return now > 0 && now < 100;
      },
      true,
    );
    assert.equal(
      await offer
        .getByRole("button", { name: "Wird heruntergeladen …" })
        .isDisabled(),
      true,
    );
    assert.equal(
      await offer.getByRole("button", { name: "Später" }).isDisabled(),
      true,
    );
    await expectAccessible(main, "the update prompt while downloading");
    await shoot(main, "updates-prompt-download.png");

    await untilText(
      "the installer's start in the prompt",
      offer.getByRole("status"),
      linuxStarted,
      30_000,
    );
    assert.equal(
      await offer
        .getByRole("button", { name: "Installer wird gestartet …" })
        .isDisabled(),
      true,
    );
    await expectAccessible(
      main,
      "the update prompt after the installer's start",
    );
    await shoot(main, "updates-prompt-started.png");
    await until(
      "the installer's runs",
      async () => installerRuns(stage.devhost.standInDir).length,
      1,
    );
  }));

test("a required release cannot be put off", () =>
  onStage("updates-required", async (stage) => {
    await simulator.updates({ version: newer, mandatory: true });
    await signIn(stage);
    const main = await openMain(stage);
    const offer = prompt(main);
    await visible("the update prompt", offer, 20_000);
    const later = offer.getByRole("button", {
      name: "Dieses Update ist erforderlich",
    });
    assert.equal(await later.isDisabled(), true);
    await main.keyboard.press("Escape");
    await visible("the prompt after Escape", offer);
    await expectAccessible(main, "the required update prompt");
    await shoot(main, "updates-prompt-required.png");
  }));

test("the panel finds the newer release, downloads it with progress, verifies it and hands it to pkexec", () =>
  onStage("updates-install", async (stage) => {
    await simulator.updates({ version: newer, ...slowPackage });
    const main = await openUpdatePanel(stage);
    const release = panel(main).getByTestId("update-release");
    await untilText(
      "the release heading",
      release.getByRole("heading"),
      "Eine neuere Tavonix-Version ist verfügbar.",
    );
    assert.match(
      await panel(main).getByTestId("update-versions").innerText(),
      /Tavonix 0\.9\.4-beta\.2[\s\S]*Tavonix 0\.9\.5/,
    );
    const digest = await release.locator("code").innerText();
    assert.match(digest, /^[0-9a-f]{64}$/);
    await expectAccessible(main, "the update panel with a newer release");
    await screenshotBothSizes(main, "updates-panel");

    await installButton(main).click();
    await visible(
      "the busy install button",
      panel(main).getByRole("button", { name: "Update wird vorbereitet …" }),
    );
    await until(
      "the bar between start and end",
      async () => {
        const now = Number(
          await progressBar(main).getAttribute("aria-valuenow"),
        );
        return now > 0 && now < 100;
      },
      true,
    );
    assert.match(
      await panel(main).getByTestId("update-download-amount").innerText(),
      /^\d+\.\d MiB von \d+\.\d MiB( · \d+\.\d MiB\/s)?$/,
    );
    await until(
      "the rate",
      async () =>
        /MiB\/s$/.test(
          await panel(main).getByTestId("update-download-amount").innerText(),
        ),
      true,
    );
    await expectAccessible(main, "the update panel while downloading");
    await shoot(main, "updates-panel-download.png");

    await untilText(
      "the installer's start",
      panel(main).getByTestId("update-progress-text"),
      linuxStarted,
      30_000,
    );
    await until("the bar gone", () => progressBar(main).count(), 0);
    await expectAccessible(
      main,
      "the update panel after the installer's start",
    );
    await shoot(main, "updates-panel-started.png");

    const [folder, ...others] = updateFolders(stage);
    assert.deepEqual(others, []);
    const [packageName] = filesIn(stage, folder);
    const packagePath = path.join(stage.devhost.tempDir, folder, packageName);
    assert.match(packageName, /^tavonix_0\.9\.5.*_amd64\.deb$/);
    await until(
      "the installer's runs",
      async () => installerRuns(stage.devhost.standInDir),
      [{ args: ["apt-get", "install", "-y", packagePath], sha256: digest }],
    );
  }));

test("a wrong digest and a redirect to another host are refused, and nothing is left behind", () =>
  onStage("updates-refused", async (stage) => {
    await simulator.updates({ version: newer, wrong_sha256: true });
    await signIn(stage);
    const main = await openMain(stage);

    const offer = prompt(main);
    await visible("the update prompt", offer, 20_000);
    await offer.getByRole("button", { name: "Update installieren" }).click();
    await untilText(
      "the prompt's refusal",
      offer.getByRole("alert"),
      "Die heruntergeladene Datei hat eine falsche Prüfsumme und wurde nicht ausgeführt.",
    );
    assert.deepEqual(updateFolders(stage), []);
    await expectAccessible(main, "the update prompt with a refused download");
    await shoot(main, "updates-prompt-refused.png");
    await offer.getByRole("button", { name: "Später" }).click();

    await openSettings(main);
    await openSettingsPanel(main, "Tavonix-Updates");
    await untilText(
      "the badge",
      panel(main).getByTestId("update-badge"),
      "Update verfügbar",
    );
    await installButton(main).click();
    await untilText(
      "the panel's refusal of the digest",
      panel(main).getByRole("alert"),
      "Die Prüfsumme des Downloads stimmt nicht. Das Update wurde verworfen.",
    );
    assert.deepEqual(updateFolders(stage), []);

    await simulator.updates({
      wrong_sha256: false,
      package_redirect: "foreign_host",
    });
    await installButton(main).click();
    await untilText(
      "the panel's refusal of the redirect",
      panel(main).getByRole("alert"),
      `Der Updatepfad leitet auf einen nicht erlaubten Host um. /updates_tavonix/ muss direkt auf ${updateHost} erreichbar bleiben.`,
    );
    assert.deepEqual(updateFolders(stage), []);
    assert.deepEqual(installerRuns(stage.devhost.standInDir), []);
    await expectAccessible(main, "the update panel with a refused download");
    await shoot(main, "updates-panel-refused.png");
  }));

test("a download cancelled in the middle leaves no partial file, and the next one succeeds", () =>
  onStage("updates-cancel", async (stage) => {
    await simulator.updates({ version: newer, ...slowPackage });
    const main = await openUpdatePanel(stage);

    await installButton(main).click();
    await until(
      "a partial package on disk",
      async () => {
        const [folder] = updateFolders(stage);
        return folder !== undefined && filesIn(stage, folder).length === 1;
      },
      true,
    );
    await until(
      "the bar under way",
      async () =>
        Number(await progressBar(main).getAttribute("aria-valuenow")) > 0,
      true,
    );
    await panel(main).getByRole("button", { name: "Abbrechen" }).click();
    await untilText(
      "the cancellation note",
      panel(main).getByTestId("update-notice"),
      "Download abgebrochen.",
    );
    assert.equal(await panel(main).getByRole("alert").count(), 0);
    await until("no update folder", async () => updateFolders(stage), []);
    assert.deepEqual(installerRuns(stage.devhost.standInDir), []);
    assert.equal(await installButton(main).isEnabled(), true);
    await expectAccessible(main, "the update panel after a cancelled download");
    await shoot(main, "updates-panel-cancelled.png");

    await simulator.updates({ package_body: "full" });
    await installButton(main).click();
    await untilText(
      "the installer's start",
      panel(main).getByTestId("update-progress-text"),
      linuxStarted,
      30_000,
    );
    assert.equal(await panel(main).getByTestId("update-notice").count(), 0);
    // The installer is started without waiting for it.
    await until(
      "the installer's runs",
      async () => installerRuns(stage.devhost.standInDir).length,
      1,
    );
  }));
