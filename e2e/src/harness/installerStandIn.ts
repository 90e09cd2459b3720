import fs from "node:fs";
import path from "node:path";

/** One start of the stand-in pkexec: its arguments and the package it was given. */
export interface InstallerRun {
  args: string[];
  /** SHA-256 of the file named by the last argument, when it existed. */
  sha256?: string;
}

// A `pkexec` that plays the system's authorisation and installer: it installs
// nothing and appends its arguments, and the digest of the package it was
// handed, to pkexec.log.
export function writeInstallerStandIn(dir: string): void {
  const log = path.join(dir, "pkexec.log");
  const script = `#!/bin/sh
{
  last=
  for argument in "$@"; do
    printf 'arg %s\\n' "$argument"
    last=$argument
  done
  if [ -f "$last" ]; then
    printf 'sha256 %s\\n' "$(sha256sum <"$last" | cut -d ' ' -f 1)"
  fi
  printf 'end\\n'
} >>"${log}"
`;
  fs.writeFileSync(path.join(dir, "pkexec"), script, { mode: 0o755 });
}

export function installerRuns(dir: string): InstallerRun[] {
  const log = path.join(dir, "pkexec.log");
  if (!fs.existsSync(log)) return [];
  const runs: InstallerRun[] = [];
  let current: InstallerRun = { args: [] };
  for (const line of fs.readFileSync(log, "utf8").split("\n")) {
    if (line.startsWith("arg ")) current.args.push(line.slice(4));
    else if (line.startsWith("sha256 ")) current.sha256 = line.slice(7);
    else if (line === "end") {
      runs.push(current);
      current = { args: [] };
    }
  }
  return runs;
}
