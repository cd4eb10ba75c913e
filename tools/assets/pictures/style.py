"""House style shared by every picture generator: palette, outlines, gloss, point sets.

Everything is plain SVG text; rsvg-convert renders it. Sizes are texture pixels.
"""

import math
import random

OUTLINE = "#5b3a1e"  # warm dark brown, never pure black
OUTLINE_W = 6  # at a 100-300 px object; scale with outline_width()

PALETTE = {
    "cream": "#fff4d6",
    "batter": "#f7d58b",
    "pancake": "#e9a94b",
    "pancake_dark": "#c97b2a",
    "butter": "#ffe066",
    "syrup": "#a8561c",
    "strawberry": "#ff4b5c",
    "berry": "#6c4bd8",
    "mint": "#5fd3a5",
    "sky": "#7fd3ff",
    "sky_deep": "#3aa0e8",
    "pink": "#ff8fc7",
    "orange": "#ff9f2e",
    "yellow": "#ffd23f",
    "green": "#7ccf4b",
    "red": "#f2474b",
    "purple": "#a06cf0",
    "white": "#ffffff",
    "steel": "#c9d3dc",
    "steel_dark": "#8796a5",
    "wood": "#d99a5b",
    "wood_dark": "#a8683a",
}


def outline_width(w, h):
    """Thick outlines that stay thick on small pictures and do not swamp big ones."""
    return max(3.0, min(10.0, min(w, h) * 0.035))


def svg(w, h, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>'
    )


def gloss(cx, cy, rx, ry, opacity=0.45, rotate=-20):
    """The white highlight that makes food and buttons look glossy (upper left)."""
    return (
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" '
        f'opacity="{opacity}" transform="rotate({rotate} {cx} {cy})"/>'
    )


def vertical_gradient(gid, top, bottom):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f"</linearGradient>"
    )


def face(cx, cy, size, smile=True):
    """A friendly face: two dot eyes with a shine, rosy cheeks and a smile."""
    e = size * 0.18
    r = size * 0.07
    parts = []
    for dx in (-e, e):
        parts.append(f'<circle cx="{cx + dx}" cy="{cy}" r="{r}" fill="{OUTLINE}"/>')
        parts.append(f'<circle cx="{cx + dx + r * 0.35}" cy="{cy - r * 0.35}" r="{r * 0.35}" fill="#fff"/>')
        parts.append(
            f'<ellipse cx="{cx + dx * 1.6}" cy="{cy + size * 0.12}" rx="{r * 1.3}" ry="{r * 0.8}" '
            f'fill="#ff7a8a" opacity="0.55"/>'
        )
    if smile:
        w = size * 0.16
        parts.append(
            f'<path d="M{cx - w} {cy + size * 0.1} Q{cx} {cy + size * 0.26} {cx + w} {cy + size * 0.1}" '
            f'fill="none" stroke="{OUTLINE}" stroke-width="{max(2, size * 0.04)}" stroke-linecap="round"/>'
        )
    return "".join(parts)


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i : i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def lighter(c, t=0.4):
    return mix(c, "#ffffff", t)


def darker(c, t=0.3):
    return mix(c, OUTLINE, t)


def rng(seed):
    """A repeatable random source, so that every render draws the same picture."""
    return random.Random(seed)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def scatter(seed, count, cx, cy, rx, ry, min_gap):
    """Points spread evenly inside an ellipse (rejection sampling with a minimum gap)."""
    r = rng(seed)
    pts = []
    tries = 0
    gap = min_gap
    while len(pts) < count and tries < 20000:
        tries += 1
        if tries % 3000 == 0:
            gap *= 0.9
        u, v = r.uniform(-1, 1), r.uniform(-1, 1)
        if u * u + v * v > 1:
            continue
        x, y = cx + u * rx, cy + v * ry
        if all((x - a) ** 2 + (y - b) ** 2 >= gap * gap for a, b in pts):
            pts.append((x, y))
    return pts
