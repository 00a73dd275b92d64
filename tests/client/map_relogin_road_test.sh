#!/usr/bin/env bash
# The map's play goes on after its game server is lost and comes back: scripts/run.sh (from a
# stand-in checkout whose release tree links to this tree's programs) plays the map; at a moment of
# the play the fake game server is killed, and once the client has seen it gone and tries to
# reconnect, a new one is started on the same port. The re-login brings the world back, the step
# under way starts again and the play ends as a whole one does: the capital's name plate,
# "client: stopped after a clean quit" and exit code 0.
#   map_relogin_road_test.sh <source dir> <build dir> walk|flight
# walk: the server goes while the stick pushes the troop toward the wolf (the fight goes with it);
# flight: it goes once the mini map is pressed after the fight (the flight starts again).
set -euo pipefail
src="$1" build="$2" moment="$3"
case "$moment" in
  walk) at="map: stick toward" again="map: the world is back; the walk to the monster starts again" ;;
  flight) at="map: mini map pressed" again="map: the world is back; the flight to the capital starts again" ;;
  *) echo "unknown moment $moment"; exit 2 ;;
esac
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" "map-relogin-$moment"

# The game server and the client of run.sh note their process ids, so that this script can kill
# the one and hold the other.
release="$work/checkout/build/release"
for p in tools/fake_game_server/fake_game_server client/client; do
  rm "$release/$p"
  printf '#!/usr/bin/env bash\necho $$ >"%s"\nexec "%s" "$@"\n' "$work/$(basename "$p").pid" "$build/$p" >"$release/$p"
  chmod +x "$release/$p"
done

run_pid="" second_pid="" second_in="" client_pid=""
finish() {
  local status="$1"
  [ -n "$client_pid" ] && kill -CONT "$client_pid" 2>/dev/null || true
  [ -n "$run_pid" ] && kill -TERM "$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null || true
  # The end of its stdin stops the second server; a kill only for one that did not stop by itself.
  if [ -n "$second_in" ]; then exec {second_in}>&-; fi
  if [ -n "$second_pid" ]; then
    for _ in $(seq 1 40); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.05; done
    kill "$second_pid" 2>/dev/null || true
    wait "$second_pid" 2>/dev/null || true
  fi
  road_finish "$status"
}
trap 'finish $?' EXIT

# wait_line FILE TEXT PID: until a line of FILE holds TEXT; fails once PID has ended without it.
wait_line() {
  while ! grep -qF -- "$2" "$1" 2>/dev/null; do
    kill -0 "$3" 2>/dev/null || grep -qF -- "$2" "$1" 2>/dev/null || { echo "no '$2' in $1"; return 1; }
    sleep 0.05
  done
}

env -u GAME_SCENARIO timeout -k 30 "${ROAD_GUARD_SECONDS:-1200}" "$work/checkout/scripts/run.sh" --data-dir "$work/data" \
  >"$work/out" 2>"$work/err" &
run_pid=$!
wait_line "$work/out" "$at" "$run_pid"
port="$(sed -n 's/^LISTENING //p' "$REALM_LOGS"/*/game_server.out | head -1)"
kill -KILL "$(cat "$work/fake_game_server.pid")"
# The client has seen the server gone and tries to reach it. It is held while the new server
# starts, so that its bounded tries do not depend on how fast a loaded machine starts a program.
wait_line "$work/out" "road: reconnecting to the game server" "$run_pid"
client_pid="$(cat "$work/client.pid")"
kill -STOP "$client_pid"
mkfifo "$work/second_in"
"$build/tools/fake_game_server/fake_game_server" --port "$port" --scenario road <"$work/second_in" \
  >"$REALM_LOGS/second_game_server.out" 2>&1 &
second_pid=$!
exec {second_in}>"$work/second_in"
wait_line "$REALM_LOGS/second_game_server.out" "LISTENING $port" "$second_pid"
kill -CONT "$client_pid"
client_pid=""

status=0
wait "$run_pid" || status=$?
run_pid=""
failures=0
if [ "$status" -ne 0 ]; then echo "run.sh exited with $status"; failures=1; fi
last="$(tail -n 1 "$work/out")"
if [ "$last" != "client: stopped after a clean quit" ]; then echo "last line: $last"; failures=1; fi
mapfile -t lines < <(grep -E '^(map|road): ' "$work/out")
expected=("$at" "map: the world is gone; the play waits for it" "road: reconnecting to the game server"
  "road: logged in again" "$again")
[ "$moment" = walk ] && expected+=("map: stick toward" "map: battle won" "map: mini map pressed")
expected+=("map: teleport to city 1001" "map: plate city 1001")
in_order lines expected || failures=1
# The world came back from the new server: the re-login's character login reached it.
grep -q '^RECV 105 ' "$REALM_LOGS/second_game_server.out" || { echo "no login at the new server"; failures=1; }
if grep -q 'tap missed' "$work/out"; then grep 'tap missed' "$work/out"; failures=1; fi
if [ "$failures" -ne 0 ]; then printf '%s\n' "${lines[@]}" | tail -40; tail -20 "$work/err"; fi
[ "$failures" -eq 0 ] && echo "the map's play went on after the game server came back ($moment)"
exit "$failures"
