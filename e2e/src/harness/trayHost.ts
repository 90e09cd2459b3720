import assert from "node:assert/strict";
import path from "node:path";
import { e2eRoot } from "./paths";
import { ProcessGroup } from "./processes";

/** A StatusNotifierItem host on the session bus (src/smoke/tray-host.py) that clicks the tray's menu. */
export class TrayHost {
  private constructor(private readonly process: ProcessGroup) {}

  static async start(logFile: string): Promise<TrayHost> {
    const process = ProcessGroup.start(
      "tray host",
      "/usr/bin/python3",
      [path.join(e2eRoot, "src/smoke/tray-host.py")],
      { logFile, input: true },
    );
    await process.waitFor(/^ready$/m, 10_000);
    return new TrayHost(process);
  }

  /** Waits for a tray item to register after the host had printed `since` characters. */
  registered(timeoutMs: number, since = 0): Promise<RegExpMatchArray> {
    return this.process.waitFor(/^registered (\S+)$/m, timeoutMs, since);
  }

  get printed(): number {
    return this.process.output.length;
  }

  async click(label: string): Promise<void> {
    const offset = this.process.send(`click ${label}`);
    const [line] = await this.process.waitFor(
      /^(clicked|error) .*$/m,
      10_000,
      offset,
    );
    assert.equal(line, `clicked ${label}`, "tray menu");
  }

  stop(): Promise<void> {
    return this.process.stop();
  }
}
