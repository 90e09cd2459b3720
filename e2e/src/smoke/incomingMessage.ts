// A message arriving while only the friends window is open brings its
// conversation up in that window. The real client's window is read through
// the accessibility bus, as a screen reader would read it.
import { execFile } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";
import { artifactsDir, e2eRoot } from "../harness/paths";
import { ProcessGroup } from "../harness/processes";
import { control } from "../harness/simulator";
import { until } from "../harness/wait";

const run = promisify(execFile);

interface AccessibleNode {
  role: string;
  name: string;
  text: string;
}

/** The accessibility bus of the private session; the client's windows join it. */
export function startAccessibilityBus(): ProcessGroup {
  return ProcessGroup.start(
    "accessibility bus",
    "/usr/libexec/at-spi-bus-launcher",
    ["--launch-immediately"],
    { logFile: path.join(artifactsDir, "smoke.at-spi.log") },
  );
}

/** The nodes of a window of the client; empty while it has no such window. */
async function accessibleNodes(title: string): Promise<AccessibleNode[]> {
  const script = path.join(e2eRoot, "src/smoke/accessible-texts.py");
  try {
    const { stdout } = await run(
      "/usr/bin/python3",
      [script, "tavonix", title],
      {
        timeout: 20_000,
        maxBuffer: 16 * 1024 * 1024,
      },
    );
    return JSON.parse(stdout) as AccessibleNode[];
  } catch {
    return [];
  }
}

/**
 * A friend of the signed-in user writes; the friends window must show the
 * conversation with that friend, holding the message, within a realtime
 * cycle.
 */
export async function expectConversationBroughtUp(): Promise<void> {
  const content = "Bist du heute Abend beim Raid dabei?";
  await control("POST", "/control/messages", {
    from: "aylin",
    to: "lena",
    content,
  });
  await until(
    "the friends window shows the conversation with Aylin and her message",
    async () => {
      const nodes = await accessibleNodes("Tavonix - Freunde");
      const chat = nodes.some((n) => n.name === "Chat mit Aylin Demir");
      const message = nodes.some((n) => n.text.includes(content));
      return chat && message;
    },
    true,
    45_000,
  );
}
