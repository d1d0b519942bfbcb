#!/usr/bin/env python3
"""Prints the inclusive pixel bounds "x0 y0 x1 y1" (from the client area's top left corner) of the box as the
program poses and projects it, for a client area and a viewport anchored at its lower left corner.

The box is 5 x 1.2 x 3.5, rotated 10 degrees about z, 25 about y and 20 about x, seen through an orthographic
view of -5..5 in x and y; the bounds are those of its eight projected corners, clipped to the client area."""
import itertools
import math
import sys


def rotation(angle, axis):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    x, y, z = axis
    return [[x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s],
            [y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s],
            [x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c]]


def apply(m, v):
    return [sum(m[r][k] * v[k] for k in range(3)) for r in range(3)]


def main():
    client_w, client_h, view_w, view_h = (int(a) for a in sys.argv[1:5])
    xs, ys = [], []
    for corner in itertools.product((-2.5, 2.5), (-0.6, 0.6), (-1.75, 1.75)):
        v = apply(rotation(20, (1, 0, 0)), corner)
        v = apply(rotation(25, (0, 1, 0)), v)
        v = apply(rotation(10, (0, 0, 1)), v)
        xs.append((v[0] / 5 + 1) * view_w / 2)
        ys.append(client_h - (v[1] / 5 + 1) * view_h / 2)   # rows count from the top
    # A pixel is covered when its centre is inside.
    x0, x1 = math.ceil(min(xs) - 0.5), math.ceil(max(xs) - 0.5) - 1
    y0, y1 = math.ceil(min(ys) - 0.5), math.ceil(max(ys) - 0.5) - 1
    print(max(x0, 0), max(y0, 0), min(x1, client_w - 1), min(y1, client_h - 1))


if __name__ == "__main__":
    main()
