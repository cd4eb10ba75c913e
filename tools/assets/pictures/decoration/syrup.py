"""Syrups: twelve sauces of different colours and drizzle patterns over the top pancake.

The plate layer (320 x 200) hangs from the cake's top edge: its x 0 is the cake's x 6, its y is the
cake's y, so the top face of the stack is the ellipse FACE below. The thumbnail shows the same syrup
over a two-pancake stack.
"""

import math

import scene
from common import OUTLINE, Pic, f2, ellipse_points, lighter, line, mix, rng, smooth, tile

LAYER_W, LAYER_H = 320, 200
SHIFT = 6  # the layer's x 0 is the cake's x 6 (anchor 206 vs cake centre 210, width 320 vs 340)
FACE = (scene.TOP_FACE[0] - SHIFT, scene.TOP_FACE[1], scene.TOP_FACE[2], scene.TOP_FACE[3])
# pattern coordinates: the unit disc maps onto this ellipse, a little inside the face
MAP = (FACE[0], FACE[1], FACE[2] - 10, FACE[3] - 5)

RAINBOW = ["#f2474b", "#ff9f2e", "#ffd23f", "#7ccf4b", "#3aa0e8", "#a06cf0"]


def to_xy(u, v):
    cx, cy, rx, ry = MAP
    return cx + u * rx, cy + v * ry


def rim(angle_deg, r=1.0):
    a = math.radians(angle_deg)
    return r * math.cos(a), r * math.sin(a)


# ---------------------------------------------------------------- patterns (unit disc, v = front)
# Each returns (strokes, drip points): strokes are (points, colour or None) in the unit disc;
# drip points are unit-disc points on the front rim where a drip falls over the edge.


def zigzag(n):
    pts, drips = [], []
    for i in range(n + 1):
        u = -0.9 + 1.8 * i / n
        v = math.sqrt(max(0.0, 1 - u * u)) * 0.95 * (1 if i % 2 else -1)
        pts.append((u, v))
        if v > 0.3:
            drips.append((u, v))
    return [(pts, None)], drips


def lattice(n):
    strokes, drips = [], []
    for sign in (1, -1):
        for i in range(n):
            c = -0.75 + 1.5 * i / (n - 1)
            # line u + sign*v = c*sqrt2 rotated 45 degrees, clipped to the disc
            dx, dy = 1 / math.sqrt(2), sign / math.sqrt(2)
            px, py = c * dy, -c * dx
            h = math.sqrt(max(0.0, 0.94 - c * c))
            a = (px - dx * h, py - dy * h)
            b = (px + dx * h, py + dy * h)
            strokes.append(([a, b], None))
            for e in (a, b):
                if e[1] > 0.45 and sign == 1 and i % 2 == 0:
                    drips.append(e)
    return strokes, drips


def spiral(turns):
    pts = []
    n = int(turns * 24)
    for i in range(n + 1):
        t = i / n
        a = 2 * math.pi * turns * t + 0.5
        r = 0.08 + 0.88 * t
        pts.append((r * math.cos(a), r * math.sin(a)))
    return [(pts, None)], [pts[-1]]


def loops(count):
    pts = [(-0.9, 0.36)]
    n = count * 16
    for i in range(n + 1):
        t = i / n
        a = 2 * math.pi * count * t
        u = -0.72 + 1.44 * t + 0.2 * math.cos(a + math.pi)
        v = 0.0 + 0.36 * math.sin(a) + 0.2 * (t - 0.5)
        pts.append((u, v))
    pts.append((0.88, 0.4))
    return [(pts, None)], []


def waves(rows):
    strokes, drips = [], []
    for k in range(rows):
        v0 = -0.6 + 1.2 * k / (rows - 1)
        h = math.sqrt(max(0.0, 0.9 - v0 * v0))
        pts = []
        for i in range(25):
            u = -h + 2 * h * i / 24
            pts.append((u, v0 + 0.12 * math.sin(u * 9 + k)))
        strokes.append((pts, None))
        if v0 > 0.2:
            drips.extend([pts[0], pts[-1]])
    return strokes, drips


def rays(count):
    strokes, drips = [], []
    for i in range(count):
        a = 2 * math.pi * i / count + 0.2
        inner = (0.22 * math.cos(a), 0.22 * math.sin(a))
        outer = (0.95 * math.cos(a), 0.95 * math.sin(a))
        mid = (0.6 * math.cos(a + 0.12), 0.6 * math.sin(a + 0.12))
        strokes.append(([inner, mid, outer], None))
        if outer[1] > 0.4:
            drips.append(outer)
    return strokes, drips


def stripes(colours):
    strokes, drips = [], []
    n = len(colours)
    for i, colour in enumerate(colours):
        c = -0.62 + 1.24 * i / (n - 1)
        dx, dy = math.cos(math.radians(-35)), math.sin(math.radians(-35))
        px, py = -c * dy, c * dx
        h = math.sqrt(max(0.0, 0.93 - c * c))
        pts = []
        for j in range(13):
            s = -h + 2 * h * j / 12
            wob = 0.05 * math.sin(j * 1.3 + i)
            pts.append((px + dx * s - dy * wob, py + dy * s + dx * wob))
        strokes.append((pts, colour))
        end = max((pts[0], pts[-1]), key=lambda q: q[1])
        if end[1] > 0.2:
            drips.append((end, colour))
    return strokes, drips


def heart(_):
    pts = []
    for i in range(49):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 17 * 0.6, -y / 17 * 0.68 - 0.05))
    ring = [(0.94 * math.cos(2 * math.pi * i / 48), 0.94 * math.sin(2 * math.pi * i / 48)) for i in range(49)]
    return [(pts, None), (ring, None)], []


PATTERNS = {
    "zigzag": zigzag,
    "lattice": lattice,
    "spiral": spiral,
    "loops": loops,
    "waves": waves,
    "rays": rays,
    "heart": heart,
}

# name, colour, outline, style, parameter, drips, seed. Pools list their rim drips as
# (angle, length); drizzles give how many drips run off where their lines reach the front rim.
VARIANTS = [
    ("maple", "#c4651b", None, "pool", 0.96, [(30, 36), (58, 52), (84, 30), (108, 56), (132, 40), (152, 24)], 1),
    ("chocolate", "#6e3b1f", "#3e220f", "zigzag", 9, 5, 2),
    ("strawberry", "#ff4b6e", None, "pool", 0.8, [(40, 30), (75, 50), (110, 34), (140, 44)], 3),
    ("caramel", "#e38b2c", None, "lattice", 5, 5, 4),
    ("blueberry", "#5a4bd0", None, "spiral", 3.0, 4, 5),
    ("honey", "#f6b617", None, "pool", 0.9, [(35, 26), (64, 40), (90, 54), (118, 38), (146, 30)], 6),
    ("raspberry", "#d81b60", None, "loops", 4, 3, 7),
    ("vanilla cream", "#ffeebd", "#b98a52", "cream", 0.8, [(55, 30), (95, 44), (130, 26)], 8),
    ("mint", "#4fcf9c", None, "waves", 4, 5, 9),
    ("orange", "#ff8a1e", None, "rays", 11, 5, 10),
    ("rainbow", None, None, "rainbow", 0, 6, 11),
    ("white chocolate", "#fffaf0", "#b48b60", "heart", 0, 6, 12),
]


def outline_of(colour, given):
    return given or mix(colour, OUTLINE, 0.62)


def drip(x, y0, length, w):
    y1 = y0 + length
    return (
        f'<path d="M{f2(x - w / 2)} {f2(y0)} L{f2(x - w / 2)} {f2(y1)} A{f2(w / 2)} {f2(w / 2)} 0 0 0 '
        f'{f2(x + w / 2)} {f2(y1)} L{f2(x + w / 2)} {f2(y0)} Z"/>'
        f'<circle cx="{f2(x)}" cy="{f2(y1 + w * 0.05)}" r="{f2(w * 0.62)}"/>'
    )


def drip_shine(x, y0, length, w):
    return line(f"M{f2(x - w * 0.18)} {f2(y0 + 6)} L{f2(x - w * 0.18)} {f2(y0 + length - 2)}", "#ffffff", max(2, w * 0.22), 0.5)


def clamp_length(y0, length, w):
    return max(8, min(length, LAYER_H - 5 - w * 0.7 - y0))


class Layer:
    """Fill shapes and strokes of one syrup, drawn as one outlined union per colour."""

    def __init__(self, bold):
        self.bold = bold
        self.blobs = {}  # colour -> svg geometry
        self.strokes = {}  # colour -> list of path d
        self.shines = []

    def blob(self, colour, geom):
        self.blobs.setdefault(colour, []).append(geom)

    def stroke(self, colour, d):
        self.strokes.setdefault(colour, []).append(d)

    def svg(self, outline_for, lw):
        ow = 2.6 * self.bold
        out = []
        colours = list(dict.fromkeys(list(self.blobs) + list(self.strokes)))
        for colour in colours:
            oc = outline_for(colour)
            geom = "".join(self.blobs.get(colour, []))
            out.append(f'<g fill="{oc}" stroke="{oc}" stroke-width="{f2(2 * ow)}" stroke-linejoin="round">{geom}</g>')
            for d in self.strokes.get(colour, []):
                out.append(line(d, oc, lw + 2 * ow))
        for colour in colours:
            out.append(f'<g fill="{colour}">{"".join(self.blobs.get(colour, []))}</g>')
            for d in self.strokes.get(colour, []):
                out.append(line(d, colour, lw))
                out.append(line(d, lighter(colour, 0.6), lw * 0.28, 0.6))
        out.extend(self.shines)
        return "".join(out)


def add_drip_at(layer, colour, u, v, length, w):
    x, y = to_xy(u, v)
    length = clamp_length(y, length, w)
    layer.blob(colour, drip(x, y - 4, length, w))
    layer.shines.append(drip_shine(x, y - 4, length, w))


def pick_drips(strokes, preferred, count, r):
    """Where drizzle lines cross the front rim, up to `count` drips spaced apart.

    Returns ((u, v), colour) pairs; the pattern's own preferred points come first.
    """
    candidates = []
    for pts, c in strokes:
        for (u0, v0), (u1, v1) in zip(pts, pts[1:]):
            steps = max(1, int(math.hypot(u1 - u0, v1 - v0) / 0.04))
            for k in range(steps + 1):
                u, v = u0 + (u1 - u0) * k / steps, v0 + (v1 - v0) * k / steps
                if v >= 0.3 and u * u + v * v >= 0.72**2:
                    candidates.append(((u, v), c))
    r.shuffle(candidates)
    first = [q if isinstance(q[0], tuple) else (q, None) for q in preferred]
    chosen = []
    min_gap = 2 * 36 / (MAP[2] * 2)  # about 36 px apart, in unit-disc u
    for (u, v), c in first + candidates:
        if len(chosen) >= count:
            break
        if all(abs(u - cu) >= min_gap for (cu, _), _ in chosen):
            chosen.append(((u, v), c))
    return chosen


def syrup_art(index, bold=1.0):
    """SVG fragment of syrup `index` (1..12) in layer coordinates."""
    name, colour, outline, style, param, rim_drips, seed = VARIANTS[index - 1]
    r = rng(seed * 31)
    layer = Layer(bold)
    lw = 10 * bold
    base = colour or RAINBOW[0]
    cx, cy, rx, ry = MAP

    if style in ("pool", "cream"):
        pts = ellipse_points(cx, cy - 2 + (1 - param) * 10, rx * param, ry * param, 60, 0.05, 7, seed)
        layer.blob(base, f'<path d="{smooth(pts)}"/>')
        # the pool's own shine, upper left
        layer.shines.append(
            line(
                f"M{f2(cx - rx * param * 0.75)} {f2(cy - ry * param * 0.1)} "
                f"Q{f2(cx - rx * param * 0.6)} {f2(cy - ry * param * 0.75)} {f2(cx - rx * param * 0.1)} "
                f"{f2(cy - ry * param * 0.82)}",
                "#ffffff",
                6 * bold,
                0.55,
            )
        )
        for a, length in rim_drips:
            u, v = rim(a, param * 0.97)
            add_drip_at(layer, base, u, v, length, (16 + r.uniform(-3, 5)) * bold)
    else:
        strokes, preferred = stripes(RAINBOW) if style == "rainbow" else PATTERNS[style](param)
        for pts, c in strokes:
            xy = [to_xy(*q) for q in pts]
            d = smooth(xy, False) if len(xy) > 2 else f"M{f2(xy[0][0])} {f2(xy[0][1])} L{f2(xy[1][0])} {f2(xy[1][1])}"
            layer.stroke(c or base, d)
        for (u, v), c in pick_drips(strokes, preferred, rim_drips, r):
            add_drip_at(layer, c or base, u, v, r.uniform(24, 54), lw * 1.15)

    out = [layer.svg(lambda c: outline_of(c, outline), lw)]
    out.append(_extras(style, name, base, outline_of(base, outline), r, bold))
    return "".join(out)


def _extras(style, name, colour, oc, r, bold):
    """Small touches that make a syrup its own: fruit bits, bubbles, a cream swirl, chips."""
    cx, cy, rx, ry = MAP
    out = []
    if name == "strawberry":
        for x, y in [(-0.4, -0.2), (0.1, -0.45), (0.35, 0.1), (-0.1, 0.3), (0.45, -0.35), (-0.55, 0.15)]:
            px, py = to_xy(x, y)
            out.append(
                f'<ellipse cx="{f2(px)}" cy="{f2(py)}" rx="{f2(9 * bold)}" ry="{f2(6 * bold)}" fill="#ff9aa8" '
                f'stroke="{oc}" stroke-width="{f2(1.8 * bold)}"/>'
            )
            out.append(f'<circle cx="{f2(px - 2 * bold)}" cy="{f2(py - 1)}" r="{f2(1.6 * bold)}" fill="#fff3a0"/>')
    elif name == "honey":
        for x, y, s in [(-0.35, -0.3, 9), (0.3, -0.1, 7), (0.0, 0.25, 6), (0.5, -0.45, 5), (-0.6, 0.05, 5)]:
            px, py = to_xy(x, y)
            out.append(f'<circle cx="{f2(px)}" cy="{f2(py)}" r="{f2(s * bold)}" fill="#ffe27a" opacity="0.9"/>')
            out.append(f'<circle cx="{f2(px - s * 0.3 * bold)}" cy="{f2(py - s * 0.3 * bold)}" r="{f2(s * 0.35 * bold)}" fill="#ffffff" opacity="0.8"/>')
    elif name == "maple":
        for x, y in [(-0.3, -0.1), (0.35, -0.3), (0.15, 0.35)]:
            px, py = to_xy(x, y)
            out.append(f'<ellipse cx="{f2(px)}" cy="{f2(py)}" rx="{f2(12 * bold)}" ry="{f2(4 * bold)}" fill="#ffffff" opacity="0.35"/>')
    elif style == "cream":
        out.append(_cream_rosette(cx, cy - 2, 150 * min(1.0, 0.65 + 0.35 * bold), oc, bold))
        for x, y in [(-0.6, -0.05), (-0.45, 0.35), (0.5, 0.3), (0.62, -0.15), (0.05, 0.55), (-0.2, -0.6), (0.3, -0.55)]:
            px, py = to_xy(x, y)
            out.append(f'<ellipse cx="{f2(px)}" cy="{f2(py)}" rx="{f2(2.2 * bold)}" ry="{f2(1.3 * bold)}" fill="#5b3a1e" opacity="0.7"/>')
    elif name == "white chocolate":
        for _ in range(9):
            a = r.uniform(0, 2 * math.pi)
            d = r.uniform(0.75, 0.9)
            px, py = to_xy(d * math.cos(a), d * math.sin(a))
            out.append(
                f'<circle cx="{f2(px)}" cy="{f2(py)}" r="{f2(5.5 * bold)}" fill="#fffaf0" stroke="{oc}" '
                f'stroke-width="{f2(2 * bold)}"/>'
            )
        px, py = to_xy(0, -0.05)
        out.append(f'<circle cx="{f2(px)}" cy="{f2(py)}" r="{f2(7 * bold)}" fill="#ff8fc7" stroke="{oc}" stroke-width="{f2(2 * bold)}"/>')
    elif name == "chocolate":
        for x, y in [(-0.45, 0.0), (0.0, 0.1), (0.45, -0.05), (-0.2, -0.4), (0.25, 0.45)]:
            px, py = to_xy(x, y)
            out.append(
                f'<path d="M{f2(px)} {f2(py - 6 * bold)} Q{f2(px + 6 * bold)} {f2(py + 5 * bold)} {f2(px)} {f2(py + 5 * bold)} '
                f'Q{f2(px - 6 * bold)} {f2(py + 5 * bold)} {f2(px)} {f2(py - 6 * bold)}Z" fill="#4a2612"/>'
            )
    return "".join(out)


def _cream_rosette(cx, cy, w, oc, bold):
    """A piped whipped-cream rosette: scalloped tiers seen from slightly above."""
    ow = 2.4 * bold
    out = []
    tiers = [(0.0, 0.5, 0.27, 10), (-0.14, 0.34, 0.19, 8), (-0.26, 0.18, 0.11, 6)]
    for k, (dy, rx, ry, waves) in enumerate(tiers):
        pts = ellipse_points(cx, cy + dy * w, rx * w, ry * w, 60, 0.09, waves, k)
        d = smooth(pts)
        out.append(f'<path d="{d}" fill="{mix("#ffffff", "#f3e2c4", 0.45 - k * 0.2)}" stroke="{oc}" stroke-width="{f2(ow)}"/>')
        # piping ridges
        for i in range(waves):
            a = 2 * math.pi * (i + 0.5) / waves
            x0, y0 = cx + rx * w * 0.55 * math.cos(a), cy + dy * w + ry * w * 0.55 * math.sin(a)
            x1, y1 = cx + rx * w * 0.92 * math.cos(a), cy + dy * w + ry * w * 0.92 * math.sin(a)
            out.append(line(f"M{f2(x0)} {f2(y0)} L{f2(x1)} {f2(y1)}", mix("#f3e2c4", oc, 0.3), 1.4 * bold, 0.7))
    out.append(
        f'<ellipse cx="{f2(cx - w * 0.12)}" cy="{f2(cy - w * 0.27)}" rx="{f2(w * 0.06)}" ry="{f2(w * 0.03)}" '
        f'fill="#ffffff" opacity="0.95"/>'
    )
    return "".join(out)


def layer(index):
    p = Pic(LAYER_W, LAYER_H)
    p.add(syrup_art(index))
    return p


def thumb(index):
    """The same syrup over a two-pancake stack on a cream card."""
    p = Pic(110, 110)
    p.add(tile(p))
    s = 0.295
    bold = 1.8
    cx, cy, rx_face, ry = scene.TOP_FACE
    stack = []
    for k in (1, 0):
        rx, dx = scene.STACK[k]
        stack.append(scene.pancake(p, cx + dx, cy + k * scene.PANCAKE_THICK, rx, ry, scene.PANCAKE_THICK, 5 * bold, k))
    # fit the stack (cake x 0..340, y 0..216) into the card: centre it
    ox = (110 - 340 * s) / 2
    oy = (110 - 206 * s) / 2 - 4
    p.add(f'<g transform="translate({f2(ox)} {f2(oy)}) scale({s})">{"".join(stack)}'
          f'<g transform="translate({SHIFT} 0)">{syrup_art(index, bold)}</g></g>')
    return p


def pictures():
    for i in range(1, 13):
        yield f"screen3_syrup_thumb{i}.png", thumb(i)
    for i in range(1, 13):
        yield f"screen3_syrup_{i}.png", layer(i)
