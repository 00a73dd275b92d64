# Sourced by the shell tests that run scripts/run.sh on the real fake servers.

# stand_in_checkout <source dir> <build dir> <checkout dir>: a checkout holding this tree's
# scripts/run.sh, whose build step does nothing and whose release tree links to the programs and
# pack of <build dir>. Fails with a message when one of the programs is not built.
stand_in_checkout() {
  local src="$1" build="$2" checkout="$3" p
  for p in client/client tools/fake_game_server/fake_game_server tools/fake_account_service/fake_account_service; do
    [ -x "$build/$p" ] || { echo "not built: $build/$p"; return 1; }
  done
  local release="$checkout/build/release"
  mkdir -p "$checkout/scripts" "$release/client" "$release/tools/fake_game_server" "$release/tools/fake_account_service"
  cp "$src/scripts/run.sh" "$checkout/scripts/"
  printf '#!/usr/bin/env bash\n' >"$checkout/scripts/deps.sh"
  chmod +x "$checkout/scripts/run.sh" "$checkout/scripts/deps.sh"
  printf 'root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"\nbuild_tree() { :; }\n' >"$checkout/scripts/common.sh"
  for p in client/client asset_base builtin tools/fake_game_server/fake_game_server \
    tools/fake_account_service/fake_account_service; do
    ln -s "$build/$p" "$release/$p"
  done
}

# road_checkout <source dir> <build dir> <name>: a folder of its own below <build dir> in $work,
# removed when the script ends, holding the stand-in checkout in $work/checkout. The local servers'
# output of each run goes to $REALM_LOGS (a folder per run). When the road fails, the client's own
# output of each failed run is printed (see road_run) with the last 40 lines of each server's (of
# the first few runs: the rest are named), and all are kept in <build dir>/failed-roads/, so that
# what the client met and what reached the servers can still be read.
road_checkout() {
  work="$(mktemp -d "$2/$3-XXXXXX")"
  road_build="$2"
  export REALM_LOGS="$work/realm"
  trap 'road_finish $?' EXIT
  source "$1/tests/support/client_output.sh"
  stand_in_checkout "$1" "$2" "$work/checkout"
}

# road_run <name> <command> [args]: one run of the client, its output in $work/<name>.out and
# $work/<name>.err, its exit code in $road_status (and $work/<name>.status, so that a run in a
# subshell counts too). A run failed when it exited with other than 0, printed a failed step of the
# tour or was named by road_run_failed; when the road fails and none of its runs did, every run is
# shown, as a check across them failed.
road_run() {
  local name="$1"
  shift
  road_status=0
  "$@" >"$work/$name.out" 2>"$work/$name.err" || road_status=$?
  echo "$road_status" >"$work/$name.status"
  echo "$name" >>"$work/runs"
}
# road_run_failed <name>: the run failed one of the road's checks on its output.
road_run_failed() { touch "$work/$1.failed"; }

# Runs shown in full when a road fails; the rest are named and kept.
road_runs_shown=4

road_failed_runs() {
  local name all=() failed=()
  [ -f "$work/runs" ] || return 0
  mapfile -t all <"$work/runs"
  for name in "${all[@]}"; do
    if [ "$(cat "$work/$name.status" 2>/dev/null)" != 0 ] || [ -e "$work/$name.failed" ] ||
      grep -aqs '^tour: step failed' "$work/$name.out"; then
      failed+=("$name")
    fi
  done
  [ "${#failed[@]}" -gt 0 ] || failed=("${all[@]}")
  printf '%s\n' "${failed[@]}"
}

road_finish() {
  local status="$1" f kept name shown=0 failed=()
  if [ "$status" -ne 0 ] && { [ -f "$work/runs" ] || [ -d "$REALM_LOGS" ]; }; then
    kept="$road_build/failed-roads/$(basename "$work")"
    mkdir -p "$kept/client"
    mapfile -t failed < <(road_failed_runs)
    for name in "${failed[@]}"; do
      cp "$work/$name.out" "$work/$name.err" "$kept/client/" 2>/dev/null || true
      if [ "$shown" -lt "$road_runs_shown" ]; then
        client_output "$work/$name" "the $name run (exit $(cat "$work/$name.status" 2>/dev/null))"
      fi
      shown=$((shown + 1))
    done
    if [ "$shown" -gt "$road_runs_shown" ]; then
      echo "== $((shown - road_runs_shown)) more failed runs: ${failed[*]:$road_runs_shown}"
    fi
    if [ -d "$REALM_LOGS" ]; then
      local servers=()
      mapfile -t servers < <(find "$REALM_LOGS" -type f -name '*.out' | sort)
      for f in "${servers[@]:0:$((2 * road_runs_shown))}"; do
        echo "== the last 40 lines of ${f#"$REALM_LOGS/"}"
        tail -n 40 "$f" || true
      done
      if [ "${#servers[@]}" -gt $((2 * road_runs_shown)) ]; then
        echo "== $((${#servers[@]} - 2 * road_runs_shown)) more servers' outputs kept"
      fi
      mv "$REALM_LOGS" "$kept/realm"
    fi
    echo "the client's outputs of the failed runs and the servers' outputs are kept in $kept"
  fi
  rm -rf "$work"
  exit "$status"
}

# in_order <lines array> <wanted array>: each wanted text is part of a line, in this order (other
# lines may come between); prints the first one missing and fails.
in_order() {
  local -n have="$1" want="$2"
  local line=0 text
  for text in "${want[@]}"; do
    while [ "$line" -lt "${#have[@]}" ] && [[ "${have[$line]}" != *"$text"* ]]; do line=$((line + 1)); done
    if [ "$line" -ge "${#have[@]}" ]; then echo "missing, in order: $text"; return 1; fi
    line=$((line + 1))
  done
}
