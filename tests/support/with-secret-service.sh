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
source "$here/private-session.sh"

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG…]" >&2
  exit 2
fi

if [[ ${TAVONIX_SECRET_SERVICE_STAGE:-} != inside ]]; then
  require_tools dbus-run-session gnome-keyring-daemon dbus-send
  make_private_home secret-service
  status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u GNOME_KEYRING_CONTROL -u SSH_AUTH_SOCK \
    "${private_env[@]}" TAVONIX_SECRET_SERVICE_STAGE=inside \
    dbus-run-session --config-file="$here/private-session-bus.conf" -- "$0" "$@" || status=$?
  exit "$status"
fi

# Inside the private bus.
unset TAVONIX_SECRET_SERVICE_STAGE

# --foreground keeps the daemon our child, so we know whom to stop; --unlock
# reads the login keyring's password from standard input (and creates that
# keyring on first use), so no prompt is ever needed.
printf '%s' "tavonix-test-password" >"$XDG_RUNTIME_DIR/unlock"
start_bus_owner org.freedesktop.secrets "$XDG_RUNTIME_DIR/unlock" \
  gnome-keyring-daemon --foreground --unlock --components=secrets

status=0
"$@" || status=$?
exit "$status"
