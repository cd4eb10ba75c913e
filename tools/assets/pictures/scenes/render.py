#!/usr/bin/env python3
"""Renders every scene picture (title, menu bar, kitchen, batter and stove levels, photo screen,
alerts, banner) to PNG at its exact texture size.

Usage: render.py [--out DIR] [--svg DIR] [NAME_PATTERN...]
  --out  where the PNGs go (default $RESOURCES, else the checkout's resources/)
  --svg  also keep the SVG sources there (for looking at them)
  NAME_PATTERN  shell patterns of file names to render (default: all)
"""

import argparse
import concurrent.futures
import fnmatch
import importlib
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from kit import Pic  # noqa: E402
from pngalpha import ensure_alpha  # noqa: E402

# One module per scene group; each holds a PICTURES table of (file name, width, height, draw).
MODULES = ["title", "kitchen", "batter", "stove", "photo", "alerts", "banner"]


def all_pictures():
    seen = {}
    for name in MODULES:
        for entry in importlib.import_module(name).PICTURES:
            file, w, h, draw = entry
            if file in seen:
                raise SystemExit(f"{file} is drawn by both {seen[file]} and {name}")
            seen[file] = name
            yield file, w, h, draw


def png_size(file):
    """Width and height of an 8-bit RGBA PNG, else None."""
    with open(file, "rb") as f:
        head = f.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR" or head[24:26] != b"\x08\x06":
        return None
    return struct.unpack(">II", head[16:24])


def render_one(job):
    file, w, h, draw, out_dir, svg_dir = job
    p = Pic(w, h)
    draw(p)
    text = p.text()
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as t:
        t.write(text)
        src = t.name
    try:
        target = os.path.join(out_dir, file)
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", target, src], check=True)
        ensure_alpha(target)
        if svg_dir:
            with open(os.path.join(svg_dir, file[:-4] + ".svg"), "w", encoding="utf-8") as s:
                s.write(text)
    finally:
        os.unlink(src)
    got = png_size(target)
    return file, (w, h), got


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.environ.get("RESOURCES") or os.path.join(HERE, "..", "..", "..", "..", "resources"))
    ap.add_argument("--svg")
    ap.add_argument("patterns", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    if a.svg:
        os.makedirs(a.svg, exist_ok=True)
    jobs = [
        (file, w, h, draw, a.out, a.svg)
        for file, w, h, draw in all_pictures()
        if not a.patterns or any(fnmatch.fnmatchcase(file, pat) for pat in a.patterns)
    ]
    if not jobs:
        raise SystemExit("no picture matches " + " ".join(a.patterns))
    bad = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for file, want, got in pool.map(render_one, jobs):
            if got != want:
                bad += 1
                print(f"pictures-scenes: {file} is {got or 'not 8-bit RGBA'}, wanted {want}", file=sys.stderr)
    print(f"pictures-scenes: {len(jobs) - bad} pictures written to {a.out}, {bad} wrong")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
