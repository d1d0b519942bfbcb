"""The box's visible faces and their colours by OpenGL 1.1's lighting equation, worked out here in double
precision from the program's scene (as tests/scene/scene_math.h does in C++): the pose turned 20 degrees
about x, 25 about y, 10 about z; the box 5 x 1.2 x 3.5; glOrtho(-5, 5, -5, 5, 2, 12) after the look-at
from (0, 0, 5); light 0 at (3, 3, 3) in eye space; the colour (0.6, 0.7, 0.9) as ambient and diffuse
material, the light model's ambient 0.2 and a white diffuse light; the normal (0, 0, 1) carried by the pose;
each face coloured at OpenGL's provoking vertex for it."""
import math
import struct


def single(value):
    """The value rounded to single precision, as the program's float constants are."""
    return struct.unpack("f", struct.pack("f", value))[0]


def rotation(axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    i, j = [(1, 2), (2, 0), (0, 1)][axis]
    m = [[1.0 if r == k else 0.0 for k in range(3)] for r in range(3)]
    m[i][i], m[i][j], m[j][i], m[j][j] = c, -s, s, c
    return m


def times(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)] for r in range(3)]


def apply(m, v):
    return [sum(m[r][k] * v[k] for k in range(3)) for r in range(3)]


POSE = times(rotation(2, 10), times(rotation(1, 25), rotation(0, 20)))
HALF = [single(5) / 2, single(1.2) / 2, single(3.5) / 2]
MATERIAL = [single(0.6), single(0.7), single(0.9)]
LIGHT = [3.0, 3.0, 3.0]
# The provoking corner's signs: the side strip's faces -x, +y, +x, -y, then the two end quads.
PROVOKING = {"-x": (-1, 1, 1), "+y": (1, 1, 1), "+x": (1, -1, 1), "-y": (-1, -1, 1), "+z": (1, -1, 1),
             "-z": (1, -1, -1)}


def visible(width, height):
    """(face, x, y from the top, (r, g, b) times 255 unrounded) of each face turned towards the viewer."""
    normal = apply(POSE, [0, 0, 1])
    faces = []
    for axis in range(3):
        for side in (-1, 1):
            outward = [0, 0, 0]
            outward[axis] = side
            if apply(POSE, outward)[2] <= 0:
                continue
            name = ("+" if side > 0 else "-") + "xyz"[axis]
            centre = apply(POSE, [side * HALF[axis] if k == axis else 0 for k in range(3)])
            x, y = (0.2 * centre[0] + 1) * width / 2, (0.2 * centre[1] + 1) * height / 2
            corner = apply(POSE, [s * h for s, h in zip(PROVOKING[name], HALF)])
            to_light = [light - at for light, at in zip(LIGHT, corner)]
            length = math.sqrt(sum(v * v for v in to_light))
            diffuse = max(sum(n * v for n, v in zip(normal, to_light)) / length, 0)
            colour = tuple(min(max((0.2 + diffuse) * m, 0), 1) * 255 for m in MATERIAL)
            faces.append((name, int(x), height - 1 - int(y), colour))
    return faces


def tie_margin(colour):
    """How far the colour is from the nearest value where rounding to 8 bits changes: the least over its
    channels, in 255ths, and in float steps of the channel's value."""
    distance, channel = min((abs(c - math.floor(c) - 0.5), i) for i, c in enumerate(colour))
    step = 2.0 ** (math.frexp(single(colour[channel] / 255))[1] - 24)   # a float's 24 bits
    return distance, "rgb"[channel], distance / 255 / step
