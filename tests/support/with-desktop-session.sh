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
source "$here/private-session.sh"

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi
require_tools xvfb-run xauth dbus-run-session
make_private_home desktop

# WebKit and GTK keep caches for the life of the process that leak checking
# would report; the sanitizers' other checks stay on.
asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

status=0
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
  "${private_env[@]}" WEBKIT_DISABLE_COMPOSITING_MODE=1 ASAN_OPTIONS="$asan_options" \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  dbus-run-session --config-file="$here/desktop-session-bus.conf" -- "$@" || status=$?
exit "$status"
