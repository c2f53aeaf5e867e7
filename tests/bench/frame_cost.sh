#!/usr/bin/env bash
# What the programs cost at rest: CPU use in % of one core (all threads of the
# process), frames a second and resident memory, under a private Xvfb with
# Mesa's software OpenGL (llvmpipe), with one rasteriser thread
# (LP_NUM_THREADS=0) and with llvmpipe's default threads. Scenes: Corvinel's
# waiting screen, Corvinel with a loaded game's cover, Cratewright's form.
# Audio goes to SDL's silent driver. A measure for comparing builds, not a
# test: on a shared machine run several rounds and read the ranges.
#
# usage: tests/bench/frame_cost.sh [-r ROUNDS] [-s SECONDS] [-t "0 default"]
#                                  [-k "waiting cover packer"] BUILD_DIR...
# With several build folders the rounds alternate between them, so a change in
# the machine's load falls on all of them alike. Frames are counted by a small
# preloaded library at each buffer swap (Mesa's own counter, GALLIUM_HUD,
# costs more than a tenth of a core itself).
set -euo pipefail

rounds=3
seconds=10
thread_settings="0 default"
scenes="waiting cover packer"
while getopts "r:s:t:k:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    t) thread_settings=$OPTARG ;;
    k) scenes=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] [-s SECONDS] [-t THREADS] [-k SCENES] BUILD_DIR..." >&2; exit 2; }
for tool in Xvfb xdotool python3 cc; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

# A program of a build folder, wherever the build puts it.
program() {  # build-dir name
  local found
  for found in "$1/bin/$2" "$1/loader/$2" "$1/packer/$2"; do
    [ -x "$found" ] && { echo "$found"; return; }
  done
  echo "no $2 in $1" >&2
  exit 2
}

scratch=$(mktemp -d)
xvfb=
child=
cleanup() {
  [ -n "$child" ] && kill -KILL "$child" 2>/dev/null && wait "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
xvfb=$!
read -r display <"$scratch/display"
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# A game archive with a 320 x 200 cover of fine detail, as the packer writes one.
python3 - "$scratch/Bench Game.zip" <<'EOF'
import struct, sys, zipfile, zlib

def png(width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

cover = png(320, 200, lambda x, y: ((x * 7 + y) & 255, (x ^ y) & 255, (y * 5) & 255))
settings = ("Title=Bench Game\r\nYear=1986\r\nCompany=Bench Soft\r\nCategory=Arcade\r\n"
            "SubCategory=Shooter\r\nTrainer=\r\nDisks=1\r\nSID=0\r\nLoad=D64\r\n")
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("Bench Game.ini", settings.encode("latin-1"))
    archive.writestr("Bench Game.d64", b"\0" * 1000)
    archive.writestr("Bench Game.png", cover)
EOF

# Counts buffer swaps into a shared 8-byte file named by FRAME_COUNT_FILE:
# SDL's swap for Corvinel (SDL reaches GLX's own swap through a pointer), GLX's
# for Cratewright's FLTK canvas.
cat >"$scratch/count_swaps.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t* counter;

static void count(void) {
  if (!counter) {
    const char* path = getenv("FRAME_COUNT_FILE");
    int fd = path ? open(path, O_RDWR) : -1;
    if (fd < 0) return;
    void* shared = mmap(NULL, sizeof *counter, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared == MAP_FAILED) return;
    counter = shared;
  }
  __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  count();
  real(window);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  count();
  real(display, drawable);
}
EOF
cc -shared -fPIC -O2 -o "$scratch/count_swaps.so" "$scratch/count_swaps.c" -ldl

ticks=$(getconf CLK_TCK)
frames() { od -An -tu8 -N8 "$1" | tr -d ' '; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

# Waits for a line in a file, up to 30 s.
wait_for_line() {  # file pattern
  for _ in $(seq 300); do grep -q "$2" "$1" 2>/dev/null && return; sleep 0.1; done
  echo "timed out waiting for '$2' in $1" >&2
  return 1
}

# Opens the game archive through Corvinel's file dialog: a click on the floppy
# (repeated while no dialog comes; a click between frames may be dropped),
# then the path typed into the dialog's location field.
load_game() {  # window stdout-file archive
  local dialog=
  for _ in $(seq 20); do
    xdotool mousemove --window "$1" 80 690 click 1
    for _ in $(seq 20); do
      dialog=$(xdotool search --onlyvisible --name '^Corvinel$' | grep -vx "$1" | head -n 1 || true)
      [ -n "$dialog" ] && break 2
      sleep 0.1
    done
  done
  [ -n "$dialog" ] || { echo "no file dialog" >&2; return 1; }
  xdotool windowfocus --sync "$dialog" key ctrl+l
  sleep 0.5
  xdotool type --delay 20 "$3"
  xdotool key Return
  wait_for_line "$2" "^File: "
  xdotool mousemove --window "$1" 480 300  # off the buttons
}

# One measurement: prints "cpu fps rss-in-MB", or "failed".
measure() {  # threads(0|default) scene program
  local work="$scratch/run" start_ticks end_ticks start_frames end_frames start end window
  rm -rf "$work"
  mkdir -p "$work/home"
  cp "$3" "$work/"
  head -c 8 /dev/zero >"$work/frames"
  local env=(HOME="$work/home" XDG_DATA_HOME="$work/home" SDL_AUDIODRIVER=dummy
             LD_PRELOAD="$scratch/count_swaps.so" FRAME_COUNT_FILE="$work/frames")
  [ "$1" = 0 ] && env+=(LP_NUM_THREADS=0)
  env "${env[@]}" "$work/$(basename "$3")" >"$work/stdout.txt" 2>"$work/stderr.txt" &
  child=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(basename "$3")( |\$)" | head -n 1)
  if [ "$2" = cover ] && ! load_game "$window" "$work/stdout.txt" "$scratch/Bench Game.zip"; then
    echo failed
    kill -KILL "$child"
    wait "$child" 2>/dev/null || true
    child=
    return
  fi
  sleep 3  # the fade-in and the start settle
  start_frames=$(frames "$work/frames")
  start_ticks=$(cpu_ticks "$child")
  start=$(now)
  sleep "$seconds"
  end_frames=$(frames "$work/frames")
  end_ticks=$(cpu_ticks "$child")
  end=$(now)
  local rss
  rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$child/status")
  kill -KILL "$child"
  wait "$child" 2>/dev/null || true
  child=
  awk -v t="$((end_ticks - start_ticks))" -v hz="$ticks" -v f="$((end_frames - start_frames))" \
    -v s="$start" -v e="$end" -v rss="$rss" 'BEGIN { printf "%.0f %.1f %s\n", t / hz / (e - s) * 100, f / (e - s), rss }'
}

results="$scratch/results"
for round in $(seq "$rounds"); do
  for build in "$@"; do
    for threads in $thread_settings; do
      for scene in $scenes; do
        if [ "$scene" = packer ]; then exe=$(program "$build" Cratewright); else exe=$(program "$build" Corvinel); fi
        measure "$threads" "$scene" "$exe" >"$scratch/measured"
        read -r cpu fps rss <"$scratch/measured"
        [ "$cpu" != failed ] || { echo "the $scene scene of $build did not come up" >&2; exit 1; }
        printf "round %s  %-24s threads %-7s %-8s cpu %4s %%  fps %5s  rss %s MB\n" \
          "$round" "$build" "$threads" "$scene" "$cpu" "$fps" "$rss"
        echo "$build|$threads|$scene|$cpu|$fps|$rss" >>"$results"
      done
    done
  done
done

echo
echo "ranges over $rounds rounds (cpu in % of a core; frames a second; resident MB):"
sort -t'|' -k1,1 -k2,2 -k3,3 "$results" | awk -F'|' '
  { key = $1 "|" $2 "|" $3
    if (!(key in lo)) { order[++n] = key; lo[key] = hi[key] = $4; flo[key] = fhi[key] = $5; rlo[key] = rhi[key] = $6 }
    if ($4 < lo[key]) lo[key] = $4; if ($4 > hi[key]) hi[key] = $4
    if ($5 < flo[key]) flo[key] = $5; if ($5 > fhi[key]) fhi[key] = $5
    if ($6 < rlo[key]) rlo[key] = $6; if ($6 > rhi[key]) rhi[key] = $6 }
  END { for (i = 1; i <= n; i++) { key = order[i]; split(key, k, "|")
          printf "%-24s threads %-7s %-8s cpu %3s-%3s %%  fps %s-%s  rss %s-%s MB\n",
                 k[1], k[2], k[3], lo[key], hi[key], flo[key], fhi[key], rlo[key], rhi[key] } }'
