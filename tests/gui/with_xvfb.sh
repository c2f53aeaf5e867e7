#!/usr/bin/env bash
# Runs a command against a private Xvfb server of its own and stops the
# server afterwards; the display number comes from Xvfb itself, so parallel
# runs never collide. The server must not reset when its last client leaves:
# a program connecting during the reset has its connection dropped.
set -uo pipefail
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>/dev/null &
xvfb=$!
read -r display <"$fifo_dir/display"
rm -rf "$fifo_dir"
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
trap cleanup EXIT
if [ -z "$display" ]; then echo "Xvfb did not start" >&2; exit 1; fi
DISPLAY=":$display" "$@"
