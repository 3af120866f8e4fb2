#!/usr/bin/env bash
# Runs every case of one GoogleTest binary of the sanitizer build, each in a process of its own
# through isolate.sh, as the main build's tests run: the cases expect a fresh process and their
# own folders. One CTest test per binary keeps the sanitizer run's bookkeeping small; the output
# of each case that fails is printed whole, with the sanitizer's report.
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
[[ -x "$bin" ]] || { echo "no such test binary: $bin" >&2; exit 1; }

# --gtest_list_tests prints "Suite." lines with the cases indented below them; parameterised
# cases carry a "# GetParam() = ..." comment after the name.
mapfile -t cases < <("$here/../isolate.sh" "$bin" --gtest_list_tests |
  awk '/^[^ ]/ && $1 ~ /\.$/ { suite = $1; next } /^  / && suite != "" { print suite $1 }')
if ((${#cases[@]} == 0)); then
  echo "no cases listed by $bin" >&2
  exit 1
fi

failed=()
for c in "${cases[@]}"; do
  if ! out=$("$here/../isolate.sh" "$bin" --gtest_filter="$c" 2>&1); then
    printf '%s\n' "$out"
    failed+=("$c")
  fi
done
echo "$(basename "$bin"): ${#cases[@]} cases, ${#failed[@]} failed under the sanitizers"
for c in "${failed[@]}"; do echo "  FAILED $c"; done
((${#failed[@]} == 0))
