import { apiBaseUrl } from '../bridge/buildSettings';

/** Turns an avatar reference into a loadable URL; relative paths live on the customer API. */
export function avatarUrl(
  value: string | null | undefined,
  base: string = apiBaseUrl,
): string | null {
  const url = value?.trim() ?? '';
  if (!url) return null;
  if (url.startsWith('//')) return `https:${url}`;
  if (/^[a-z][a-z0-9+.-]*:/i.test(url)) return url;
  if (url.startsWith('/')) return base + url;
  return `${base}/${url.replace(/^\.\//, '')}`;
}
