import { readFileSync } from 'node:fs';

const cmakeLists = new URL('../../CMakeLists.txt', import.meta.url);

// A build setting as the native build sees it: the environment (a release
// configure passes its values) or else the CMake cache default.
export function buildSetting(name) {
  const given = process.env[name];
  if (given) return given;
  const text = readFileSync(cmakeLists, 'utf8');
  const match = new RegExp(`set\\(${name} "([^"]*)" CACHE`).exec(text);
  if (!match) throw new Error(`${name} has no default in ${cmakeLists.pathname}`);
  return match[1];
}
