// The customer API origin the build talks to; set VITE_TAVONIX_API_BASE_URL at
// build time for other profiles. No trailing slash.
export const apiBaseUrl: string = (
  (import.meta.env.VITE_TAVONIX_API_BASE_URL as string | undefined) || 'http://127.0.0.1:47811'
).replace(/\/+$/, '');
