#!/usr/bin/env bash
# scripts/run.sh stopped by TERM or INT while the client runs without a frame limit stops the
# client and the realm with it; a KILL of the script ends them too; a run with a frame limit ends with the client's status. run.sh runs from a stand-in checkout whose build step does nothing
# and whose release tree links to this tree's programs.
#   run_script_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"

work="$(mktemp -d "$build/run-script-XXXXXX")"
left=()  # what a failed case leaves running, stopped by its id at the end
finish() {
  for pid in "${left[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

stand_in_checkout "$src" "$build" "$work/checkout"
# A killed run.sh cannot remove its realm's folder: each run makes it under this test's own.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# gone_within SECONDS PID; a process that has ended but is not yet reaped is gone. Each limit only ends
# a wait on a process that stays, far above a stop on a loaded machine.
gone_within() {
  local state
  for _ in $(seq 1 $(($1 * 20))); do
    state="$(ps -o stat= -p "$2" 2>/dev/null || true)"
    if [ -z "$state" ] || [ "${state#Z}" != "$state" ]; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Job control: a background job of a script otherwise starts with INT ignored, which it could not trap.
set -m

failures=0
# Unsignalled, the script ends with the client's own status.
status=0
"$work/checkout/scripts/run.sh" --frames 30 --data-dir "$work/data" >"$work/plain.out" 2>"$work/plain.err" || status=$?
if [ "$status" -ne 0 ]; then echo "a run of 30 frames exited with $status"; cat "$work/plain.err"; failures=$((failures + 1)); fi

# start_run NAME: runs run.sh without a frame limit and sets run_pid, client and servers once the
# client (a child of the script, like both servers) has printed its first screen.
start_run() {
  out="$work/$1.out"
  "$work/checkout/scripts/run.sh" --frames 0 --data-dir "$work/data-$1" >"$out" 2>"$work/$1.err" &
  run_pid=$!
  left+=("$run_pid")
  client="" servers=""
  for _ in $(seq 1 6000); do  # the first screen; 300 s only ends a start that hangs
    client="$(ps -o pid=,comm= --ppid "$run_pid" | awk '$2 == "client" {print $1}' || true)"
    if [ -n "$client" ] && grep -qv '^realm:' "$out"; then break; fi
    sleep 0.05
  done
  servers="$(ps -o pid=,comm= --ppid "$run_pid" | awk '$2 ~ /^fake_/ {print $1}' || true)"
}

for sig in TERM INT; do
  start_run "$sig"
  if [ -z "$client" ]; then
    echo "$sig: the client did not start"; cat "$work/$sig.err"; failures=$((failures + 1)); continue
  fi
  left+=("$client" $servers)
  kill -"$sig" "$run_pid"
  if ! gone_within 120 "$run_pid"; then
    echo "$sig: run.sh still runs"; failures=$((failures + 1)); kill -KILL "$run_pid" 2>/dev/null || true
  fi
  if ! gone_within 60 "$client"; then echo "$sig: the client still runs"; failures=$((failures + 1)); fi
  for s in $servers; do
    if ! gone_within 60 "$s"; then echo "$sig: a server still runs"; failures=$((failures + 1)); fi
  done
  status=0
  wait "$run_pid" || status=$?
  expected=$([ "$sig" = TERM ] && echo 143 || echo 130)
  if [ "$status" -ne "$expected" ]; then echo "$sig: run.sh exited with $status, not $expected"; failures=$((failures + 1)); fi
done
# Killed outright, the script runs no trap: the client and both servers still end by themselves.
start_run KILL
if [ -z "$client" ]; then
  echo "KILL: the client did not start"; cat "$work/KILL.err"; failures=$((failures + 1))
else
  left+=("$client" $servers)
  kill -KILL "$run_pid"
  wait "$run_pid" 2>/dev/null || true
  if ! gone_within 60 "$client"; then echo "KILL: the client still runs"; failures=$((failures + 1)); fi
  for s in $servers; do
    if ! gone_within 60 "$s"; then echo "KILL: a server still runs"; failures=$((failures + 1)); fi
  done
fi
[ "$failures" -eq 0 ] && echo "run.sh stops the client on TERM and INT, and the realm ends with a killed script"
exit $((failures > 0))
