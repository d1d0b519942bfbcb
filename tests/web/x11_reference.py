"""The X11 build's picture at a given client size, as the reference for the page's: the program on the X
display in DISPLAY (a virtual one without a window manager, so the outer size is the client size and the
viewport is the same as the page's), resized to that size if its own differs, and saved once two
consecutive pictures agree."""
import subprocess
import time

from images import differing_pixels


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout.strip()


def shoot(window, path):
    subprocess.run(["import", "-window", window, f"png:{path}"], capture_output=True, check=False)
    return run("identify", "-format", "%wx%h %k", path)


def picture(program, width, height, path, timeout=30):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + timeout
        window = ""
        while not window:
            if time.monotonic() > deadline or process.poll() is not None:
                raise RuntimeError(f"{program}: no window Form1 within {timeout} s")
            window = run("xdotool", "search", "--onlyvisible", "--name", "^Form1$").split("\n")[0]
            time.sleep(0.1)
        subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], check=True)
        last = None
        while True:
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program}: no steady {width}x{height} picture within {timeout} s ({last})")
            seen = shoot(window, path)
            size, _, colours = seen.partition(" ")
            if size == f"{width}x{height}" and colours.isdigit() and int(colours) >= 3:
                if seen == last and differing_pixels(path, path + ".last.png") == 0:
                    return
                subprocess.run(["cp", path, path + ".last.png"], check=True)
            last = seen
            time.sleep(0.2)
    finally:
        process.terminate()
        process.wait(timeout=10)
