// A second start of the desktop client while one runs: it hands over to the
// running client and ends, and the running client's window comes to the front.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";
import { artifactsDir } from "../harness/paths";
import { ProcessGroup } from "../harness/processes";
import { sleep, until } from "../harness/wait";
import { topLevelWindows, type X11Window } from "../harness/x11";

const run = promisify(execFile);

/** The client's application id: its windows' class and its bus name. */
export const applicationID = "de.halvenkor.Tavonix";

/** Where a window stands in the stacking order, 0 being the topmost. */
async function depth(id: number): Promise<number> {
  const at = (await topLevelWindows()).findIndex((w) => w.id === id);
  if (at < 0) throw new Error(`window ${id} is not on the screen`);
  return at;
}

/**
 * Covers window with a window of another program, starts the client a
 * second time and expects that start to end with status 0 and the window
 * to come up over the cover. The second start's log is kept as
 * smoke.<run>.tavonix.log by startSecond.
 */
export async function expectHandOver(
  window: X11Window,
  startSecond: () => ProcessGroup,
): Promise<void> {
  const own = Number(window.id);
  const [described] = (await topLevelWindows()).filter((w) => w.id === own);
  assert.match(
    described?.description ?? "",
    new RegExp(`\\("tavonix" "${applicationID.replaceAll(".", "\\.")}"\\)`),
    "the window's class (WM_CLASS) is the application id",
  );

  const cover = ProcessGroup.start(
    "cover",
    "xmessage",
    [
      "-name",
      "tavonix-smoke-cover",
      "-geometry",
      `${window.width}x${window.height}+${window.x}+${window.y}`,
      "Ein anderes Programm",
    ],
    { logFile: path.join(artifactsDir, "smoke.cover.log") },
  );
  try {
    const coverID = async () =>
      (await topLevelWindows()).find((w) =>
        w.description.includes('"tavonix-smoke-cover"'),
      )?.id;
    // The cover comes up over the client's window; should the client raise
    // its own once more (a late answer to the message before), the cover is
    // raised again, and it must then stay on top a moment before the second
    // start, so that only the hand-over can bring the client's window up.
    const covered = async (id: number) =>
      (await depth(id)) < (await depth(own));
    await until(
      "another program's window over the client's, for a moment",
      async () => {
        const id = await coverID();
        if (id === undefined) return false;
        if (!(await covered(id))) {
          await run("xdotool", ["windowraise", String(id)]);
          return false;
        }
        await sleep(1500);
        return covered(id);
      },
      true,
      15_000,
    );
    const covering = (await coverID()) as number;

    const second = startSecond();
    assert.equal(await second.exit(20_000), 0, "a second start's exit status");
    await until(
      "the running client's window over the other program's",
      async () => (await depth(own)) < (await depth(covering)),
      true,
      10_000,
    );
  } finally {
    await cover.stop();
  }
}
