#!/usr/bin/env bash
# Builds the program, the test realm's servers, the build's tools and every library they use with
# clang, with the project's warnings as errors as under gcc, so that the tree stays warning-free
# under both compilers. A compile check only, in the fuzz targets' tree (build/fuzz, see
# scripts/common.sh), so that CI's fuzz step finds the libraries built; ccache makes a repeat cheap.
#   ./scripts/clang.sh [targets...]
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
tree="$fuzz_tree"
configure_fuzz_tree
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(client fake_game_server fake_account_service model_gen navmesh_gen scenery_gen terrain_gen)
cmake --build "$tree" -j "$jobs" --target "${targets[@]}"
