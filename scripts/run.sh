#!/usr/bin/env bash
# Builds the client and runs it. Arguments are passed to the client.
set -euo pipefail
"$(dirname "$0")/deps.sh"
source "$(dirname "$0")/common.sh"
build_tree "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF
exec "$root/build/release/app/client/client" "$@"
