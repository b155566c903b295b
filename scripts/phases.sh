# Timed phases for the build scripts (sourced, not run):
#   phase NAME COMMAND [ARGS...]   runs the command and says how long it took (wall clock)
# The first script that sources this owns the record of phases (PELLORA_PHASE_LOG) and
# prints the table of them all, with their total, when it exits, failed or not; scripts it
# runs that source this too add their phases to the same table (.ci/run, run-tests.sh).

_phase_format() { awk -v s="$1" 'BEGIN { printf "%dm%04.1fs", int(s / 60), s - 60 * int(s / 60) }'; }

_phase_report() {
  local name seconds result total=0
  [ -s "$PELLORA_PHASE_LOG" ] || return 0
  echo "-- wall time by phase --"
  while IFS=$'\t' read -r name seconds result; do
    printf '%-12s %10s  %s\n' "$name" "$(_phase_format "$seconds")" "$result"
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN { print a + b }')
  done < "$PELLORA_PHASE_LOG"
  printf '%-12s %10s\n' total "$(_phase_format "$total")"
}

if [ -z "${PELLORA_PHASE_LOG:-}" ]; then
  PELLORA_PHASE_LOG=$(mktemp -t pellora-phases.XXXXXX)
  export PELLORA_PHASE_LOG
  trap '_phase_report; rm -f "$PELLORA_PHASE_LOG"' EXIT
fi

phase() {
  local name=$1 start status=0 seconds result
  shift
  echo "== $name: $*"
  start=$(date +%s.%N)
  "$@" || status=$?
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  result=ok
  [ "$status" -eq 0 ] || result="failed ($status)"
  printf '%s\t%s\t%s\n' "$name" "$seconds" "$result" >> "$PELLORA_PHASE_LOG"
  echo "== $name: $(_phase_format "$seconds"), $result"
  return "$status"
}
