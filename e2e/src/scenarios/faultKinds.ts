import type { Page } from "playwright-core";
import { control } from "../harness/simulator";
import { until } from "../harness/wait";

/** The misbehaviour the simulator can inject into one route. */
export type FaultKind = "status" | "drop" | "malformed" | "delay";

export const faultKinds: readonly FaultKind[] = [
  "status",
  "drop",
  "malformed",
  "delay",
];

/** The platform's own error text in the injected error answers. */
export const platformCode = "INTERNAL_ERROR";
export const platformMessage = "Dienst gestört";

// Every deadline of the calls broken here is at most 20 seconds, and so is
// the customer API client's limit per exchange.
export const pastTheDeadlineMs = 21_000;

const actions: Record<FaultKind, Record<string, unknown>> = {
  status: { status: 500, code: platformCode, message: platformMessage },
  drop: { drop: true },
  malformed: { malformed: true },
  delay: { delay_ms: pastTheDeadlineMs },
};

export type SseFault =
  "close" | "stall" | "garbage" | "long_line" | "bad_id" | "http_error";

/** Where a fault applies; a pattern's "*" matches any run of characters. */
export interface Route {
  service?: "sso" | "api" | "updates";
  /** "GET" unless given; "*" for every method. */
  method?: string;
  path: string;
  /** Until consumed this often; unlimited without. */
  times?: number;
}

interface Fault {
  id: string;
}

async function inject(
  route: Route,
  action: Record<string, unknown>,
): Promise<string> {
  const method = route.method ?? "GET";
  const { fault } = await control<{ fault: Fault }>("POST", "/control/faults", {
    service: "api",
    ...route,
    method: method === "*" ? undefined : method,
    ...action,
  });
  return fault.id;
}

export function injectFault(route: Route, kind: FaultKind): Promise<string> {
  return inject(route, actions[kind]);
}

export function injectSseFault(fault: SseFault): Promise<string> {
  return inject({ path: "/api/v1/realtime/stream", times: 1 }, { sse: fault });
}

export function clearFaults(): Promise<void> {
  return control("DELETE", "/control/faults");
}

/** Waits until a fault with a count has been used up by the requests it was meant for. */
export async function untilConsumed(id: string, what: string): Promise<void> {
  await until(
    `${what}: the injected fault used up`,
    async () =>
      (
        await control<{ faults: Fault[] }>("GET", "/control/faults")
      ).faults.some((fault) => fault.id === id),
    false,
  );
}

/** Elements that still claim to be busy anywhere in the window. */
export function busyElements(page: Page): Promise<number> {
  return page.locator('[aria-busy="true"]').count();
}
