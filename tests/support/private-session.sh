# Sourced by the with-*.sh launchers: what each of them needs to run a command
# in a session of its own (a private D-Bus bus, HOME and the XDG folders in a
# fresh temporary folder) and to stand up the one daemon it brings.

# require_tools TOOL…: stops the launcher when a tool is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "$0: $tool is missing (scripts/bootstrap installs it)" >&2
      exit 2
    }
  done
}

# make_private_home NAME: makes the temporary folder (removed when the
# launcher exits) and sets private_root to it and private_env to the
# assignments that point HOME and the XDG folders into it.
make_private_home() {
  private_root=$(mktemp -d "${TMPDIR:-/tmp}/tavonix-$1.XXXXXX")
  trap 'rm -rf "$private_root"' EXIT
  mkdir -p "$private_root/home" "$private_root/config" "$private_root/cache" \
    "$private_root/data" "$private_root/runtime"
  chmod 700 "$private_root/runtime"
  private_env=(HOME="$private_root/home" XDG_CONFIG_HOME="$private_root/config"
    XDG_CACHE_HOME="$private_root/cache" XDG_DATA_HOME="$private_root/data"
    XDG_RUNTIME_DIR="$private_root/runtime" NO_AT_BRIDGE=1)
}

# start_bus_owner NAME INPUT COMMAND…: starts COMMAND in the background with
# INPUT as its standard input and its output in $XDG_RUNTIME_DIR, waits until
# it owns NAME on the session bus and stops it when the launcher exits.
start_bus_owner() {
  local name=$1 input=$2
  shift 2
  bus_owner_log="$XDG_RUNTIME_DIR/${name##*.}.log"
  "$@" <"$input" >"$bus_owner_log" 2>&1 &
  bus_owner_pid=$!
  trap stop_bus_owner EXIT
  local _
  for _ in $(seq 1 100); do
    has_bus_owner "$name" && return 0
    if ! kill -0 "$bus_owner_pid" 2>/dev/null; then
      echo "$0: $1 ended early:" >&2
      cat "$bus_owner_log" >&2
      exit 1
    fi
    sleep 0.1
  done
  has_bus_owner "$name" && return 0
  echo "$0: $name did not appear on the private bus" >&2
  cat "$bus_owner_log" >&2
  exit 1
}

has_bus_owner() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

stop_bus_owner() {
  if kill -0 "$bus_owner_pid" 2>/dev/null; then
    kill "$bus_owner_pid" 2>/dev/null || true
    wait "$bus_owner_pid" 2>/dev/null || true
  fi
}
