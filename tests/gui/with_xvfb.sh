#!/usr/bin/env bash
# Runs a command against a private Xvfb server of its own and stops the
# server afterwards; the display number comes from Xvfb itself, so parallel
# runs never collide. The server must not reset when its last client leaves:
# a program connecting during the reset has its connection dropped. Nor may
# it repeat keys: a loaded machine may hold a typed key down for long.
# With GUI_TEST_WM=openbox, Debian's openbox manages the server's windows, so
# the programs meet a real window manager.
set -uo pipefail
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -r 3>"$fifo_dir/display" 2>/dev/null &
xvfb=$!
read -r display <"$fifo_dir/display"
rm -rf "$fifo_dir"
wm=
wm_home=
# Asks a child to end; one that lets the request pass (Xvfb may, while it is
# still setting up a client) is killed after five seconds.
stop() {
  kill "$1" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  if [ -n "$wm" ]; then stop "$wm"; fi
  if [ -n "$wm_home" ]; then rm -rf "$wm_home"; fi
  stop "$xvfb"
}
trap cleanup EXIT
if [ -z "$display" ]; then echo "Xvfb did not start" >&2; exit 1; fi
export DISPLAY=":$display"
# GTK's settings come from the HOME the test gives a program, never from a
# desktop session the tests were started in. Its theme and scale are fixed:
# they set the colours and sizes the tests look for.
export GSETTINGS_BACKEND=keyfile GTK_THEME=Adwaita
unset GDK_SCALE GDK_DPI_SCALE
if [ "${GUI_TEST_WM:-}" = openbox ]; then
  # Its own HOME, so nothing of the user's set-up is read or written.
  wm_home=$(mktemp -d)
  HOME="$wm_home" openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager is there once it names its check window on the root; a
  # loaded machine may take long to start it.
  SECONDS=0
  while ((SECONDS < 120)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "openbox did not take the display" >&2; exit 1; }
fi
"$@"
