// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function EnterAuthenticatedMode(): Promise<void> {
  await call(0x8b636146, []);
}

export async function EnterLoginMode(): Promise<void> {
  await call(0x6a8e4de8, []);
}

export async function GetSystemInfo(): Promise<records.SystemInfo> {
  return records.SystemInfo.createFrom(await call(0xd57cabb1, []));
}

export async function OpenGamescomWebsite(): Promise<void> {
  await call(0xdee02c91, []);
}

export async function OpenOverview(): Promise<void> {
  await call(0xb38a771f, []);
}

export async function OpenFriends(): Promise<void> {
  await call(0x8972f165, []);
}

export async function OpenGameserverShop(): Promise<void> {
  await call(0x171827bd, []);
}
