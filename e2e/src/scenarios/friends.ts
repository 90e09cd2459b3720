import type { Locator, Page } from "playwright-core";
import { until, visible } from "../harness/wait";

/** Opens the friends section from the sidebar and waits for the list. */
export async function openFriendsPage(main: Page): Promise<Page> {
  await main
    .getByRole("navigation", { name: "Bereiche" })
    .getByRole("button", { name: /^Freunde/ })
    .click();
  await visible("the friends page", main.getByTestId("friends-page"));
  await until(
    "the friends list loaded",
    async () => (await friendRows(main).count()) > 0,
    true,
  );
  return main;
}

export function friendRows(page: Page): Locator {
  return page.getByTestId("friend-row");
}

export function friendRow(page: Page, name: string): Locator {
  return friendRows(page).filter({ hasText: name });
}

/** The group heading a friend's row is listed under, e.g. "Online". */
export function groupOf(page: Page, name: string): Promise<string> {
  return friendRow(page, name).evaluate(
    (row) =>
      row
        .closest("section")
        ?.querySelector(".friend-group-head")
        ?.textContent?.replace(/^›/, "")
        .replace(/\(.*$/s, "")
        .trim() ?? "",
  );
}

export function chatPanel(page: Page, name: string): Locator {
  return page.getByRole("region", { name: `Chat mit ${name}` });
}

export function chatMessages(chat: Locator): Promise<string[]> {
  return chat.getByTestId("chat-message").locator("p").allInnerTexts();
}

/** No spinner is left anywhere in the locator. */
export async function noSpinner(what: string, scope: Locator): Promise<void> {
  await until(`${what}: spinners`, () => scope.locator(".spinner").count(), 0);
}
