import type { Locator, Page } from "playwright-core";
import { onStage, type Stage } from "../harness/browser";
import { visible } from "../harness/wait";
import { openMain, signIn, signInLabel } from "../scenarios/flows";

export interface Point {
  x: number;
  y: number;
}

/**
 * The desktop app offers no way into its page, so the same front end is laid
 * out once in Chromium at the window's size (through devhost) and the
 * element's centre is clicked in the real window. The targets are large
 * enough that the two engines' small differences in text metrics do not move
 * them off the spot.
 */
async function centreOf(
  title: string,
  open: (stage: Stage) => Promise<Page>,
  locate: (page: Page) => Locator,
  onSessionBus: boolean,
): Promise<Point> {
  let centre: Point | undefined;
  await onStage(
    title,
    async (stage) => {
      const target = locate(await open(stage));
      await visible(`${title}: the target in Chromium`, target);
      const box = await target.boundingBox();
      if (!box) throw new Error(`${title}: the target has no layout box`);
      centre = {
        x: Math.round(box.x + box.width / 2),
        y: Math.round(box.y + box.height / 2),
      };
    },
    onSessionBus,
  );
  if (!centre) throw new Error(`${title}: nothing was measured`);
  return centre;
}

/** Where the sign-in button sits in the 620 × 700 login window. */
export function signInButtonCentre(): Promise<Point> {
  return centreOf(
    "smoke-layout-login",
    (stage) => stage.open("auth"),
    (auth) => auth.getByRole("button", { name: signInLabel }),
    true,
  );
}

/**
 * Where a server's row sits in the sidebar of the 1440 × 900 overview window.
 * The measuring session signs in, so it keeps its credentials on a bus and
 * keyring of its own, away from the desktop client's.
 */
export function serverRowCentre(name: string): Promise<Point> {
  return centreOf(
    "smoke-layout-overview",
    async (stage) => {
      await signIn(stage);
      return openMain(stage);
    },
    (main) =>
      main
        .getByTestId("sidebar")
        .getByTestId("server-row")
        .filter({ hasText: name }),
    false,
  );
}
