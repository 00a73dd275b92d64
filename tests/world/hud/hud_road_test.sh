#!/usr/bin/env bash
# The HUD's feature buttons and the joystick hint on the client program, the shipped pack and the
# real fake servers, through scripts/run.sh (a stand-in checkout linked to this tree's programs).
# A new player (the road) sees the buttons their level allows and the joystick hint, which the
# scripted stick ends; the same player, far along (the hudunlock scenario), sees every button and
# no hint again.
#   hud_road_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" hud-road

failures=0
# run <name> <scenario>; the guard only ends a client that stopped: far above a loaded run.
run() {
  local status=0
  GAME_SCENARIO="$2" timeout -k 30 "${ROAD_GUARD_SECONDS:-900}" "$work/checkout/scripts/run.sh" --data-dir "$work/data" >"$work/$1.out" 2>"$work/$1.err" ||
    status=$?
  if [ "$status" -ne 0 ]; then echo "$1: run.sh exited with $status"; tail -20 "$work/$1.err"; failures=1; fi
  if grep -E "kept locked|has no Guide_button_path row" "$work/$1.err"; then echo "$1: a HUD button lacks its row"; failures=1; fi
}
expect() {  # expect <name> <button id> <shown|locked>
  if ! grep -q "HUD button $2: $3" "$work/$1.err"; then echo "$1: button $2 not $3"; failures=1; fi
}

run new road
for id in 2011 2009 2013 2010; do expect new "$id" shown; done
for id in 2002 2005 2004 2008 2012; do expect new "$id" locked; done
mapfile -t lines < <(grep -E '^(screen opened|map):' "$work/new.out")
wanted=("screen opened: UIMain" "screen opened: UIGuide" "map: move report")
in_order lines wanted || { echo "new: no joystick hint on the map"; failures=1; }

run veteran hudunlock
for id in 2002 2005 2011 2004 2008 2009 2013 2012 2010; do expect veteran "$id" shown; done
if grep -q "screen opened: UIGuide" "$work/veteran.out"; then echo "veteran: the joystick hint again"; failures=1; fi

[ "$failures" -eq 0 ] && echo "every HUD button showed on its rule and the joystick hint once"
exit "$failures"
