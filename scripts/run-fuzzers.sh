#!/usr/bin/env bash
# Runs every fuzz target found in a fuzz build folder for a few seconds each.
set -euo pipefail
dir=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-15}
found=0
while IFS= read -r target; do
  found=1
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" >"$work.log" 2>&1 || {
    tail -n 60 "$work.log"; echo "fuzz: $name failed"; exit 1; }
  rm -rf "$work" "$work.log"
done < <(find "$dir" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x | sort)
[ "$found" = 1 ] || echo "fuzz: no targets"
