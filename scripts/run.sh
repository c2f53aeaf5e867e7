#!/usr/bin/env bash
# Builds both programs from nothing into build/bin/ and starts Corvinel
# there; returns once Corvinel's window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Corvinel Cratewright
exec build/bin/Corvinel
