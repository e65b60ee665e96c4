#!/usr/bin/env bash
# The finishing goals side by side in one run: our finish (rows, columns, both; with and without
# lifts over the top) against LinuxCNC's image-to-gcode stepping whole pixels with the same ball,
# both timed by the GRBL 1.1h reference timer on the default machine, and the surfaces our
# `simulate` carves against the picture.
#
# Usage: bench/finish_compare.sh GTIME CLI
#   GTIME: the reference timer's executable (../shared/tools/grbl-time/build.sh); CLI: velkaro-cli.
set -euo pipefail
gtime=$1 cli=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' '$100=320' '$101=320' '$102=320' '$110=3000' '$111=3000' '$112=1000' '$120=200' \
    '$121=200' '$122=100' '$11=0.01' '$12=0.002' '$1=25' > "$work/machine.txt"
grbl() {  # file -> seconds and refused lines
    local dir
    dir=$(mktemp -d -p "$work")
    cat "$work/machine.txt" "$1" > "$dir/in.nc"
    (cd "$dir" && "$gtime" in.nc 2>/dev/null)
}

# The bench pictures: smooth Gaussian hills 340 x 260 and a boss with vertical walls, 8 mm deep.
/usr/bin/python3 - "$work" <<'PY'
import math, sys
from PIL import Image
w, h = 340, 260
hills = [(90, 80, 40, 1.0), (220, 150, 55, 0.8), (280, 60, 30, 0.6), (140, 200, 45, 0.9)]
img = Image.new("L", (w, h))
for y in range(h):
    for x in range(w):
        d = sum(a * math.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * s * s)) for cx, cy, s, a in hills)
        img.putpixel((x, y), int(round(255 * (1 - min(d, 1.0) * 0.999))))
img.save(sys.argv[1] + "/hills.png")
boss = Image.new("L", (w, h), 0)
for y in range(h):
    for x in range(w):
        if abs(x - 170) < 90 and abs(y - 130) < 70:
            boss.putpixel((x, y), 255)
boss.save(sys.argv[1] + "/boss.png")
PY

set_job=(--set coile=0.25 --set min_glebz=0 --set max_glebz=-8 --set pr_pracy=1000 --set wys_znad=2
         --set tool_shape=ball --set sr_freza=3)
finish() {  # picture, name, options...
    local picture=$1 name=$2
    shift 2
    local start end
    start=$(date +%s.%N)
    "$cli" finish "$work/$picture" -o "$work/$name.cnc" "${set_job[@]}" --tool ball:3 --scallop 0.02 "$@" \
        > /dev/null 2>&1
    end=$(date +%s.%N)
    printf '%-22s %s  generated in %.2f s, %s lines\n' "$name" "$(grbl "$work/$name.cnc")" \
        "$(echo "$end - $start" | bc)" "$(wc -l < "$work/$name.cnc")"
}

/usr/bin/python3 "$here/image_to_gcode_run.py" "$work/hills.png" pixel_size=0.25 depth=8 pixelstep=2 \
    tool_diameter=3 tool_type=0 feed_rate=1000 plunge_feed_rate=1000 safety_height=2 > "$work/i2g.ngc"
printf '%-22s %s\n' "image-to-gcode 2 px" "$(grbl "$work/i2g.ngc")"
dir=$(mktemp -d -p "$work")
cat "$work/machine.txt" "$work/i2g.ngc" > "$dir/in.nc"
(cd "$dir" && "$gtime" in.nc 2>&1 >/dev/null | head -n 2 | sed 's/^/  image-to-gcode refused: /')
finish hills.png rows
finish hills.png columns --pattern columns
finish hills.png both --pattern both
finish boss.png boss
finish boss.png boss_skip --skip-top

# The best surface this ball can leave: its tip at every pixel (the gouge-free relief, every row).
"$cli" relief3d "$work/hills.png" -o "$work/best.cnc" "${set_job[@]}" > /dev/null 2>&1
printf '%-22s %s\n' "relief, every pixel" "$(grbl "$work/best.cnc")"
"$cli" simulate "$work/best.cnc" "${set_job[@]}" --tool ball:3 --cell 0.25 --xyz "$work/best.xyz" > /dev/null 2>&1
for f in rows columns both; do
    echo "simulate $f:"
    "$cli" simulate "$work/$f.cnc" "${set_job[@]}" --tool ball:3 --cell 0.25 --target "$work/hills.png" \
        --xyz "$work/$f.xyz" 2>&1 | grep -E "gouge|within|left"
    # Cells within scallop + 0.01 mm of the best surface, over the picture's cells.
    awk 'NR == FNR { best[$1 " " $2] = $3; next }
         ($1 " " $2) in best && $1 >= 0 && $1 <= 84.75 && $2 >= 0 && $2 <= 64.75 {
             n++; if ($3 - best[$1 " " $2] <= 0.03) ok++ }
         END { printf "  within 0.03 mm of the best surface: %.2f %% of %d cells\n", 100 * ok / n, n }' \
        "$work/best.xyz" "$work/$f.xyz"
done
