#!/usr/bin/env python3
"""Reads damage_watch lines and prints the milliseconds from T0 until the rectangles
reported after T0 together cover FRACTION of a WIDTHxHEIGHT screen (16-px cells)."""
import sys

t0, width, height, fraction = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
cell = 16
cols, rows = (width + cell - 1) // cell, (height + cell - 1) // cell
covered, need = set(), fraction * cols * rows
for line in open(sys.argv[5]):
    parts = line.split()
    if len(parts) != 5:
        continue
    t, x, y, w, h = float(parts[0]), *map(int, parts[1:])
    if t < t0:
        continue
    for r in range(max(y, 0) // cell, min(y + h + cell - 1, height) // cell):
        for c in range(max(x, 0) // cell, min(x + w + cell - 1, width) // cell):
            covered.add((r, c))
    if len(covered) >= need:
        print(round((t - t0) * 1000))
        sys.exit(0)
print("none")
