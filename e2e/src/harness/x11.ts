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

export interface TopLevelWindow {
  id: number;
  // xwininfo's words for it: its title in quotes, then its class.
  description: string;
  title?: string;
}

/** The top-level windows, topmost first, from one query of the root's children. */
export async function topLevelWindows(): Promise<TopLevelWindow[]> {
  const { stdout } = await run("xwininfo", ["-root", "-children"]);
  return [...stdout.matchAll(/^\s+(0x[0-9a-f]+) (.*)$/gm)].map(
    ([, id, description]) => ({
      id: Number(id),
      description,
      title: description.match(/^"(.*)": \(/)?.[1],
    }),
  );
}

/**
 * The top-level windows on the screen whose title matches, with their
 * geometry: mapped, and not shaped to nothing (the client maps a window
 * with an empty shape until its page has painted). Listed from one query of
 * the root's children, not with xdotool's search: that search ends as if
 * nothing matched when any window of the display goes away while it looks,
 * which made a shown window seem to vanish for a moment.
 */
export async function visibleWindows(title: RegExp): Promise<X11Window[]> {
  const windows: X11Window[] = [];
  for (const candidate of await topLevelWindows()) {
    if (candidate.title === undefined || !title.test(candidate.title)) continue;
    const id = String(candidate.id);
    const info = (await run("xwininfo", ["-shape", "-id", id])).stdout;
    if (!/Map State:\s+IsViewable/.test(info)) continue;
    if (/Window shape extents:\s+0x0\+/.test(info)) continue;
    const field = (name: string) =>
      Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))?.[1]);
    windows.push({
      id,
      title: candidate.title,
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
