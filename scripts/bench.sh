#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each; every program prints its ratios to its anchor.
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
build_tree "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DCLIENT_TESTS=OFF -DCLIENT_BENCH=ON
for b in "$root"/build/bench/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
