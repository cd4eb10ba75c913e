"""Drawing helpers shared by the decoration generators.

A Pic collects SVG defs and body text for one picture; the helpers return SVG fragments.
Coordinates are SVG pixels (origin top left, y down) of the picture being drawn.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from style import OUTLINE, PALETTE, darker, gloss, lighter, mix, outline_width, rng, scatter, star_points, svg  # noqa: E402,F401

FONT = "Quicksand, sans-serif"


class Pic:
    """One picture under construction: its size, defs and body."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem="g"):
        self._ids += 1
        return f"{stem}{self._ids}"

    def add(self, *fragments):
        self.body.extend(fragments)
        return self

    def vgrad(self, top, bottom, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f"</linearGradient>"
        )
        return f"url(#{gid})"

    def rgrad(self, inner, outer, cx=0.35, cy=0.3, r=0.8):
        gid = self.uid("rg")
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>'
            f"</radialGradient>"
        )
        return f"url(#{gid})"

    def clip(self, geometry):
        cid = self.uid("cp")
        self.defs.append(f'<clipPath id="{cid}">{geometry}</clipPath>')
        return f"url(#{cid})"

    def text(self):
        return svg(self.w, self.h, "".join(self.body), "".join(self.defs))


# ---------------------------------------------------------------- colours


# ---------------------------------------------------------------- geometry


def f2(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def smooth(points, closed=True):
    """Catmull-Rom spline through the points, as an SVG path."""
    n = len(points)
    if n < 3:
        return "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in points)
    d = [f"M{f2(points[0][0])} {f2(points[0][1])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{f2(c1[0])} {f2(c1[1])} {f2(c2[0])} {f2(c2[1])} {f2(p2[0])} {f2(p2[1])}")
    if closed:
        d.append("Z")
    return "".join(d)


def ellipse_points(cx, cy, rx, ry, n=48, wobble=0.0, waves=7, phase=0.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(waves * a + phase)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def poly(points):
    return "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in points) + "Z"


def heart_path(cx, cy, s):
    """Heart of width about 2s, centred on (cx, cy)."""
    return (
        f"M{f2(cx)} {f2(cy + s * 0.85)} "
        f"C{f2(cx - s * 1.3)} {f2(cy + s * 0.1)} {f2(cx - s * 1.05)} {f2(cy - s * 0.95)} {f2(cx)} {f2(cy - s * 0.35)} "
        f"C{f2(cx + s * 1.05)} {f2(cy - s * 0.95)} {f2(cx + s * 1.3)} {f2(cy + s * 0.1)} {f2(cx)} {f2(cy + s * 0.85)}Z"
    )


def rounded_rect(x, y, w, h, r):
    return f'<rect x="{f2(x)}" y="{f2(y)}" width="{f2(w)}" height="{f2(h)}" rx="{f2(r)}"/>'


# ---------------------------------------------------------------- outlined shapes


def outlined(geometry, fill, ow, outline=OUTLINE, extra=""):
    """Shapes drawn as one outlined union: a thick outline pass, then the fill on top."""
    return (
        f'<g fill="{outline}" stroke="{outline}" stroke-width="{f2(2 * ow)}" stroke-linejoin="round" '
        f'stroke-linecap="round">{geometry}</g><g fill="{fill}" {extra}>{geometry}</g>'
    )


def shape(d, fill, ow, outline=OUTLINE, transform=""):
    """A single path with a fill and an outline stroke."""
    t = f' transform="{transform}"' if transform else ""
    return (
        f'<path d="{d}" fill="{fill}" stroke="{outline}" stroke-width="{f2(ow)}" '
        f'stroke-linejoin="round"{t}/>'
    )


def line(d, colour, width, opacity=1.0, cap="round"):
    o = f' opacity="{opacity}"' if opacity < 1 else ""
    return (
        f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f2(width)}" '
        f'stroke-linecap="{cap}" stroke-linejoin="round"{o}/>'
    )


def outlined_line(d, colour, width, ow, outline=OUTLINE):
    """A thick stroke with an outline around it."""
    return line(d, outline, width + 2 * ow) + line(d, colour, width)


def shine(cx, cy, rx, ry, opacity=0.55, rotate=-25):
    return gloss(f2(cx), f2(cy), f2(rx), f2(ry), opacity, rotate)


def group(content, transform):
    return f'<g transform="{transform}">{content}</g>'


# ---------------------------------------------------------------- thumbnail tile


def tile(p, fill="#fff6e3", rim=None):
    """Rounded cream card behind a thumbnail, so items read on the wooden tray."""
    ow = outline_width(p.w, p.h) * 0.8
    m = ow + 1
    rim = rim or PALETTE["wood_dark"]
    r = min(p.w, p.h) * 0.22
    body = p.vgrad(lighter(fill, 0.5), fill)
    return (
        f'<rect x="{f2(m)}" y="{f2(m)}" width="{f2(p.w - 2 * m)}" height="{f2(p.h - 2 * m)}" rx="{f2(r)}" '
        f'fill="{body}" stroke="{rim}" stroke-width="{f2(ow)}"/>'
        f'<rect x="{f2(m + ow)}" y="{f2(m + ow)}" width="{f2(p.w - 2 * m - 2 * ow)}" '
        f'height="{f2((p.h - 2 * m) * 0.42)}" rx="{f2(r * 0.8)}" fill="#ffffff" opacity="0.35"/>'
    )
