#!/usr/bin/env bash
# Kills the real executable with SIGKILL at random moments of a first launch that wins level 1 (the win's next
# level build writes the progress), ROUNDS times, each on a fresh data folder, and checks what a kill leaves:
# the preference database passes SQLite's integrity check, no record was found damaged by the next launch (none
# kept aside as ".corrupt-"), and once the killed run had written the progress after the win, the stored frontier
# is level 2: a kill loses at most the level being played.
#   KillLoop.sh EXECUTABLE SCRIPT WORK_DIR [ROUNDS]
set -euo pipefail
exe=$1
script=$2
work=$3
rounds=${4:-10}
command -v sqlite3 > /dev/null || { echo "KillLoop.sh needs sqlite3 (scripts/setup.sh installs it)"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
RANDOM=7
for round in $(seq 1 "$rounds"); do
  data="$work/data-$round"
  "$exe" --headless --frames 960 --input-script "$script" --data-dir "$data" --seed 1 > "$work/run-$round.txt" 2>&1 &
  pid=$!
  # Anywhere from the table load to the end of the run (about a second in a test build; the win and its write
  # come near the end).
  ms=$((300 + RANDOM % 800))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  log="$data/logs/lanternfall.log"
  saved_after_win=no
  if [ -f "$log" ] && awk '/\[GameScene\] Won level 1/ { won = 1 } won && /Save Data To File/ { found = 1 } END { exit !found }' "$log"; then
    saved_after_win=yes
  fi
  db="$data/preferences.db"
  if [ -f "$db" ]; then
    check=$(sqlite3 "$db" "pragma integrity_check")
    [ "$check" = "ok" ] || { echo "round $round: the database fails its integrity check: $check"; exit 1; }
  fi
  # The next launch reads every record.
  "$exe" --headless --frames 2 --data-dir "$data" --seed 1 > "$work/check-$round.txt" 2>&1 || {
    echo "round $round: the launch after the kill failed"; cat "$work/check-$round.txt"; exit 1; }
  damaged=$(sqlite3 "$db" "select count(*) from preferences where key like '%.corrupt-%'")
  [ "$damaged" = "0" ] || { echo "round $round: a record was found damaged after the kill"; exit 1; }
  frontier=$(sqlite3 "$db" "select value from preferences where key = 'LD-UserLocalData'" |
             sed -n 's/.*"MaxUnlockLevel":\([0-9]*\).*/\1/p')
  if [ "$saved_after_win" = yes ] && [ "$frontier" != 2 ]; then
    echo "round $round: the progress written after the win is lost (MaxUnlockLevel ${frontier:-none})"; exit 1
  fi
  echo "round $round: killed (progress written after the win: $saved_after_win), frontier ${frontier:-none}: ok"
done
