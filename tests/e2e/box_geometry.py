#!/usr/bin/env python3
"""Prints the inclusive pixel bounds "x0 y0 x1 y1" (from the client area's top left corner) of the box as the
program poses and projects it, for a client area and a viewport anchored at its lower left corner.
With --faces first, it prints instead one line "NAME X Y" for each face turned towards the viewer: the pixel
at the face's centre (NAME is left, right, top, bottom, front or back: the face at -x, +x, +y, -y, +z, -z).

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


HALF_EXTENTS = (2.5, 0.6, 1.75)
FACE_NAMES = {(0, -1): "left", (0, 1): "right", (1, 1): "top", (1, -1): "bottom", (2, 1): "front", (2, -1): "back"}


def posed(v):
    v = apply(rotation(20, (1, 0, 0)), v)
    v = apply(rotation(25, (0, 1, 0)), v)
    return apply(rotation(10, (0, 0, 1)), v)


def to_client(v, client_h, view_w, view_h):
    return (v[0] / 5 + 1) * view_w / 2, client_h - (v[1] / 5 + 1) * view_h / 2   # rows count from the top


def bounds(client_w, client_h, view_w, view_h):
    xs, ys = [], []
    for corner in itertools.product(*((-h, h) for h in HALF_EXTENTS)):
        x, y = to_client(posed(corner), client_h, view_w, view_h)
        xs.append(x)
        ys.append(y)
    # A pixel is covered when its centre is inside.
    x0, x1 = math.ceil(min(xs) - 0.5), math.ceil(max(xs) - 0.5) - 1
    y0, y1 = math.ceil(min(ys) - 0.5), math.ceil(max(ys) - 0.5) - 1
    print(max(x0, 0), max(y0, 0), min(x1, client_w - 1), min(y1, client_h - 1))


def faces(client_h, view_w, view_h):
    for (axis, side), name in FACE_NAMES.items():
        outward = [0, 0, 0]
        outward[axis] = side
        if posed(outward)[2] <= 0:   # the view looks along -z
            continue
        centre = [0, 0, 0]
        centre[axis] = side * HALF_EXTENTS[axis]
        x, y = to_client(posed(centre), client_h, view_w, view_h)
        print(name, math.floor(x), math.floor(y))


def main():
    if sys.argv[1] == "--faces":
        client_w, client_h, view_w, view_h = (int(a) for a in sys.argv[2:6])
        faces(client_h, view_w, view_h)
    else:
        bounds(*(int(a) for a in sys.argv[1:5]))


if __name__ == "__main__":
    main()
