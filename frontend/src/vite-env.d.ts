/// <reference types="vite/client" />

// Defined at build time from the native build's update host (vite.config.ts).
declare const TAVONIX_UPDATE_HOST: string;
