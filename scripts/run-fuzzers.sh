#!/usr/bin/env bash
# Runs every fuzz target found in a fuzz build folder for a few seconds each, on a copy of its seed corpus
# (fuzz/corpus/<name without fuzz_>/). A target's extra libFuzzer flags are in fuzz/<target>.flags. Any
# sanitizer report fails the run, even one the target survived.
set -euo pipefail
dir=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-15}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
found=0
while IFS= read -r target; do
  found=1
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  flags=()
  if [ -f "fuzz/$name.flags" ]; then
    read -r -a flags < "fuzz/$name.flags"
  fi
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s ${flags[*]:-}"
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=0 "${flags[@]}" "$work" >"$work.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|SUMMARY: ' \
      "$work.log"; then
    tail -n 60 "$work.log"; echo "fuzz: $name failed"; exit 1
  fi
  longest=$(find "$work" -type f -printf '%s\n' | sort -n | tail -n 1)
  echo "fuzz: $name: $(find "$work" -type f | wc -l) inputs, the longest ${longest:-0} bytes"
  rm -rf "$work" "$work.log"
done < <(find "$dir" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x | sort)
[ "$found" = 1 ] || echo "fuzz: no targets"
