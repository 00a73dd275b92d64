#!/usr/bin/env bash
# The road through the world map on the real fake servers: scripts/run.sh (from a stand-in checkout
# whose build step does nothing and whose release tree links to this tree's programs) signs in,
# enters the map, walks the troop to the wolf with the scripted stick and fights it, then flies to
# the capital from the full-screen map.
#   road_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" map-road

status=0
# The guard only ends a client that stopped: far above a loaded run.
timeout -k 30 "${ROAD_GUARD_SECONDS:-900}" "$work/checkout/scripts/run.sh" --data-dir "$work/data" >"$work/out" 2>"$work/err" || status=$?
failures=0
if [ "$status" -ne 0 ]; then echo "run.sh exited with $status"; failures=1; fi
# In this order: the objects, a report while the stick is held, the monster as context target,
# the HUD's attack (the stick released beside the walking wolf presses the fight button), the stop
# report, the hits both ways, the defeat and the won battle; the widgets above the troop and the
# wolf as they come into view; the flight from the full map and the capital's name plate.
# The objects come in the order the server sends them, and each widget after its object; how the
# two interleave depends on how many notices a frame takes, so each is its own order.
objects=("map: made troop 20001" "map: made monster 30001" "map: made pick-up 40001" "map: made city 1001")
widgets=("map: made troop 20001" "map: widget troop 20001" "map: made monster 30001" "map: widget monster 30001")
expected=(
  "map: made troop 20001" "map: move report x 1024.00 z 1024.00" "map: context target monster 30001" "map: attack 30001" "stop"
  "map: hit 20001 -> 30001 damage 150 power 150" "map: hit 30001 -> 20001"
  "map: hit 20001 -> 30001 damage 150 power 0" "map: defeated 30001" "map: battle won"
  "map: mini map pressed" "map: city 1001 chosen on the full map" "map: teleport to city 1001"
  "map: plate city 1001"
)
mapfile -t lines < <(grep '^map:' "$work/out")
for order in objects widgets expected; do
  in_order lines "$order" || failures=1
done
# The map streamed around the troop: scenery drawn in batches, the crowd drawn instanced,
# terrain tiles kept.
if ! grep -Eq '^map: streamed [1-9][0-9]* scenery instances in [1-9][0-9]* batch draws, [1-9][0-9]* instanced draws, [1-9][0-9]* terrain tiles' "$work/out"; then
  echo "no streamed scenery, crowd or terrain"; failures=1
fi
if [ "$failures" -ne 0 ]; then printf '%s\n' "${lines[@]}"; tail -20 "$work/err"; fi
[ "$failures" -eq 0 ] && echo "the troop walked to the wolf, won the fight and flew to the capital"
exit "$failures"
