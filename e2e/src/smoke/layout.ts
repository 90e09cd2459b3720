import { onStage } from "../harness/browser";
import { visible } from "../harness/wait";
import { signInLabel } from "../scenarios/flows";

export interface Point {
  x: number;
  y: number;
}

/**
 * Where the sign-in button sits in the 620 × 700 login window. The desktop
 * app offers no way into its page, so the same front end is laid out once in
 * Chromium at the window's size (through devhost) and the button's centre is
 * clicked in the real window. The button is large enough that the two
 * engines' small differences in text metrics do not move it off the spot.
 */
export async function signInButtonCentre(): Promise<Point> {
  let centre: Point | undefined;
  await onStage(
    "smoke-layout",
    async (stage) => {
      const auth = await stage.open("auth");
      await visible(
        "the login screen in Chromium",
        auth.getByTestId("login-screen"),
      );
      const box = await auth
        .getByRole("button", { name: signInLabel })
        .boundingBox();
      if (!box) throw new Error("the sign-in button has no layout box");
      centre = {
        x: Math.round(box.x + box.width / 2),
        y: Math.round(box.y + box.height / 2),
      };
    },
    true,
  );
  if (!centre) throw new Error("the sign-in button was not measured");
  return centre;
}
