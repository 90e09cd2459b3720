#!/usr/bin/env bash
# with-desktop-session.sh COMMAND [ARG…]
#
# Runs COMMAND on a desktop of its own: an Xvfb display of 1920 × 1080 and a
# private D-Bus session bus (desktop-session-bus.conf beside this script: no
# service directories, so nothing is auto-started and nothing outlives the
# run), with HOME and the XDG folders in a fresh temporary folder. The exit
# status is COMMAND's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi
for tool in xvfb-run xauth dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/bootstrap installs it)" >&2; exit 2; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/tavonix-desktop.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/cache" "$root/data" "$root/runtime"
chmod 700 "$root/runtime"

# WebKit and GTK keep caches for the life of the process that leak checking
# would report; the sanitizers' other checks stay on.
asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

status=0
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
  HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
  XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime" \
  NO_AT_BRIDGE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 ASAN_OPTIONS="$asan_options" \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  dbus-run-session --config-file="$here/desktop-session-bus.conf" -- "$@" || status=$?
exit "$status"
