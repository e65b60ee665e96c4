#!/usr/bin/env bash
# The long fuzz campaign (not a CI step): the targets in build-fuzz (all, or those named), one at a
# time at low priority, each for 10^6 executions or SECONDS seconds (default 1200), whichever comes
# first, from its seed corpus, with a 10-second limit per input. Prints one line per target:
# executions, seconds, the inputs libFuzzer kept as findings (crash, leak, out of memory, timeout)
# and those it only reported as slow, all in build-fuzz/campaign/. Build first with scripts/fuzz.sh 0.
# Scratch files go to /dev/shm when it is there: the settings, language and codes targets write a
# real file (fsync and rename) per input, and on a disk that caps them at a few dozen a second.
#   scripts/fuzz_campaign.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-1200}"
shift || true
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
out=build-fuzz/campaign
mkdir -p "$out"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build-fuzz/tests/fuzz/*_fuzz; do targets+=("$(basename "$bin" _fuzz)"); done
fi
for name in "${targets[@]}"; do
  bin="build-fuzz/tests/fuzz/${name}_fuzz"
  work=$(mktemp -d)
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name"/. "$work"/
  start=$(date +%s)
  nice -n 19 "$bin" -runs=1000000 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=6144 \
    -max_len=65536 -artifact_prefix="$out/$name-" "$work" > "$out/$name.log" 2>&1 || true
  runs=$(grep -o 'Done [0-9]* runs' "$out/$name.log" | grep -o '[0-9]*' ||
    echo "stopped after $(grep -o '^#[0-9]*' "$out/$name.log" | tail -n 1 | tr -d '#')")
  findings=$(ls "$out" | grep -cE "^$name-(crash|leak|oom|timeout)-" || true)
  slow=$(ls "$out" | grep -c "^$name-slow-unit-" || true)
  echo "$name: $runs executions in $(( $(date +%s) - start )) s, $findings findings, $slow slow inputs" |
    tee -a "$out/summary.txt"
  rm -rf "$work"
done
