import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { writeBrowserStandIn } from "./browserStandIn";
import { keepClientFilesBelow } from "./clientFiles";
import { writeInstallerStandIn } from "./installerStandIn";
import {
  artifactsDir,
  devhostBinary,
  frontendDist,
  notificationCapture,
  privateSessionHelpers,
  secretServiceWrapper,
} from "./paths";
import { ProcessGroup } from "./processes";

export interface WindowState {
  visible: boolean;
  focused: boolean;
  width: number;
  height: number;
  centred: boolean;
  maximised: boolean;
  fullscreen: boolean;
}

export interface WindowStates {
  overview: WindowState;
  friends: WindowState;
  auth: WindowState;
}

export type WindowFace = "main" | "friends" | "auth";

/** A desktop notification as the stand-in notification service recorded it. */
export interface ShownNotification {
  app_name: string;
  summary: string;
  body: string;
}

// Runs the rest of its arguments with the stand-in notification service
// owning org.freedesktop.Notifications on the session bus it finds.
const withNotificationCapture = `
source "$1"
start_bus_owner org.freedesktop.Notifications /dev/null /usr/bin/python3 "$2" "$3"
shift 3
"$@"
`;

interface Schema {
  services: { name: string; methods: { name: string; id: number }[] }[];
}

let methodIds: Map<string, number> | undefined;

// The bound methods' ids as the devhost itself reports them.
function methodId(service: string, method: string): number {
  if (!methodIds) {
    const schema = JSON.parse(
      execFileSync(devhostBinary, ["--schema"], { encoding: "utf8" }),
    ) as Schema;
    methodIds = new Map(
      schema.services.flatMap((s) =>
        s.methods.map((m) => [`${s.name}.${m.name}`, m.id] as const),
      ),
    );
  }
  const id = methodIds.get(`${service}.${method}`);
  if (id === undefined)
    throw new Error(`the devhost binds no ${service}.${method}`);
  return id;
}

// tavonix-devhost on a private session bus with an unlocked keyring of its
// own, HOME and XDG folders in a fresh temporary folder, the browser and
// installer stand-ins first on PATH, and a temporary folder of its own.
export class Devhost {
  private constructor(
    private readonly process: ProcessGroup,
    readonly origin: string,
    private readonly token: string,
    readonly standInDir: string,
    /** The devhost's TMPDIR, where update downloads go. */
    readonly tempDir: string,
    private readonly notificationFile?: string,
  ) {}

  private errorsNoted = false;

  /**
   * onSessionBus: the caller already runs on a private bus with a keyring.
   * captureNotifications: the devhost's desktop notifications are recorded
   * (on its own private bus) for notifications().
   */
  static async start(
    name: string,
    onSessionBus = false,
    captureNotifications = false,
  ): Promise<Devhost> {
    const standInDir = writeBrowserStandIn(
      fs.mkdtempSync(path.join(os.tmpdir(), "tavonix-e2e-browser-")),
    );
    writeInstallerStandIn(standInDir);
    const tempDir = path.join(standInDir, "tmp");
    fs.mkdirSync(tempDir, { mode: 0o700 });
    const notificationFile = captureNotifications
      ? path.join(standInDir, "notifications.jsonl")
      : undefined;
    const command = [devhostBinary, "--frontend", frontendDist];
    if (notificationFile) {
      if (onSessionBus)
        throw new Error("notifications are captured on the devhost's own bus");
      command.unshift(
        "bash",
        "-c",
        withNotificationCapture,
        "with-notification-capture",
        privateSessionHelpers,
        notificationCapture,
        notificationFile,
      );
    }
    if (!onSessionBus) command.unshift(secretServiceWrapper);
    const process = ProcessGroup.start(
      "tavonix-devhost",
      command[0],
      command.slice(1),
      {
        env: {
          ...globalThis.process.env,
          PATH: `${standInDir}:${globalThis.process.env.PATH ?? ""}`,
          TMPDIR: tempDir,
        },
        logFile: path.join(artifactsDir, `${name}.devhost.log`),
      },
    );
    const match = await process.waitFor(
      /TAVONIX_DEVHOST (http:\/\/127\.0\.0\.1:\d+)\/ token=([A-Za-z0-9_-]+)/,
      30_000,
    );
    return new Devhost(
      process,
      match[1],
      match[2],
      standInDir,
      tempDir,
      notificationFile,
    );
  }

  /** The desktop notifications shown so far (devhost started with captureNotifications). */
  notifications(): ShownNotification[] {
    if (!this.notificationFile)
      throw new Error("this devhost was started without notification capture");
    if (!fs.existsSync(this.notificationFile)) return [];
    return fs
      .readFileSync(this.notificationFile, "utf8")
      .split("\n")
      .filter((line) => line.trim() !== "")
      .map((line) => JSON.parse(line) as ShownNotification);
  }

  /** Stops it after keeping its folders' files for scripts/check-secrets. */
  async stop(): Promise<void> {
    keepClientFilesBelow(
      path.basename(this.process.logFile, ".devhost.log"),
      this.tempDir,
    );
    await this.process.stop();
    fs.rmSync(this.standInDir, { recursive: true, force: true });
  }

  /** The page address of one window face; the token travels in the fragment only. */
  pageURL(face: WindowFace): string {
    return `${this.origin}/?window=${face}#devhost=${this.token}`;
  }

  async windows(): Promise<WindowStates> {
    const response = await fetch(`${this.origin}/devhost/windows`, {
      headers: { "X-Tavonix-Token": this.token },
    });
    if (!response.ok)
      throw new Error(`GET /devhost/windows: ${response.status}`);
    return (await response.json()) as WindowStates;
  }

  /** Calls a bound method as the front end would; rejects with the service's error text. */
  async call(
    service: string,
    method: string,
    args: unknown[] = [],
  ): Promise<unknown> {
    const response = await fetch(`${this.origin}/bridge/call`, {
      method: "POST",
      headers: {
        "X-Tavonix-Token": this.token,
        "Content-Type": "application/json",
      },
      body: JSON.stringify({
        id: "e2e",
        method: methodId(service, method),
        args,
      }),
    });
    if (!response.ok) throw new Error(`POST /bridge/call: ${response.status}`);
    const answer = (await response.json()) as {
      result?: unknown;
      error?: string;
    };
    if (answer.error !== undefined) {
      this.noteError(answer.error);
      throw new Error(answer.error);
    }
    return answer.result;
  }

  /**
   * Keeps an error text a bound method returned in
   * e2e/artifacts/<name>.bridge-errors.log, for scripts/check-secrets.
   */
  noteError(text: string): void {
    fs.writeFileSync(
      this.process.logFile.replace(/\.devhost\.log$/, ".bridge-errors.log"),
      `${text.replace(/\n/g, " ")}\n`,
      { flag: this.errorsNoted ? "a" : "w" },
    );
    this.errorsNoted = true;
  }

  /** The visible windows' names, sorted. */
  async visibleWindows(): Promise<string[]> {
    const states = await this.windows();
    return Object.entries(states)
      .filter(([, state]) => state.visible)
      .map(([window]) => window)
      .sort();
  }
}
