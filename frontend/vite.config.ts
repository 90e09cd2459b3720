/// <reference types="vitest/config" />
import { fileURLToPath } from 'node:url';
import { defineConfig, type Rollup } from 'vite';
import react from '@vitejs/plugin-react';
import { buildSetting } from './scripts/build-settings.mjs';
import { bundledLicences } from './scripts/bundled-licences.mjs';

// The update error messages name the update host the native build uses;
// avatar paths are resolved against its customer API.
const updateHost = buildSetting('TAVONIX_UPDATE_HOST');
const apiBaseUrl = buildSetting('TAVONIX_API_BASE_URL');
// The home banner names and opens the trade-fair page.
const tradeFairUrl = buildSetting('TAVONIX_TRADE_FAIR_URL');

type ModuleInfoOf = (id: string) => Rollup.ModuleInfo | null;

// Whether the entry reaches a module through static imports alone.
function inEntry(target: string, moduleInfo: ModuleInfoOf): boolean {
  const seen = new Set<string>();
  const entry = fileURLToPath(new URL('./src/main.tsx', import.meta.url));
  const pending = [entry];
  while (pending.length > 0) {
    const id = pending.pop()!;
    if (id === target) return true;
    if (seen.has(id)) continue;
    seen.add(id);
    pending.push(...(moduleInfo(id)?.importedIds ?? []));
  }
  return false;
}

// The shell embeds dist/ and serves it from the root of tavonix://app/, devhost
// from http://127.0.0.1:<port>/: one entry script and style sheet, stable
// names. Sections with heavy libraries are split into chunks that load when
// the section opens, so the sign-in window's script stays small.
export default defineConfig({
  base: '/',
  // The about dialog lists the licences of the packages bundled here.
  plugins: [react(), bundledLicences(fileURLToPath(new URL('.', import.meta.url)))],
  define: {
    TAVONIX_UPDATE_HOST: JSON.stringify(updateHost),
    TAVONIX_API_BASE_URL: JSON.stringify(apiBaseUrl),
    TAVONIX_TRADE_FAIR_URL: JSON.stringify(tradeFairUrl),
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    cssCodeSplit: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/app.js',
        chunkFileNames: 'assets/[name].js',
        // The sign-in window's own styles (what the entry imports) are
        // app.css; every other style sheet goes into one, views.css, which
        // loads with the first signed-in chunk. One sheet, not one per
        // chunk: components rely on rules that other modules import, as they
        // did when all styles were one sheet.
        manualChunks: (id, { getModuleInfo }) =>
          id.endsWith('.css') && !inEntry(id, getModuleInfo) ? 'views' : undefined,
        assetFileNames: (asset) =>
          asset.names.some((name) => name === 'index.css')
            ? 'assets/app.css'
            : 'assets/[name][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}', 'scripts/**/*.test.{ts,mjs}'],
    restoreMocks: true,
    unstubGlobals: true,
  },
});
