#!/usr/bin/env bash
# with-secret-service.sh COMMAND [ARG…]
#
# Runs COMMAND with a real Secret Service of its own: a private D-Bus session
# bus (private-session-bus.conf beside this script: no service directories,
# so nothing is auto-started) with gnome-keyring-daemon serving the secrets
# component over an unlocked login keyring, HOME and the XDG folders in a
# fresh temporary folder. Everything is stopped and removed afterwards; the
# exit status is COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi

if [[ ${TAVONIX_SECRET_SERVICE_STAGE:-} != inside ]]; then
  for tool in dbus-run-session gnome-keyring-daemon dbus-send; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/bootstrap installs it)" >&2; exit 2; }
  done
  root=$(mktemp -d "${TMPDIR:-/tmp}/tavonix-secret-service.XXXXXX")
  trap 'rm -rf "$root"' EXIT
  mkdir -p "$root/home" "$root/config" "$root/cache" "$root/data" "$root/runtime"
  chmod 700 "$root/runtime"
  # GLib, GIO and libsecret are not built with ThreadSanitizer, so it cannot
  # see their own synchronisation (GDBus worker thread, GSlice) and reports
  # races inside them. A TSan build of COMMAND gets these suppressions unless
  # the caller already names a suppressions file; other builds ignore them.
  if [[ ${TSAN_OPTIONS:-} != *suppressions=* ]]; then
    printf '%s\n' 'race:libglib-2.0.so' 'race:libgio-2.0.so' 'race:libgobject-2.0.so' 'race:libsecret-1.so' \
      >"$root/tsan.supp"
    export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$root/tsan.supp"
  fi
  status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u GNOME_KEYRING_CONTROL -u SSH_AUTH_SOCK \
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
    XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime" NO_AT_BRIDGE=1 \
    TAVONIX_SECRET_SERVICE_STAGE=inside \
    dbus-run-session --config-file="$here/private-session-bus.conf" -- "$0" "$@" || status=$?
  exit "$status"
fi

# Inside the private bus.
unset TAVONIX_SECRET_SERVICE_STAGE

keyring_pid=
stop_keyring() {
  if [[ -n $keyring_pid ]] && kill -0 "$keyring_pid" 2>/dev/null; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
  fi
}
trap stop_keyring EXIT

# --foreground keeps the daemon our child, so we know whom to stop; --unlock
# reads the login keyring's password from standard input (and creates that
# keyring on first use), so no prompt is ever needed.
printf '%s' "tavonix-test-password" |
  gnome-keyring-daemon --foreground --unlock --components=secrets >"$XDG_RUNTIME_DIR/keyring.log" 2>&1 &
keyring_pid=$!

has_owner() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}
for _ in $(seq 1 100); do
  has_owner && break
  if ! kill -0 "$keyring_pid" 2>/dev/null; then
    echo "$0: gnome-keyring-daemon ended early:" >&2
    cat "$XDG_RUNTIME_DIR/keyring.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! has_owner; then
  echo "$0: the Secret Service did not appear on the private bus" >&2
  cat "$XDG_RUNTIME_DIR/keyring.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
