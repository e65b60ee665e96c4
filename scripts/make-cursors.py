#!/usr/bin/env python3
"""Draws the two mouse-tool cursors (rubber and syringe) as 32 x 32 Windows cursor files."""
import math
import struct
import sys

SIZE = 32


def shape_pixel(x, y, parts, axis_from, axis_to):
    """Colour of pixel centre (x, y) for parts along the axis: (t0, t1, half width, fill)."""
    (ax, ay), (bx, by) = axis_from, axis_to
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = x + 0.5 - ax, y + 0.5 - ay
    t = (px * ux + py * uy) / length
    d = abs(-px * uy + py * ux)
    for t0, t1, half, fill in parts:
        if t0 <= t <= t1 and d <= half:
            edge = d > half - 1.2 or (t - t0) * length < 1.2 or (t1 - t) * length < 1.2
            return (0, 0, 0) if edge else fill
    return None


def cursor(parts, axis_from, axis_to, hotspot):
    rows = []
    for y in range(SIZE):
        rows.append([shape_pixel(x, y, parts, axis_from, axis_to) for x in range(SIZE)])
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        bits = 0
        for x in range(SIZE):
            c = rows[y][x]
            if c is None:
                xor += bytes((0, 0, 0, 0))
                bits |= 1 << (31 - x)
            else:
                r, g, b = c
                xor += bytes((b, g, r, 255))
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main(folder):
    rubber = cursor([(0.0, 0.38, 6.5, (240, 120, 150)), (0.38, 1.0, 6.5, (70, 110, 220))],
                    (4, 28), (27, 5), (4, 27))
    syringe = cursor([(0.0, 0.28, 1.2, (120, 120, 120)), (0.28, 0.8, 4.5, (200, 230, 250)),
                      (0.8, 0.86, 2.0, (60, 60, 60)), (0.86, 1.0, 6.0, (60, 60, 60))],
                     (1, 30), (30, 1), (1, 30))
    for name, data in (("rubber.cur", rubber), ("syringe.cur", syringe)):
        with open(f"{folder}/{name}", "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
