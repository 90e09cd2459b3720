import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import { expectAccessible } from "../harness/axe";
import { holdSignIns, openedURIs } from "../harness/browserStandIn";
import type { Page } from "playwright-core";
import { onStage, type Stage } from "../harness/browser";
import {
  control,
  ssoOrigin,
  Simulator,
  type FaultSpec,
} from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import {
  expectLoginScreen,
  expectSignedInWindows,
  openMain,
  signIn,
  signInLabel,
} from "./flows";

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("session.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

/** Signs in, then reloads the main window while the token endpoint fails as given. */
async function reloadWhileRefreshFails(
  stage: Stage,
  fault: Omit<FaultSpec, "path">,
): Promise<Page> {
  // Tokens this short are always due, so a reload must refresh through the token endpoint.
  await simulator.tokenLifetimes(30);
  await signIn(stage);
  const main = await openMain(stage);
  await simulator.fault({
    service: "sso",
    method: "POST",
    path: "/api/v1/auth/sso/token",
    ...fault,
  });
  await main.reload();
  return main;
}

test("signing in from the login window reaches the signed-in mode", () =>
  onStage("sign-in", async (stage) => {
    const auth = await stage.open("auth");
    await expectLoginScreen(auth, "before sign-in");
    await until(
      "visible windows before sign-in",
      () => stage.devhost.visibleWindows(),
      ["auth"],
    );
    await expectAccessible(auth, "the login screen");
    // The sign-in button is the first stop, before the window buttons.
    await auth.keyboard.press("Tab");
    assert.equal(
      await auth.evaluate(() => document.activeElement?.textContent?.trim()),
      signInLabel,
    );

    await auth.keyboard.press("Enter");

    await untilText(
      "the login window's confirmation",
      auth.getByTestId("login-confirmation"),
      "Anmeldung erfolgreich …",
    );
    await expectAccessible(auth, "the sign-in confirmation");
    await expectSignedInWindows(stage);
    const opened = openedURIs(stage.devhost.standInDir);
    assert.equal(
      opened.length,
      1,
      `the system browser opened ${JSON.stringify(opened)}`,
    );
    assert.ok(
      opened[0].startsWith(`${ssoOrigin}/api/v1/auth/sso/authorize?`),
      opened[0],
    );
  }));

test("a sign-in waiting for the browser can be cancelled, and its link copied and opened again", () =>
  onStage("sign-in-cancel", async (stage) => {
    const browser = stage.devhost.standInDir;
    holdSignIns(browser, true);
    await stage.context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const auth = await stage.open("auth");
    await expectLoginScreen(auth, "before sign-in");
    await auth.getByRole("button", { name: signInLabel }).click();

    await visible(
      "the link of the waiting sign-in",
      auth.getByRole("button", { name: "Link kopieren" }),
    );
    const [address] = openedURIs(browser);
    assert.ok(
      address.startsWith(`${ssoOrigin}/api/v1/auth/sso/authorize?`),
      address,
    );
    await auth.getByRole("button", { name: "Link kopieren" }).click();
    await untilText(
      "the copy note",
      auth.getByTestId("login-pending").getByRole("status"),
      "Link kopiert.",
    );
    assert.equal(
      await auth.evaluate(() => navigator.clipboard.readText()),
      address,
    );
    await auth.getByRole("button", { name: "Link erneut öffnen" }).click();
    await until("the browser asked again", async () => openedURIs(browser), [
      address,
      address,
    ]);
    await expectAccessible(auth, "the login screen waiting for the browser");

    await auth.getByRole("button", { name: "Abbrechen" }).click();
    await expectLoginScreen(auth, "after cancelling");
    assert.equal(await auth.getByTestId("login-error").count(), 0);
    assert.equal(
      await auth.getByRole("button", { name: "Abbrechen" }).count(),
      0,
    );
    // The client no longer listens for the browser's return.
    const callback = new URL(address).searchParams.get("redirect_uri") ?? "";
    await until(
      "the loopback port after cancelling",
      () =>
        fetch(callback).then(
          () => "open",
          () => "closed",
        ),
      "closed",
    );

    holdSignIns(browser, false);
    await auth.getByRole("button", { name: signInLabel }).click();
    await untilText(
      "the login window's confirmation",
      auth.getByTestId("login-confirmation"),
      "Anmeldung erfolgreich …",
    );
    await expectSignedInWindows(stage);
  }));

test("a session the platform no longer accepts brings the login screen back with a note", () =>
  onStage("session-lost", async (stage) => {
    const main = await reloadWhileRefreshFails(stage, {
      status: 400,
      code: "INVALID_GRANT",
      message: "Sitzung widerrufen",
    });

    await untilText(
      "the note about the lost session",
      main.getByTestId("login-session-lost"),
      "Deine Halvenkor-Sitzung ist nicht mehr gültig. Bitte melde dich erneut an.",
    );
    assert.equal(await main.getByTestId("login-error").count(), 0);
    await expectAccessible(main, "the login screen after a lost session");
  }));

test("signing out from the Tavonix menu returns to the login screen", () =>
  onStage("sign-out", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);

    await main.getByRole("button", { name: "Tavonix", exact: true }).click();
    await main.getByText("Abmelden", { exact: true }).click();

    await expectLoginScreen(main, "after sign-out");
    await until(
      "visible windows after sign-out",
      () => stage.devhost.visibleWindows(),
      ["auth"],
    );
    // A reload must not bring the session back.
    await main.reload();
    await expectLoginScreen(main, "after sign-out and a reload");
  }));

const restoreFailures: {
  name: string;
  fault: Omit<FaultSpec, "path">;
  text: string;
}[] = [
  {
    name: "the token endpoint answers 503",
    fault: {
      status: 503,
      code: "SERVICE_UNAVAILABLE",
      message: "Wartungsarbeiten",
    },
    text: "Die Anmeldung konnte nicht abgeschlossen werden. Bitte versuche es erneut.",
  },
  {
    name: "the token endpoint drops the connection",
    fault: { drop: true },
    text: "Halvenkor ist momentan nicht erreichbar. Prüfe deine Netzwerkverbindung und versuche es erneut.",
  },
];

for (const { name, fault, text } of restoreFailures) {
  test(`a failed restore shows its message when ${name}, and a retry recovers`, () =>
    onStage(
      `restore-failure-${fault.drop ? "drop" : fault.status}`,
      async (stage) => {
        const main = await reloadWhileRefreshFails(stage, fault);

        await untilText(
          "the login error",
          main.getByTestId("login-error"),
          text,
        );
        await until(
          "visible windows after the failed restore",
          () => stage.devhost.visibleWindows(),
          ["auth"],
        );

        // Only a rejected token ends the session: once the endpoint is back, a retry restores it.
        await control("DELETE", "/control/faults");
        await main
          .getByRole("button", { name: "Anmeldung erneut prüfen" })
          .click();
        await visible(
          "the main frame after the retry",
          main.getByTestId("main-frame"),
        );
        await expectSignedInWindows(stage);
      },
    ));
}
