#!/usr/bin/env bash
# Function coverage of the shipped runs: builds the client and the local realm with gcc's --coverage
# in a tree of its own (build/coverage), plays the three runs a player can start (./scripts/run.sh,
# --arena and --tour) on them, and prints how many of the client's functions ran, in all and per
# folder (app/, features/X, world/, arena/, platform/X, ...). The client's functions are those of its
# own sources; the realm (tools/), the tests, benchmarks and fuzz targets are left out. Not part of
# CI: it takes one tour (some seven minutes) on top of a build from a cold cache.
#
#   scripts/coverage.sh [--keep OUT_DIR]
# --keep leaves the runs' output and gcovr's JSON summary in OUT_DIR (default: a temporary folder,
# removed at the end). The exit code is gcovr's; a run that fails is reported but does not stop it.
set -euo pipefail
"$(dirname "$0")/deps.sh" coverage
source "$(dirname "$0")/common.sh"

out="" keep=""
if [ "${1:-}" = "--keep" ]; then out="$2"; keep=1; mkdir -p "$out"; else out="$(mktemp -d)"; fi
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT

tree="$root/build/coverage"
# -O0: every function keeps its own body and counter, as the source has it.
build_tree "$tree" -DCMAKE_BUILD_TYPE=Coverage -DCMAKE_CXX_FLAGS_COVERAGE="-O0 --coverage" \
  -DCMAKE_C_FLAGS_COVERAGE="-O0 --coverage" -DCMAKE_EXE_LINKER_FLAGS_COVERAGE=--coverage \
  -DCMAKE_SHARED_LINKER_FLAGS_COVERAGE=--coverage -DCLIENT_TESTS=OFF

# The counters of earlier runs go; the build's own generators wrote some too.
find "$tree" -name '*.gcda' -delete

source "$root/tests/support/stand_in_checkout.sh"
checkout="$out/checkout"
rm -rf "$checkout"
stand_in_checkout "$root" "$tree" "$checkout"
run() {  # run NAME ARGS...: one run on the local realm, its output kept
  local name="$1"; shift
  local status=0
  echo "coverage: run $name: run.sh $*"
  "$checkout/scripts/run.sh" "$@" --data-dir "$out/data-$name" >"$out/$name.out" 2>"$out/$name.err" || status=$?
  echo "coverage: run $name ended with $status"
}
run road
run arena --arena
run tour --tour --expected-misses "$root/tests/content/expected_misses.txt"

# The client's own sources, by the top folders of the tree.
filter="^($(cd "$root" && ls -d app arena client core crowd features platform protocol sdk tables ui world 2>/dev/null | paste -sd'|'))/"
gcovr --root "$root" --object-directory "$tree" --filter "$filter" --json-summary "$out/summary.json" \
  --gcov-ignore-parse-errors -j "$jobs" >/dev/null 2>"$out/gcovr.err" || { tail -5 "$out/gcovr.err"; exit 1; }

python3 - "$out/summary.json" <<'EOF'
import json
import sys
from collections import defaultdict

def folder(path):
    parts = path.split("/")
    # features/ and platform/ are shelves of parts of their own; the others are one area each.
    if parts[0] in ("features", "platform") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]

totals = defaultdict(lambda: [0, 0])
for entry in json.load(open(sys.argv[1]))["files"]:
    t = totals[folder(entry["filename"])]
    t[0] += entry.get("function_covered", 0)
    t[1] += entry.get("function_total", 0)
ran = sum(t[0] for t in totals.values())
total = sum(t[1] for t in totals.values())
print(f"coverage: {ran} of {total} client functions executed ({100.0 * ran / max(total, 1):.1f}%)")
print(f"{'folder':<28} {'executed':>9} {'functions':>10} {'share':>7}")
for name in sorted(totals):
    r, t = totals[name]
    if t:
        print(f"{name:<28} {r:>9} {t:>10} {100.0 * r / t:>6.1f}%")
EOF
