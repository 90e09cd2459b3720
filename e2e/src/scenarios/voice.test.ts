import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import { openVoiceSection } from "./voice";

// Lena of the default scenario owns "Wikinger-Runde" (Lagerfeuer, Raid-Planung)
// and is a member of "Halvenkor Community" (Lobby, Hilfe & Support). The
// simulator's media server address leads nowhere, so every media connection
// fails after the platform accepted the join.
const minimumSize = { width: 1120, height: 700 };

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("voice.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

interface LoggedRequest {
  method: string;
  path: string;
}

async function voiceRequests(): Promise<string[]> {
  const { requests } = await control<{ requests: LoggedRequest[] }>(
    "GET",
    "/control/requests?service=api&method=POST&path_prefix=/api/v1/chorvane/voice/",
  );
  return requests.map((request) => request.path);
}

async function shoot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: path.join(artifactsDir, name) });
}

async function shootAtMinimum(page: Page, name: string): Promise<void> {
  const size = page.viewportSize();
  await page.setViewportSize(minimumSize);
  await shoot(page, name);
  if (size) await page.setViewportSize(size);
}

async function openVoice(main: Page): Promise<void> {
  await openVoiceSection(main);
  await visible(
    "the community list",
    main.getByRole("navigation", { name: "Communitys" }),
  );
}

const voiceState = (main: Page) => main.getByTestId("voice-state");
const connection = (main: Page) => main.getByTestId("voice-connection");
const joinButton = (main: Page) =>
  main.getByRole("button", { name: "Sprachkanal beitreten" });
const errorBar = (main: Page) =>
  main.getByTestId("voice-page").getByRole("alert");

function channelRow(main: Page, name: string) {
  return main
    .getByRole("list", { name: "Sprachkanäle" })
    .getByRole("listitem")
    .filter({ hasText: name });
}

/** Joins the selected channel and waits until the view has given up again. */
async function joinAndExpectFailure(main: Page): Promise<string> {
  await joinButton(main).click();
  await visible("the error bar", errorBar(main), 30_000);
  await visible("the join button again", joinButton(main));
  await untilText("the connection", connection(main), "Nicht verbunden");
  return (await errorBar(main).innerText()).replace(/\s+/g, " ").trim();
}

/** The join, then the leave of the participation it created. */
async function expectJoinedAndLeft(): Promise<void> {
  await until(
    "the join and leave requests",
    async () => {
      const paths = await voiceRequests();
      return (
        paths.length === 2 &&
        paths[0] === "/api/v1/chorvane/voice/channels/chn_lager/join" &&
        /^\/api\/v1\/chorvane\/voice\/sessions\/[^/]+\/leave$/.test(paths[1])
      );
    },
    true,
  );
}

test("the voice section shows the status, the communities and their channels", () =>
  onStage("voice-overview", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openVoice(main);

    await untilText(
      "the state block",
      voiceState(main),
      "Chorvane bereit Region eu-central",
    );
    const communities = main.getByRole("navigation", { name: "Communitys" });
    await untilText(
      "the community list",
      communities,
      "DEINE BEREICHE 2 Communitys W Wikinger-Runde Owner H Halvenkor Community member",
    );
    await visible(
      "the community heading",
      main.getByRole("heading", { name: "Wikinger-Runde" }),
    );
    await untilText(
      "the first channel",
      channelRow(main, "Lagerfeuer"),
      "Lagerfeuer Sprachkanal 0 / 10 Teilnehmer Ausgewählt",
    );
    await untilText(
      "the second channel",
      channelRow(main, "Raid-Planung"),
      "Raid-Planung Sprachkanal — Teilnehmer Auswählen",
    );
    await visible(
      "the live panel of the first channel",
      main.getByRole("heading", { name: "Lagerfeuer", level: 2 }),
    );
    await untilText("the connection", connection(main), "Nicht verbunden");
    assert.equal(await joinButton(main).isEnabled(), true);
    await expectAccessible(main, "the voice section");
    await shoot(main, "voice-overview.png");
    await shootAtMinimum(main, "voice-overview-1120x700.png");

    await channelRow(main, "Raid-Planung")
      .getByRole("button", { name: "Auswählen" })
      .click();
    await visible(
      "the live panel of the chosen channel",
      main.getByRole("heading", { name: "Raid-Planung", level: 2 }),
    );

    await communities
      .getByRole("button", { name: /Halvenkor Community/ })
      .click();
    await visible(
      "the other community's heading",
      main.getByRole("heading", { name: "Halvenkor Community" }),
    );
    await untilText(
      "the stage channel",
      channelRow(main, "Hilfe & Support"),
      "Hilfe & Support stage — / 25 Teilnehmer Auswählen",
    );
    await visible(
      "the live panel of its first channel",
      main.getByRole("heading", { name: "Lobby", level: 2 }),
    );
    await expectAccessible(main, "the channels of the second community");
    await shoot(main, "voice-channels.png");
  }));

test("a join whose media connection fails leaves the participation again and shows why", () =>
  onStage("voice-media-failure", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openVoice(main);
    await visible("the join button", joinButton(main));
    await control("DELETE", "/control/requests");
    // Holds the leave a moment, so the joined controls can be seen meanwhile.
    await simulator.fault({
      service: "api",
      method: "POST",
      path: "/api/v1/chorvane/voice/sessions/*/leave",
      delay_ms: 6000,
      times: 1,
    });

    await joinButton(main).click();
    await visible(
      "the joined controls",
      main.getByRole("button", { name: "Verlassen" }),
    );
    await visible(
      "the microphone toggle",
      main.getByRole("button", { name: "Mikrofon an" }),
    );
    await shoot(main, "voice-joined.png");
    await expectAccessible(main, "the joined controls");

    await visible("the error bar", errorBar(main), 30_000);
    await visible("the join button again", joinButton(main));
    await untilText("the connection", connection(main), "Nicht verbunden");
    await expectJoinedAndLeft();
    assert.notEqual(
      (await errorBar(main).innerText()).trim(),
      "",
      "the error bar names the failure",
    );
    await expectAccessible(main, "the failed join");
    await shoot(main, "voice-join-failed.png");
    await shootAtMinimum(main, "voice-join-failed-1120x700.png");

    await errorBar(main).getByRole("button", { name: "Schließen" }).click();
    await until("the error bar", () => errorBar(main).count(), 0);
  }));

test("a join with an unknown runtime contract is refused and left again", () =>
  onStage("voice-contract", async (stage) => {
    await control("POST", "/control/voice", {
      runtime_contract: "chorvane-rtc/2",
    });
    await signIn(stage);
    const main = await openMain(stage);
    await openVoice(main);
    await visible("the join button", joinButton(main));
    await control("DELETE", "/control/requests");

    assert.equal(
      await joinAndExpectFailure(main),
      "CHORVANE_RUNTIME_CONTRACT_UNSUPPORTED Schließen",
    );
    await expectJoinedAndLeft();
  }));

test("while Chorvane is not ready nobody can join or choose a channel", () =>
  onStage("voice-not-ready", async (stage) => {
    await control("POST", "/control/voice", { ready: false });
    await signIn(stage);
    const main = await openMain(stage);
    await openVoice(main);

    await untilText(
      "the state block",
      voiceState(main),
      "Chorvane nicht bereit Region eu-central",
    );
    await visible("the join button", joinButton(main));
    assert.equal(await joinButton(main).isDisabled(), true);
    assert.equal(
      await channelRow(main, "Raid-Planung")
        .getByRole("button", { name: "Auswählen" })
        .isDisabled(),
      true,
    );
    await expectAccessible(main, "the voice section while not ready");
    await shoot(main, "voice-not-ready.png");
  }));
