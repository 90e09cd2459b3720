/**
 * The held value when the received one has the same content, else the
 * received one. Events repeat unchanged records every few seconds; keeping
 * the held object lets React skip the render they would otherwise cause.
 */
export function unlessChanged<T>(held: T, received: T): T {
  return held === received || JSON.stringify(held) === JSON.stringify(received) ? held : received;
}
