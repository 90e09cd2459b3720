/// <reference types="vite/client" />

// Defined at build time from the native build's settings (vite.config.ts).
declare const TAVONIX_UPDATE_HOST: string;
declare const TAVONIX_API_BASE_URL: string;
declare const TAVONIX_TRADE_FAIR_URL: string;
