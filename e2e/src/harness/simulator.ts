import fs from "node:fs";
import path from "node:path";
import { artifactsDir, repoRoot, simulatorMain } from "./paths";
import { ProcessGroup } from "./processes";

// The local build has these ports baked in, so the simulator must use its defaults.
export const ssoOrigin = "http://127.0.0.1:47810";
export const apiOrigin = "http://127.0.0.1:47811";
export const controlOrigin = "http://127.0.0.1:47813";
// The version the local build reports; published, it offers no update.
export const clientVersion = "0.9.4-beta.2";

export interface FaultSpec {
  service?: "sso" | "api" | "updates" | "web";
  method?: string;
  path: string;
  times?: number;
  status?: number;
  code?: string;
  message?: string;
  drop?: boolean;
  delay_ms?: number;
}

async function answers(): Promise<boolean> {
  try {
    return (await fetch(`${controlOrigin}/control/health`)).ok;
  } catch {
    return false;
  }
}

export async function control<T = unknown>(
  method: "GET" | "POST" | "DELETE",
  route: string,
  body?: unknown,
): Promise<T> {
  const response = await fetch(`${controlOrigin}${route}`, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok)
    throw new Error(`simulator ${method} ${route}: ${response.status} ${text}`);
  return (text ? JSON.parse(text) : undefined) as T;
}

export class Simulator {
  private constructor(private readonly process: ProcessGroup) {}

  static async start(logName = "simulator.log"): Promise<Simulator> {
    if (await answers())
      throw new Error(
        `a platform simulator already answers on ${controlOrigin}; these tests need its default ports, so stop that one first`,
      );
    const process = ProcessGroup.start(
      "platform simulator",
      "node",
      [simulatorMain],
      {
        cwd: path.join(repoRoot, "platform-sim"),
        logFile: path.join(artifactsDir, logName),
      },
    );
    const deadline = Date.now() + 30_000;
    while (!(await answers())) {
      if (!process.running || Date.now() > deadline) {
        await process.stop();
        throw new Error(
          `the platform simulator did not come up; its log:\n${process.output}`,
        );
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return new Simulator(process);
  }

  /**
   * Stops it after keeping every secret it issued or received in
   * e2e/artifacts/<name>.secrets.json, for scripts/check-secrets.
   */
  async stop(): Promise<void> {
    try {
      const { secrets } = await control<{ secrets: unknown[] }>(
        "GET",
        "/control/secrets",
      );
      fs.writeFileSync(
        this.process.logFile.replace(/(\.simulator)?\.log$/, ".secrets.json"),
        JSON.stringify(secrets),
        { mode: 0o600 },
      );
    } finally {
      await this.process.stop();
    }
  }

  /**
   * A fresh world. The update host then publishes the client's own version,
   * so no window offers an update unless a test publishes a newer one.
   */
  async reset(scenario = "default"): Promise<void> {
    await control("POST", "/control/reset", { scenario });
    await this.updates({ version: clientVersion });
  }

  /** What the update host publishes and how it misbehaves (POST /control/updates). */
  async updates(body: Record<string, unknown>): Promise<void> {
    await control("POST", "/control/updates", body);
  }

  async fault(spec: FaultSpec): Promise<void> {
    await control("POST", "/control/faults", spec);
  }

  async setPresence(user: string, status: string): Promise<void> {
    await control("POST", "/control/presence", { user, status });
  }

  async tokenLifetimes(accessSeconds: number): Promise<void> {
    await control("POST", "/control/sso/lifetimes", {
      access_seconds: accessSeconds,
    });
  }
}
