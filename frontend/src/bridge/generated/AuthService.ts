// generated — do not edit
import { call, type CallOptions } from '../runtime';
import * as records from './records';

export async function Login(options: CallOptions = {}): Promise<records.AuthSnapshot> {
  return records.AuthSnapshot.createFrom(await call(0x3aff33f3, [], options));
}

export async function Logout(): Promise<void> {
  await call(0x87e170e0, []);
}

export async function Refresh(): Promise<records.AuthSnapshot> {
  return records.AuthSnapshot.createFrom(await call(0x482946fd, []));
}

export async function Restore(): Promise<records.AuthSnapshot> {
  return records.AuthSnapshot.createFrom(await call(0xe7e844c4, []));
}

export async function Current(): Promise<records.AuthSnapshot> {
  return records.AuthSnapshot.createFrom(await call(0x36901a4f, []));
}

export async function ReopenLoginURL(): Promise<void> {
  await call(0x48520735, []);
}
