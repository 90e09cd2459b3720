import type { Page } from "playwright-core";
import type { Stage } from "../harness/browser";
import { until, untilText, visible } from "../harness/wait";

export const signInLabel = "Mit Halvenkor anmelden";

/** Signs in from the login window as a user would; returns that page. */
export async function signIn(stage: Stage): Promise<Page> {
  const auth = await stage.open("auth");
  await visible("the login screen", auth.getByTestId("login-screen"));
  await auth.getByRole("button", { name: signInLabel }).click();
  await visible(
    "the sign-in confirmation",
    auth.getByTestId("login-confirmation"),
  );
  return auth;
}

/** Opens the main window of a signed-in session and waits for its frame. */
export async function openMain(stage: Stage): Promise<Page> {
  const main = await stage.open("main");
  await visible("the main frame", main.getByTestId("main-frame"));
  return main;
}

export function ownPresence(page: Page) {
  return page.getByTestId("account-block").getByTestId("own-presence");
}

export async function expectSignedInWindows(stage: Stage): Promise<void> {
  await until("visible windows", () => stage.devhost.visibleWindows(), [
    "friends",
  ]);
}

export async function expectLoginScreen(
  page: Page,
  what: string,
): Promise<void> {
  await visible(`${what}: the login screen`, page.getByTestId("login-screen"));
  await untilText(
    `${what}: the sign-in button`,
    page.getByRole("button", { name: signInLabel }),
    signInLabel,
  );
}
