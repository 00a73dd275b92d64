#!/usr/bin/env bash
# The whole game on one command: scripts/run.sh --tour --snapshot (from a stand-in checkout whose
# build step does nothing and whose release tree links to this tree's programs) on the real fake
# servers. It ends with exit code 0, names every screen of the shipped Table_Ui once (opened, or
# listed as unopened in the expected misses), prints the miss counts and the kinds of requests and
# notices met, leaves no kind never met unlisted, and leaves one layout picture per screen it opened.
# GAME_DELAY_MS, when set, holds the game server that far away (scripts/run.sh).
#   tour_road_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" tour-road
list="$src/tests/content/expected_misses.txt"

# GAME_SCENARIO unset: --tour alone must choose the tour scenario.
road_run tour env -u GAME_SCENARIO timeout -k 30 "${ROAD_GUARD_SECONDS:-2400}" "$work/checkout/scripts/run.sh" --tour \
  --snapshot "$work/svg" --expected-misses "$list" --data-dir "$work/data"
failures=0
if [ "$road_status" -ne 0 ]; then echo "run.sh --tour exited with $road_status"; failures=1; fi

mapfile -t opened < <(sed -n 's/^tour: \([A-Za-z0-9_]*\) \(via .*\|by name\)$/\1/p' "$work/tour.out")
summary="$(grep '^tour: .* screens from openers, .* by name, .* never opened' "$work/tour.out" || true)"
[ -n "$summary" ] || { echo "no summary line"; failures=1; }
[[ "$summary" == *"misses: asset "*", main-camera "* ]] || { echo "no miss counts in: $summary"; failures=1; }

# Every screen of the shipped table is opened once or listed as unopened.
mapfile -t screens < <(grep -o 'key: "[A-Za-z0-9_]*"' "$src/assets/tables/Table_Ui.textproto" | sed 's/key: "\(.*\)"/\1/')
[ "${#screens[@]}" -gt 40 ] || { echo "only ${#screens[@]} screens read from Table_Ui"; failures=1; }
for screen in "${screens[@]}"; do
  count="$(printf '%s\n' "${opened[@]}" | grep -cx "$screen" || true)"
  if [ "$count" -gt 1 ]; then echo "$screen printed $count times"; failures=1; fi
  if [ "$count" -eq 0 ] && ! grep -qx "tour unopened-screen $screen" "$list" 2>/dev/null; then
    echo "$screen neither opened nor listed"; failures=1
  fi
done
# Openers, not names, for the screens whose openers the game has.
for screen in UIMain UIClanInfo UIMail UIArenaMain UIDuel UIDuelSettlement UILoginChoose UIInCity UIChat UIReconnect \
  UIRecruit_GetSoldier UIBlacksmithShopPop UIGuide_Dialogue UIChapterTip; do
  grep -q "^tour: $screen via " "$work/tour.out" || { echo "$screen not opened from its opener"; failures=1; }
done
# The census of the traffic: the kinds of requests and notices met, counted against the protocol's,
# and none never met that the list does not name with its reason.
[[ "$summary" =~ requests\ [0-9]+\ of\ [1-9][0-9]*\ met,\ notices\ [0-9]+\ of\ [1-9][0-9]*\ met ]] ||
  { echo "no request and notice counts in: $summary"; failures=1; }
grep -q '^tour: sent .*, answered$' "$work/tour.out" || { echo "no request printed as answered"; failures=1; }
grep -q '^tour: notice .* handled$' "$work/tour.out" || { echo "no notice printed as handled"; failures=1; }
if grep -q '^tour: .* kinds never met and not listed' "$work/tour.out"; then
  sed -n '/^tour: .* kinds never met and not listed/,/^tour: [^ ]/p' "$work/tour.out"; failures=1
fi
# Every tour line of the list still occurs, as the content check holds its own lines.
if grep -q '^tour: stale expected miss: ' "$work/tour.out"; then grep '^tour: stale expected miss: ' "$work/tour.out"; failures=1; fi
# Every step of the tour did what it came for.
if grep -q '^tour: step failed' "$work/tour.out"; then grep '^tour: step failed' "$work/tour.out"; failures=1; fi

# One whole picture per screen opened, and none besides.
for screen in "${opened[@]}"; do
  svg="$work/svg/$screen.svg"
  if [ ! -s "$svg" ]; then echo "no picture of $screen"; failures=1; continue; fi
  head -c 5 "$svg" | grep -q '<?xml' && tail -n 1 "$svg" | grep -q '^</svg>$' || { echo "$svg is not whole"; failures=1; }
done
pictures="$(find "$work/svg" -name '*.svg' | wc -l)"
[ "$pictures" -eq "${#opened[@]}" ] || { echo "$pictures pictures for ${#opened[@]} screens"; failures=1; }
grep -q '<text[^>]*>[^<]' "$work/svg/UIMain.svg" || { echo "the HUD's picture holds no text"; failures=1; }

# How many texts the width rule measured in each language: each language many, and each of the other
# three a third at least in words of its own (with its translation failing, every text reads as in
# English).
counts="$(grep '^tour: the width rule measured ' "$work/tour.out" || true)"
re='measured ([0-9]+) texts in Chinese \(([0-9]+) of its own\), ([0-9]+) in English, ([0-9]+) in French \(([0-9]+) of its own\), ([0-9]+) in German \(([0-9]+) of its own\)$'
if [[ "$counts" =~ $re ]]; then
  m=("${BASH_REMATCH[@]}")
  [ "${m[3]}" -ge 500 ] || { echo "only ${m[3]} texts measured in English"; failures=1; }
  for at in 1 4 6; do
    measured="${m[$at]}" own="${m[$((at + 1))]}"
    [ "$measured" -ge 500 ] && [ $((own * 3)) -ge "$measured" ] ||
      { echo "a language measured $measured texts, $own of its own: $counts"; failures=1; }
  done
else
  echo "no counts of the texts measured in each language: $counts"; failures=1
fi

# The whole layout rule ran on the screens at rest after the steps: the shipped tour checks some 500
# states of 68 screens (languages apart), and a floor well below that shows a rule that stopped.
rested="$(grep '^tour: the whole layout rule checked ' "$work/tour.out" || true)"
if [[ "$rested" =~ checked\ ([0-9]+)\ screen\ states\ after\ the\ steps,\ of\ ([0-9]+)\ screens$ ]]; then
  [ "${BASH_REMATCH[1]}" -ge 250 ] && [ "${BASH_REMATCH[2]}" -ge 40 ] ||
    { echo "too few states at rest checked whole: $rested"; failures=1; }
else
  echo "no count of the states checked whole: $rested"; failures=1
fi

[ "$failures" -eq 0 ] && echo "${#opened[@]} screens toured; $summary" && echo "$counts"
exit "$failures"
