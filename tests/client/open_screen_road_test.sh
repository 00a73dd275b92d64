#!/usr/bin/env bash
# Every registered screen opens by name on the world map: the client's refusal of an unknown name
# lists the names, and scripts/run.sh --open-screen NAME (from a stand-in checkout whose release
# tree links to this tree's programs) signs in, opens NAME on the map and ends with exit code 0.
#   open_screen_road_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" open-screen-road

status=0
"$work/checkout/build/release/client/client" --open-screen NoSuchScreen --data-dir "$work/refused" \
  >"$work/refused.out" 2>"$work/refused.err" || status=$?
if [ "$status" -ne 2 ]; then echo "an unknown screen name exited with $status, not 2"; cat "$work/refused.err"; exit 1; fi
list="$(sed -n 's/^client: no screen named NoSuchScreen; --open-screen takes one of: //p' "$work/refused.err")"
read -ra names <<<"$list"
if [ "${#names[@]}" -lt 40 ]; then echo "only ${#names[@]} names listed: $list"; exit 1; fi
for expected in UIMail UIClanInfo UITavern UITroopsSoldierUpgrade UICountrySet UICountryMember UICountryDetails \
  UICountryDecision UICountryDecision2 UIFight UIWorldEvents UIStronghold UIRecruitSoldier; do
  [[ " $list " == *" $expected "* ]] || { echo "$expected is not listed"; exit 1; }
done

# One run per name, four at a time; each leaves its exit code and output under its name, and the
# servers' output only when it failed; a failed road shows the first failed runs' outputs. The
# guard only ends a run that stopped: far above a loaded run, which takes seconds.
open_one() {
  REALM_LOGS="$REALM_LOGS/$1" GAME_SCENARIO=city road_run "$1" timeout -k 30 "${ROAD_GUARD_SECONDS:-600}" \
    "$work/checkout/scripts/run.sh" --open-screen "$1" --city 1002 --data-dir "$work/data-$1"
  if [ "$road_status" = 0 ] && grep -q "^screen opened: $1\$" "$work/$1.out"; then rm -rf "${REALM_LOGS:?}/$1"; fi
}
export -f open_one road_run
export work
printf '%s\n' "${names[@]}" | xargs -P 4 -I{} bash -c 'open_one "$1"' _ {}

failures=0
for name in "${names[@]}"; do
  code="$(cat "$work/$name.status" 2>/dev/null || echo none)"
  if [ "$code" != 0 ]; then
    echo "$name: run.sh exited with $code"; failures=$((failures + 1))
  elif ! grep -q "^screen opened: $name\$" "$work/$name.out"; then
    echo "$name: never reported open"; road_run_failed "$name"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "all ${#names[@]} registered screens open by name on the world map"
exit "$failures"
