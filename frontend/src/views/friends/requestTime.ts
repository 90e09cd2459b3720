import { formatDateTime } from '../../format/dates';

/** When a request was made; "Ausstehend" when the platform's time does not parse. */
export function requestTimeLabel(createdAt: string | null | undefined): string {
  return createdAt && !Number.isNaN(Date.parse(createdAt))
    ? formatDateTime(createdAt)
    : 'Ausstehend';
}
