// The process-level figures of the desktop client, each beside a bare
// three-window WebKitGTK program (bench/bare_shell.cpp) started the same way
// in the same run: exec → first painted sign-in window, PSS and RSS of the
// process tree at rest on the sign-in window, then (client only) signed in
// against the platform simulator with the overview window open: PSS at rest
// and idle CPU. Runs inside the desktop bench/run arranges (Xvfb, a private
// bus with a keyring, the simulator's ports locked); reuses the smoke test's
// harness (e2e/dist). Writes desktop.json into the results folder.
//
//   node bench/desktop.mjs <build dir> <results dir> [signin|all]
//
// "signin" measures only the sign-in window and needs no simulator (for
// trying a change quickly; BENCH_CLIENT then may name another client binary).
//
// BENCH_REPS (default 5) starts of each program, alternating;
// BENCH_SETTLE_SECONDS (default 8) before memory is read, then once a second
// for BENCH_SAMPLE_SECONDS (default 10), of which the median counts;
// BENCH_IDLE_SECONDS (default 120) of idle CPU measurement.
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { writeBrowserStandIn } from "../e2e/dist/src/harness/browserStandIn.js";
import { ProcessGroup } from "../e2e/dist/src/harness/processes.js";
import { Simulator } from "../e2e/dist/src/harness/simulator.js";
import { TrayHost } from "../e2e/dist/src/harness/trayHost.js";
import { sleep, until } from "../e2e/dist/src/harness/wait.js";
import { colourCount, visibleWindows } from "../e2e/dist/src/harness/x11.js";

const run = promisify(execFile);
const [buildDir, resultsDir] = process.argv
  .slice(2, 4)
  .map((p) => path.resolve(p));
const signInOnly = process.argv[4] === "signin";
const reps = Number(process.env.BENCH_REPS ?? 5);
const settleMs = Number(process.env.BENCH_SETTLE_SECONDS ?? 8) * 1000;
const sampleSeconds = Number(process.env.BENCH_SAMPLE_SECONDS ?? 10);
const idleSeconds = Number(process.env.BENCH_IDLE_SECONDS ?? 120);
const logDir = path.join(resultsDir, "logs");
fs.mkdirSync(logDir, { recursive: true });

const programs = {
  tavonix: {
    title: "Tavonix - Anmeldung",
    command: path.resolve(
      process.env.BENCH_CLIENT ?? path.join(buildDir, "src/app/tavonix"),
    ),
  },
  bare: {
    title: "Bare - Anmeldung",
    command: path.join(buildDir, "bench/bare_shell"),
  },
};

// pid → [parent pid, command name] of every process.
function processTable() {
  const table = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const name = stat.slice(stat.indexOf("(") + 1, close);
      const fields = stat.slice(close + 2).split(" ");
      table.set(Number(entry), {
        ppid: Number(fields[1]),
        name,
        ticks: Number(fields[11]) + Number(fields[12]),
      });
    } catch {
      // gone while listed
    }
  }
  return table;
}

// The process and all its descendants.
function tree(root) {
  const table = processTable();
  const pids = [root];
  for (let i = 0; i < pids.length; ++i)
    for (const [pid, info] of table) if (info.ppid === pids[i]) pids.push(pid);
  return pids
    .filter((pid) => table.has(pid))
    .map((pid) => ({ pid, ...table.get(pid) }));
}

function memoryKiB(pid) {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name) =>
      Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))?.[1] ?? 0);
    // Private pages: unlike PSS, not made smaller by other programs on the
    // machine that map the same libraries at the time.
    const uss = field("Private_Clean") + field("Private_Dirty");
    return { pss: field("Pss"), rss: field("Rss"), uss };
  } catch {
    return { pss: 0, rss: 0, uss: 0 };
  }
}

// PSS, RSS and USS of the tree in MiB, in total; PSS also by command name.
function treeMemory(root) {
  const total = { pss: 0, rss: 0, uss: 0 };
  const byProcess = {};
  for (const { pid, name } of tree(root)) {
    const { pss, rss, uss } = memoryKiB(pid);
    total.pss += pss / 1024;
    total.rss += rss / 1024;
    total.uss += uss / 1024;
    byProcess[name] = (byProcess[name] ?? 0) + pss / 1024;
  }
  return { ...total, byProcess };
}

// The tree's memory at rest: the client's 10-second service cycles allocate
// and its web process gives pages back in between, so one reading may land on
// either; the sample with the median PSS over one cycle, after the settle.
async function restingMemory(root) {
  await sleep(settleMs);
  const samples = [];
  for (let second = 0; second < Math.max(1, sampleSeconds); ++second) {
    if (second > 0) await sleep(1000);
    samples.push(treeMemory(root));
  }
  samples.sort((a, b) => a.pss - b.pss);
  return samples[Math.floor((samples.length - 1) / 2)];
}

class Started {
  constructor(group, pid) {
    this.group = group;
    this.pid = pid;
  }

  static async launch(name, program, env, label) {
    const group = ProcessGroup.start(
      label,
      path.join(buildDir, "bench/paint_watch"),
      [program.title, program.command],
      { env, logFile: path.join(logDir, `${label}.log`) },
    );
    const [, pid] = await group.waitFor(/^pid (\d+)$/m, 10_000);
    const [, ms] = await group.waitFor(/^painted ([\d.]+)$/m, 60_000);
    return { started: new Started(group, Number(pid)), paintMs: Number(ms) };
  }

  async stop() {
    const pids = tree(this.pid).map((p) => p.pid);
    await this.group.stop();
    await until(
      "the program's processes gone",
      async () => pids.every((pid) => !fs.existsSync(`/proc/${pid}`)),
      true,
      20_000,
    );
  }
}

const byProcessText = (byProcess) =>
  Object.entries(byProcess)
    .map(([name, pss]) => `${name} ${pss.toFixed(1)}`)
    .join(", ");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2
    ? sorted[middle]
    : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function signInPhase(env) {
  const samples = { tavonix: [], bare: [] };
  // The first start of each warms the disk cache and the keyring; it is not counted.
  for (let rep = -1; rep < reps; ++rep) {
    const order = rep % 2 === 0 ? ["bare", "tavonix"] : ["tavonix", "bare"];
    for (const name of order) {
      const { started, paintMs } = await Started.launch(
        name,
        programs[name],
        env,
        `${name}-signin-${rep + 1}`,
      );
      const memory = await restingMemory(started.pid);
      await started.stop();
      if (rep < 0) continue;
      samples[name].push({ paintMs, ...memory });
      console.log(
        `desktop: ${name.padEnd(7)} start ${rep + 1}: painted after ${paintMs.toFixed(0)} ms, ` +
          `PSS ${memory.pss.toFixed(1)} MiB (${byProcessText(memory.byProcess)}), ` +
          `RSS ${memory.rss.toFixed(1)} MiB, USS ${memory.uss.toFixed(1)} MiB`,
      );
    }
  }
  return samples;
}

async function signIn() {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const [login] = await visibleWindows(/^Tavonix - Anmeldung$/);
    if (login) {
      // The sign-in button is first in the focus order.
      await run("xdotool", ["windowfocus", "--sync", login.id]);
      await run("xdotool", ["key", "Tab", "Return"]);
    }
    const signedIn = await until(
      "the friends window after sign-in",
      async () => (await visibleWindows(/^Tavonix - Freunde$/)).length,
      1,
      10_000,
    ).then(
      () => true,
      () => false,
    );
    if (signedIn) return;
  }
  throw new Error("the client did not sign in");
}

async function signedInPhase(env, tray) {
  const { started } = await Started.launch(
    "tavonix",
    programs.tavonix,
    env,
    "tavonix-signed-in",
  );
  try {
    await signIn();
    await tray.click("Übersicht öffnen");
    await until(
      "the overview window drawn",
      async () => {
        const [overview] = await visibleWindows(/^Tavonix$/);
        return overview ? (await colourCount(overview)) > 16 : false;
      },
      true,
      30_000,
    );
    const memory = await restingMemory(started.pid);
    console.log(
      `desktop: signed in, overview open: PSS ${memory.pss.toFixed(1)} MiB ` +
        `(${byProcessText(memory.byProcess)}), RSS ${memory.rss.toFixed(1)} MiB`,
    );

    const before = new Map(tree(started.pid).map((p) => [p.pid, p.ticks]));
    const from = Date.now();
    console.log(`desktop: measuring idle CPU for ${idleSeconds} s`);
    await sleep(idleSeconds * 1000);
    const after = tree(started.pid);
    const seconds = (Date.now() - from) / 1000;
    const hz = Number((await run("getconf", ["CLK_TCK"])).stdout.trim());
    const idleCpuByProcess = {};
    for (const { pid, name, ticks } of after) {
      const percent = ((ticks - (before.get(pid) ?? 0)) / hz / seconds) * 100;
      idleCpuByProcess[name] = (idleCpuByProcess[name] ?? 0) + percent;
    }
    const idleCpuPercent = Object.values(idleCpuByProcess).reduce(
      (a, b) => a + b,
      0,
    );
    console.log(
      `desktop: idle CPU ${idleCpuPercent.toFixed(2)} % of one core (` +
        Object.entries(idleCpuByProcess)
          .map(([name, percent]) => `${name} ${percent.toFixed(2)}`)
          .join(", ") +
        ")",
    );

    await tray.click("Tavonix beenden");
    return { memory, idleCpuPercent, idleCpuByProcess, idleSeconds: seconds };
  } finally {
    await started.stop();
  }
}

async function main() {
  const standInDir = writeBrowserStandIn(
    fs.mkdtempSync(path.join(os.tmpdir(), "tavonix-bench-browser-")),
  );
  const env = {
    ...process.env,
    PATH: `${standInDir}:${process.env.PATH ?? ""}`,
    WEBKIT_DISABLE_COMPOSITING_MODE: "1",
  };
  const simulator = signInOnly
    ? undefined
    : await Simulator.start("bench.simulator.log");
  let tray;
  try {
    await simulator?.reset();
    tray = await TrayHost.start(path.join(logDir, "tray-host.log"));
    const signInSamples = await signInPhase(env);
    const signedIn = simulator ? await signedInPhase(env, tray) : undefined;
    const summary = {};
    for (const name of Object.keys(signInSamples)) {
      const samples = signInSamples[name];
      summary[name] = {
        paintMs: median(samples.map((s) => s.paintMs)),
        pssMiB: median(samples.map((s) => s.pss)),
        rssMiB: median(samples.map((s) => s.rss)),
        ussMiB: median(samples.map((s) => s.uss)),
        // Each process's median on its own: where the difference lies.
        pssByProcessMiB: Object.fromEntries(
          Object.keys(samples[0]?.byProcess ?? {}).map((process) => [
            process,
            median(samples.map((s) => s.byProcess[process] ?? 0)),
          ]),
        ),
        samples,
      };
    }
    fs.writeFileSync(
      path.join(resultsDir, "desktop.json"),
      JSON.stringify({ signIn: summary, signedIn }, null, 2),
    );
  } finally {
    await tray?.stop();
    await simulator?.stop();
    fs.rmSync(standInDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(
    `desktop: ${error instanceof Error ? error.message : String(error)}`,
  );
  process.exitCode = 1;
});
