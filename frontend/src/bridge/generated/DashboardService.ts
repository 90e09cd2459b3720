// generated — do not edit
import { call } from '../runtime';
import { list, optionalRecord } from '../convert';
import * as records from './records';

export async function Load(): Promise<records.DashboardData> {
  return records.DashboardData.createFrom(await call(0xf9407936, []));
}

export async function PlatformStatus(): Promise<records.PlatformStatus> {
  return records.PlatformStatus.createFrom(await call(0x7ceaf2df, []));
}

export async function PlatformStatusHistory(arg1: number): Promise<records.PlatformStatusHistory> {
  return records.PlatformStatusHistory.createFrom(await call(0x96fd8721, [arg1]));
}

export async function Announcements(): Promise<records.Announcement[]> {
  return list(await call(0x3d91bbda, []), (item) => records.Announcement.createFrom(item));
}

export async function Reviews(): Promise<records.Review[]> {
  return list(await call(0x9b9af437, []), (item) => records.Review.createFrom(item));
}

export async function ReviewSummary(): Promise<records.ReviewSummary> {
  return records.ReviewSummary.createFrom(await call(0xfd8650fa, []));
}

export async function MyReview(): Promise<records.Review | null> {
  return optionalRecord(await call(0x3ef9c2ec, []), (item) => records.Review.createFrom(item));
}

export async function SubmitReview(
  arg1: string,
  arg2: number,
  arg3: string,
  arg4: string,
): Promise<records.ReviewSubmission> {
  return records.ReviewSubmission.createFrom(await call(0x49f152ae, [arg1, arg2, arg3, arg4]));
}

export async function DeleteMyReview(): Promise<void> {
  await call(0x36bf8d0f, []);
}
