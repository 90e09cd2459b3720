#!/usr/bin/env bash
# with-notification-capture.sh COMMAND [ARG…]
#
# Runs COMMAND on a private D-Bus session bus (private-session-bus.conf beside
# this script: no service directories, so nothing is auto-started) whose
# org.freedesktop.Notifications is notification_capture.py: every
# notification shown is appended as a JSON line to the file named in
# TAVONIX_NOTIFICATION_CAPTURE. HOME and the XDG folders are in a fresh
# temporary folder; everything is stopped and removed afterwards. The exit
# status is COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi

if [[ ${TAVONIX_NOTIFICATION_STAGE:-} != inside ]]; then
  for tool in dbus-run-session dbus-send /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/bootstrap installs it)" >&2; exit 2; }
  done
  root=$(mktemp -d "${TMPDIR:-/tmp}/tavonix-notifications.XXXXXX")
  trap 'rm -rf "$root"' EXIT
  mkdir -p "$root/home" "$root/config" "$root/cache" "$root/data" "$root/runtime"
  chmod 700 "$root/runtime"
  # GLib, GIO and libnotify are not built with ThreadSanitizer, so it cannot
  # see their own synchronisation (GDBus worker thread) and reports races
  # inside them. A TSan build of COMMAND gets these suppressions unless the
  # caller already names a suppressions file; other builds ignore them.
  if [[ ${TSAN_OPTIONS:-} != *suppressions=* ]]; then
    printf '%s\n' 'race:libglib-2.0.so' 'race:libgio-2.0.so' 'race:libgobject-2.0.so' 'race:libnotify.so' \
      >"$root/tsan.supp"
    export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$root/tsan.supp"
  fi
  status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
    XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime" NO_AT_BRIDGE=1 \
    TAVONIX_NOTIFICATION_CAPTURE="$root/notifications.jsonl" TAVONIX_NOTIFICATION_STAGE=inside \
    dbus-run-session --config-file="$here/private-session-bus.conf" -- "$0" "$@" || status=$?
  exit "$status"
fi

# Inside the private bus.
unset TAVONIX_NOTIFICATION_STAGE

capture_pid=
stop_capture() {
  if [[ -n $capture_pid ]] && kill -0 "$capture_pid" 2>/dev/null; then
    kill "$capture_pid" 2>/dev/null || true
    wait "$capture_pid" 2>/dev/null || true
  fi
}
trap stop_capture EXIT

: >"$TAVONIX_NOTIFICATION_CAPTURE"
/usr/bin/python3 "$here/notification_capture.py" "$TAVONIX_NOTIFICATION_CAPTURE" \
  >"$XDG_RUNTIME_DIR/capture.log" 2>&1 &
capture_pid=$!

has_owner() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q true
}
for _ in $(seq 1 100); do
  has_owner && break
  if ! kill -0 "$capture_pid" 2>/dev/null; then
    echo "$0: the notification capture ended early:" >&2
    cat "$XDG_RUNTIME_DIR/capture.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! has_owner; then
  echo "$0: org.freedesktop.Notifications did not appear on the private bus" >&2
  cat "$XDG_RUNTIME_DIR/capture.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
