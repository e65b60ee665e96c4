#!/usr/bin/env bash
# Compares velkaro-cli's machining time with the GRBL reference timer on one G-code file and one
# machine listing. Usage: grbl_time_compare.sh GTIME CLI FILE LISTING
# GTIME: the reference timer's executable; CLI: velkaro-cli; LISTING: "$110=3000"... one a line.
set -euo pipefail
gtime=$1 cli=$2 file=$3 listing=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat "$listing" "$file" > "$dir/in.nc"
reference=$(cd "$dir" && "$gtime" in.nc 2>/dev/null | cut -d' ' -f1)
ours=$("$cli" time "$file" --machine "$listing" | sed -n 's/^total .*(\(.*\) s)$/\1/p')
awk -v f="$(basename "$file")" -v m="$(basename "$listing")" -v g="$reference" -v o="$ours" \
    'BEGIN { printf "%-16s %-12s reference %10.1f s  ours %10.1f s  %+6.2f %%\n", f, m, g, o, (o - g) / g * 100 }'
