#!/usr/bin/env python3
"""Checks the program's whole OpenGL call stream, as `apitrace dump --call-nos=no` prints it, against its
grammar: context creation (window-system calls only, up to the context being made current), the set-up,
frames, exactly one view change to the given size between frames, and the release of the context, once,
at the end (after which only the GLX drawable may go). Nothing else may appear.

The web page's stream (--web) is the same grammar with the page's own binding ("webgl:..." lines), taken
at the entry points of our OpenGL 1.1 layer, where GLU's gluLookAt is one call rather than the two
OpenGL calls Mesa's GLU makes of it. The OpenGL ES path on Linux (--es) is that grammar with EGL's lines
("egl:..."), as the program writes them with BOXVIEW_GL_TRACE.

usage: check_gl_stream.py [--web|--es] DUMP START_WIDTHxHEIGHT RESIZED_WIDTHxHEIGHT"""
import re
import sys


def view(width, height):
    return [
        f"glViewport(x = 0, y = 0, width = {width}, height = {height})",
        "glMatrixMode(mode = GL_PROJECTION)",
        "glLoadIdentity()",
        "glOrtho(left = -5, right = 5, bottom = -5, top = 5, zNear = 2, zFar = 12)",
    ] + SYSTEM["look_at"] + [
        "glMatrixMode(mode = GL_MODELVIEW)",
    ]


GLX = {
    "prefix": "glX",
    # gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0), as GLU passes it on
    "look_at": ["glMultMatrixf(m = {1, 0, -0, 0, -0, 1, -0, 0, 0, 0, 1, 0, 0, 0, 0, 1})",
                "glTranslated(x = -0, y = -0, z = -5)"],
    "swap": "glXSwapBuffers(dpy = DPY, drawable = DRAWABLE)",
    "make_current": re.compile(
        r"glXMake(Context)?Current\(dpy = DPY, (drawable|draw) = DRAWABLE, .*ctx = CONTEXT\) = True$"),
    "release": re.compile(r"glXMake(Context)?Current\(dpy = DPY, (drawable = 0|draw = 0, read = 0), ctx = NULL\) = True$"),
    "destroy_context": "glXDestroyContext(dpy = DPY, ctx = CONTEXT)",
    "destroy_drawable": re.compile(r"glXDestroy(Window|Pixmap)\(dpy = DPY, \w+ = DRAWABLE\)$"),
}
WEB = {
    "prefix": "webgl:",
    "look_at": ["gluLookAt(eyeX = 0, eyeY = 0, eyeZ = 5, centerX = 0, centerY = 0, centerZ = 0, "
                "upX = 0, upY = 1, upZ = 0)"],
    "swap": "webgl:swapBuffers(canvas = #canvas)",
    "make_current": re.compile(r"webgl:makeCurrent\(context = CONTEXT\) = true$"),
    "release": re.compile(r"webgl:makeCurrent\(context = 0\) = true$"),
    "destroy_context": "webgl:destroyContext(context = CONTEXT)",
    "destroy_drawable": re.compile(r"(?!)"),   # the canvas stays with the page
}
ES = dict(WEB, **{
    "prefix": "egl:",
    "swap": "egl:swapBuffers(es = CONTEXT)",
    "make_current": re.compile(r"egl:makeCurrent\(es = CONTEXT\) = true$"),
    "release": re.compile(r"egl:makeCurrent\(es = 0\) = true$"),
    "destroy_context": "egl:destroyContext(es = CONTEXT)",
    "destroy_drawable": re.compile(r"(?!)"),   # the surface goes with the window, outside the stream
})
SYSTEM = WEB if "--web" in sys.argv else ES if "--es" in sys.argv else GLX


def setup(width, height):
    return (["glClearColor(red = 0, green = 0, blue = 0, alpha = 0)"] + view(width, height) + [
        "glEnable(cap = GL_COLOR_MATERIAL)",
        "glEnable(cap = GL_DEPTH_TEST)",
        "glEnable(cap = GL_LIGHTING)",
        "glEnable(cap = GL_LIGHT0)",
        "glLightfv(light = GL_LIGHT0, pname = GL_POSITION, params = {3, 3, 3, 1})",
        "glLightfv(light = GL_LIGHT0, pname = GL_SPOT_DIRECTION, params = {-1, -1, -3})",
    ])


def vertices(*corners):
    return [f"glVertex3f(x = {x}, y = {y}, z = {z})" for x, y, z in corners]


x, y, z = 2.5, 0.6, 1.75
FRAME = [
    "glClear(mask = GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT)",
    "glColor3f(red = 0.6, green = 0.7, blue = 0.9)",
    "glPushMatrix()",
    "glRotatef(angle = 10, x = 0, y = 0, z = 1)",
    "glRotatef(angle = 25, x = 0, y = 1, z = 0)",
    "glRotatef(angle = 20, x = 1, y = 0, z = 0)",
    "glShadeModel(mode = GL_FLAT)",
    "glPolygonMode(face = GL_FRONT_AND_BACK, mode = GL_FILL)",
    "glBegin(mode = GL_QUAD_STRIP)",
] + vertices((-x, -y, -z), (-x, -y, z), (-x, y, -z), (-x, y, z), (x, y, -z), (x, y, z), (x, -y, -z),
             (x, -y, z), (-x, -y, -z), (-x, -y, z)) + [
    "glEnd()",
    "glBegin(mode = GL_QUADS)",
] + vertices((-x, -y, z), (-x, y, z), (x, y, z), (x, -y, z), (-x, -y, -z), (-x, y, -z), (x, y, -z),
             (x, -y, -z)) + [
    "glEnd()",
    "glPopMatrix()",
    SYSTEM["swap"],
]
WINDOW_SYSTEM_CALLS = SYSTEM["prefix"]
MAKE_CURRENT = SYSTEM["make_current"]
RELEASE = SYSTEM["release"]
DESTROY_CONTEXT = SYSTEM["destroy_context"]
DESTROY_DRAWABLE = SYSTEM["destroy_drawable"]


def normalise(line, names):
    """Names the display pointer, the drawable and the context that was made current first, so that every
    frame reads the same; another drawable or context keeps its number and does not match."""
    line = re.sub(r"dpy = 0x[0-9a-f]+", "dpy = DPY", line)
    match = re.match(r"glXMake(?:Context)?Current\(dpy = DPY, (?:drawable|draw) = (\d+), .*ctx = (0x[0-9a-f]+)\)", line)
    if match and match.group(1) != "0" and "DRAWABLE" not in names:
        names["DRAWABLE"], names["CONTEXT"] = match.group(1), match.group(2)
    match = re.match(r"(?:webgl:makeCurrent\(context|egl:makeCurrent\(es) = ([1-9]\d*)\)", line)
    if match and "CONTEXT" not in names:
        names["CONTEXT"] = match.group(1)
    for name, value in names.items():
        line = re.sub(rf"(drawable|draw|read|window|ctx|context|es) = {value}\b", rf"\1 = {name}", line)
    return line


def main():
    arguments = [a for a in sys.argv[1:] if a not in ("--web", "--es")]
    dump, start, resized = arguments[0], arguments[1].split("x"), arguments[2].split("x")
    names = {}
    calls = []
    for raw in open(dump, encoding="utf-8", errors="replace"):
        raw = raw.rstrip("\n")
        if not raw or raw.startswith("//") or raw.endswith("// fake"):   # comments, apitrace's own calls
            continue
        calls.append(normalise(raw, names))

    def fail(at, expected):
        context = "\n".join(f"  {i}: {c[:160]}" for i, c in enumerate(calls[max(0, at - 3):at + 4], max(0, at - 3)))
        sys.exit(f"call {at}: expected {expected}\n{context}")

    # Context creation: GLX calls up to the first glXMakeCurrent with a context.
    at = 0
    while at < len(calls) and not MAKE_CURRENT.match(calls[at]):
        if not calls[at].startswith(WINDOW_SYSTEM_CALLS):
            fail(at, f"only {WINDOW_SYSTEM_CALLS} calls before the context is made current")
        at += 1
    if at == len(calls):
        fail(at, "the new context made current")
    at += 1

    def expect(sequence, what):
        nonlocal at
        for i, line in enumerate(sequence):
            if at + i >= len(calls) or calls[at + i] != line:
                fail(at + i, f"{what}: {line}")
        at += len(sequence)

    def frames(minimum, what):
        nonlocal at
        count = 0
        while calls[at:at + len(FRAME)] == FRAME:
            at += len(FRAME)
            count += 1
        if count < minimum:
            # Point at the first call that differs from a frame.
            differs = next((i for i, line in enumerate(FRAME) if at + i >= len(calls) or calls[at + i] != line), 0)
            fail(at + differs, f"at least {minimum} frame(s) {what}, found {count}; frame call: {FRAME[differs]}")

    expect(setup(*start), "the set-up")
    frames(2, "before the resize")
    expect(view(*resized), "the view for the new size")
    frames(1, "after the resize")
    if at >= len(calls) or not RELEASE.match(calls[at]):
        fail(at, "the context released (made current with no drawable)")
    at += 1
    expect([DESTROY_CONTEXT], "the context deleted")
    while at < len(calls) and DESTROY_DRAWABLE.match(calls[at]):
        at += 1
    if at != len(calls):
        fail(at, "nothing after the release")


if __name__ == "__main__":
    main()
