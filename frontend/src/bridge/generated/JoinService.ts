// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function Join(arg1: string): Promise<records.JoinResult> {
  return records.JoinResult.createFrom(await call(0x3f3b1e48, [arg1]));
}
