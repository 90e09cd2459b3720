import fs from "node:fs";
import path from "node:path";
import { artifactsDir } from "./paths";

// What a client left in its folders, kept in e2e/artifacts/<name>.client-files/
// so that scripts/check-secrets can look for issued secrets in it. The
// credential store (the keyring files) is where the refresh token belongs
// and stays out, as do files too large to be the client's own.
const largestFile = 4 * 1024 * 1024;
// tests/support/with-secret-service.sh names its private folder so.
const privateRootPrefix = "tavonix-secret-service.";

function isKept(source: string): boolean {
  const stat = fs.lstatSync(source);
  if (stat.isDirectory()) return path.basename(source) !== "keyrings";
  return stat.isFile() && stat.size <= largestFile;
}

/** Copies HOME and the XDG folders of a private root that the launcher made. */
function keepPrivateHome(name: string, root: string): void {
  const target = path.join(artifactsDir, `${name}.client-files`);
  fs.rmSync(target, { recursive: true, force: true });
  for (const folder of ["home", "config", "cache", "data"]) {
    const source = path.join(root, folder);
    if (fs.existsSync(source))
      fs.cpSync(source, path.join(target, folder), {
        recursive: true,
        filter: isKept,
      });
  }
}

/** The client ran under the launcher with tempDir as its TMPDIR (devhost). */
export function keepClientFilesBelow(name: string, tempDir: string): void {
  if (!fs.existsSync(tempDir)) return;
  for (const entry of fs.readdirSync(tempDir))
    if (entry.startsWith(privateRootPrefix))
      keepPrivateHome(name, path.join(tempDir, entry));
}

/** The client shares this process's private folders (the smoke test). */
export function keepOwnClientFiles(name: string): void {
  const root = path.dirname(process.env.XDG_CONFIG_HOME ?? "");
  if (path.basename(root).startsWith(privateRootPrefix))
    keepPrivateHome(name, root);
}
