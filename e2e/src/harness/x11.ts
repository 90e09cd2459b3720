import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

export interface X11Window {
  id: string;
  title: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

async function xdotool(...args: string[]): Promise<string> {
  try {
    return (await run("xdotool", args)).stdout;
  } catch (error) {
    // search exits 1 when nothing matches.
    const failed = error as { code?: number; stdout?: string };
    if (failed.code === 1 && args[0] === "search") return failed.stdout ?? "";
    throw error;
  }
}

/**
 * The top-level windows on the screen whose title matches, with their
 * geometry: mapped, and not shaped to nothing (the client maps a window
 * with an empty shape until its page has painted).
 */
export async function visibleWindows(title: RegExp): Promise<X11Window[]> {
  const ids = (await xdotool("search", "--onlyvisible", "--name", title.source))
    .split("\n")
    .filter(Boolean);
  const windows: X11Window[] = [];
  for (const id of ids) {
    const info = (await run("xwininfo", ["-shape", "-id", id])).stdout;
    if (/Window shape extents:\s+0x0\+/.test(info)) continue;
    const field = (name: string) =>
      Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))?.[1]);
    const name = (await xdotool("getwindowname", id)).trim();
    windows.push({
      id,
      title: name,
      x: field("Absolute upper-left X"),
      y: field("Absolute upper-left Y"),
      width: field("Width"),
      height: field("Height"),
    });
  }
  return windows.sort((a, b) => a.title.localeCompare(b.title));
}

export async function click(
  window: X11Window,
  x: number,
  y: number,
): Promise<void> {
  await run("xdotool", [
    "mousemove",
    "--sync",
    String(window.x + x),
    String(window.y + y),
  ]);
  await run("xdotool", ["click", "1"]);
}

export async function moveAndResize(
  window: X11Window,
  x: number,
  y: number,
  width: number,
  height: number,
): Promise<void> {
  await run("xdotool", [
    "windowmove",
    "--sync",
    window.id,
    String(x),
    String(y),
  ]);
  await run("xdotool", [
    "windowsize",
    "--sync",
    window.id,
    String(width),
    String(height),
  ]);
}

export async function screenshot(
  window: X11Window,
  file: string,
): Promise<void> {
  await run("import", ["-window", window.id, file]);
}

/** How many distinct colours the window shows: a blank window has one or two. */
export async function colourCount(window: X11Window): Promise<number> {
  const { stdout } = await run("sh", [
    "-c",
    'import -window "$1" png:- | convert png:- -format %k info:',
    "colours",
    window.id,
  ]);
  return Number(stdout.trim());
}
