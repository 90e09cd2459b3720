// The native build's update host (host[:port]), fixed when the front end is
// built (vite.config.ts).
export const updateHost: string = TAVONIX_UPDATE_HOST;
