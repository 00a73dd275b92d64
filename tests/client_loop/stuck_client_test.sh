#!/usr/bin/env bash
# A client whose frame never ends, given TERM: it names the tour's step it was waiting for, says it
# stopped in a frame that never ended, and ends as TERM ends a program, long before a road's guard
# would kill it. The client runs the tour with no realm (its first step, the sign-in road, never
# ends) and a preloaded library holds its main thread in its 120th sleep (one a frame).
#   stuck_client_test.sh <source dir> <build dir> <stall library>
set -euo pipefail
src="$1" build="$2" stall="$3"
source "$(dirname "${BASH_SOURCE[0]}")/client_work.sh"
make_work stuck-client

# The sanitizers' runtime need not come first once the library is preloaded before it.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0" LD_PRELOAD="$stall" STALL_AFTER_SLEEPS=120 \
  "$build/client/client" --tour --expected-misses "$src/tests/content/expected_misses.txt" --data-dir "$work/data" \
  >"$work/stuck.out" 2>"$work/stuck.err" &
pid=$!
for _ in $(seq 1 6000); do
  if grep -q '^stall: the main thread is stuck' "$work/stuck.err"; then break; fi
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.05
done
failures=0
if ! grep -q '^stall: the main thread is stuck' "$work/stuck.err"; then
  echo "the client's main thread never stalled"; client_output "$work/stuck" "the client"; exit 1
fi
kill -TERM "$pid"
# Far above the guard's three seconds; the road's own kill comes five seconds after its TERM.
for _ in $(seq 1 1200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then echo "the stuck client still runs after TERM"; failures=1; kill -KILL "$pid" 2>/dev/null || true; fi
status=0
wait "$pid" || status=$?
pid=""
if [ "$status" -ne 143 ]; then echo "the stuck client exited with $status, not 143 (TERM)"; failures=1; fi
if ! grep -q '^tour: step failed: stopped while waiting for the sign-in road (step 1 of [0-9]*)$' "$work/stuck.out"; then
  echo "no line naming the step the client was waiting for"; failures=1
fi
if ! grep -q '^client: stopped in a frame that never ended$' "$work/stuck.out"; then echo "no line saying how the run ended"; failures=1; fi
if ! grep -q '^client: frame [0-9]* never ended after signal 15; the run is ended in it$' "$work/stuck.err"; then
  echo "no line naming the frame"; failures=1
fi
if [ "$failures" -ne 0 ]; then client_output "$work/stuck" "the stuck client"; fi
exit "$failures"
