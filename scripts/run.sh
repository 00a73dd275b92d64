#!/usr/bin/env bash
# Builds the client and runs it against a realm. Without --realm it starts the local realm: the fake
# account service and the fake game server, each a separate process on loopback, stopped when the
# client stops. Other arguments are passed to the client. TERM and INT sent to the script go on to the
# client, and the script does not end while a program it started still runs.
#
#   scripts/run.sh [--realm ACCOUNT_HOST:PORT [--ca-file FILE] [--game-server ADDRESS]] [client options]
# (--ca-file and --game-server are client options and pass through.) GAME_SCENARIO names the local
# fake game server's scenario (default road; city answers the city service screens; arena, the
# default with --arena, answers the duel's requests; tour, the default with --tour, answers every
# screen's requests). ACCOUNT_SCENARIO names the local fake account service's scenario (none by
# default; batch-log has its log collector switch batch logging on) and ACCOUNT_LOG a file it
# appends its log of token, heartbeat and collector requests to. The local realm's client signs in
# by itself (--auto-login) and plays the map (--play-map) unless --arena plays a duel, --tour visits
# every screen or --open-screen opens one instead (the tour presses the login screen's buttons
# itself); the tour reads tests/content/expected_misses.txt unless --expected-misses names another
# list. On the local realm the tour keeps its stored
# settings in a fresh folder unless --data-dir names one: the realm's player is new each time,
# and a setting left by an earlier tour (a chapter tip already seen) would not match it.
# GAME_DELAY_MS holds the local game server that far away: every chunk of its stream is delayed
# that many milliseconds each way ("300"), or a delay drawn for each chunk from a range ("0-600",
# from the seed GAME_DELAY_SEED, default 1, so that a run can be played again), the stream's order
# kept. REALM_LOGS names a folder where each run keeps the local servers' output (a folder of its own
# per run, named by its start time); without it the output goes with the run's temporary folder.
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
build_tree "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF
bin="$root/build/release"

realm=""
args=()
play="--play-map"
scenario="${GAME_SCENARIO:-road}"
tour="" misses_given="" data_given=""
# The tour presses the login screen's buttons itself, as a player does.
auto_login="--auto-login"
while [ $# -gt 0 ]; do
  case "$1" in
    --realm) realm="$2"; shift 2 ;;
    --arena) args+=("$1"); play=""; scenario="${GAME_SCENARIO:-arena}"; shift ;;
    --tour) args+=("$1"); play=""; scenario="${GAME_SCENARIO:-tour}"; tour=1; auto_login=""; shift ;;
    --expected-misses) args+=("$1" "$2"); misses_given=1; shift 2 ;;
    --open-screen) args+=("$1" "$2"); play=""; shift 2 ;;
    --data-dir) args+=("$1" "$2"); data_given=1; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ -n "$tour" ] && [ -z "$misses_given" ] && [ -f "$root/tests/content/expected_misses.txt" ]; then
  args+=(--expected-misses "$root/tests/content/expected_misses.txt")
fi

if [ -n "$realm" ]; then
  exec "$bin/client/client" --account-service "$realm" ${auto_login:+"$auto_login"} "${args[@]}"
fi

# The local realm. Each server stops at the end of its stdin, so the realm ends with this script.
# Each program also gets TERM when the script itself dies (even by KILL, when no trap runs), and
# no program but the script holds a server's stdin open.
work="$(mktemp -d)"
orphan_guard=()
command -v setpriv >/dev/null 2>&1 && orphan_guard=(setpriv --pdeathsig TERM --)
game_pid="" account_pid="" game_in="" account_in="" client_pid=""
stop_client() {  # TERM ends the client after its frame; KILL if it has not gone in 5 s
  [ -n "$client_pid" ] || return 0
  kill -TERM "$client_pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
}
cleanup() {
  stop_client
  # The end of its stdin stops each server; a kill only for one that did not stop by itself.
  [ -n "$game_in" ] && exec {game_in}>&-
  [ -n "$account_in" ] && exec {account_in}>&-
  for pid in $game_pid $account_pid; do
    for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/game_in" "$work/account_in"
logs="$work"
if [ -n "${REALM_LOGS:-}" ]; then
  mkdir -p "$REALM_LOGS"
  logs="$(mktemp -d "$REALM_LOGS/$(date +%H%M%S)-XXXX")"
fi
"${orphan_guard[@]}" "$bin/tools/fake_game_server/fake_game_server" --scenario "$scenario" \
  ${GAME_DELAY_MS:+--delay "$GAME_DELAY_MS"} ${GAME_DELAY_SEED:+--delay-seed "$GAME_DELAY_SEED"} <"$work/game_in" >"$logs/game_server.out" 2>&1 &
game_pid=$!
exec {game_in}>"$work/game_in"
# wait_for FILE PREFIX PID -> the rest of the first line that starts with PREFIX. Fails when the
# server PID has ended without it; the limit (600 s) is only for one that hangs, far above a
# start on a loaded machine.
wait_for() {
  local line
  for _ in $(seq 1 12000); do
    if line="$(grep -m1 "^$2" "$1" 2>/dev/null)"; then echo "${line#"$2"}"; return 0; fi
    if ! kill -0 "$3" 2>/dev/null; then
      line="$(grep -m1 "^$2" "$1" 2>/dev/null)" && { echo "${line#"$2"}"; return 0; }
      echo "run.sh: $1 ended without '$2'" >&2; return 1
    fi
    sleep 0.05
  done
  echo "run.sh: no '$2' from $1" >&2; return 1
}
game_port="$(wait_for "$logs/game_server.out" "LISTENING " "$game_pid")"
if [ -n "$tour" ] && [ -z "$data_given" ]; then args+=(--data-dir "$work/data"); fi
"${orphan_guard[@]}" "$bin/tools/fake_account_service/fake_account_service" --gate-addr "127.0.0.1:$game_port" \
  ${ACCOUNT_SCENARIO:+--scenario "$ACCOUNT_SCENARIO"} ${ACCOUNT_LOG:+--request-log "$ACCOUNT_LOG"} \
  --ca-out "$work/ca.pem" <"$work/account_in" >"$logs/account_service.out" 2>&1 {game_in}>&- &
account_pid=$!
exec {account_in}>"$work/account_in"
account_port="$(wait_for "$logs/account_service.out" "LISTENING " "$account_pid")"
wait_for "$logs/account_service.out" "CA " "$account_pid" >/dev/null
echo "realm: account service on 127.0.0.1:$account_port, game server on 127.0.0.1:$game_port"
# The client runs in the background so that a TERM or INT sent to this script reaches it at once
# (a trap waits for a foreground command to end); the cleanup stops it if it is still running.
signalled=""
forward() { signalled="$1"; [ -n "$client_pid" ] && kill -"$1" "$client_pid" 2>/dev/null || true; }
trap 'forward TERM' TERM
trap 'forward INT' INT
"${orphan_guard[@]}" "$bin/client/client" --account-service "127.0.0.1:$account_port" --ca-file "$work/ca.pem" \
  --game-server 127.0.0.1 ${auto_login:+"$auto_login"} ${play:+"$play"} "${args[@]}" {game_in}>&- {account_in}>&- &
client_pid=$!
status=0
while :; do
  # A trapped signal ends the wait early: wait again until the client itself has ended.
  if wait "$client_pid"; then status=0; else status=$?; fi
  kill -0 "$client_pid" 2>/dev/null || break
done
client_pid=""
# Stopped by a signal: its usual status, whatever the client answered.
case "$signalled" in
  TERM) status=143 ;;
  INT) status=130 ;;
esac
exit "$status"
