#!/usr/bin/env bash
# One arena duel on the real fake servers: scripts/run.sh --arena (from a stand-in checkout whose
# build step does nothing and whose release tree links to this tree's programs) signs in, opens the
# lobby on the world map, plays the duel to its result, reports the rank and comes back to the map.
# The player's troop is steered with the in-battle screen's joystick out of the zone and back, and
# survives the poison; the duel's bars, tombstones, rings and markers are drawn; no text is a
# missing key and the log has no refused draw or crowd call and no missing asset.
#   arena_road_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" arena-road

# GAME_SCENARIO unset: --arena alone must choose the arena scenario.
road_run arena env -u GAME_SCENARIO timeout -k 30 "${ROAD_GUARD_SECONDS:-1200}" "$work/checkout/scripts/run.sh" --arena \
  --data-dir "$work/data"
failures=0
if [ "$road_status" -ne 0 ]; then echo "run.sh exited with $road_status"; failures=1; fi
mapfile -t lines < <(grep '^arena:' "$work/arena.out")
# In this order: the lobby, the start press and the entry, the duel and its start, the rank
# reported, the rewards of the answer, the leave and the map again.
expected=(
  "arena: opening the lobby" "arena: start pressed" "arena: enter request" "arena: duel of 5 troops"
  "arena: fight started" "arena: stick out of the zone" "arena: stick toward the centre, outside the zone"
  "arena: stick released inside the zone" "arena: rank " "arena: result shown" "arena: rewards +200 and +50"
  "arena: leave request" "arena: back on the world map, troop 20001 at (1024, 1024)"
)
in_order lines expected || failures=1
# The rank reported is the one the in-battle screen decided: one more than the troops left when the
# player's troop (troop 0) died, or 1 when every robot died first.
troops="$(sed -n 's/^arena: duel of \([0-9]*\) troops$/\1/p' "$work/arena.out")"
rank="$(sed -n 's/^arena: rank \([0-9]*\)$/\1/p' "$work/arena.out")"
mapfile -t deaths < <(grep '^arena: troop [0-9]* .* died' "$work/arena.out" || true)
own=0
for i in "${!deaths[@]}"; do [[ "${deaths[$i]}" == "arena: troop 0 "* ]] && { own=$((i + 1)); break; }; done
if [ "$own" -gt 0 ]; then want=$((troops + 1 - own)); else want=1; fi
if [ -z "$rank" ] || [ "$rank" != "$want" ]; then
  echo "rank '$rank' reported; the player's troop died as death $own of $troops troops"; failures=1
fi
if [ "$own" -eq 0 ] && [ "${#deaths[@]}" -lt $((troops - 1)) ]; then echo "won after ${#deaths[@]} deaths"; failures=1; fi
if grep -q '^arena: troop 0 .* killed by the zone$' "$work/arena.out"; then echo "the player's troop died in the zone"; failures=1; fi
# Every kind of the duel's own draws was recorded in some frame.
draws="$(grep '^arena: frames drawing ' "$work/arena.out" || true)"
if [ -z "$draws" ] || [[ "$draws" =~ [a-z]\ 0(,|$) ]]; then echo "not drawn: $draws"; failures=1; fi
if grep '^arena: missing text' "$work/arena.out"; then failures=1; fi
if grep -E 'no mesh or no material|TroopManager\.|refused|is missing|cannot be loaded' "$work/arena.err" | head -5 | grep .; then
  echo "refusals or missing assets in the log"; failures=1
fi
# Each screen of the duel opened, and the map's main screen came back after the leave.
for screen in UIArenaMain UIDuel UIDuelSettlement; do
  grep -q "^screen opened: $screen\$" "$work/arena.out" || { echo "no $screen"; failures=1; }
done
if ! sed -n '/^arena: leave request$/,$p' "$work/arena.out" | grep -q '^screen opened: UIMain$'; then
  echo "no UIMain after the leave"; failures=1
fi
[ "$failures" -eq 0 ] && echo "one duel from the lobby to the world map, rank $rank"
exit "$failures"
