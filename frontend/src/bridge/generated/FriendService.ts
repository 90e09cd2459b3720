// generated — do not edit
import { call } from '../runtime';
import { list } from '../convert';
import * as records from './records';

export async function List(): Promise<records.FriendSummary[]> {
  return list(await call(0x343ac6f4, []), (item) => records.FriendSummary.createFrom(item));
}

export async function Search(arg1: string): Promise<records.UserSearchResult[]> {
  return list(await call(0x07eba210, [arg1]), (item) => records.UserSearchResult.createFrom(item));
}

export async function Requests(arg1: string): Promise<records.FriendRequest[]> {
  return list(await call(0x421ce252, [arg1]), (item) => records.FriendRequest.createFrom(item));
}

export async function RequestCounts(): Promise<records.FriendRequestCounts> {
  return records.FriendRequestCounts.createFrom(await call(0xcbfe7055, []));
}

export async function SendRequest(arg1: string, arg2: string): Promise<void> {
  await call(0x4a3b46df, [arg1, arg2]);
}

export async function AcceptRequest(arg1: string): Promise<void> {
  await call(0xb200045d, [arg1]);
}

export async function DeleteRequest(arg1: string): Promise<void> {
  await call(0x44803518, [arg1]);
}

export async function Remove(arg1: string): Promise<void> {
  await call(0xaf7cd15c, [arg1]);
}

export async function Block(arg1: string): Promise<void> {
  await call(0xdd2255e5, [arg1]);
}
