#!/usr/bin/env bash
# Times the files rough_bench wrote with GRBL's own planner and prints the roughing's ratios.
# Usage: rough_ratios.sh GTIME FOLDER LISTING
# GTIME: the reference timer's executable; LISTING: the machine's "$110=3000"... one a line.
set -euo pipefail
gtime=$1 folder=$2 listing=$3
seconds() {
    local dir
    dir=$(mktemp -d)
    cat "$listing" "$1" > "$dir/in.nc"
    local out
    out=$(cd "$dir" && "$gtime" in.nc 2>/dev/null)
    rm -rf "$dir"
    set -- $out
    if [ "$3" != 0 ]; then echo "refused lines in $1: $3" >&2; fi
    echo "$1"
}
for name in hollows mounds boss; do
    passes=$(seconds "$folder/${name}_passes.cnc")
    relief=$(seconds "$folder/${name}_relief.cnc")
    rough=$(seconds "$folder/${name}_rough.cnc")
    plain=$(seconds "$folder/${name}_plain.cnc")
    awk -v n="$name" -v a="$passes" -v r="$relief" -v o="$rough" -v p="$plain" 'BEGIN {
        printf "%-8s passes %7.1f s  one pass %7.1f s  roughing %6.1f s  plain %6.1f s  ", n, a, r, o, p
        printf "rough+pass/passes %.3f  roughing/plain %.3f\n", (o + r) / a, o / p }'
done
