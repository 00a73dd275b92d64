#!/usr/bin/env bash
# The client's last line says what ended the run: a TERM says the signal, a tour whose steps
# failed says so and how many. The client runs without a realm, on its login screen; a preloaded
# library notes each frame's end, so that the TERM comes once frames run.
#   end_line_test.sh <source dir> <build dir> <frame-times library>
set -euo pipefail
src="$1" build="$2" times_lib="$3"
source "$(dirname "${BASH_SOURCE[0]}")/client_work.sh"
make_work end-line
failures=0
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"

# expect <name> <exit code> <last line>
expect() {
  local last
  last="$(tail -n 1 "$work/$1.out")"
  if [ "$4" -ne "$2" ]; then echo "$1: exit code $4, not $2"; failures=1; fi
  if [ "$last" != "$3" ]; then echo "$1: last line '$last', not '$3'"; failures=1; fi
}

# TERM once the loop runs (until interrupted).
LD_PRELOAD="$times_lib" FRAME_TIMES="$work/term.times" "$build/client/client" --frames 0 --data-dir "$work/term-data" \
  >"$work/term.out" 2>"$work/term.err" &
pid=$!
for _ in $(seq 1 6000); do
  [ -f "$work/term.times" ] && [ "$(wc -l <"$work/term.times")" -ge 30 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
expect term 0 "client: stopped after the TERM signal" "$status"

# A short road of the tour that a frame count stops in its first step: that step fails.
status=0
"$build/client/client" --tour --tour-part refused --frames 30 --expected-misses "$src/tests/content/expected_misses.txt" \
  --data-dir "$work/tour-data" >"$work/tour.out" 2>"$work/tour.err" || status=$?
expect tour 1 "client: stopped after a failed tour (1 step failed)" "$status"
grep -q '^tour: step failed: stopped while waiting for ' "$work/tour.out" || { echo "tour: no failed step"; failures=1; }

if [ "$failures" -ne 0 ]; then
  for name in term tour; do client_output "$work/$name" "the $name run"; done
fi
exit "$failures"
