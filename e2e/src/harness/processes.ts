import { spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { sleep } from "./wait";

export interface GroupOptions {
  cwd?: string;
  env?: NodeJS.ProcessEnv;
  /** Everything the group prints goes here as well. */
  logFile: string;
  /** Keep standard input open for send(). */
  input?: boolean;
}

// Every process this harness starts leads a process group of its own, so
// stopping it also stops what it started (D-Bus daemon, keyring, client).
// Should this process die before stopping them, the exit hook below and the
// calling script's clean-up (which finds the run's marker variable in the
// environment of what is left) end them.
const live = new Set<number>();

function signalGroup(pid: number, signal: NodeJS.Signals | 0): boolean {
  try {
    process.kill(-pid, signal);
    return true;
  } catch {
    return false;
  }
}

process.on("exit", () => {
  for (const pid of live) signalGroup(pid, "SIGKILL");
});

export class ProcessGroup {
  private text = "";
  private readonly exited: Promise<number | null>;

  private constructor(
    readonly name: string,
    private readonly child: ChildProcess,
    readonly logFile: string,
  ) {
    const log = fs.createWriteStream(logFile);
    const take = (chunk: Buffer) => {
      this.text += chunk.toString("utf8");
      log.write(chunk);
    };
    child.stdout?.on("data", take);
    child.stderr?.on("data", take);
    this.exited = new Promise((resolve) =>
      child.on("exit", (code) => {
        log.end();
        resolve(code);
      }),
    );
  }

  static start(
    name: string,
    command: string,
    args: string[],
    options: GroupOptions,
  ): ProcessGroup {
    fs.mkdirSync(path.dirname(options.logFile), { recursive: true });
    const child = spawn(command, args, {
      cwd: options.cwd,
      env: options.env ?? process.env,
      detached: true,
      stdio: [options.input ? "pipe" : "ignore", "pipe", "pipe"],
    });
    if (child.pid === undefined)
      throw new Error(`${name}: could not start ${command}`);
    live.add(child.pid);
    return new ProcessGroup(name, child, options.logFile);
  }

  get output(): string {
    return this.text;
  }

  get running(): boolean {
    return this.child.exitCode === null && this.child.signalCode === null;
  }

  /** Writes one line to standard input; returns the output's length so far. */
  send(line: string): number {
    this.child.stdin?.write(`${line}\n`);
    return this.text.length;
  }

  /** Resolves with the first match of pattern in the output from offset on. */
  async waitFor(
    pattern: RegExp,
    timeoutMs: number,
    offset = 0,
  ): Promise<RegExpMatchArray> {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const match = this.text.slice(offset).match(pattern);
      if (match) return match;
      if (!this.running)
        throw new Error(
          `${this.name} ended early; its log is ${this.logFile}:\n${this.text}`,
        );
      if (Date.now() > deadline)
        throw new Error(
          `${this.name} printed no ${pattern} within ${timeoutMs} ms; log: ${this.logFile}`,
        );
      await sleep(50);
    }
  }

  /** SIGTERM to the whole group, SIGKILL for whatever is left after a grace period. */
  async stop(graceMs = 5000): Promise<void> {
    const pid = this.child.pid as number;
    signalGroup(pid, "SIGTERM");
    const deadline = Date.now() + graceMs;
    while (Date.now() < deadline && signalGroup(pid, 0)) await sleep(50);
    signalGroup(pid, "SIGKILL");
    await this.exited;
    live.delete(pid);
  }

  /** Waits for the group's leader to end by itself. */
  async exit(timeoutMs: number): Promise<number | null> {
    const timer = sleep(timeoutMs).then(() => "timeout" as const);
    const outcome = await Promise.race([this.exited, timer]);
    if (outcome === "timeout")
      throw new Error(`${this.name} did not end within ${timeoutMs} ms`);
    return outcome;
  }

  /** True when no process of the group is left. */
  get gone(): boolean {
    return !signalGroup(this.child.pid as number, 0);
  }
}
