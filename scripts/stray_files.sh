#!/usr/bin/env bash
# stray_files.sh MARKER ROOT [SUITE_TMP]: lists files made after MARKER where a test run could leave
# them (the file system's root, the home folder, the checkout outside its build trees and caches)
# and every file left in SUITE_TMP, the temporary folder (TMPDIR) the suite ran with, and exits 1
# when there is any. Tests keep their files in folders of their own under the temporary folder and
# remove them. The system's own temporary folder is not searched: the machine's other programs
# (compilers, editors, another checkout's tests) write there too, and the suite's programs write to
# the temporary folder they are given.
set -uo pipefail
marker="$1"
root="$2"
suite_tmp="${3:-}"
found=$(
  {
    find / -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    [ -n "${HOME:-}" ] && [ -d "$HOME" ] && [ "$HOME" != "/" ] && find "$HOME" -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    find "$root" \( -path "$root/build" -o -path "$root/.ccache" -o -path "$root/.git" \) -prune -o -newer "$marker" -type f -print 2>/dev/null
    [ -n "$suite_tmp" ] && [ -d "$suite_tmp" ] && find "$suite_tmp" -mindepth 1 -print 2>/dev/null
  } | sort -u
)
if [ -n "$found" ]; then
  echo "The test run left files outside the build tree and its temporary folders:" >&2
  echo "$found" >&2
  exit 1
fi
