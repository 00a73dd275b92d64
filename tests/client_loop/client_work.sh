# Sourced by the client-loop road scripts: a work folder of the test's own under the build tree,
# removed at the end with the client still running in it (whose pid the script keeps in $pid).
# A failed test shows a run's output with client_output.
#   make_work <name>
source "$(dirname "${BASH_SOURCE[0]}")/../support/client_output.sh"
make_work() {
  work="$(mktemp -d "$build/$1-XXXXXX")"
  pid=""
  trap 'if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
}
