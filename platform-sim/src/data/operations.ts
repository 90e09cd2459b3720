// Long-running operations: pending → running (with progress in per cent) →
// success | error.
import { seqId } from "../core/ids";
import type { Operation, World } from "./world";

export interface OperationSpec {
  owner: string;
  type: string;
  resource_type: string;
  resource_id: string | null;
  /** Simulated running time of one attempt. */
  durationMs: number;
  maxAttempts?: number;
  /** Decides per attempt whether it fails (and with which message). */
  failure?: (attempt: number) => string | null;
  onRunning?: (op: Operation) => void;
  onSuccess?: (op: Operation) => void;
  onError?: (op: Operation) => void;
}

const QUEUE_MS = 1_000;

export function startOperation(world: World, spec: OperationSpec): Operation {
  const now = world.iso();
  const op: Operation = {
    id: seqId("op"),
    owner: spec.owner,
    type: spec.type,
    resource_type: spec.resource_type,
    resource_id: spec.resource_id,
    status: "pending",
    progress: 0,
    attempt: 1,
    max_attempts: spec.maxAttempts ?? 3,
    retrying: false,
    message: "In Warteschlange",
    created_at: now,
    updated_at: now,
    started_at: null,
    finished_at: null,
  };
  world.account(spec.owner).operations.unshift(op);
  const touch = () => (op.updated_at = world.iso());

  const attempt = () => {
    op.status = "running";
    op.retrying = false;
    op.started_at ??= world.iso();
    op.progress = 5;
    op.message =
      op.attempt > 1 ? `Versuch ${op.attempt} läuft` : "Wird ausgeführt";
    touch();
    if (op.attempt === 1) spec.onRunning?.(op);
    const steps = 4;
    for (let i = 1; i < steps; i++) {
      world.clock.after((spec.durationMs * i) / steps, () => {
        if (op.status !== "running") return;
        op.progress = Math.round(5 + (90 * i) / steps);
        touch();
      });
    }
    world.clock.after(spec.durationMs, () => {
      const failure = spec.failure?.(op.attempt) ?? null;
      if (failure === null) {
        op.status = "success";
        op.progress = 100;
        op.message = "Abgeschlossen";
        op.finished_at = world.iso();
        touch();
        spec.onSuccess?.(op);
        return;
      }
      if (op.attempt < op.max_attempts) {
        op.retrying = true;
        op.message = `${failure} – neuer Versuch folgt`;
        op.attempt += 1;
        touch();
        world.clock.after(2_000, attempt);
        return;
      }
      op.status = "error";
      op.message = failure;
      op.finished_at = world.iso();
      touch();
      spec.onError?.(op);
    });
  };
  world.clock.after(QUEUE_MS, attempt);
  return op;
}

export function operationWire(op: Operation) {
  return {
    id: op.id,
    type: op.type,
    resource_type: op.resource_type,
    resource_id: op.resource_id,
    status: op.status,
    progress: op.progress,
    attempt: op.attempt,
    max_attempts: op.max_attempts,
    retrying: op.retrying,
    message: op.message,
    created_at: op.created_at,
    updated_at: op.updated_at,
    started_at: op.started_at,
    finished_at: op.finished_at,
  };
}
