import { isDeepStrictEqual } from "node:util";
import type { Locator } from "playwright-core";

export const sleep = (ms: number) =>
  new Promise<void>((r) => setTimeout(r, ms));

/**
 * Polls probe until its value equals expected; fails with what it saw last.
 * The UI and the native side settle asynchronously, so end-to-end checks
 * wait for a state instead of reading it once.
 */
export async function until<T>(
  what: string,
  probe: () => Promise<T>,
  expected: T,
  timeoutMs = 15_000,
): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  let last: T | string;
  for (;;) {
    try {
      last = await probe();
      if (isDeepStrictEqual(last, expected)) return;
    } catch (error) {
      last = `error: ${(error as Error).message}`;
    }
    if (Date.now() > deadline)
      throw new Error(
        `${what}: expected ${JSON.stringify(expected)}, last saw ${JSON.stringify(last)}`,
      );
    await sleep(100);
  }
}

/** Waits until the locator's text, blanks collapsed, is expected. */
export function untilText(
  what: string,
  locator: Locator,
  expected: string,
  timeoutMs?: number,
) {
  return until(
    what,
    async () =>
      (await locator.innerText({ timeout: 1000 })).replace(/\s+/g, " ").trim(),
    expected,
    timeoutMs,
  );
}

export async function visible(
  what: string,
  locator: Locator,
  timeoutMs = 15_000,
): Promise<void> {
  try {
    await locator.waitFor({ state: "visible", timeout: timeoutMs });
  } catch {
    throw new Error(`${what} did not become visible within ${timeoutMs} ms`);
  }
}
