// generated — do not edit
import { call } from '../runtime';
import * as records from './records';

export async function Open(arg1: string): Promise<records.ConversationSession> {
  return records.ConversationSession.createFrom(await call(0x4fc74991, [arg1]));
}

export async function Messages(
  arg1: string,
  arg2: number,
  arg3: string,
): Promise<records.MessagePage> {
  return records.MessagePage.createFrom(await call(0xb2159f2d, [arg1, arg2, arg3]));
}

export async function Send(arg1: string, arg2: string): Promise<records.DirectMessage> {
  return records.DirectMessage.createFrom(await call(0x23efe827, [arg1, arg2]));
}

export async function MarkRead(arg1: string): Promise<void> {
  await call(0xe75a5d1c, [arg1]);
}
