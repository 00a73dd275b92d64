#!/usr/bin/env bash
# stray_files.sh MARKER ROOT: lists files made after MARKER outside the build tree and the temporary
# folder where a test run could leave them (the file system's root, the home folder, the checkout),
# and exits 1 when there is any. Tests keep their files in folders of their own under the
# temporary folder.
set -uo pipefail
marker="$1"
root="$2"
found=$(
  {
    find / -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    [ -n "${HOME:-}" ] && [ -d "$HOME" ] && [ "$HOME" != "/" ] && find "$HOME" -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    find "$root" \( -path "$root/build" -o -path "$root/.ccache" -o -path "$root/.git" \) -prune -o -newer "$marker" -type f -print 2>/dev/null
  } | sort -u
)
if [ -n "$found" ]; then
  echo "The test run left files outside the build tree and the temporary folder:" >&2
  echo "$found" >&2
  exit 1
fi
