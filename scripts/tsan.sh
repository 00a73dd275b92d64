#!/usr/bin/env bash
# Builds the test programs labelled "threads" with ThreadSanitizer and runs them. A program joins
# by passing LABELS threads to client_test; only those programs (and what they need) are built.
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
dir="$root/build/tsan"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_TSAN=ON -DCLIENT_TESTS=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target thread_tests
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp}"
cd "$dir"
ctest --output-on-failure -j "$jobs" -L threads "$@"
