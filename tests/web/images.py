"""Pictures, through ImageMagick."""
import subprocess


def differing_pixels(a, b, fuzz_percent=0):
    """How many pixels of two same-sized pictures differ (by more than the fuzz, in percent of the range)."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", f"{fuzz_percent}%", a, b, "null:"],
                            capture_output=True, text=True, check=False)
    if result.returncode not in (0, 1):
        raise RuntimeError(f"compare {a} {b}: {result.stderr.strip()}")
    return int(float(result.stderr.split()[0]))


def crop(path, width, height, out):
    subprocess.run(["convert", path, "-crop", f"{width}x{height}+0+0", "+repage", out], check=True)


def paint_top_left(path, width, height, colour, out):
    """The picture with its top left width x height pixels painted over in the colour ('R,G,B')."""
    subprocess.run(["convert", path, "-fill", f"rgb({colour})", "-draw",
                    f"rectangle 0,0 {width - 1},{height - 1}", out], check=True)


def size_and_colours(path):
    """'WIDTHxHEIGHT', and the colours that occur as 'R,G,B' strings."""
    size = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True,
                          check=True).stdout
    histogram = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True,
                               text=True, check=True).stdout
    colours = set()
    for line in histogram.splitlines():
        rgb = line.split("(", 1)[1].split(")", 1)[0].split(",")[:3]
        colours.add(",".join(str(round(float(v))) for v in rgb))
    return size, colours


def pixel(path, x, y):
    """The pixel's colour as 'R,G,B'."""
    channels = ",".join(f"%[fx:round(255*p{{{x},{y}}}.{c})]" for c in "rgb")
    return subprocess.run(["convert", path, "-format", channels, "info:-"], capture_output=True, text=True,
                          check=True).stdout.strip()
