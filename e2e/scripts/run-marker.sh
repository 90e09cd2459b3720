# Sourced by scripts/test-e2e and scripts/test-smoke. Every process a test run
# starts inherits TAVONIX_E2E_RUN=<marker>; stop_marked_processes ends
# whatever of that run is still alive, by process id, however the run ended.

new_run_marker() {
  printf 'tavonix-e2e-%s-%s' "$$" "$(date +%s%N)"
}

stop_marked_processes() {
  local marker=$1 environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [[ $pid == "$$" ]] && continue
    if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "TAVONIX_E2E_RUN=$marker"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
}
