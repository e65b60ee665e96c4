#!/bin/bash
# Times whole velkaro-cli commands against `dd conv=fsync` of the same bytes, side by side, in
# rounds: each round runs dd, then every build given, with two threads, one thread and pinned to
# one core. The output is removed before each run, as dd's copy is, so no run pays for deleting
# the previous one's file.
#
# Usage: bench/whole_command.sh ROUNDS COMMAND PICTURE NAME=CLI [NAME=CLI ...]
#   COMMAND is relief3d, relief25d, cloud, ply or stl; each CLI is a velkaro-cli binary.
# Prints one line per run: round, what ran, wall seconds, user and system seconds, peak memory.
set -euo pipefail
rounds=$1 command=$2 picture=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # label, command...
    local label=$1
    shift
    rm -f "$work/out" "$work/copy"
    sync
    /usr/bin/time -f "$label %e s wall, %U s user, %S s system, %M KB" "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err"; exit 1; }
    tail -n 1 "$work/err"
}
for ((round = 1; round <= rounds; ++round)); do
    # dd copies the first build's output, so that it writes exactly the bytes the command writes.
    first=${1#*=}
    "$first" "$command" "$picture" -o "$work/reference" >/dev/null 2>&1
    rm -f "$work/copy"
    sync
    /usr/bin/time -f "round $round dd %e s wall" dd if="$work/reference" of="$work/copy" bs=1M conv=fsync 2>&1 |
        tail -n 1
    rm -f "$work/reference"
    for build in "$@"; do
        name=${build%%=*} cli=${build#*=}
        run "round $round $name, 2 threads:" "$cli" "$command" "$picture" -o "$work/out"
        run "round $round $name, 1 thread:" env VELKARO_THREADS=1 "$cli" "$command" "$picture" -o "$work/out"
        run "round $round $name, taskset -c 0:" taskset -c 0 "$cli" "$command" "$picture" -o "$work/out"
    done
done
