import fs from "node:fs";
import path from "node:path";
import { controlOrigin, ssoOrigin } from "./simulator";

// An `xdg-open` that plays the user's browser during sign-in: it approves
// the next authorisation on the simulator and follows the authorisation URL,
// whose redirect reaches the client's loopback callback. Every URI it is
// given is appended to opened.log, one per line, so tests can see what the
// client asked the system to open. While holdSignIns is on, it only takes
// note, like a user who has not finished in the browser yet.
export function writeBrowserStandIn(dir: string, user = "lena"): string {
  fs.mkdirSync(dir, { recursive: true });
  const script = `#!/bin/sh
printf '%s\\n' "$1" >>"${path.join(dir, "opened.log")}"
[ -e "${path.join(dir, "hold")}" ] && exit 0
case "$1" in
  ${ssoOrigin}/api/v1/auth/sso/authorize\\?*)
    curl -sf -X POST -H 'Content-Type: application/json' -d '{"user":"${user}"}' \\
      ${controlOrigin}/control/sso/approve-next >/dev/null || exit 1
    exec curl -sL -o /dev/null --max-time 30 -- "$1"
    ;;
esac
`;
  const file = path.join(dir, "xdg-open");
  fs.writeFileSync(file, script, { mode: 0o755 });
  return dir;
}

export function holdSignIns(dir: string, hold: boolean): void {
  const marker = path.join(dir, "hold");
  if (hold) fs.writeFileSync(marker, "");
  else fs.rmSync(marker, { force: true });
}

export function openedURIs(dir: string): string[] {
  const log = path.join(dir, "opened.log");
  return fs.existsSync(log)
    ? fs.readFileSync(log, "utf8").split("\n").filter(Boolean)
    : [];
}
