import fs from "node:fs";
import type { AxeResults, RunOptions } from "axe-core";
import type { Page } from "playwright-core";

const axeSource = fs.readFileSync(
  require.resolve("axe-core/axe.min.js"),
  "utf8",
);

const runOptions: RunOptions = {
  runOnly: {
    type: "tag",
    values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"],
  },
  resultTypes: ["violations"],
};

const failingImpacts = new Set(["serious", "critical"]);

interface AxeWindow {
  axe: { run(context: Document, options: RunOptions): Promise<AxeResults> };
}

/**
 * Checks the page as it is now with axe-core (WCAG 2.1 A/AA and best
 * practice); fails on every serious or critical violation, naming the rule,
 * its impact and the offending elements.
 */
export async function expectAccessible(
  page: Page,
  what: string,
): Promise<void> {
  if (!(await page.evaluate(() => "axe" in window)))
    await page.evaluate(axeSource);
  // Contrast is only measurable once fades and slides have ended; endless
  // animations (spinners, pulsing dots) never do.
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter(
          (animation) => animation.effect?.getTiming().iterations !== Infinity,
        )
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
  const results = await page.evaluate(
    (options) => (window as unknown as AxeWindow).axe.run(document, options),
    runOptions,
  );
  const failures = results.violations.filter((violation) =>
    failingImpacts.has(violation.impact ?? ""),
  );
  if (failures.length === 0) return;
  const report = failures.map(
    (violation) =>
      `${violation.id} (${violation.impact}): ${violation.help}\n` +
      violation.nodes.map((node) => `    ${node.target.join(" ")}`).join("\n"),
  );
  throw new Error(
    `${what}: ${failures.length} accessibility violation(s)\n  ${report.join("\n  ")}`,
  );
}
