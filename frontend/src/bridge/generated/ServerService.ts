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

export async function Admins(arg1: string): Promise<records.GameserverAdmins> {
  return records.GameserverAdmins.createFrom(await call(0x02005e5f, [arg1]));
}

export async function UpdateAdmins(
  arg1: string,
  arg2: records.GameserverAdmin[],
): Promise<records.GameserverAdmin[]> {
  return list(await call(0x71dc4292, [arg1, arg2]), (item) =>
    records.GameserverAdmin.createFrom(item),
  );
}

export async function Console(arg1: string): Promise<records.GameserverConsoleSnapshot> {
  return records.GameserverConsoleSnapshot.createFrom(await call(0xf1c50f3c, [arg1]));
}

export async function RefreshConsole(arg1: string): Promise<boolean> {
  return (await call(0x24bb2453, [arg1])) as boolean;
}

export async function SendConsoleCommand(
  arg1: string,
  arg2: string,
): Promise<records.CustomerOperation> {
  return records.CustomerOperation.createFrom(await call(0xed65f6f7, [arg1, arg2]));
}

export async function FileRoots(arg1: string): Promise<records.GameserverFileRoot[]> {
  return list(await call(0xa25b7ab6, [arg1]), (item) =>
    records.GameserverFileRoot.createFrom(item),
  );
}

export async function Files(
  arg1: string,
  arg2: string,
  arg3: string,
): Promise<records.GameserverFileList> {
  return records.GameserverFileList.createFrom(await call(0xf4924f9e, [arg1, arg2, arg3]));
}

export async function ReadFile(
  arg1: string,
  arg2: string,
  arg3: string,
): Promise<records.GameserverFileRead> {
  return records.GameserverFileRead.createFrom(await call(0x0e55bc25, [arg1, arg2, arg3]));
}

export async function DownloadFile(
  arg1: string,
  arg2: string,
  arg3: string,
): Promise<records.BinaryPayload> {
  return records.BinaryPayload.createFrom(await call(0x988960ad, [arg1, arg2, arg3]));
}

export async function WriteFile(
  arg1: string,
  arg2: string,
  arg3: string,
  arg4: string,
): Promise<void> {
  await call(0x7373108c, [arg1, arg2, arg3, arg4]);
}

export async function MakeDirectory(arg1: string, arg2: string, arg3: string): Promise<void> {
  await call(0xd34e42d8, [arg1, arg2, arg3]);
}

export async function RenameFile(
  arg1: string,
  arg2: string,
  arg3: string,
  arg4: string,
): Promise<void> {
  await call(0xba3babfb, [arg1, arg2, arg3, arg4]);
}

export async function DeleteFile(arg1: string, arg2: string, arg3: string): Promise<void> {
  await call(0xf5826002, [arg1, arg2, arg3]);
}

export async function Logs(arg1: string, arg2: number): Promise<records.GameserverLogs> {
  return records.GameserverLogs.createFrom(await call(0x84a5c21c, [arg1, arg2]));
}

export async function RefreshLogs(arg1: string): Promise<boolean> {
  return (await call(0xac57a069, [arg1])) as boolean;
}

export async function DownloadLogs(arg1: string): Promise<records.BinaryPayload> {
  return records.BinaryPayload.createFrom(await call(0x6af2e940, [arg1]));
}

export async function Mods(arg1: string): Promise<records.GameserverMods> {
  return records.GameserverMods.createFrom(await call(0x0e0627a2, [arg1]));
}

export async function SetModEnabled(
  arg1: string,
  arg2: string,
  arg3: boolean,
): Promise<records.GameserverMod> {
  return records.GameserverMod.createFrom(await call(0x5716aa90, [arg1, arg2, arg3]));
}

export async function DeleteMod(arg1: string, arg2: string): Promise<void> {
  await call(0x52cf91a8, [arg1, arg2]);
}

export async function PasswordStatus(arg1: string): Promise<records.GameserverPasswordStatus> {
  return records.GameserverPasswordStatus.createFrom(await call(0x6a2ac470, [arg1]));
}

export async function UpdatePassword(
  arg1: string,
  arg2: string,
  arg3: string,
  arg4: boolean,
): Promise<records.GameserverPasswordStatus> {
  return records.GameserverPasswordStatus.createFrom(
    await call(0x7e2a104b, [arg1, arg2, arg3, arg4]),
  );
}

export async function SFTP(arg1: string): Promise<records.GameserverSFTP> {
  return records.GameserverSFTP.createFrom(await call(0x43dd165a, [arg1]));
}

export async function SetSFTPKey(arg1: string, arg2: string): Promise<records.GameserverSFTP> {
  return records.GameserverSFTP.createFrom(await call(0xd0649d9f, [arg1, arg2]));
}

export async function EnableManagedSFTP(arg1: string): Promise<records.GameserverSFTP> {
  return records.GameserverSFTP.createFrom(await call(0xb77e016c, [arg1]));
}

export async function DisableSFTP(arg1: string): Promise<void> {
  await call(0x1aaca71c, [arg1]);
}

export async function DownloadSFTPKey(arg1: string): Promise<records.BinaryPayload> {
  return records.BinaryPayload.createFrom(await call(0x1535835d, [arg1]));
}

export async function SFTPPassword(arg1: string): Promise<records.GameserverSFTPCredential> {
  return records.GameserverSFTPCredential.createFrom(await call(0x29f08b57, [arg1]));
}
