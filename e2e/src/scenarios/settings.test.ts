import assert from "node:assert/strict";
import path from "node:path";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { expectAccessible } from "../harness/axe";
import { onStage } from "../harness/browser";
import { artifactsDir } from "../harness/paths";
import { control, Simulator } from "../harness/simulator";
import { until, untilText, visible } from "../harness/wait";
import { expectLoginScreen, openMain, signIn } from "./flows";
import {
  gifImage,
  noSpinnerIn,
  openAccount,
  openAccountTab,
  openSettings,
  pngImage,
} from "./settings";

// Lena of the default scenario: "Lena Hoffmann", three servers (so the
// platform refuses to delete her account), demo password "demo-passwort".
const lenaEmail = "lena@demo.halvenkor.de";
const lenaPassword = "demo-passwort";
const generalFailure = "Die Kontodaten konnten nicht aktualisiert werden.";
const minimumSize = { width: 1120, height: 700 };

let simulator: Simulator;

before(async () => {
  simulator = await Simulator.start("settings.simulator.log");
});
after(() => simulator?.stop());
beforeEach(() => simulator.reset());

interface LoggedRequest {
  method: string;
  path: string;
  body: Record<string, unknown> | null;
}

async function requestsTo(
  method: string,
  prefix: string,
): Promise<LoggedRequest[]> {
  const { requests } = await control<{ requests: LoggedRequest[] }>(
    "GET",
    `/control/requests?service=api&method=${method}&path_prefix=${encodeURIComponent(prefix)}`,
  );
  return requests;
}

async function shoot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: path.join(artifactsDir, name) });
}

/** The same view at the main window's minimum size, then back. */
async function shootAtMinimum(page: Page, name: string): Promise<void> {
  const size = page.viewportSize();
  await page.setViewportSize(minimumSize);
  await shoot(page, name);
  if (size) await page.setViewportSize(size);
}

const settingsSwitch = (main: Page, title: string) =>
  main.getByRole("switch", { name: title, exact: true });

const statusLine = (main: Page) =>
  main.getByTestId("account-view").locator(".panel-success");
const errorLine = (main: Page) =>
  main.getByTestId("account-view").locator(".panel-error");

test("a new display name reaches the profile chip of the main window and the friends window", () =>
  onStage("settings-display-name", async (stage) => {
    await signIn(stage);
    const friends = await stage.open("friends");
    await visible("the friends window", friends.getByTestId("friends-window"));
    const main = await openMain(stage);
    await openAccount(main);

    const field = main.getByLabel("Anzeigename", { exact: true });
    assert.equal(await field.inputValue(), "Lena Hoffmann");
    await expectAccessible(main, "the account panel's Profil tab");
    await shoot(main, "settings-account.png");
    await shootAtMinimum(main, "settings-account-1120x700.png");

    await field.fill("  Lena   Sturm ");
    await main.getByRole("button", { name: "Profil speichern" }).click();
    await untilText(
      "the success line",
      statusLine(main),
      "Dein Profil wurde gespeichert und sofort in Tavonix aktualisiert.",
    );
    await until(
      "the name in the profile chip",
      async () =>
        (await main.getByTestId("profile-chip").innerText())
          .replace(/\s+/g, " ")
          .includes("Lena Sturm"),
      true,
    );
    await untilText(
      "the name in the friends window",
      friends.locator(".friends-window-name"),
      "Lena Sturm",
    );
    await untilText(
      "the name on the account card",
      main
        .getByRole("region", { name: "Halvenkor Konto" })
        .getByRole("heading"),
      "Lena Sturm",
    );
    const [patch] = await requestsTo("PATCH", "/api/v1/account/profile");
    assert.equal(patch?.body?.display_name, "Lena   Sturm");
  }));

test("an avatar is checked before upload, shown everywhere after it, and removed only after asking", () =>
  onStage("settings-avatar", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openAccount(main);
    const chooser = main.getByTestId("avatar-chooser");

    await chooser.setInputFiles({
      name: "bild.gif",
      mimeType: "image/gif",
      buffer: gifImage,
    });
    await untilText(
      "the refusal of a GIF",
      errorLine(main),
      "Bitte wähle ein PNG- oder JPEG-Bild aus.",
    );
    await chooser.setInputFiles({
      name: "breit.png",
      mimeType: "image/png",
      buffer: pngImage(4097, 100),
    });
    await untilText(
      "the refusal of a 4097 × 100 picture",
      errorLine(main),
      "Das Profilbild muss zwischen 32 und 4096 Pixel groß sein.",
    );
    assert.deepEqual(await requestsTo("POST", "/api/v1/account/avatar"), []);

    await chooser.setInputFiles({
      name: "lena.png",
      mimeType: "image/png",
      buffer: pngImage(48, 48),
    });
    await untilText(
      "the upload's success line",
      statusLine(main),
      "Dein neues Profilbild ist jetzt in Tavonix sichtbar.",
    );
    const chipImage = main.getByTestId("profile-chip").locator("img");
    await until(
      "the profile chip's picture",
      async () =>
        chipImage.evaluate((image: HTMLImageElement) => ({
          path: new URL(image.src).pathname.startsWith("/api/v1/avatars/"),
          width: image.naturalWidth,
        })),
      { path: true, width: 48 },
    );
    const cardImage = main
      .getByRole("region", { name: "Halvenkor Konto" })
      .locator("img");
    assert.equal(
      await cardImage.getAttribute("src"),
      await chipImage.getAttribute("src"),
    );
    await shoot(main, "settings-account-avatar.png");

    await main.getByRole("button", { name: "Bild entfernen" }).click();
    const question = main.getByRole("alertdialog");
    await visible("the removal question", question);
    await expectAccessible(main, "the avatar removal question");
    await question.getByRole("button", { name: "Bild entfernen" }).click();
    await untilText(
      "the removal's success line",
      statusLine(main),
      "Dein Profilbild wurde entfernt.",
    );
    await until("the profile chip's picture gone", () => chipImage.count(), 0);
    await visible(
      "the chooser button again",
      main.getByRole("button", { name: "Profilbild auswählen" }),
    );
  }));

test("a notification switch survives a reload, and the notification switches lock without desktop notifications", () =>
  onStage("settings-switches", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openSettings(main);
    const online = settingsSwitch(main, "Freund geht online");
    await until("the switch enabled", () => online.isEnabled(), true);
    assert.equal(await online.getAttribute("aria-checked"), "true");
    await expectAccessible(main, "the Tavonix settings panel");
    await shoot(main, "settings-client.png");
    await shootAtMinimum(main, "settings-client-1120x700.png");

    await online.click();
    await until(
      "the stored switch",
      async () =>
        (
          (await stage.devhost.call("SettingsService", "Load")) as {
            notifyFriendOnline?: boolean;
            lastSection?: string;
          }
        ).notifyFriendOnline,
      false,
    );

    await main.reload();
    await visible(
      "the settings after the reload",
      main.getByTestId("settings-page"),
    );
    const reloaded = settingsSwitch(main, "Freund geht online");
    await until("the switch enabled", () => reloaded.isEnabled(), true);
    assert.equal(await reloaded.getAttribute("aria-checked"), "false");
    const stored = (await stage.devhost.call("SettingsService", "Load")) as {
      lastSection?: string;
    };
    assert.equal(stored.lastSection, "settings");

    await settingsSwitch(main, "Desktop-Meldungen").click();
    for (const title of [
      "Halvenkor Benachrichtigungen",
      "Freundschaftsanfragen",
      "Freund geht online",
      "Freund startet ein Spiel",
      "Direktnachrichten",
    ])
      await until(
        `"${title}" locked`,
        () => settingsSwitch(main, title).isDisabled(),
        true,
      );
    assert.equal(
      await settingsSwitch(main, "Beim Start minimiert").isEnabled(),
      true,
    );

    await settingsSwitch(main, "Reduzierte Animationen").click();
    await until(
      "reduced motion in this window",
      () => main.evaluate(() => document.documentElement.dataset.reducedMotion),
      "true",
    );
  }));

test("a failing profile save shows its message and leaves no spinner behind", () =>
  onStage("settings-save-fault", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openAccount(main);
    await simulator.fault({
      service: "api",
      method: "PATCH",
      path: "/api/v1/account/profile",
      status: 500,
      code: "INTERNAL",
      message: "Datenbank nicht erreichbar",
      delay_ms: 1500,
      times: 1,
    });

    await main.getByLabel("Anzeigename", { exact: true }).fill("Lena Sturm");
    await main.getByRole("button", { name: "Profil speichern" }).click();
    const busy = main.getByRole("button", { name: "Speichert …" });
    await visible("the busy save button", busy);
    assert.equal(await busy.isDisabled(), true);

    await untilText("the error line", errorLine(main), generalFailure);
    await noSpinnerIn(main, "after the failure", ".account-view");
    const save = main.getByRole("button", { name: "Profil speichern" });
    assert.equal(await save.isEnabled(), true);
    assert.match(
      await main.getByTestId("profile-chip").innerText(),
      /Lena Hoffmann/,
    );

    await save.click();
    await untilText(
      "the retry's success line",
      statusLine(main),
      "Dein Profil wurde gespeichert und sofort in Tavonix aktualisiert.",
    );
    assert.equal(await errorLine(main).count(), 0);
  }));

test("privacy is saved and a new password signs out", () =>
  onStage("settings-password", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openAccount(main);

    await openAccountTab(main, "Privatsphäre");
    await main
      .getByRole("combobox", { name: "Online-Status" })
      .selectOption({ label: "Niemand" });
    await main.getByRole("button", { name: "Privatsphäre speichern" }).click();
    await untilText(
      "the privacy success line",
      statusLine(main),
      "Deine Privatsphäre-Einstellungen wurden gespeichert.",
    );
    await expectAccessible(main, "the Privatsphäre tab");

    await openAccountTab(main, "Sicherheit");
    await visible(
      "the sign-in of this session",
      main
        .getByTestId("security-event")
        .filter({ hasText: "Anmeldung" })
        .first(),
    );
    await expectAccessible(main, "the Sicherheit tab");
    await main
      .getByRole("heading", { name: "Anmeldeverlauf" })
      .scrollIntoViewIfNeeded();
    await shoot(main, "settings-account-security.png");

    const newPassword = "tavonix-sicher-2026";
    await main.getByLabel("Aktuelles Passwort").fill(lenaPassword);
    await main.getByLabel("Neues Passwort", { exact: true }).fill(newPassword);
    await main.getByLabel("Neues Passwort bestätigen").fill(`${newPassword}!`);
    await main.getByRole("button", { name: "Passwort ändern" }).click();
    await untilText(
      "the mismatch",
      errorLine(main),
      "Die Bestätigung stimmt nicht mit dem neuen Passwort überein.",
    );
    assert.deepEqual(await requestsTo("POST", "/api/v1/account/password"), []);

    await main.getByLabel("Neues Passwort bestätigen").fill(newPassword);
    await main.getByRole("button", { name: "Passwort ändern" }).click();
    await expectLoginScreen(main, "the main window after the password change");
    assert.equal(
      (await requestsTo("POST", "/api/v1/account/password")).length,
      1,
    );
    const { accounts } = await control<{
      accounts: { id: string; password: string | null }[];
    }>("GET", "/control/accounts");
    assert.equal(
      accounts.find((account) => account.id === "usr_lena")?.password,
      newPassword,
    );
  }));

test("account deletion needs the e-mail address and a confirmation; a conflict keeps the account", () =>
  onStage("settings-deletion", async (stage) => {
    await signIn(stage);
    const main = await openMain(stage);
    await openAccount(main);
    await openAccountTab(main, "Sicherheit");

    const remove = main.getByRole("button", {
      name: "Konto endgültig löschen",
    });
    const email = main.getByLabel("E-Mail zur Bestätigung");
    assert.equal(await remove.isDisabled(), true);
    await email.fill("lena@demo.halvenkor");
    assert.equal(await remove.isDisabled(), true);
    await email.fill(`  ${lenaEmail.toUpperCase()} `);
    await until("the deletion offered", () => remove.isEnabled(), true);

    await remove.click();
    const question = main.getByRole("alertdialog");
    await visible(
      "the deletion question",
      question.getByText(
        "Konto endgültig löschen? Diese Aktion kann nicht rückgängig gemacht werden.",
      ),
    );
    await expectAccessible(main, "the account deletion question");
    await shoot(main, "settings-delete-confirmation.png");
    await shootAtMinimum(main, "settings-delete-confirmation-1120x700.png");

    await question.getByRole("button", { name: "Abbrechen" }).click();
    await until("the question closed", () => question.count(), 0);
    assert.deepEqual(await requestsTo("DELETE", "/api/v1/account"), []);

    await remove.click();
    await question
      .getByRole("button", { name: "Konto endgültig löschen" })
      .click();
    await untilText(
      "the conflict",
      errorLine(main),
      "Das Konto kann wegen vorhandener Verträge, Bestellungen, Rechnungen oder anderer aufzubewahrender Daten nicht direkt gelöscht werden. Bitte wende dich an den Support.",
    );
    const [deletion] = await requestsTo("DELETE", "/api/v1/account");
    assert.equal(deletion?.body?.confirm_email, lenaEmail.toUpperCase());
    await visible("the main frame still", main.getByTestId("main-frame"));
    await noSpinnerIn(main, "after the conflict", ".account-view");
  }));
