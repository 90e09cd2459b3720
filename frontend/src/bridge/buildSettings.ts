// The native build's settings, fixed when the front end is built
// (vite.config.ts).

// The update host (host[:port]).
export const updateHost: string = TAVONIX_UPDATE_HOST;
// The customer API origin, without trailing slash.
export const apiBaseUrl: string = TAVONIX_API_BASE_URL.replace(/\/+$/, '');
// The trade-fair page the shell opens for the home banner.
export const tradeFairUrl: string = TAVONIX_TRADE_FAIR_URL;
