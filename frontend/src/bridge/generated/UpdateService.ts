// generated — do not edit
import { call, type CallOptions } from '../runtime';
import * as records from './records';

export async function Latest(options: CallOptions = {}): Promise<records.TavonixUpdateCheck> {
  return records.TavonixUpdateCheck.createFrom(await call(0x463d0e46, [], options));
}

export async function DownloadLatest(
  options: CallOptions = {},
): Promise<records.TavonixPreparedUpdate> {
  return records.TavonixPreparedUpdate.createFrom(await call(0x9edbf80a, [], options));
}

export async function InstallPrepared(): Promise<void> {
  await call(0x6299d535, []);
}
