#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz and runs each for the given number of seconds (default 60), JOBS of them at a time.
# Each starts from its committed seeds (fuzz/corpus/NAME) and the files the build ships (the pack);
# what it learns stays in build/fuzz/corpus/NAME. A crash, a failed check, a hang or a memory
# blow-up fails the run; its input is left in build/fuzz/artifacts/NAME/ and its log is printed.
#   ./scripts/fuzz.sh [seconds] [target names...]
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"

seconds="${1:-60}"
shift || true
tree="$fuzz_tree"

configure_fuzz_tree
cmake --build "$tree" -j "$jobs" --target fuzz_targets

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for b in "$tree"/fuzz/fuzz_*; do
    [ -x "$b" ] && names+=("$(basename "$b" | sed 's/^fuzz_//')")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Targets that read files write them to a temporary folder; memory-backed when there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Fills the working corpus: committed seeds and the generated files the target names.
prepare() {
  local name="$1" work="$tree/corpus/$1"
  mkdir -p "$work" "$tree/artifacts/$name" "$tree/logs"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -n "$root/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
  fi
  local list="$tree/fuzz/seeds/$name.txt"
  if [ -f "$list" ]; then
    while IFS= read -r pattern; do
      [ -n "$pattern" ] || continue
      for f in $pattern; do
        [ -f "$f" ] && cp -n "$f" "$work/seed_$(basename "$f")"
      done
    done <"$list"
  fi
}

# The target's own flags (client_fuzz_target FLAGS), one a line, come after the common ones.
run() {
  local name="$1" flags=()
  if [ -f "$tree/fuzz/seeds/$name.flags" ]; then
    while IFS= read -r flag; do
      [ -n "$flag" ] && flags+=("$flag")
    done <"$tree/fuzz/seeds/$name.flags"
  fi
  "$tree/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$tree/artifacts/$name/" ${flags[@]+"${flags[@]}"} "$tree/corpus/$name" \
    >"$tree/logs/$name.log" 2>&1
}

failed=()
pids=()
running=()
finish() {
  local i="$1"
  if wait "${pids[$i]}"; then
    echo "== ${running[$i]}: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$tree/logs/${running[$i]}.log" | awk '{print $2}') runs, no fault"
  else
    echo "== ${running[$i]}: FAULT"
    tail -n 60 "$tree/logs/${running[$i]}.log"
    failed+=("${running[$i]}")
  fi
}

for name in "${names[@]}"; do
  [ -x "$tree/fuzz/fuzz_$name" ] || { echo "no fuzz target $name"; exit 2; }
  prepare "$name"
  run "$name" &
  pids+=($!)
  running+=("$name")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    for i in "${!pids[@]}"; do finish "$i"; done
    pids=()
    running=()
  fi
done
for i in "${!pids[@]}"; do finish "$i"; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz faults: ${failed[*]} (inputs in $tree/artifacts/)"
  exit 1
fi
