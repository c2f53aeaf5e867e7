#!/usr/bin/env bash
# Runs a fuzzer for a bounded time on fresh seeds; fails on any crash, hang,
# sanitizer report or the fuzzer's own check.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=${3:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$seeds" "$work/corpus"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$PWD/" "$work/corpus"
