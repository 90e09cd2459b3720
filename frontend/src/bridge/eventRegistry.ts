type Listener = (data: unknown) => void;

// Listeners by event name. Each name is subscribed at the transport once,
// while it has listeners; a listener that throws is logged and the others
// still run.
export class EventRegistry {
  private readonly listeners = new Map<string, Listener[]>();
  private readonly unsubscribers = new Map<string, () => void>();

  constructor(
    private readonly subscribe: (name: string, deliver: (data: unknown) => void) => () => void,
  ) {}

  on(name: string, listener: Listener): () => void {
    const list = this.listeners.get(name) ?? [];
    this.listeners.set(name, [...list, listener]);
    if (!this.unsubscribers.has(name)) {
      this.unsubscribers.set(
        name,
        this.subscribe(name, (data) => this.dispatch(name, data)),
      );
    }
    let registered = true;
    return () => {
      if (!registered) return;
      registered = false;
      this.remove(name, listener);
    };
  }

  private remove(name: string, listener: Listener): void {
    const list = this.listeners.get(name) ?? [];
    const at = list.indexOf(listener);
    const rest = at < 0 ? list : [...list.slice(0, at), ...list.slice(at + 1)];
    if (rest.length > 0) {
      this.listeners.set(name, rest);
      return;
    }
    this.listeners.delete(name);
    this.unsubscribers.get(name)?.();
    this.unsubscribers.delete(name);
  }

  private dispatch(name: string, data: unknown): void {
    for (const listener of this.listeners.get(name) ?? []) {
      try {
        listener(data);
      } catch (error) {
        console.error(error);
      }
    }
  }
}
