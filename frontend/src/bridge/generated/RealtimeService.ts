// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function Start(): Promise<void> {
  await call(0x09ce51c3, []);
}

export async function Stop(): Promise<void> {
  await call(0xf97bda51, []);
}

export async function Status(): Promise<records.RealtimeStatus> {
  return records.RealtimeStatus.createFrom(await call(0x9223dc13, []));
}

export async function Snapshot(): Promise<records.RealtimeSnapshot> {
  return records.RealtimeSnapshot.createFrom(await call(0x4bea49b1, []));
}
