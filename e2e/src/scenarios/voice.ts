import type { Page } from "playwright-core";
import { visible } from "../harness/wait";

/** Opens Chorvane from the sidebar's sections. */
export async function openVoiceSection(main: Page): Promise<void> {
  await main
    .getByRole("navigation", { name: "Bereiche" })
    .getByRole("button", { name: /Chorvane/ })
    .click();
  await visible("the voice section", main.getByTestId("voice-page"));
}
