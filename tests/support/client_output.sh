# Sourced by the shell tests that run the client: how a failed test shows one run of it.

# client_output <stem> <label>: the ends of the client's output <stem>.out and error output
# <stem>.err, unfiltered, so that the verdict at the end of a run shows whole (the layout breaches
# it lists are indented, the last line says what ended the run); a sanitizer's first report, which
# a long stack can push out of the tail, comes before. Bounded so that a CI log stays readable:
# CLIENT_OUTPUT_LINES (80) and CLIENT_ERROR_LINES (30) lines at most.
client_output() {
  local stem="$1" label="$2" out="${CLIENT_OUTPUT_LINES:-80}" err="${CLIENT_ERROR_LINES:-30}"
  local report='ERROR: [A-Za-z]*Sanitizer|runtime error:'
  if [ -f "$stem.out" ]; then
    echo "== $label: its output, $(client_output_span "$stem.out" "$out")"
    tail -n "$out" "$stem.out"
  fi
  [ -f "$stem.err" ] || return 0
  if grep -aqE "$report" "$stem.err"; then
    echo "== $label: the first sanitizer report in its error output"
    grep -aE -m 1 -A 40 "$report" "$stem.err"
  fi
  echo "== $label: its error output, $(client_output_span "$stem.err" "$err")"
  tail -n "$err" "$stem.err"
}

# client_output_span <file> <lines>: how much of the file a tail of <lines> shows.
client_output_span() {
  local total
  total="$(wc -l <"$1")"
  if [ "$total" -le "$2" ]; then echo "all $total lines"; else echo "the last $2 of $total lines"; fi
}
