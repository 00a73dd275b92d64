#!/usr/bin/env bash
# A client whose frames stall, once by a slow frame and once by a stopped process: after the stall
# it runs one frame at once and then keeps its pace of 60 frames a second, never making up the
# frames the stall missed in a burst. A preloaded library notes when each frame ends (and makes
# the slow frame slow); the client runs without a realm, on its login screen.
#   stalled_client_test.sh <source dir> <build dir> <frame-times library>
set -euo pipefail
src="$1" build="$2" times_lib="$3"
source "$(dirname "${BASH_SOURCE[0]}")/client_work.sh"
make_work stalled-client
failures=0

# start <name> <frames> [VAR=value ...]: the client in the background, its frames' ends in $work/<name>.times.
start() {
  local name="$1" frames="$2"
  shift 2
  env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0" LD_PRELOAD="$times_lib" \
    FRAME_TIMES="$work/$name.times" "$@" \
    "$build/client/client" --frames "$frames" --data-dir "$work/$name-data" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
}
# frames_noted <name>: how many frames have ended so far.
frames_noted() { [ -f "$work/$1.times" ] && wc -l <"$work/$1.times" || echo 0; }
# ended <name>: waits for the client to end; fails the test unless it quit cleanly.
ended() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  local clean=1
  if [ "$status" -ne 0 ]; then echo "$1: the client exited with $status"; clean=0; fi
  grep -q '^client: stopped after a clean quit$' "$work/$1.out" || { echo "$1: no clean quit"; clean=0; }
  if [ "$clean" -eq 0 ]; then client_output "$work/$1" "the $1 run"; failures=1; fi
}
# paced <name>: the longest gap between two frames' ends is the stall (over 1.5 s), and of the
# frames after it at most 60 end within the second after the first of them, which is one
# frame at once and then one a frame time (a burst that made up the missed frames would bring
# far more).
paced() {
  local verdict
  verdict="$(awk '{ t[NR] = $1 } END {
      if (NR < 2) { print "fail only " NR " frames noted"; exit }
      j = 2; for (i = 3; i <= NR; ++i) if (t[i] - t[i - 1] > t[j] - t[j - 1]) j = i
      gap = (t[j] - t[j - 1]) / 1e6
      after = 0; for (i = j + 1; i <= NR; ++i) if (t[i] - t[j] < 999e6) ++after
      left = (t[NR] - t[j]) / 1e6
      ok = gap >= 1500 && after <= 60 && after >= 1 && left >= 1000
      printf "%s a stall of %d ms after frame %d of %d; %d frames in the second after it; the run went on %d ms\n",
             ok ? "ok" : "fail", gap, j - 1, NR, after, left
    }' "$work/$1.times")"
  echo "$1: ${verdict#* }"
  [ "${verdict%% *}" = ok ] || failures=1
}

# A slow frame: the 120th takes two seconds.
start slow-frame 320 FRAME_SLOW_AT=120 FRAME_SLOW_MS=2000
ended slow-frame
paced slow-frame

# A stopped process: stopped for two seconds once 120 frames have ended, then continued.
start stopped 480
for _ in $(seq 1 6000); do
  [ "$(frames_noted stopped)" -ge 120 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -STOP "$pid"
sleep 2
kill -CONT "$pid"
ended stopped
paced stopped

exit "$failures"
