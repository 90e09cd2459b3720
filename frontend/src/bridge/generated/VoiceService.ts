// generated — do not edit
import { call } from '../runtime';
import { list } from '../convert';
import * as records from './records';

export async function Overview(): Promise<records.ChorvaneOverview> {
  return records.ChorvaneOverview.createFrom(await call(0xc7da028f, []));
}

export async function Channels(arg1: string): Promise<records.ChorvaneChannel[]> {
  return list(await call(0x1ed00df4, [arg1]), (item) => records.ChorvaneChannel.createFrom(item));
}

export async function Participants(arg1: string): Promise<records.ChorvaneParticipant[]> {
  return list(await call(0xd2955b0e, [arg1]), (item) =>
    records.ChorvaneParticipant.createFrom(item),
  );
}

export async function Join(
  arg1: string,
  arg2: string,
  arg3: boolean,
  arg4: boolean,
): Promise<records.ChorvaneJoin> {
  return records.ChorvaneJoin.createFrom(await call(0x37d28e2c, [arg1, arg2, arg3, arg4]));
}

export async function Heartbeat(arg1: string): Promise<records.ChorvaneHeartbeat> {
  return records.ChorvaneHeartbeat.createFrom(await call(0x10539f04, [arg1]));
}

export async function SetState(arg1: string, arg2: boolean, arg3: boolean): Promise<void> {
  await call(0x60ea3319, [arg1, arg2, arg3]);
}

export async function Resume(arg1: string, arg2: string): Promise<records.ChorvaneResume> {
  return records.ChorvaneResume.createFrom(await call(0x1d77904f, [arg1, arg2]));
}

export async function Leave(arg1: string): Promise<void> {
  await call(0xa7aba7d3, [arg1]);
}
