#!/usr/bin/env bash
# Builds everything from nothing and runs every test: the suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threading tests under
# ThreadSanitizer, the fuzzers for a bounded time, and the suite again in the
# Release build that packagers make. Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1

run_suite() {  # build-dir, build type, cmake options...
  local dir=$1 type=$2; shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DCORVINEL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== sanitizer build (address, undefined)"
run_suite build-asan RelWithDebInfo -DCORVINEL_SANITIZE=address,undefined -DCORVINEL_BENCH=OFF
ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600

if ctest --test-dir build-asan -N -L threading | grep -q "Total Tests: [1-9]"; then
  echo "== thread sanitizer build (threading tests)"
  run_suite build-tsan RelWithDebInfo -DCORVINEL_SANITIZE=thread -DCORVINEL_BENCH=OFF
  ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 600 -L threading
fi

if [ -d tests/fuzz ]; then
  echo "== fuzzers"
  run_suite build-fuzz RelWithDebInfo -DCORVINEL_FUZZ=ON -DCORVINEL_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  ctest --test-dir build-fuzz -j "$jobs" --output-on-failure -L fuzz
fi

# Release optimises harder (-O3), and GCC warns differently there.
echo "== release build"
run_suite build Release
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
