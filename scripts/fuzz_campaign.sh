#!/usr/bin/env bash
# The long fuzz campaign (not a CI step): every target in build-fuzz, one at a time at low priority,
# for 10^6 executions or SECONDS seconds (default 1200), whichever comes first, from its seed
# corpus, with a 10-second limit per input. Prints one line per target: executions, seconds and
# the files libFuzzer kept as findings (in build-fuzz/campaign/). Build first with scripts/fuzz.sh 0.
# Scratch files go to /dev/shm when it is there: the settings, language and codes targets write a
# real file (fsync and rename) per input, and on a disk that caps them at a few dozen a second.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
seconds="${1:-1200}"
out=build-fuzz/campaign
mkdir -p "$out"
for bin in build-fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$bin" _fuzz)
  work=$(mktemp -d)
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name"/. "$work"/
  start=$(date +%s)
  nice -n 19 "$bin" -runs=1000000 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=6144 \
    -max_len=65536 -artifact_prefix="$out/$name-" "$work" > "$out/$name.log" 2>&1 || true
  runs=$(grep -o 'Done [0-9]* runs' "$out/$name.log" | grep -o '[0-9]*' || echo "stopped")
  findings=$(ls "$out" | grep -c "^$name-" || true)
  echo "$name: $runs executions in $(( $(date +%s) - start )) s, $findings findings" | tee -a "$out/summary.txt"
  rm -rf "$work"
done
