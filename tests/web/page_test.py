#!/usr/bin/env python3
"""The page in a real browser (Debian's Chromium, headless, SwiftShader's WebGL), one browser per group of
cases:

  page      at devicePixelRatio 1 and 2: the title, the canvas's size by the resolution rule (the font
            measured in the test by the browser's own measureText), its place and CSS size, the rest of the
            page clBtnFace, the picture against the X11 build's at the same viewport, each visible face's
            centre in the lighting equation's colour (tests/web/faces.py), about 100 frames a second, the
            WebGL context lost (WEBGL_lose_context) with the ticks going on and no box shown, then restored
            and the same picture drawn again, no console error, and pagehide releasing the context once (in
            a browser without the back/forward cache); a context lost and never restored, with the ticks
            going on and nothing said; a run whose ratio goes from 1 to 2: the canvas follows the rule, and
            the whole OpenGL call stream at the layer's entry points follows the X11 build's grammar
            (tests/e2e/check_gl_stream.py --web); then another page and Back in a browser with the cache:
            the page shown from it draws the same picture at about 100 frames a second, having released
            nothing, with no console error;
  failures  with WebGL switched off: the "ChoosePixelFormat failed" box, closed by Return, Escape, space
            and a click, then the page's background only, but for the one line that says why; a timer
            ticking on while the box is open (a small program on the same component library,
            tests/web/programs); and the page's own errors shown on the page: the WebAssembly module
            missing, the page opened as a file, scripts switched off.

usage: page_test.py GROUP BUNDLE_DIR [X11_PROGRAM]   (the page group runs X11_PROGRAM on $DISPLAY)"""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import faces  # noqa: E402
import images  # noqa: E402
import x11_reference  # noqa: E402

BACKGROUND = "240,240,240"   # clBtnFace
NO_WEBGL_LINE = "boxview: WebGL: no pixel formats: the page gives no WebGL context"
VIEWPORT = (1024, 768)       # CSS pixels

# Runs before the page's own scripts: counts WebGL's clear calls (one per frame), and counts in the
# origin's localStorage the WebGL contexts given up (WEBGL_lose_context's loseContext: the program's
# release of its context), so that the count outlives the page.
INSTRUMENT = """
window.boxviewTest = {clears: 0, times: []};
const clear = WebGLRenderingContext.prototype.clear;
WebGLRenderingContext.prototype.clear = function (mask) {
    boxviewTest.clears++;
    if (boxviewTest.times.length < 2000) boxviewTest.times.push(performance.now());
    return clear.call(this, mask);
};
const getExtension = WebGLRenderingContext.prototype.getExtension;
WebGLRenderingContext.prototype.getExtension = function (name) {
    const extension = getExtension.call(this, name);
    if (extension && name === 'WEBGL_lose_context' && !extension.boxviewTestWrapped) {
        const loseContext = extension.loseContext;
        extension.loseContext = function () {
            localStorage.boxviewTestLosses = (Number(localStorage.boxviewTestLosses) || 0) + 1;
            return loseContext.call(this);
        };
        extension.boxviewTestWrapped = true;
    }
    return extension;
};
"""

# Runs before the page's own scripts: asks the program for its call stream, and keeps it in the origin's
# localStorage once the context is deleted (at pagehide), so that it outlives the page.
STREAM = """
window.boxviewGLTrace = {
    lines: [],
    push(line) {
        this.lines.push(line);
        if (line.startsWith('webgl:destroyContext')) localStorage.boxviewTestStream = JSON.stringify(this.lines);
    },
};
"""
SWAPS = "boxviewGLTrace.lines.filter((line) => line.startsWith('webgl:swapBuffers')).length"

# The resolution rule, as the test derives it from what the browser measures.
TEXT_HEIGHT = """((pixels) => {
    const c = document.createElement('canvas').getContext('2d');
    c.font = pixels + 'px Tahoma';
    const m = c.measureText('Form1');
    return Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
})"""

# The picture may differ from Mesa's (llvmpipe on the X server) only where a pixel's centre lies on a
# face's edge: SwiftShader and llvmpipe break such ties differently, and the same edge pixel goes to one
# face or the other (about 11 pixels at 426x293). Every other pixel, face or background, is exact: the
# layer lights and flat-shades like OpenGL 1.1 and both read back 8 bits a channel. The box's outline is
# about 800 pixels long at 426x293 and twice that at twice the size; a shifted, scaled, mislit or
# smooth-shaded picture changes thousands of pixels.
EDGE_PIXELS_ALLOWED = {1: 40, 2: 80}

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def mul_div(number, numerator, denominator):
    """The system's MulDiv: rounded half away from zero."""
    product = number * numerator
    quotient, remainder = divmod(abs(product), denominator)
    if 2 * remainder >= denominator:
        quotient += 1
    return quotient if product >= 0 else -quotient


def expected_client_size(page, ratio):
    if ratio == 1:
        return 426, 293
    ppi = round(96 * ratio)
    at96 = page.evaluate(f"{TEXT_HEIGHT}(11)")
    here = page.evaluate(f"{TEXT_HEIGHT}({mul_div(11, ppi, 96)})")
    return mul_div(426, here, at96), mul_div(293, here, at96)


def check_face_colours(canvas_shot, width, height, ratio):
    """Each visible face's centre has the lighting equation's colour, rounded to 8 bits; printed with how far
    the colour is from the nearest rounding tie, where another GPU's arithmetic could round it the other way."""
    for face, x, y, colour in faces.visible(width, height):
        shown = images.pixel(canvas_shot, x, y)
        expected = ",".join(str(round(c)) for c in colour)
        distance, channel, steps = faces.tie_margin(colour)
        check(shown == expected, f"ratio {ratio}: face {face} is ({expected}) at its centre (seen ({shown})); "
                                 f"nearest tie {distance:.6f}/255 away in {channel}, {steps:.0f} float steps")


def check_frame_rate(page, seconds, what):
    """Frames a second, over the given seconds of the running page. The 10 ms timer allows 100 at most; on
    a loaded machine late ticks coalesce, so the rate may drop, but the usual interval between two frames
    stays the timer's period (a display-synchronised 60 Hz loop would show 16.7 ms)."""
    start = page.evaluate("boxviewTest.times = [], [boxviewTest.clears, performance.now()]")
    time.sleep(seconds)
    end = page.evaluate("[boxviewTest.clears, performance.now()]")
    rate = (end[0] - start[0]) * 1000 / (end[1] - start[1])
    times = page.evaluate("boxviewTest.times")
    intervals = sorted(b - a for a, b in zip(times[5:], times[6:]))
    median = intervals[len(intervals) // 2] if intervals else 0
    check(rate <= 105 and 9 <= median <= 13, f"{what}: {rate:.1f} a second, the median interval {median:.1f} ms")


def page_group(bundle, x11_program, work):
    # Without the back/forward cache, a page left is gone for good: its pagehide closes the form.
    # back_and_forward_case has a browser with the cache.
    with browser.served(bundle) as base, browser.Browser(["--disable-back-forward-cache"]) as chromium:
        for ratio in (1, 2):
            page = chromium.open_page(*VIEWPORT, ratio=ratio, before_scripts=INSTRUMENT)
            page.call("Log.enable")
            page.navigate(f"{base}/boxview.html")
            page.wait_for("window.boxviewTest && boxviewTest.clears >= 2", timeout=60, what="the first frames")
            width, height = expected_client_size(page, ratio)
            state = page.evaluate("""(() => {
                const r = canvas.getBoundingClientRect();
                return {title: document.title, width: canvas.width, height: canvas.height,
                        left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height};
            })()""")
            check(state["title"] == "Form1", f"ratio {ratio}: the title is \"Form1\" (seen \"{state['title']}\")")
            check((state["width"], state["height"]) == (width, height),
                  f"ratio {ratio}: the canvas is {width}x{height} device pixels "
                  f"(seen {state['width']}x{state['height']})")
            check((state["left"], state["top"]) == (0, 0) and
                  (state["cssWidth"] * ratio, state["cssHeight"] * ratio) == (width, height),
                  f"ratio {ratio}: the canvas sits at the top left, its CSS size the device size over the ratio "
                  f"(seen {state['cssWidth']}x{state['cssHeight']} at {state['left']},{state['top']})")

            if ratio == 1:
                first_frame = page.evaluate("boxviewTest.times[0]")
                check_frame_rate(page, 3, "about 100 frames a second")
                print(f"     first frame {first_frame:.0f} ms after the navigation started")

            shot = os.path.join(work, f"page-{ratio}.png")
            page.screenshot(shot)
            size, colours = images.size_and_colours(shot)
            page_size = f"{VIEWPORT[0] * ratio}x{VIEWPORT[1] * ratio}"
            outside = os.path.join(work, f"outside-{ratio}.png")
            images.paint_top_left(shot, width, height, BACKGROUND, outside)
            check(size == page_size and images.size_and_colours(outside)[1] == {BACKGROUND},
                  f"ratio {ratio}: around the canvas the page is clBtnFace")
            canvas_shot = os.path.join(work, f"canvas-{ratio}.png")
            images.crop(shot, width, height, canvas_shot)
            reference = os.path.join(work, f"x11-{width}x{height}.png")
            x11_reference.picture(x11_program, width, height, reference)
            differing = images.differing_pixels(canvas_shot, reference)
            check(differing <= EDGE_PIXELS_ALLOWED[ratio],
                  f"ratio {ratio}: the picture is the X11 build's at {width}x{height} "
                  f"({differing} pixels differ, {EDGE_PIXELS_ALLOWED[ratio]} allowed on the edges)")
            check_face_colours(canvas_shot, width, height, ratio)

            context_loss_case(page, ratio, width, height, canvas_shot, work)
            errors = page.console_errors()
            check(not errors, f"ratio {ratio}: no console error ({errors})")
            # Leaving the page for another of the same origin (the server's listing of the bundle):
            # pagehide closes the form, whose close releases the context, once.
            page.evaluate("localStorage.boxviewTestLosses = 0")
            page.navigate(f"{base}/")
            losses = page.wait_for("document.title.startsWith('Directory listing') && "
                                   "[Number(localStorage.boxviewTestLosses)]", what="the next page")[0]
            check(losses == 1, f"ratio {ratio}: leaving the page releases the context once "
                               f"({losses} contexts given up)")
            page.close()
        unrestored_loss_case(chromium, base)
        stream_case(chromium, base, work)
    back_and_forward_case(bundle, work)


# The canvas's context, lost and given back as a GPU reset or the browser's reclaiming would, through
# WebGL's own WEBGL_lose_context (taken before the loss, as a lost context gives no extension).
LOSS = "(window.boxviewTestLoss = boxviewTestLoss || canvas.getContext('webgl').getExtension('WEBGL_lose_context'))"
LOST = "canvas.getContext('webgl').isContextLost()"


def ticks_go_on(page, what):
    """Whether frames go on being asked for (WebGL's clear, called even while the context is lost)."""
    first = page.evaluate("boxviewTest.clears")
    time.sleep(0.5)
    last = page.evaluate("boxviewTest.clears")
    check(last - first >= 5, f"{what}: the ticks go on ({last - first} frames in 0.5 s)")


def canvas_picture(page, width, height, path):
    shot = path + ".full.png"
    page.screenshot(shot)
    images.crop(shot, width, height, path)
    return path


def context_loss_case(page, ratio, width, height, before, work):
    """The page's picture survives its WebGL context's loss and restoration."""
    page.evaluate("window.boxviewTestLoss = null")
    lost = page.evaluate(f"{LOSS}.loseContext(), {LOST}")
    check(lost, f"ratio {ratio}: WEBGL_lose_context loses the canvas's context")
    ticks_go_on(page, f"ratio {ratio}, context lost")
    while_lost = canvas_picture(page, width, height, os.path.join(work, f"lost-{ratio}.png"))
    # Blank: none of the box's colours (Chromium may show its own lost-context picture, grey on white).
    box_colours = images.size_and_colours(before)[1] - {"0,0,0"}
    shown = images.size_and_colours(while_lost)[1]
    differing = images.differing_pixels(while_lost, before)
    check(not shown & box_colours or differing == 0,
          f"ratio {ratio}: while the context is lost the canvas shows no box or the last frame "
          f"(box colours shown {sorted(shown & box_colours)}, {differing} pixels differ from the last frame)")
    page.evaluate("boxviewTest.restoredAt = boxviewTest.clears, boxviewTestLoss.restoreContext()")
    restored = True
    try:
        page.wait_for(f"!{LOST} && boxviewTest.clears >= boxviewTest.restoredAt + 5", timeout=10)
    except TimeoutError:
        restored = False
    check(restored, f"ratio {ratio}: restoreContext gives the context back, and frames follow")
    after = canvas_picture(page, width, height, os.path.join(work, f"restored-{ratio}.png"))
    differing = images.differing_pixels(after, before)
    check(differing == 0, f"ratio {ratio}: after the restore the picture is the one before ({differing} pixels differ)")


def unrestored_loss_case(chromium, base):
    """A context lost for good: the page stays quiet, its ticks go on."""
    page = chromium.open_page(*VIEWPORT, ratio=1, before_scripts=INSTRUMENT)
    page.call("Log.enable")
    page.navigate(f"{base}/boxview.html")
    page.wait_for("window.boxviewTest && boxviewTest.clears >= 2", timeout=60, what="the first frames")
    page.evaluate("window.boxviewTestLoss = null")
    page.evaluate(f"{LOSS}.loseContext()")
    ticks_go_on(page, "context lost, never restored")
    time.sleep(0.5)
    errors = page.console_errors()
    said = page.evaluate("document.getElementById('page-error').hidden ? '' : "
                         "document.getElementById('page-error').textContent")
    check(not errors and not said, f"context lost, never restored: no console error ({errors}), nothing said "
                                   f"on the page ({said!r})")
    page.close()


# Runs before the page's scripts, beside INSTRUMENT: counts the pageshow events of a page brought back
# from the back/forward cache.
CACHED = """
addEventListener('pageshow', (event) => {
    if (event.persisted) boxviewTest.shownFromCache = (boxviewTest.shownFromCache || 0) + 1;
});
"""


def back_and_forward_case(bundle, work):
    """Another page, then Back: the browser shows the page from its back/forward cache, and the page goes
    on drawing the same picture at the timer's rate, having released nothing."""
    with browser.served(bundle) as base, browser.Browser() as chromium:
        page = chromium.open_page(*VIEWPORT, ratio=1, before_scripts=INSTRUMENT + CACHED)
        page.call("Log.enable")
        page.navigate(f"{base}/boxview.html")
        page.wait_for("window.boxviewTest && boxviewTest.clears >= 2", timeout=60, what="the first frames")
        before = canvas_picture(page, 426, 293, os.path.join(work, "before-leaving.png"))
        errors = page.console_errors()
        check(not errors, f"before leaving no console error ({errors})")
        page.evaluate("localStorage.boxviewTestLosses = 0")
        page.navigate(f"{base}/")
        page.wait_for("document.title.startsWith('Directory listing')", what="the next page")
        page.evaluate("history.back()")
        shown = None
        with contextlib.suppress(TimeoutError):
            shown = page.wait_for("window.boxviewTest && boxviewTest.shownFromCache", timeout=10)
        check(shown == 1, f"Back shows the page from the back/forward cache (pageshow persisted {shown} times)")
        # The directory listing has no icon: Chromium's request for /favicon.ico is its 404, not the page's.
        seen_before = len(page.console_errors())
        check_frame_rate(page, 2, "after Back, about 100 frames a second again")
        after = canvas_picture(page, 426, 293, os.path.join(work, "after-back.png"))
        differing = images.differing_pixels(after, before)
        check(differing == 0, f"after Back the picture is the one before ({differing} pixels differ)")
        losses = page.evaluate("Number(localStorage.boxviewTestLosses)")
        check(losses == 0, f"the page kept in the cache kept its context ({losses} contexts given up)")
        errors = page.console_errors()[seen_before:]
        check(not errors, f"after Back no console error ({errors})")
        page.close()


def stream_case(chromium, base, work):
    page = chromium.open_page(*VIEWPORT, ratio=1, before_scripts=STREAM)
    page.navigate(f"{base}/boxview.html")
    page.wait_for(f"window.boxviewGLTrace && {SWAPS} >= 3", timeout=60, what="three frames")
    width, height = expected_client_size(page, 2)
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 2, "mobile": False})
    resized = True
    try:
        page.wait_for(f"canvas.width == {width} && canvas.height == {height} && "
                      f"canvas.getBoundingClientRect().width * 2 == {width}", timeout=10)
    except TimeoutError:
        resized = False
    seen = page.evaluate("[canvas.width, canvas.height, devicePixelRatio]")
    check(resized, f"from ratio 1 to 2 the canvas becomes {width}x{height}, CSS size half that (seen {seen})")
    after = page.evaluate(SWAPS)
    page.wait_for(f"{SWAPS} >= {after + 2}", what="frames at the new size")
    page.evaluate("localStorage.removeItem('boxviewTestStream')")
    page.navigate(f"{base}/")
    stream = page.wait_for("document.title.startsWith('Directory listing') && localStorage.boxviewTestStream",
                           what="the call stream of the page that was left")
    dump = os.path.join(work, "stream.txt")
    with open(dump, "w") as f:
        f.write("\n".join(json.loads(stream)) + "\n")
    checker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "check_gl_stream.py")
    result = subprocess.run([sys.executable, checker, "--web", dump, "426x293", f"{width}x{height}"],
                            capture_output=True, text=True, check=False)
    check(result.returncode == 0, "the OpenGL call stream follows the grammar " + result.stderr.strip())
    page.close()


# How a person closes the box: keys as a keyboard sends them, a click on OK.
CLOSERS = {
    "Return": lambda page: page.key("Enter", "Enter", 13, "\r"),
    "Escape": lambda page: page.key("Escape", "Escape", 27),
    "space": lambda page: page.key(" ", "Space", 32, " "),
    "click": lambda page: click_ok(page),
}


def click_ok(page):
    x, y = page.evaluate("""(() => {
        const r = document.querySelector('#message-box button').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })()""")
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def failures_group(bundle, work):
    with browser.served(bundle) as base, browser.Browser(["--disable-webgl", "--disable-3d-apis"]) as chromium:
        page_errors_case(chromium, bundle, work)
        for closer, close in CLOSERS.items():
            page = chromium.open_page(*VIEWPORT, before_scripts=INSTRUMENT)
            page.navigate(f"{base}/boxview.html")
            box = page.wait_for("""(() => {
                const box = document.getElementById('message-box');
                return box && box.open && [box.querySelector('.caption').textContent,
                                           box.querySelector('.text').textContent];
            })()""", what="the message box")
            check(box == ["Error", "ChoosePixelFormat failed"],
                  f"{closer}: the box says \"ChoosePixelFormat failed\", caption \"Error\" (seen {box})")
            close(page)
            closed = True
            try:
                page.wait_for("!document.getElementById('message-box').open", timeout=5)
            except TimeoutError:
                closed = False
            check(closed, f"{closer} closes the box")
            # The program goes on without a context: its ticks draw nothing, the page stays background but
            # for the one line that says why, shown at the top as all the program says on stderr is.
            time.sleep(0.3)
            said, said_bottom = page.evaluate("""(() => {
                const error = document.getElementById('page-error');
                return [error.hidden ? '' : error.textContent, Math.ceil(error.getBoundingClientRect().bottom)];
            })()""")
            check(said == NO_WEBGL_LINE, f"{closer}: the page says '{NO_WEBGL_LINE}' (it says '{said}')")
            shot = os.path.join(work, f"no-webgl-{closer}.png")
            page.screenshot(shot)
            outside = os.path.join(work, f"no-webgl-{closer}-below.png")
            images.paint_top_left(shot, VIEWPORT[0], said_bottom, BACKGROUND, outside)
            colours = images.size_and_colours(outside)[1]
            check(colours == {BACKGROUND},
                  f"{closer}: then the page is clBtnFace only below that line (colours {colours})")
            page.close()
        modal_ticks_case(chromium, base)


# The main window opens its box from OnCreate, with its timer already running; its ticks then draw
# nothing (no context), so the page cannot see them. A program of the test's own does the same with a
# timer whose ticks the page can read: while the box is open they go on, as in a desktop's modal loop.
BOX_OPEN = "document.getElementById('message-box').open"


def modal_ticks_case(chromium, base):
    page = chromium.open_page(*VIEWPORT)
    page.navigate(f"{base}/tests/web_modal_ticks.html")
    page.wait_for(BOX_OPEN, what="the message box")
    sample = f"[{BOX_OPEN}, window.boxviewTicks || 0, performance.now()]"
    first = page.evaluate(sample)
    time.sleep(1)
    last = page.evaluate(sample)
    rate = (last[1] - first[1]) * 1000 / (last[2] - first[2])
    check(first[0] and last[0] and rate >= 20,
          f"the timer ticks while the box is open: {rate:.0f} ticks a second of 100 (open: {first[0]}, {last[0]})")
    CLOSERS["Return"](page)
    result = None
    with contextlib.suppress(TimeoutError):
        result = page.wait_for("window.boxviewBoxResult", timeout=5)
    check(result == 1, f"Return closes it and MessageBoxA returns IDOK (returned {result})")
    page.close()


def page_errors_case(chromium, bundle, work):
    # The module missing: a copy of the bundle without boxview.wasm.
    partial = os.path.join(work, "without-wasm")
    os.mkdir(partial)
    for name in ("boxview.html", "boxview.js"):
        shutil.copy(os.path.join(bundle, name), partial)
    with browser.served(partial) as base:
        page = chromium.open_page(*VIEWPORT)
        page.navigate(f"{base}/boxview.html")
        # The page first says that streaming compilation failed, then, once the fallback fails too, that
        # boxview stopped: wait for the last.
        error_text = "document.getElementById('page-error').textContent"
        with contextlib.suppress(TimeoutError):
            page.wait_for(f"!document.getElementById('page-error').hidden && "
                          f"{error_text}.includes('boxview stopped')", timeout=15)
        shown = page.evaluate(error_text) or ""
        check("boxview stopped" in shown and "wasm" in shown,
              f"a missing WebAssembly module is said on the page (seen {shown[:200]!r})")
        page.close()
    # Opened as a file, where browsers do not fetch the module: the page says to serve it.
    page = chromium.open_page(*VIEWPORT)
    page.navigate("file://" + os.path.abspath(os.path.join(bundle, "boxview.html")))
    shown = ""
    with contextlib.suppress(TimeoutError):
        shown = page.wait_for("document.getElementById('page-error').textContent", timeout=10)
    check("web server" in shown, f"opened as a file, the page says to serve it (seen {shown[:200]!r})")
    page.close()
    # Scripts off: the page's <noscript> note shows.
    with browser.served(bundle) as base:
        page = chromium.open_page(*VIEWPORT)
        page.call("Emulation.setScriptExecutionDisabled", {"value": True})
        page.navigate(f"{base}/boxview.html")
        note = ""
        with contextlib.suppress(TimeoutError):
            note = page.wait_for("document.readyState == 'complete' && "
                                 "document.querySelector('noscript + *, noscript p') && "
                                 "document.body.innerText", timeout=10)
        check("JavaScript" in note, f"with scripts off the page says it needs JavaScript (seen {note!r})")
        page.close()


def main():
    group, bundle = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="boxview-web-") as work:
        if group == "page":
            page_group(bundle, sys.argv[3], work)
        elif group == "failures":
            failures_group(bundle, work)
        else:
            sys.exit(f"unknown group {group}")
    if failures:
        print(f"{len(failures)} checks failed")
        sys.exit(1)


if __name__ == "__main__":
    main()
