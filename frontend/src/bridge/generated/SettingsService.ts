// generated — do not edit
import { call } from '../runtime';
import { ClientSettings } from './records';

export async function Load(): Promise<ClientSettings> {
  return ClientSettings.createFrom(await call(0xe7e36b6d, []));
}

export async function Save(arg1: ClientSettings): Promise<void> {
  await call(0x205895a4, [arg1]);
}
