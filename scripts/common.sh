# Sourced by the other scripts: configure and build one build tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 4)}"
# The compiler cache lives outside the checkout, so that a fresh clone on the same machine starts
# warm; a fresh machine simply has none yet.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/client-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Paths below the checkout hash relative, so clones in other folders share one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# build_tree <dir> <cmake args...>
build_tree() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "${JOBS:-$jobs}"
}

# The clang tree, build/fuzz: libFuzzer's hooks, AddressSanitizer and UndefinedBehaviorSanitizer.
# The fuzz targets and the clang compile check of the program share it, so that CI compiles the
# libraries with clang once.
fuzz_tree="$root/build/fuzz"
# -O1 with line tables: quick to build (CI builds the tree from scratch) and still readable traces.
configure_fuzz_tree() {
  CXX="${FUZZ_CXX:-${CLANG_CXX:-clang++-14}}" cmake -S "$root" -B "$fuzz_tree" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCLIENT_FUZZ=ON -DCLIENT_SANITIZE=ON -DCLIENT_TESTS=OFF >/dev/null
}
