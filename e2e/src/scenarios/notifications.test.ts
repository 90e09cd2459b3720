import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { accessTokenFor } from "../harness/customer";
import { apiOrigin, control, Simulator } from "../harness/simulator";
import { until, visible } from "../harness/wait";
import { openMain, signIn } from "./flows";
import { noSpinnerIn, screenshotBothSizes } from "./home";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("notifications.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

interface StoredNotice {
  id: string;
  title: string;
  read: boolean;
}

// Lena's inbox as the platform holds it.
async function storedInbox(): Promise<StoredNotice[]> {
  const token = await accessTokenFor("lena");
  const response = await fetch(`${apiOrigin}/api/v1/notifications?limit=200`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  assert.ok(response.ok, `GET /api/v1/notifications: ${response.status}`);
  return ((await response.json()) as { notifications: StoredNotice[] })
    .notifications;
}

async function badgeText(main: Page): Promise<string> {
  const badge = main.getByTestId("notification-badge");
  return (await badge.count()) === 0 ? "" : (await badge.innerText()).trim();
}

test("a new notification raises the count and can be read and deleted", () =>
  onStage("notifications", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    const before = (await storedInbox()).filter((n) => !n.read).length;
    await until(
      "the unread count",
      () => badgeText(main),
      before ? String(before) : "",
    );

    const title = "Neue Firmware am Knoten Frankfurt";
    await control("POST", "/control/notifications", {
      user: "lena",
      type: "announcement.maintenance",
      title,
      body: "Heute ab 23 Uhr sind kurze Unterbrechungen möglich.",
    });
    await until(
      "the raised count",
      () => badgeText(main),
      String(before + 1),
      30_000,
    );

    const bell = main.getByRole("button", { name: "Benachrichtigungen" });
    await bell.click();
    const popover = main.getByRole("dialog", { name: "Benachrichtigungen" });
    await visible("the notification centre", popover);
    const item = popover
      .getByTestId("notification-item")
      .filter({ hasText: title });
    await visible("the new notice", item);
    assert.match(await item.innerText(), /Halvenkor/i);
    assert.match(await item.innerText(), /· Neu/);
    await noSpinnerIn(main, ".notification-popover", "the loaded inbox");
    await expectAccessible(main, "the notification centre");
    await screenshotBothSizes(main, "notifications");

    await item.getByRole("button", { name: new RegExp(title) }).click();
    await until(
      "the lowered count",
      () => badgeText(main),
      before ? String(before) : "",
    );
    await until(
      "the notice read on the platform",
      async () => (await storedInbox()).find((n) => n.title === title)?.read,
      true,
    );

    const total = (await storedInbox()).length;
    await item.getByRole("button", { name: "Löschen" }).click();
    await until("the deleted notice", () => item.count(), 0);
    await until(
      "the platform's inbox",
      async () => (await storedInbox()).length,
      total - 1,
    );
    await visible(
      "the total in the filter",
      popover.getByRole("button", { name: `Alle ${total - 1}` }),
    );
  }));

test("all notices are marked read at once, and Escape closes the centre", () =>
  onStage("notifications-all-read", async (stage) => {
    await control("POST", "/control/notifications", {
      user: "lena",
      type: "support.ticket",
      title: "Antwort vom Support",
      body: "Wir haben dein Ticket beantwortet.",
    });
    await signIn(stage);
    const main = await openMain(stage);
    await until(
      "an unread count",
      async () => (await badgeText(main)) !== "",
      true,
    );

    await main.getByRole("button", { name: "Benachrichtigungen" }).click();
    const popover = main.getByRole("dialog", { name: "Benachrichtigungen" });
    await popover.getByRole("button", { name: /^Neu/ }).click();
    await popover.getByRole("button", { name: "Alle gelesen" }).click();
    await until("the cleared count", () => badgeText(main), "");
    await visible(
      "the empty unread list",
      popover.getByText("Du hast keine ungelesenen Meldungen."),
    );
    await until(
      "the platform's unread notices",
      async () => (await storedInbox()).filter((n) => !n.read).length,
      0,
    );

    await main.keyboard.press("Escape");
    await until("the closed centre", () => popover.count(), 0);
  }));
