#!/usr/bin/env bash
# Builds the program, the test realm's servers, the build's tools and every library they use with
# clang in build/clang, with the project's warnings as errors as under gcc, so that the tree stays
# warning-free under both compilers. A compile check only: no tests, sanitizers, optimisation or
# debug information, and ccache makes a repeat cheap.
#   ./scripts/clang.sh [targets...]
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
tree="$root/build/clang"
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="${CLANG_CXX:-clang++-14}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCLIENT_TESTS=OFF >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(client fake_game_server fake_account_service model_gen navmesh_gen scenery_gen terrain_gen)
cmake --build "$tree" -j "$jobs" --target "${targets[@]}"
