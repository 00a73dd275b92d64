#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   scripts/deps.sh [coverage]
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libprotobuf-dev protobuf-compiler
  libasio-dev libboost-dev
  nlohmann-json3-dev libtsl-ordered-map-dev
  libcurl4-openssl-dev libssl-dev openssl libcpp-httplib-dev libtinyxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libtbb-dev
  clang-14 libclang-rt-14-dev
)
# Asked for by name: "coverage" adds gcovr, which only scripts/coverage.sh uses (not CI).
for extra in "$@"; do
  case "$extra" in
    coverage) packages+=(gcovr) ;;
    *) echo "deps.sh: unknown extra $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
