#!/usr/bin/env bash
# stray_files.sh MARKER ROOT [SUITE_TMP]: lists files made after MARKER where a test run could leave
# them (the file system's root, the home folder, the checkout outside its build trees and caches,
# the system's temporary folder) and every file left in SUITE_TMP, the temporary folder the suite
# ran with, and exits 1 when there is any. Tests keep their files in folders of their own under
# the temporary folder and remove them.
# In the system's temporary folder, where the machine's other programs write too (compilers,
# editors, services), only the names the project's tests and servers give their files count, for a
# program that ignored TMPDIR.
set -uo pipefail
marker="$1"
root="$2"
suite_tmp="${3:-}"
system_tmp="${TMPDIR:-/tmp}"
[ -d "$system_tmp" ] || system_tmp=/tmp
found=$(
  {
    find / -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    [ -n "${HOME:-}" ] && [ -d "$HOME" ] && [ "$HOME" != "/" ] && find "$HOME" -maxdepth 1 -newer "$marker" -type f 2>/dev/null
    find "$root" \( -path "$root/build" -o -path "$root/.ccache" -o -path "$root/.git" \) -prune -o -newer "$marker" -type f -print 2>/dev/null
    find "$system_tmp" -maxdepth 1 -newer "$marker" \( -name 'fake_account*' -o -name 'enginetest-*' -o -name 'audiotest-*' \
      -o -name 'content-check-*' -o -name 'snapshot-writer-*' -o -name 'event_list_*' -o -name 'file_server_*' \
      -o -name 'sdk_*' -o -name 'client-run-*' -o -name 'whole-archive-*' -o -name 'run-script-*' \) -print 2>/dev/null
    [ -n "$suite_tmp" ] && [ -d "$suite_tmp" ] && find "$suite_tmp" -mindepth 1 -print 2>/dev/null
  } | sort -u
)
if [ -n "$found" ]; then
  echo "The test run left files outside the build tree and its temporary folders:" >&2
  echo "$found" >&2
  exit 1
fi
