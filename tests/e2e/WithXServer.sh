#!/usr/bin/env bash
# Runs a command under an X server of its own in memory (Debian's xvfb), with DISPLAY naming it:
#   WithXServer.sh [--server-args "ARGS"] COMMAND...
# The server picks a free display number itself (-displayfd), so runs in parallel, and other users' servers on
# the machine, never collide. Its screen (1280 x 1080 unless ARGS say otherwise) fits the game's window at
# 540 x 960, the size of the headless frames. The server ends with the command; its exit code is the command's.
set -euo pipefail
server_args="-screen 0 1280x1080x24"
if [ "${1:-}" = "--server-args" ]; then
  server_args="$2"
  shift 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/lanternfall-x.XXXXXX")
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 200); do
  if grep -q '^[0-9]' "$work/display" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "WithXServer.sh: the X server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
if ! grep -q '^[0-9]' "$work/display"; then
  echo "WithXServer.sh: the X server named no display within 10 s" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY
"$@"
