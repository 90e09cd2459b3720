// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function Load(): Promise<records.ClientSettings> {
  return records.ClientSettings.createFrom(await call(0xe7e36b6d, []));
}

export async function Save(arg1: records.ClientSettings): Promise<void> {
  await call(0x205895a4, [arg1]);
}
