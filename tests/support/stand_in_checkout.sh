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
# output of each run goes to $REALM_LOGS (a folder per run); when the road fails, the last 40 lines
# of each are printed and the outputs kept in <build dir>/failed-roads/, so that what reached the
# servers can still be read.
road_checkout() {
  work="$(mktemp -d "$2/$3-XXXXXX")"
  road_build="$2"
  export REALM_LOGS="$work/realm"
  trap 'road_finish $?' EXIT
  stand_in_checkout "$1" "$2" "$work/checkout"
}

road_finish() {
  local status="$1" f kept
  if [ "$status" -ne 0 ] && [ -d "$REALM_LOGS" ]; then
    while IFS= read -r f; do
      echo "== the last 40 lines of ${f#"$REALM_LOGS/"}"
      tail -n 40 "$f" || true
    done < <(find "$REALM_LOGS" -type f -name '*.out' | sort)
    kept="$road_build/failed-roads/$(basename "$work")"
    mkdir -p "$road_build/failed-roads" && mv "$REALM_LOGS" "$kept" && echo "the servers' outputs are kept in $kept"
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
