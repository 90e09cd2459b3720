// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function List(arg1: number, arg2: boolean): Promise<records.NotificationInbox> {
  return records.NotificationInbox.createFrom(await call(0xb909a55b, [arg1, arg2]));
}

export async function MarkRead(arg1: string): Promise<void> {
  await call(0xbfc8a37e, [arg1]);
}

export async function MarkAllRead(): Promise<void> {
  await call(0x747c4e65, []);
}

export async function Delete(arg1: string): Promise<void> {
  await call(0xc8408f50, [arg1]);
}

export async function UnreadCount(): Promise<number> {
  return (await call(0x57ee4c27, [])) as number;
}
