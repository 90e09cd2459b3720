// generated — do not edit
import { call } from '../runtime';
import { list } from '../convert';
import * as records from './records';

export async function List(): Promise<records.GameserverSummary[]> {
  return list(await call(0xf1c6a5af, []), (item) => records.GameserverSummary.createFrom(item));
}

export async function Detail(arg1: string): Promise<records.GameserverDetail> {
  return records.GameserverDetail.createFrom(await call(0xc3720006, [arg1]));
}

export async function Metrics(arg1: string): Promise<records.GameserverMetricsSnapshot> {
  return records.GameserverMetricsSnapshot.createFrom(await call(0x29d5b528, [arg1]));
}

export async function Connection(arg1: string): Promise<records.GameserverConnection> {
  return records.GameserverConnection.createFrom(await call(0x01d6ce5f, [arg1]));
}

export async function RefreshMetrics(arg1: string): Promise<boolean> {
  return (await call(0x98236be7, [arg1])) as boolean;
}

export async function Start(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0x2354e74d, [arg1]));
}

export async function Stop(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0xcbbff2ff, [arg1]));
}

export async function RefreshStatus(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0x8d5a8a94, [arg1]));
}

export async function Restart(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0x085cde2e, [arg1]));
}

export async function Update(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0xcc0f1076, [arg1]));
}

export async function Reinstall(arg1: string): Promise<records.GameserverSummary> {
  return records.GameserverSummary.createFrom(await call(0x17d59385, [arg1]));
}

export async function Backups(arg1: string): Promise<records.GameserverBackup[]> {
  return list(await call(0x6606550a, [arg1]), (item) => records.GameserverBackup.createFrom(item));
}

export async function CreateBackup(arg1: string): Promise<records.GameserverBackup> {
  return records.GameserverBackup.createFrom(await call(0x358414f5, [arg1]));
}

export async function RestoreBackup(arg1: string, arg2: string): Promise<records.GameserverBackup> {
  return records.GameserverBackup.createFrom(await call(0xe3b77895, [arg1, arg2]));
}

export async function DeleteBackup(arg1: string, arg2: string): Promise<records.GameserverBackup> {
  return records.GameserverBackup.createFrom(await call(0x074d7eaa, [arg1, arg2]));
}

export async function DownloadBackup(arg1: string, arg2: string): Promise<records.BinaryPayload> {
  return records.BinaryPayload.createFrom(await call(0xca8fa8c1, [arg1, arg2]));
}

export async function MetricsHistory(
  arg1: string,
  arg2: number,
): Promise<records.GameserverMetricHistory> {
  return records.GameserverMetricHistory.createFrom(await call(0xbff3a2d0, [arg1, arg2]));
}

export async function Settings(arg1: string): Promise<records.GameserverSettingsDocument> {
  return records.GameserverSettingsDocument.createFrom(await call(0x3426a07a, [arg1]));
}

export async function SettingsSchema(arg1: string): Promise<records.GameserverSettingsSchema> {
  return records.GameserverSettingsSchema.createFrom(await call(0x8e6d15e5, [arg1]));
}

export async function UpdateSettings(
  arg1: string,
  arg2: string,
  arg3: boolean,
  arg4: Record<string, unknown>,
): Promise<records.GameserverSettingsDocument> {
  return records.GameserverSettingsDocument.createFrom(
    await call(0x1abab743, [arg1, arg2, arg3, arg4]),
  );
}

export async function Operations(arg1: string): Promise<records.CustomerOperation[]> {
  return list(await call(0x88205665, [arg1]), (item) => records.CustomerOperation.createFrom(item));
}

export async function AllOperations(): Promise<records.CustomerOperation[]> {
  return list(await call(0x5e4222fc, []), (item) => records.CustomerOperation.createFrom(item));
}
