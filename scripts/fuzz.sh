#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs each for N seconds (default 20)
# starting from its seed corpus in tests/fuzz/corpus/NAME. With 0 seconds it only builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELKARO_GUI=OFF -DVELKARO_TESTS=OFF -DVELKARO_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)"
[ "$seconds" -eq 0 ] && exit 0
for bin in build-fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$bin" _fuzz)
  corpus="tests/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  mkdir -p build-fuzz/artifacts
  "$bin" -max_total_time="$seconds" -rss_limit_mb=6144 -max_len=65536 \
    -artifact_prefix=build-fuzz/artifacts/ "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
