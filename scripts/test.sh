#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
# Line tables only: sanitizer reports keep file and line, with a smaller tree than full debug info.
# Shared libraries: each library is on disk once, not once in each of the many test programs.
build_tree "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCLIENT_SANITIZE=ON -DCLIENT_TESTS=ON \
  -DCLIENT_SHARED_LIBS=ON
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
marker="$(mktemp)"
# The suite's temporary folder is one of its own: whatever a test leaves there is stray, and
# nothing else on the machine writes into it.
suite_tmp="$(mktemp -d)"
trap 'rm -f "$marker"; rm -rf "$suite_tmp"' EXIT
cd "$root/build/test"
status=0
TMPDIR="$suite_tmp" ctest --output-on-failure -j "$jobs" "$@" || status=$?
"$root/scripts/stray_files.sh" "$marker" "$root" "$suite_tmp" || status=1
exit "$status"
