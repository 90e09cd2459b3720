// Each format is made on first use: making one loads the calendar data, which
// the sign-in window, for one, never needs.
function lazyFormat(options: Intl.DateTimeFormatOptions): () => Intl.DateTimeFormat {
  let format: Intl.DateTimeFormat | undefined;
  return () => (format ??= new Intl.DateTimeFormat('de-DE', options));
}

const dateTimeFormat = lazyFormat({ dateStyle: 'medium', timeStyle: 'short' });
const dateFormat = lazyFormat({ dateStyle: 'medium' });
const timeFormat = lazyFormat({ hour: '2-digit', minute: '2-digit' });
const dayMonthTimeFormat = lazyFormat({
  day: '2-digit',
  month: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
});
const dayMonthFormat = lazyFormat({ day: '2-digit', month: 'short' });

type Timestamp = string | null | undefined;

function parse(value: Timestamp): Date | null {
  if (!value) return null;
  const time = Date.parse(value);
  return Number.isNaN(time) ? null : new Date(time);
}

export function formatDateTime(value: Timestamp): string {
  if (!value) return '—';
  const date = parse(value);
  return date ? dateTimeFormat().format(date) : value;
}

export function formatDate(value: Timestamp): string {
  if (!value) return '—';
  const date = parse(value);
  return date ? dateFormat().format(date) : value;
}

export function formatTime(value: Timestamp): string {
  const date = parse(value);
  return date ? timeFormat().format(date) : '';
}

export function formatDayMonthTime(value: Timestamp): string {
  const date = parse(value);
  return date ? dayMonthTimeFormat().format(date) : '';
}

export function formatDayMonth(value: Timestamp): string {
  const date = parse(value);
  return date ? dayMonthFormat().format(date) : '';
}
