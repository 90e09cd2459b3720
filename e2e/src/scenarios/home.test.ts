import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { openedURIs } from "../harness/browserStandIn";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import { noSpinnerIn, openTopTab, screenshotBothSizes } from "./home";
import { detailHeader } from "./servers";

// Lena's stopped Minecraft server of the default scenario.
const stoppedServer = "Kreativwelt Hoffmann";
const tradeFairPage = "http://127.0.0.1:47814/gamescom";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("home.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

test("home shows the dashboard's servers and follows one that starts", () =>
  onStage("home-servers", async (stage) => {
    await signIn(stage);
    const dashboard = (await stage.devhost.call(
      "DashboardService",
      "Load",
    )) as {
      servers: { name: string }[];
    };
    const main = await openMain(stage);
    const home = main.getByTestId("home-page");
    await visible("the home view", home);

    const cards = home.getByTestId("home-server-card");
    await until(
      "the home's server cards",
      async () => (await cards.allInnerTexts()).length,
      Math.min(4, dashboard.servers.length),
    );
    const texts = await cards.allInnerTexts();
    for (const server of dashboard.servers.slice(0, 4))
      assert.ok(
        texts.some((text) => text.includes(server.name)),
        `a card names ${server.name}: ${JSON.stringify(texts)}`,
      );
    const card = cards.filter({ hasText: stoppedServer });
    assert.match(await card.innerText(), /Gestoppt/);
    await visible(
      "the running server's join button",
      cards
        .filter({ hasText: "Wikinger-Festung" })
        .getByRole("button", { name: "Beitreten" }),
    );
    await untilText(
      "the greeting",
      home.getByText(/^Willkommen zurück/),
      "Willkommen zurück, Lena Hoffmann.",
    );
    await control("POST", "/control/presence", {
      user: "mara",
      status: "online",
      activity: {
        type: "game",
        game_id: "valheim",
        game_name: "Valheim",
        server_id: "gs_valheim01",
        server_name: "Wikinger-Festung",
      },
    });
    await until(
      "Mara's card on the friends shelf",
      async () =>
        (
          await home
            .getByTestId("home-friend")
            .filter({ hasText: "Mara Schulz" })
            .innerText()
        ).replace(/\s+/g, " "),
      "M Mara Schulz SPIELT Valheim · Wikinger-Festung",
      30_000,
    );
    await noSpinnerIn(main, ".home-page", "the loaded home");
    await expectAccessible(main, "the home view");
    await screenshotBothSizes(main, "home");

    await card.getByRole("button", { name: "Serverübersicht öffnen" }).click();
    await visible("the servers page", main.getByTestId("servers-page"));
    await main.getByRole("button", { name: "Server starten" }).click();
    await until(
      "the started server's header",
      async () => (await detailHeader(main).innerText()).includes("Online"),
      true,
      45_000,
    );

    await openTopTab(main, "ÜBERSICHT");
    await until(
      "the home card of the started server",
      async () => /Online/.test(await card.innerText()),
      true,
    );
    await visible(
      "the started server's join button",
      card.getByRole("button", { name: "Beitreten" }),
    );
    await untilText(
      "the online count",
      home.getByTestId("home-stat-servers"),
      "Server online 3",
    );
  }));

test("the trade-fair banner opens the fair's page in the system browser", () =>
  onStage("home-trade-fair", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    const banner = main
      .getByRole("region", { name: "gamescom 2027" })
      .getByRole("button", { name: /gamescom 2027/ });
    await banner.click();
    await until(
      "the opened trade-fair page",
      async () => openedURIs(stage.devhost.standInDir).includes(tradeFairPage),
      true,
    );
    assert.equal(
      await main.getByText(/gamescom-Webseite konnte nicht/).count(),
      0,
    );
  }));

test("community shows the platform's status, history, news and reviews, and takes a review", () =>
  onStage("community", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openTopTab(main, "COMMUNITY");
    const page = main.getByTestId("community-page");
    const hero = page.getByTestId("status-hero");
    await untilText("the status heading", hero.locator("h2"), "Alles läuft");
    await until(
      "the listed services",
      () => page.getByTestId("status-service").count(),
      6,
    );
    await until(
      "the history tracks",
      () => page.getByTestId("status-track").count(),
      6,
    );
    await visible("a news card", page.getByTestId("news-card").first());
    await visible("a review", page.getByTestId("review").first());
    await noSpinnerIn(main, ".community-page", "the loaded community");
    await expectAccessible(main, "the community view");
    await screenshotBothSizes(main, "community");

    const news = page.getByTestId("news-card").first();
    await news.scrollIntoViewIfNeeded();
    await main.screenshot({
      path: path.join(artifactsDir, "community-news.png"),
    });
    await news.click();
    const dialog = main.getByRole("dialog");
    await visible("the announcement dialog", dialog);
    await expectAccessible(main, "the announcement dialog");
    await main.screenshot({
      path: path.join(artifactsDir, "community-announcement.png"),
    });
    await main.keyboard.press("Escape");
    await until("the announcement dialog closed", () => dialog.count(), 0);

    await page.getByRole("textbox", { name: "Anzeigename" }).fill("Lena H.");
    await page.getByRole("combobox", { name: "Bewertung" }).selectOption("4");
    await page.getByRole("textbox", { name: "Titel" }).fill("Läuft stabil");
    await page
      .getByRole("textbox", { name: "Bewertung" })
      .fill("Schneller Support, Server laufen ohne Probleme.");
    await page.getByRole("button", { name: "Bewertung einreichen" }).click();
    const own = page.getByTestId("own-review");
    await visible("the own review", own);
    assert.match(await own.innerText(), /Läuft stabil/);
    assert.match(await own.innerText(), /Status: pending/);

    await control("POST", "/control/platform", { degraded: true });
    await page.getByRole("button", { name: "Status aktualisieren" }).click();
    await untilText("the status heading", hero.locator("h2"), "Eingeschränkt");
    await screenshotBothSizes(main, "community-degraded");
  }));

test("failing home and community loads end in German messages without a stuck spinner", () =>
  onStage("home-faults", async (stage) => {
    await simulator.fault({
      service: "api",
      method: "GET",
      path: "/api/v1/gameservers",
      status: 500,
      code: "INTERNAL_ERROR",
      message: "Datenbank nicht erreichbar",
      times: 1,
    });
    await signIn(stage);
    const main = await openMain(stage);
    const home = main.getByTestId("home-page");
    await visible(
      "the home's error",
      home.getByText(
        "Einige Informationen konnten gerade nicht geladen werden. Bitte versuche es erneut.",
      ),
    );
    await noSpinnerIn(main, ".home-page", "the failed home");
    await home.getByRole("button", { name: "Erneut laden" }).click();
    await visible(
      "the servers after the reload",
      home.getByTestId("home-server-card").first(),
    );
    assert.equal(await home.getByRole("alert").count(), 0);

    await simulator.fault({
      service: "api",
      method: "GET",
      path: "/api/v1/platform/status/history",
      status: 503,
      code: "SERVICE_UNAVAILABLE",
      message: "Wartung",
      times: 1,
    });
    await openTopTab(main, "COMMUNITY");
    const page = main.getByTestId("community-page");
    await visible(
      "the community's error",
      page.getByText(
        "Einige Community-Informationen konnten gerade nicht geladen werden.",
      ),
    );
    await untilText(
      "the status heading",
      page.getByTestId("status-hero").locator("h2"),
      "Unbekannt",
    );
    await noSpinnerIn(main, ".community-page", "the failed community");
    await expectAccessible(main, "the community view with its error");
    await page.getByRole("button", { name: "Erneut laden" }).click();
    await untilText(
      "the status heading after the reload",
      page.getByTestId("status-hero").locator("h2"),
      "Alles läuft",
    );
    assert.equal(await page.getByText(/Community-Informationen/).count(), 0);
  }));

test("the operations page follows a server action to its end", () =>
  onStage("operations", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await stage.devhost.call("ServerService", "Start", ["gs_mc01"]);
    await main
      .getByRole("contentinfo")
      .getByRole("button", { name: "Vorgänge" })
      .click();
    const page = main.getByTestId("operations-page");
    const card = page
      .getByTestId("operation-card")
      .filter({ hasText: "Server wird gestartet" })
      .filter({ hasText: stoppedServer });
    await visible("the start operation", card);
    await until(
      "the finished start operation",
      async () => /Abgeschlossen/.test(await card.innerText()),
      true,
      45_000,
    );
    await page.getByRole("button", { name: /^Abgeschlossen/ }).click();
    await visible("the operation among the completed ones", card);
    await noSpinnerIn(main, ".operations-page", "the loaded operations");
    await expectAccessible(main, "the operations page");
    await screenshotBothSizes(main, "operations");
  }));
