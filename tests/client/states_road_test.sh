#!/usr/bin/env bash
# The states a player meets, each a short road of the tour (scripts/run.sh --tour --tour-part, from
# a stand-in checkout whose build step does nothing and whose release tree links to this tree's
# programs) on the real fake servers with a scenario of its own:
#   defeat          a lost map battle: the defeat screen's line and advice, in the shipped English
#   refused         a refused connection at sign-in, tried again; the reconnect's refused account
#                   sign-in and character login, their tips, and the map back
#   signin-refused  a refused account answer: its tip, and no character login
#   settings        German and a lower volume saved, then read back by a second start on the same
#                   data folder: the login screen and the settings screen in German, the volume kept
#   settings-unreadable  the same first start; the second finds its settings failing to read (their
#                   name a link to a file whose reads fail with EIO): the sign-in's words, and
#                   nothing asked of the account service; a press says them again; with the file
#                   put back, a press reads it and signs the same account in, in German with the
#                   volume kept, and the user table holds that one account
#   arena-guide     a new player's guided first duel: the map's stick hint closed by steering, the
#                   lobby's start reached by a tap, the guided soldiers under arrows, the guide's
#                   arena steps played through inside the duel, the rivals defeated (the lightning
#                   among the taps), the result's promotion to the first rank with its first star,
#                   its close back to the world map, and the lobby holding that rank
#   guide-steps     the guide's stage that only the server's progress reaches: on the map the circle
#                   round the overlay's leave-city button and the hand over its arena button, each
#                   tapped, and the dialogue the leave opens, read to its end; in the duel the start point, the air walls up
#                   and down, the clock let go, a title, the soldiers under arrows picked up, a rival
#                   defeated and the zone; after each the overlay gone and the buttons under it free
#   token-refresh   an hour passed on the account SDK's clock, signed in on the map: the account
#                   token and the character token renewed, the heartbeat on the new character
#                   token, and the player still on the map
#   event-list      batch logging on: the sign-in's events saved to the list file under the data
#                   folder, then read back and sent by a second start on the same folder
#   special-files   a FIFO at the settings', the key's and the event list's names in the data
#                   folder: each read as a missing file with one line, the sign-in and the saved
#                   events as on a fresh folder, and a file of the client's own in each place after
#   event-upload    the account service refuses the sign-in: its tip on the login screen, and the
#                   collector given the failure as one single event at once, with no character login
#   late-answer     the troop screen on a server that answers the troop's detail two seconds late:
#                   the screen opened twice, the soldier tab tapped once the second opening's answer
#                   (which sets the hero page) has come, its
#                   page kept and its infantry's detail screen opened from it
#   hurried         a hurried player on the tour's scenario: double taps on the HUD's task, bag and
#                   kingdom buttons and on two returns, each screen the HUD opens opened three times
#                   (the arena lobby left and entered again among them; the guide's hand over the bag
#                   hidden under the full map), two duels in a row, French
#                   saved and the HUD read; after each step the screens open are the HUD and those
#                   asked for, no tip is left, no HUD child is left active, and with the HUD alone
#                   every HUD button a player sees takes a tap
#   states_road_test.sh <source dir> <build dir> <road>
set -euo pipefail
src="$1" build="$2" road="$3"
source "$src/tests/support/stand_in_checkout.sh"
road_checkout "$src" "$build" "states-$road"
list="$src/tests/content/expected_misses.txt"
failures=0

# run <scenario> <part> <name>: one start of the client on the folder $work/data. The account
# service takes ACCOUNT_SCENARIO from the caller and writes its log of requests to $work/<name>.log.
# Each step of the road has its limit in frames and fails with its name when it passes it, however
# slowly the frames come; the guard, far above any of them, only ends a client that stopped
# stepping, whose last frame then names the step it was on ("tour: step failed: stopped while
# waiting for ..."). The checks between one run and the next are that run's: a failed one marks it,
# so that a failed road shows the output of each run that failed.
run() {
  run_checked
  current="$3"
  GAME_SCENARIO="$1" ACCOUNT_LOG="$work/$3.log" road_run "$3" timeout -k 30 "${ROAD_GUARD_SECONDS:-2400}" \
    "$work/checkout/scripts/run.sh" --tour --tour-part "$2" --expected-misses "$list" --data-dir "$work/data"
  if [ "$road_status" -ne 0 ]; then echo "the $3 run exited with $road_status"; failures=1; fi
  if grep '^tour: step failed' "$work/$3.out"; then failures=1; fi
  mapfile -t lines < <(grep -E '^(tour|road|map|screen opened):' "$work/$3.out")
}
current="" failed=0
run_checked() {
  if [ "$failures" -ne 0 ] && [ -n "$current" ]; then road_run_failed "$current"; failed=1; failures=0; fi
}
# text <language> <key>: the key's text in the shipped table of the language (En, De, ...).
text() {
  local table="$src/assets/tables/Table_Local${1,,}.textproto"
  sed -n "s/^Data { key: \"$2\" value { Id: \"$2\" $1: \"\(.*\)\" } }\$/\1/p" "$table"
}

case "$road" in
  defeat)
    run defeat defeat defeat
    expected=(
      "map: battle lost" "screen opened: UIMapSettlement"
      "tour: UIMapSettlement reads \"$(text En ui_battle_bar_txt_lose_01)\" and \"$(text En ui_battle_bar_txt_lose_02)\""
    )
    in_order lines expected || failures=1
    ;;
  refused)
    run refused refused refused
    # The server refuses exactly one connection, the one after the entrance's ping, whatever the
    # clock: a count ends its refusal, and the login screen's retry finds it listening.
    tries="$(grep -c '^road: connection failed' "$work/refused.out" || true)"
    if [ "$tries" -eq 0 ]; then echo "the client never saw a refused connection at sign-in"; failures=1; fi
    if [ "$tries" -gt 1 ]; then echo "$tries refused connections at sign-in, where the server refuses one"; failures=1; fi
    expected=(
      "road: connection failed (1)" "road: connected; signing in anonymously" "road: EnterMapNtf: troop 20001"
      "screen opened: UIReconnect" "road: reconnecting to the game server"
      "tour: tip \"ReLoginError - ErrorCode: 5\"" "tour: tip \"Character ReLoginError - ErrorCode: 7\""
      "road: logged in again; resuming the world map"
    )
    in_order lines expected || failures=1
    ;;
  signin-refused)
    run signin_refused signin-refused signin
    expected=("road: signed in; sending AuthReq" "tour: tip \"LoginError - ErrorCode: 9\"")
    in_order lines expected || failures=1
    if grep -E '^road: (creating a character|logging in character)' "$work/signin.out"; then failures=1; fi
    ;;
  settings)
    run settings settings first
    first=("tour: UISetting reads \"$(text En ui_setting_title)\" in English"
      "tour: UISetting reads \"$(text De ui_setting_title)\" in German")
    in_order lines first || failures=1
    grep -q '"PlayerLanguage"' "$work/data/prefs.json" || { echo "no language stored"; failures=1; }
    run settings settings-read second
    expected=(
      "tour: UILogin reads \"$(text De ui_server_btn_03)\" in German"
      "tour: UISetting reads \"$(text De ui_setting_title)\" in German" "tour: UISetting's language box reads \"German\""
      "tour: volume 0.50"
    )
    in_order lines expected || failures=1
    ;;
  settings-unreadable)
    run settings settings first
    table="$work/data/CVN_USER_TABLE.xml"
    accounts() { grep -o 'user_id="[^"]*"' "$table" | sort | uniq; }
    account="$(accounts)"
    if [ "$(printf '%s\n' "$account" | grep -c .)" -ne 1 ]; then echo "the first start left no single account: $account"; failures=1; fi
    mv "$work/data/prefs.json" "$work/prefs.json.kept"
    ln -s /proc/self/mem "$work/data/prefs.json"  # opens, and every read fails with EIO
    : >"$work/second.out"
    GAME_SCENARIO=settings ACCOUNT_LOG="$work/second.log" timeout -k 30 "${ROAD_GUARD_SECONDS:-2400}" "$work/checkout/scripts/run.sh" \
      --tour --tour-part settings-unreadable --expected-misses "$list" --data-dir "$work/data" >"$work/second.out" 2>"$work/second.err" &
    client=$!
    # The file goes back once the client has found it unreadable twice, whatever the clock.
    until grep -q '^tour: the sign-in stopped again' "$work/second.out" || ! kill -0 "$client" 2>/dev/null; do sleep 0.2; done
    mv "$work/prefs.json.kept" "$work/data/prefs.json"
    status=0
    wait "$client" || status=$?
    if [ "$status" -ne 0 ]; then echo "the second run exited with $status"; failures=1; fi
    if grep '^tour: step failed' "$work/second.out"; then failures=1; fi
    mapfile -t lines < <(grep -E '^(tour|road|map|screen opened):' "$work/second.out")
    expected=(
      "tour: the sign-in stopped: \"$(text En ui_login_txt_settings_unreadable)\""
      "road: reading the stored settings again" "tour: the sign-in stopped again: the settings still cannot be read"
      "tour: the settings file reads again" "road: stored settings read" "road: starting the account SDK"
      "tour: the stored settings read; signing in"
      "tour: UILogin reads \"$(text De ui_server_btn_03)\" in German"
      "tour: UISetting reads \"$(text De ui_setting_title)\" in German" "tour: volume 0.50"
    )
    in_order lines expected || failures=1
    # One line said the file could not be read; the sign-in asked for nothing before it read.
    found="$(grep -c 'prefs.json cannot be read: Input/output error' "$work/second.err" || true)"
    if [ "$found" -ne 1 ]; then echo "$found lines say the settings cannot be read"; failures=1; fi
    first_sdk="$(grep -n '^road: starting the account SDK' "$work/second.out" | head -1 | cut -d: -f1)"
    read_at="$(grep -n '^road: stored settings read' "$work/second.out" | head -1 | cut -d: -f1)"
    if [ -z "$first_sdk" ] || [ -z "$read_at" ] || [ "$first_sdk" -lt "$read_at" ]; then echo "the account SDK started before the settings read"; failures=1; fi
    # The same one account, and the settings file the client's own again, holding German.
    if [ "$(accounts)" != "$account" ]; then echo "the user table holds $(accounts), not $account alone"; failures=1; fi
    if [ -L "$work/data/prefs.json" ] || ! grep -q '"PlayerLanguage"' "$work/data/prefs.json"; then echo "no settings file of the client's"; failures=1; fi
    ;;
  guide-lock)
    # The guide's hand over the HUD after the lobby is left takes the player through, never locks.
    run arena guide-lock lock
    if grep -aE 'tap missed' "$work/lock.out"; then failures=1; fi
    expected=("tour: UIArenaMain via" "tour: the guide's step 4 points at the HUD's bag button"
      "tour: the guide's step 4 finished by the tap where its hand pointed"
      "tour: every HUD button takes a tap after the guide's step")
    in_order lines expected || failures=1
    ;;
  arena-guide)
    run arena_guide arena-guide guide
    # The duel's own lines, read as text whatever bytes the log holds.
    mapfile -t lines < <(grep -aE '^(tour|arena|road|map|screen opened):' "$work/guide.out")
    if grep -aE '^tour: step failed|tap missed' "$work/guide.out"; then failures=1; fi
    expected=(
      "screen opened: UIGuide" "tour: the stick hint closed on steering" "arena: opening the lobby at level 1 stage 1"
      "arena: start pressed" "arena: fight started" "tour: 2 guided soldiers under arrows"
      "tour: arrow over soldier" "tour: arrow over soldier" "tour: the guide's arena steps played"
      "arena: lightning at troop" "arena: rank 1" "arena: result shown"
      "tour: UIDuelSettlement promotes from UI_Arena_Medal_00 to \"$(text En ui_arena_level_txt_01) $(text En ui_arena_stage_txt_01)\" (UI_Arena_Medal_01) with star 1 of 3"
      "arena: leave request" "arena: back on the world map" "tour: back on the world map after the guided duel"
      "tour: UIArenaMain holds \"$(text En ui_arena_level_txt_01) $(text En ui_arena_stage_txt_01)\" with 1 star filled"
    )
    in_order lines expected || failures=1
    ;;
  guide-steps)
    run guide_steps guide-steps steps
    mapfile -t lines < <(grep -aE '^(tour|arena|road|map|screen opened):' "$work/steps.out")
    if grep -aE '^tour: step failed|tap missed' "$work/steps.out"; then failures=1; fi
    expected=(
      "tour: the stick hint closed on steering"
      "tour: the guide's step 91 circles its hand at radius 60 round the overlay's leave-city button, no dark layer"
      "tour: the guide's step 92 reads \"$(text En dialog_guide_01)\"" "tour: the guide's step 92 reads \"$(text En dialog_guide_02)\""
      "tour: the guide's step 92 finished when its dialogue ended, the dialogue gone"
      "tour: every HUD button takes a tap after the dialogue's step"
      "tour: the guide's step 93 swings its hand over the overlay's arena button under the dark layer, its other buttons hidden"
      "tour: the overlay's arena button tapped: the overlay gone, step 94 current"
      "tour: the arena button's EnterArenaReq answered and handled"
      "tour: every HUD button takes a tap after the arena button's step"
      "arena: start pressed" "tour: the guide's step 94 set the troop down at (128, 128)"
      "tour: the guide's step 95 raised 4 air walls round the troop"
      "tour: the guide's step 96 took the air walls down, the clock held at 240 s"
      "tour: the guide's step 97 let the clock run:"
      "tour: the guide's step 98 shows the title \"$(text En guide_title_pick_soldiers)\""
      "tour: the guide's step 98 finished when its title timed out, the overlay gone"
      "tour: the guide's step 99 laid out 2 soldiers under arrows"
      "tour: the guided soldiers picked up, their arrows gone, and step 99 finished"
      "tour: the guide's step 100 brought 1 rival in to be defeated" "tour: the guided rival defeated, and step 100 finished"
      "tour: the guide's stage 10 played through" "tour: every duel button takes a tap after the guide's steps"
    )
    in_order lines expected || failures=1
    ;;
  token-refresh)
    run road token-refresh refresh
    expected=("tour: the SDK's clock moved on 3600 s" "tour: account token renewed" "tour: character token renewed"
      "tour: the SDK's clock moved on 30 s" "tour: still signed in on the map")
    in_order lines expected || failures=1
    # The service's side: the sign-in's tokens, the refresh that replaced the account token, the
    # character authorised again on the new one, and the heartbeat carrying the new character token.
    mapfile -t served <"$work/refresh.log"
    signin="$(sed -n 's/^authorize character [0-9]* by \(account[0-9]*\) -> .*/\1/p' "$work/refresh.log" | head -1)"
    renewed="$(sed -n "s/^refresh $signin -> \(account[0-9]*\)\$/\1/p" "$work/refresh.log")"
    character="$(sed -n "s/^authorize character [0-9]* by ${renewed:-none} -> \(character[0-9]*\)\$/\1/p" "$work/refresh.log")"
    if [ -z "$signin" ] || [ -z "$renewed" ] || [ -z "$character" ]; then
      echo "no refresh of $signin and character authorisation on it"; printf '%s\n' "${served[@]}"; failures=1
    else
      want=("refresh $signin -> $renewed" "-> $character" "heartbeat $character")
      in_order served want || { printf '%s\n' "${served[@]}"; failures=1; }
    fi
    if grep -E '^(refresh|heartbeat) refused' "$work/refresh.log"; then failures=1; fi
    ;;
  event-list)
    export ACCOUNT_SCENARIO=batch-log
    run road event-list first
    list_file="$work/data/CVN_LOG_INFO_LIST"
    [ -s "$list_file" ] || { echo "no event list under the data folder"; failures=1; }
    # Saved atomically: no temporary file of a save is left beside the list.
    if ls -A "$work/data" | grep -q '^\.CVN_LOG_INFO_LIST\.tmp-'; then ls -A "$work/data"; failures=1; fi
    mapfile -t saved < <(printf '%s\n' "${lines[@]}" | sed -n 's/^tour: saved event /event /p')
    [ "${#saved[@]}" -gt 0 ] || { echo "no saved events listed"; failures=1; }
    grep -q '^collector config batchlog on$' "$work/first.log" || { echo "the collector's batch logging not on"; failures=1; }
    # None of them went out on the first start.
    for event in "${saved[@]}"; do
      if grep -qxF "$event" "$work/first.log"; then echo "sent on the first start: $event"; failures=1; fi
    done
    run road event-list-read second
    expected=("tour: the saved events sent")
    in_order lines expected || failures=1
    for event in "${saved[@]}"; do
      grep -qxF "$event" "$work/second.log" || { echo "not sent by the second start: $event"; failures=1; }
    done
    ;;
  special-files)
    # A blocking open of a FIFO with no writer would wait for good, before the first frame.
    export ACCOUNT_SCENARIO=batch-log
    mkdir -p "$work/data"
    stored=(prefs.json cvn_keystore.key CVN_LOG_INFO_LIST)
    for name in "${stored[@]}"; do mkfifo "$work/data/$name"; done
    run road event-list fifo
    expected=("road: signed in; sending AuthReq" "tour: saved event")
    in_order lines expected || failures=1
    for name in "${stored[@]}"; do
      found="$(grep -c "$name is a FIFO" "$work/fifo.err" || true)"
      # The tour's own watch on the event list reads it too, until the first save replaces the FIFO.
      if [ "$found" -lt 1 ] || { [ "$found" -gt 1 ] && [ "$name" != CVN_LOG_INFO_LIST ]; }; then
        echo "$found lines name the FIFO at $name"; failures=1
      fi
      if [ ! -f "$work/data/$name" ] || [ -p "$work/data/$name" ]; then echo "no file of the client's at $name"; failures=1; fi
    done
    ;;
  event-upload)
    export ACCOUNT_SCENARIO=signin-error
    run road event-upload upload
    expected=("tour: tip \"SDKAuth InitAndLoginV3 Error:\"" "tour: the SDK's requests answered; still on the login screen")
    in_order lines expected || failures=1
    mapfile -t served <"$work/upload.log"
    wanted=("anonymous sign-in refused" "upload orn_login AUTH_UNKNOWN_ERROR Anonymous")
    in_order served wanted || { printf '%s\n' "${served[@]}"; failures=1; }
    # One event for the one failure, and nothing signed in after it.
    uploads="$(grep -c '^upload orn_login ' "$work/upload.log" || true)"
    if [ "$uploads" -ne 1 ]; then echo "$uploads single events of the failure"; failures=1; fi
    if grep -E '^(authorize character|heartbeat)' "$work/upload.log"; then failures=1; fi
    if grep -E '^road: (signed in; sending AuthReq|creating a character|logging in character)' "$work/upload.out"; then failures=1; fi
    ;;
  late-answer)
    run late_troop late-answer late
    # The late answer is waited for, never given up (other requests of this scenario go unanswered).
    if grep -aE 'tap missed|no answer to TroopDetailInfoReq' "$work/late.out"; then failures=1; fi
    expected=(
      "tour: UITroopsNew via UIMain/mTeamBtn" "tour: sent TroopDetailInfoReq, answered"
      "tour: the soldier page held, 2 troop details answered" "tour: UITroopsDetail via UITroopsNew/mInfantry"
    )
    in_order lines expected || failures=1
    ;;
  hurried)
    # Two duels and some hundred screen openings: longer than the other roads.
    run tour hurried hurried
    mapfile -t lines < <(grep -aE '^(tour|arena|road|map|screen opened):' "$work/hurried.out")
    if grep -a 'tap missed' "$work/hurried.out"; then failures=1; fi
    expected=(
      "tour: hurried: the HUD alone holds" "tour: hurried: after the sign-in the screens are as asked"
      "tour: hurried: double tap on UIMain/mTaskBtn" "tour: hurried: after a double tap on the HUD's mTaskBtn the screens are as asked (UIChapterTask)"
      "tour: hurried: double tap on UIMain/mBagBtn" "tour: hurried: double tap on UIMain/mGuildBtn"
      "tour: hurried: double tap on UIChapterTask/mReturnBtn" "tour: hurried: double tap on UIBagNew/mReturnBtn"
      "tour: hurried: the guide's hand and title hidden while UIHudMap covers the HUD's bag button"
      "tour: hurried: the guide's hand back over the HUD's bag button with the map closed"
      "tour: hurried: after UIArenaMain closed (3) the screens are as asked (the HUD alone)"
      "tour: hurried: duel 1 over, back on the map" "tour: hurried: duel 2 over, back on the map"
      "tour: UISetting reads \"$(text Fr ui_setting_title)\" in French"
      "tour: hurried: the HUD read in French, 0 texts left in English"
      "tour: hurried: after the HUD read the screens are as asked (the HUD alone)"
    )
    in_order lines expected || failures=1
    ;;
  *) echo "no road $road"; exit 2 ;;
esac
run_checked
failures=$((failures | failed))
[ "$failures" -eq 0 ] && echo "the $road road met"
exit "$failures"
