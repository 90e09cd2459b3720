// A random call id, drawn again while the drawn value is still pending.
export function drawCallId(pending: ReadonlySet<string>): string {
  let id: string;
  do {
    id = crypto.randomUUID();
  } while (pending.has(id));
  return id;
}
