#!/usr/bin/env bash
# A library that only registers itself when the program starts, linked through client_whole_archive,
# must keep its registration in both library kinds and with or without the sanitizers (the compiler
# may link with --as-needed, which drops a shared library the program names no symbol of).
#   whole_archive_test.sh <source dir> <build dir>
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d "$build/whole-archive-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.24)
project(whole_archive CXX)
include("$src/cmake/ClientTargets.cmake")
client_library_kind(kind)
add_library(registers \${kind} registers.cpp)
add_executable(program main.cpp)
client_whole_archive(item registers)
target_link_libraries(program PRIVATE "\${item}")
CMAKE
cat >"$work/project/registers.cpp" <<'CPP'
int& Registered();
namespace {
const bool kRegistered = (Registered() = 1, true);
}
CPP
cat >"$work/project/main.cpp" <<'CPP'
#include <cstdio>
int& Registered() {
    static int value = 0;
    return value;
}
int main() {
    std::printf("registered %d\n", Registered());
    return Registered() == 1 ? 0 : 1;
}
CPP
failures=0
for shared in OFF ON; do
  for flags in "" "-fsanitize=address,undefined"; do
    tree="$work/build-$shared-${flags:+sanitized}"
    if ! cmake -S "$work/project" -B "$tree" -G Ninja -DCLIENT_SHARED_LIBS="$shared" \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >"$tree.log" 2>&1 ||
      ! cmake --build "$tree" >>"$tree.log" 2>&1; then
      echo "shared=$shared flags='$flags': build failed"; tail -20 "$tree.log"; failures=1; continue
    fi
    if ! out="$("$tree/program")"; then echo "shared=$shared flags='$flags': $out"; failures=1; fi
  done
done
[ "$failures" -eq 0 ] && echo "the registration survives every link"
exit "$failures"
