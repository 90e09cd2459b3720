// generated — do not edit
import { call } from '../runtime';
import { list } from '../convert';
import * as records from './records';

export async function Profile(): Promise<records.AccountProfile> {
  return records.AccountProfile.createFrom(await call(0xa1b7d21a, []));
}

export async function UpdateProfile(
  arg1: records.AccountProfileUpdate,
): Promise<records.AccountProfile> {
  return records.AccountProfile.createFrom(await call(0xc885b88d, [arg1]));
}

export async function UploadAvatar(arg1: string): Promise<records.AccountProfile> {
  return records.AccountProfile.createFrom(await call(0x1e2fb029, [arg1]));
}

export async function DeleteAvatar(): Promise<records.AccountProfile> {
  return records.AccountProfile.createFrom(await call(0x0106c2bf, []));
}

export async function ChangePassword(arg1: string, arg2: string): Promise<void> {
  await call(0xb0d30374, [arg1, arg2]);
}

export async function Privacy(): Promise<records.AccountPrivacy> {
  return records.AccountPrivacy.createFrom(await call(0x1e5dfbfb, []));
}

export async function UpdatePrivacy(arg1: records.AccountPrivacy): Promise<records.AccountPrivacy> {
  return records.AccountPrivacy.createFrom(await call(0xdf50fc68, [arg1]));
}

export async function SecurityEvents(): Promise<records.SecurityEvent[]> {
  return list(await call(0xfee35b72, []), (item) => records.SecurityEvent.createFrom(item));
}

export async function DeleteAccount(arg1: string): Promise<void> {
  await call(0x42bf2071, [arg1]);
}
