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
  chatMessages,
  chatPanel,
  friendRow,
  groupOf,
  noSpinner,
  openFriendsPage,
} from "./friends";

// Lena's circle in the default scenario: Jonas (offline), Mara (in Valheim on
// a joinable server), Tobias (offline), Aylin (away) and Felix (busy in
// Counter-Strike 2); Sophie asked her, she asked Emre.
let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("friends.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

function shot(name: string) {
  return { path: path.join(artifactsDir, name), fullPage: false };
}

test("a user is found, asked for friendship and the request is confirmed by a toast", () =>
  onStage(
    "friends-request",
    async (stage) => {
      await signIn(stage);
      const main = await openMain(stage);
      await openFriendsPage(main);
      await untilText(
        "Mara's presence",
        friendRow(main, "Mara Schulz").locator(".friend-presence"),
        "Spielt Valheim",
      );
      await visible(
        "the disabled join button",
        friendRow(main, "Mara Schulz").getByRole("button", {
          name: "Beitreten noch nicht verfügbar",
        }),
      );
      await untilText(
        "the outgoing count",
        main
          .getByRole("group", { name: "Freundschaftsanfragen" })
          .getByRole("button", { name: /^Ausgehend/ }),
        "Ausgehend 1",
      );
      await noSpinner("the friends page", main.getByTestId("friends-page"));
      await expectAccessible(main, "the friends page");
      await main.screenshot(shot("friends-page.png"));

      await main.getByRole("button", { name: "Freund hinzufügen" }).click();
      const dialog = main.getByRole("dialog", { name: "Freund hinzufügen" });
      await visible("the add dialog", dialog);
      await visible(
        "the hint for short queries",
        dialog.getByText("Mindestens zwei Zeichen eingeben."),
      );
      const field = dialog.getByRole("searchbox");
      await field.fill("e");
      await field.pressSequentially("m");
      const emre = dialog
        .getByTestId("user-search-row")
        .filter({ hasText: "Emre" });
      await untilText(
        "Emre's button (already asked)",
        emre.getByRole("button"),
        "Ausstehend",
      );
      await field.fill("mara");
      await untilText(
        "Mara's button",
        dialog
          .getByTestId("user-search-row")
          .filter({ hasText: "Mara Schulz" })
          .getByRole("button"),
        "Bereits befreundet",
      );

      await field.fill("nina");
      const nina = dialog
        .getByTestId("user-search-row")
        .filter({ hasText: "Nina Fischer" });
      await nina.getByRole("button", { name: "Hinzufügen" }).click();
      await visible(
        "the success line",
        dialog.getByText("Anfrage an Nina Fischer erfolgreich gesendet."),
      );
      await untilText("Nina's button", nina.getByRole("button"), "Ausstehend");
      await until(
        "the request toast",
        async () =>
          stage.devhost
            .notifications()
            .filter((n) => n.summary === "Freundschaftsanfrage gesendet")
            .map((n) => n.body),
        ["Anfrage an Nina Fischer wurde erfolgreich gesendet."],
      );
      await expectAccessible(main, "the add dialog");
      await main.screenshot(shot("friends-add-dialog.png"));
      await main.keyboard.press("Escape");
      await until("the add dialog closed", () => dialog.count(), 0);
      await untilText(
        "the outgoing count",
        main
          .getByRole("group", { name: "Freundschaftsanfragen" })
          .getByRole("button", { name: /^Ausgehend/ }),
        "Ausgehend 2",
      );

      // The smallest main window still shows both columns.
      await main.setViewportSize({ width: 1120, height: 700 });
      await main.screenshot(shot("friends-page-minimum.png"));
    },
    false,
    true,
  ));

test("an incoming request is accepted and a friend's presence change arrives live", () =>
  onStage("friends-accept", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openFriendsPage(main);
    const incoming = main
      .getByRole("group", { name: "Freundschaftsanfragen" })
      .getByRole("button", { name: /^Eingehend/ });
    await untilText("the incoming count", incoming, "Eingehend 1");

    await control("POST", "/control/friend-requests", {
      from: "hannah",
      to: "lena",
    });
    await untilText("the incoming count", incoming, "Eingehend 2", 30_000);
    await incoming.click();
    const dialog = main.getByRole("dialog", { name: "Freundschaftsanfragen" });
    const rows = dialog
      .getByRole("list", { name: "Eingehende Anfragen" })
      .getByTestId("friend-request-row");
    await until("the incoming requests", () => rows.count(), 2);
    await expectAccessible(main, "the requests dialog");
    await main.screenshot(shot("friends-requests-dialog.png"));

    await rows
      .filter({ hasText: "Hannah Becker" })
      .getByRole("button", { name: "Annehmen" })
      .click();
    await until("the incoming requests", () => rows.count(), 1);
    await visible("Sophie's request", rows.filter({ hasText: "Sophie" }));
    await main.keyboard.press("Escape");
    await visible("Hannah as a friend", friendRow(main, "Hannah Becker"));
    await untilText("the incoming count", incoming, "Eingehend 1");

    assert.equal(await groupOf(main, "Jonas Weber"), "Offline");
    await simulator.setPresence("jonas", "online");
    await until(
      "Jonas's group after he came online",
      () => groupOf(main, "Jonas Weber"),
      "Online",
    );
    await untilText(
      "Jonas's presence",
      friendRow(main, "Jonas Weber").locator(".friend-presence"),
      "Online",
    );
  }));

test("a chat goes both ways, keeps the text when sending fails and opens on a friend's message", () =>
  onStage("friends-chat", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openFriendsPage(main);
    await friendRow(main, "Mara Schulz").getByText("Mara Schulz").click();
    await main
      .getByTestId("friend-detail")
      .getByRole("button", { name: "Nachricht senden" })
      .click();
    const chat = chatPanel(main, "Mara Schulz");
    await visible("the chat with Mara", chat);
    await until(
      "the seeded conversation",
      async () => (await chatMessages(chat)).length,
      3,
    );
    const input = chat.getByRole("textbox");
    await until(
      "focus in the composer",
      () => input.evaluate((e) => e === document.activeElement),
      true,
    );

    await input.pressSequentially("Bin gleich da");
    await input.press("Shift+Enter");
    await input.pressSequentially("bis dann!");
    await input.press("Enter");
    await until(
      "the sent message",
      async () => (await chatMessages(chat)).at(-1),
      "Bin gleich da\nbis dann!",
    );
    assert.equal(await input.inputValue(), "");
    // Mara writes back by herself after a few seconds; polling brings it.
    await until(
      "Mara's answer",
      async () => (await chatMessages(chat)).length,
      5,
      30_000,
    );
    assert.deepEqual(
      await chat
        .getByTestId("chat-message")
        .evaluateAll((items) =>
          items.slice(-2).map((item) => (item as HTMLElement).dataset.own),
        ),
      ["true", "false"],
    );
    await noSpinner("the chat", chat);
    await expectAccessible(main, "the chat panel");
    await main.screenshot(shot("friends-chat.png"));

    await simulator.fault({
      service: "api",
      method: "POST",
      path: "/api/v1/conversations/*/messages",
      status: 503,
      code: "SERVICE_UNAVAILABLE",
      times: 1,
    });
    await input.fill("Das geht schief");
    await chat.getByRole("button", { name: "Senden" }).click();
    await visible(
      "the send failure",
      chat.getByText("Nachricht konnte nicht gesendet werden."),
    );
    assert.equal(await input.inputValue(), "Das geht schief");
    await untilText(
      "the send button after the failure",
      chat.locator(".chat-compose button"),
      "Senden",
    );
    await noSpinner("the chat after the failure", chat);
    await input.press("Enter");
    await until(
      "the message sent again",
      async () => (await chatMessages(chat)).at(-1),
      "Das geht schief",
    );
    assert.equal(
      (await chatMessages(chat)).filter((m) => m === "Das geht schief").length,
      1,
    );

    await control("POST", "/control/messages", {
      from: "aylin",
      to: "lena",
      content: "Hast du kurz Zeit?",
    });
    const aylin = chatPanel(main, "Aylin Demir");
    await visible("the chat opened by Aylin's message", aylin, 45_000);
    await until(
      "Aylin's message",
      async () => (await chatMessages(aylin)).at(-1),
      "Hast du kurz Zeit?",
    );
    assert.equal(await chatPanel(main, "Mara Schulz").count(), 0);
    await aylin.getByRole("button", { name: "Chat schließen" }).click();
    await until("the chat closed", () => aylin.count(), 0);
  }));

test("blocking a friend after the question ends the friendship", () =>
  onStage("friends-block", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openFriendsPage(main);
    const felix = friendRow(main, "Felix Braun");
    await felix
      .getByRole("button", { name: "Weitere Aktionen für Felix Braun" })
      .click();
    await main.getByRole("menuitem", { name: "Blockieren" }).click();
    const question = main.getByRole("alertdialog", { name: "Felix Braun" });
    await visible("the block question", question);
    await visible(
      "the block text",
      question.getByText(
        "Wenn du diese Person blockierst, wird eine bestehende Freundschaft automatisch beendet.",
      ),
    );
    await expectAccessible(main, "the block question");
    await main.screenshot(shot("friends-block-question.png"));
    await question.getByRole("button", { name: "Blockieren" }).click();
    await until("the question closed", () => question.count(), 0);
    await until("Felix in the list", () => felix.count(), 0);

    await main.getByRole("button", { name: "Freund hinzufügen" }).click();
    const dialog = main.getByRole("dialog", { name: "Freund hinzufügen" });
    await dialog.getByRole("searchbox").fill("felix");
    await visible(
      "the empty search",
      dialog.getByText("Keine passenden Halvenkor-Benutzer gefunden."),
    );
  }));

test("the friends window shows the circle, the requests and chats, also with someone new", () =>
  onStage("friends-window-view", async (stage) => {
    await signIn(stage);
    const window = await stage.open("friends");
    await visible("the friends window", window.getByTestId("friends-window"));
    const list = window.getByTestId("friends-window-list");
    await until(
      "the friends in the window",
      () => list.getByTestId("window-friend-row").count(),
      5,
    );
    await untilText(
      "the own status",
      window.getByTestId("own-status"),
      "Online",
    );
    await visible(
      "Mara as a quick contact",
      window
        .getByRole("region", { name: "Schnellkontakte" })
        .getByRole("img", { name: "Mara Schulz · Spielt Valheim" }),
    );
    const requests = window.getByRole("button", {
      name: "1 eingehende Freundschaftsanfrage öffnen",
    });
    await visible("the request count button", requests);
    await noSpinner("the friends window", window.getByTestId("friends-window"));
    await expectAccessible(window, "the friends window");
    await window.screenshot(shot("friends-window.png"));

    await requests.click();
    const dialog = window.getByRole("dialog", {
      name: "Freundschaftsanfragen",
    });
    await visible(
      "Sophie's request",
      dialog.getByTestId("friend-request-row").filter({ hasText: "Sophie" }),
    );
    await expectAccessible(window, "the requests dialog in the window");
    await window.screenshot(shot("friends-window-requests.png"));
    await dialog.getByRole("button", { name: "Schließen" }).click();

    await list
      .getByTestId("window-friend-row")
      .filter({ hasText: "Aylin Demir" })
      .getByRole("button", { name: "Nachricht" })
      .click();
    const aylin = chatPanel(window, "Aylin Demir");
    await visible("the chat with Aylin", aylin);
    await noSpinner("the chat in the window", aylin);
    await expectAccessible(window, "the chat in the window");
    await window.screenshot(shot("friends-window-chat.png"));
    await aylin.getByRole("button", { name: "Chat schließen" }).click();

    // Someone who is not a friend writes: the window opens a chat, the page does not.
    const main = await openMain(stage);
    await openFriendsPage(main);
    await control("POST", "/control/messages", {
      from: "nina",
      to: "lena",
      content: "Hi, kennen wir uns?",
    });
    const nina = chatPanel(window, "Nina Fischer");
    await visible("the chat opened by Nina's message", nina, 45_000);
    // Only friends can talk on the platform, so that conversation stays shut.
    await visible(
      "the refused conversation",
      nina.getByText(
        "Der Chat konnte gerade nicht geöffnet werden. Bitte versuche es erneut.",
      ),
    );
    assert.equal(await main.getByTestId("chat-panel").count(), 0);
  }));
