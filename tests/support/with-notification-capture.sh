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
source "$here/private-session.sh"

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi

if [[ ${TAVONIX_NOTIFICATION_STAGE:-} != inside ]]; then
  require_tools dbus-run-session dbus-send /usr/bin/python3
  make_private_home notifications
  status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    "${private_env[@]}" TAVONIX_NOTIFICATION_CAPTURE="$private_root/notifications.jsonl" \
    TAVONIX_NOTIFICATION_STAGE=inside \
    dbus-run-session --config-file="$here/private-session-bus.conf" -- "$0" "$@" || status=$?
  exit "$status"
fi

# Inside the private bus.
unset TAVONIX_NOTIFICATION_STAGE

: >"$TAVONIX_NOTIFICATION_CAPTURE"
start_bus_owner org.freedesktop.Notifications /dev/null \
  /usr/bin/python3 "$here/notification_capture.py" "$TAVONIX_NOTIFICATION_CAPTURE"

status=0
"$@" || status=$?
exit "$status"
