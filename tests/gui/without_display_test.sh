#!/usr/bin/env bash
# Corvinel started where no display answers: it must end at once with its
# window error, not run on unseen, and say nothing else of its own.
# usage: without_display_test.sh PATH_TO_CORVINEL
set -uo pipefail
output=$(env -u WAYLAND_DISPLAY DISPLAY=:65000 timeout 60 "$1" 2>&1)
code=$?
printf '%s\n' "$output"
if [ "$code" -ne 1 ]; then echo "exit code $code, expected 1" >&2; exit 1; fi
grep -qx "Corvinel: couldn't open a 960 x 768 OpenGL window" <<<"$output" || {
  echo "no window error" >&2; exit 1; }
# The sound starts first: on a machine without a sound card it is silent,
# and ALSA's own complaints about that stay off the terminal.
if grep -q "^ALSA lib" <<<"$output"; then echo "ALSA's errors on the terminal" >&2; exit 1; fi
echo ok
