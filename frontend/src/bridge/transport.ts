// What the runtime needs from a way of reaching the native side.

export interface WindowControls {
  minimise(): void;
  toggleMaximise(): void;
  close(): void;
  // The page shows its content: a window asked to show may appear now.
  ready(): void;
}

export interface PendingCall {
  result: Promise<unknown>;
  cancel(): void;
}

export interface Transport {
  call(methodId: number, args: unknown[]): PendingCall;
  // Delivers every event of that name; returns the function that stops it.
  subscribe(name: string, deliver: (data: unknown) => void): () => void;
  windowControls: WindowControls;
}

export const noWindowControls: WindowControls = {
  minimise() {},
  toggleMaximise() {},
  close() {},
  ready() {},
};

export function bindingFailure(cause: unknown): Error {
  const text = cause instanceof Error ? cause.message : String(cause);
  return new Error(`Binding call failed: ${text}`);
}
