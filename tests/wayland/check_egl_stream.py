#!/usr/bin/env python3
"""The GL call-stream check of tests/e2e/check_gl_stream.py for the Wayland build, whose window-system
calls are EGL's: the same set-up, frames, one view change and release, with eglMakeCurrent, eglSwapBuffers,
eglDestroyContext and eglDestroySurface in place of their GLX counterparts, and the swap interval set to 0
right after the context is made current (frames are paced by the timer, never by the compositor).

usage: check_egl_stream.py DUMP START_WIDTHxHEIGHT RESIZED_WIDTHxHEIGHT"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import check_gl_stream as stream  # noqa: E402

stream.WINDOW_SYSTEM_CALLS = "egl"
stream.FRAME[-1] = "eglSwapBuffers(dpy = DPY, surface = DRAWABLE) = EGL_TRUE"
stream.MAKE_CURRENT = re.compile(r"eglMakeCurrent\(dpy = DPY, draw = DRAWABLE, read = DRAWABLE, ctx = CONTEXT\) = EGL_TRUE$")
stream.RELEASE = re.compile(r"eglMakeCurrent\(dpy = DPY, draw = NULL, read = NULL, ctx = NULL\) = EGL_TRUE$")
stream.DESTROY_CONTEXT = "eglDestroyContext(dpy = DPY, ctx = CONTEXT) = EGL_TRUE"
stream.DESTROY_DRAWABLE = re.compile(r"eglDestroySurface\(dpy = DPY, surface = DRAWABLE\) = EGL_TRUE$")

gl_setup = stream.setup
stream.setup = lambda width, height: ["eglSwapInterval(dpy = DPY, interval = 0) = EGL_TRUE"] + gl_setup(width, height)


def normalise(line, names):
    """Names the display, the surface and the context that were made current first."""
    line = re.sub(r"dpy = 0x[0-9a-f]+", "dpy = DPY", line)
    match = re.match(r"eglMakeCurrent\(dpy = DPY, draw = (0x[0-9a-f]+), read = 0x[0-9a-f]+, ctx = (0x[0-9a-f]+)\)", line)
    if match and "DRAWABLE" not in names:
        names["DRAWABLE"], names["CONTEXT"] = match.group(1), match.group(2)
    for name, value in names.items():
        line = re.sub(rf"(surface|draw|read|ctx) = {value}\b", rf"\1 = {name}", line)
    return line


stream.normalise = normalise

if __name__ == "__main__":
    stream.main()
