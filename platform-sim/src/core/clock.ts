// Simulated time. In "real" mode it follows the wall clock plus whatever the
// control API advanced; in "manual" mode it only moves when advanced, so tests
// never need real sleeps.

export type ClockMode = "real" | "manual";

interface Task {
  due: number;
  seq: number;
  run: () => void;
}

export class SimClock {
  private offsetMs = 0;
  private readonly manualBase: number;
  private tasks: Task[] = [];
  private seq = 0;
  private running = false;
  // While a task runs, "now" is its due time, so chained work started by a
  // single large advance keeps its logical spacing and timestamps.
  private taskTime: number | null = null;

  constructor(
    readonly mode: ClockMode,
    start = Date.now(),
  ) {
    this.manualBase = start;
  }

  nowMs(): number {
    if (this.taskTime !== null) return this.taskTime;
    return this.mode === "manual"
      ? this.manualBase + this.offsetMs
      : Date.now() + this.offsetMs;
  }

  private wallMs(): number {
    return this.mode === "manual"
      ? this.manualBase + this.offsetMs
      : Date.now() + this.offsetMs;
  }

  now(): Date {
    return new Date(this.nowMs());
  }

  iso(offsetMs = 0): string {
    return new Date(this.nowMs() + offsetMs).toISOString();
  }

  advance(ms: number): void {
    this.offsetMs += Math.max(0, ms);
    this.runDue();
  }

  /** Schedules work at simulated time now + delay. */
  after(delayMs: number, run: () => void): void {
    this.tasks.push({ due: this.nowMs() + delayMs, seq: this.seq++, run });
  }

  clearTasks(): void {
    this.tasks = [];
  }

  pendingTasks(): number {
    return this.tasks.length;
  }

  /** Runs every task that is due, in due order, including ones they schedule. */
  runDue(): void {
    if (this.running) return;
    this.running = true;
    try {
      for (;;) {
        const now = this.wallMs();
        let best = -1;
        for (let i = 0; i < this.tasks.length; i++) {
          const t = this.tasks[i];
          if (t.due > now) continue;
          if (
            best < 0 ||
            t.due < this.tasks[best].due ||
            (t.due === this.tasks[best].due && t.seq < this.tasks[best].seq)
          ) {
            best = i;
          }
        }
        if (best < 0) break;
        const [task] = this.tasks.splice(best, 1);
        this.taskTime = task.due;
        try {
          task.run();
        } catch (err) {
          console.error("scheduled task failed:", err);
        } finally {
          this.taskTime = null;
        }
      }
    } finally {
      this.running = false;
    }
  }
}
