"""Drawing kit for the scene pictures: a picture builder, colour and geometry helpers,
outlined shapes, outlined lettering, and the families (round buttons, pill buttons, panels)
that many scene pictures share.

Coordinates are SVG pixels of the picture being drawn (origin top left, y down). The asset
list gives child positions from the bottom left, y up: Pic.up() turns those into SVG rows.
"""

import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from style import OUTLINE, PALETTE, darker, lighter, mix, outline_width, rng, scatter, star_points, svg  # noqa: E402,F401

FONT_FILE = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
FONT = "Quicksand"

C = dict(PALETTE)
C.update(
    {
        "outline": OUTLINE,
        "blue": "#3d9df2",
        "teal": "#2fc4b2",
        "lime": "#9be35a",
        "grass": "#4fbf3a",
        "tomato": "#ff6f3c",
        "choco": "#7a4522",
        "pan": "#4a4452",
        "pan_dark": "#2f2a36",
        "plate": "#fbfbff",
        "plate_shade": "#dde3ef",
        "yolk": "#ffb81f",
        "milk": "#f6f9ff",
        "cream_deep": "#ffe7b0",
        "wall": "#fff1c9",
    }
)


# ---------------------------------------------------------------- picture builder


class Pic:
    """One picture under construction: its size, defs and body fragments."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0
        self.ow = outline_width(w, h)

    def up(self, y):
        """SVG row of a height measured from the bottom edge (the game's y-up positions)."""
        return self.h - y

    def uid(self, stem="g"):
        self._ids += 1
        return f"{stem}{self._ids}"

    def add(self, *fragments):
        self.body.extend(fragments)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        """Linear gradient; stops are colours (spread evenly) or (offset, colour[, opacity])."""
        gid = self.uid("lg")
        u = f' gradientUnits="{units}"' if units else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f2(x1)}" y1="{f2(y1)}" x2="{f2(x2)}" y2="{f2(y2)}"{u}>'
            f"{_stops(stops)}</linearGradient>"
        )
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.uid("rg")
        u = f' gradientUnits="{units}"' if units else ""
        focus = f' fx="{f2(fx)}" fy="{f2(fy)}"' if fx is not None else ""
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r)}"{focus}{u}>'
            f"{_stops(stops)}</radialGradient>"
        )
        return f"url(#{gid})"

    def clip(self, geometry):
        cid = self.uid("cp")
        self.defs.append(f'<clipPath id="{cid}">{geometry}</clipPath>')
        return f"url(#{cid})"

    def mask(self, content):
        mid = self.uid("mk")
        self.defs.append(
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" width="{self.w}" height="{self.h}">'
            f"{content}</mask>"
        )
        return f"url(#{mid})"

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{f2(sd)}"/></filter>'
        )
        return f"url(#{fid})"

    def text(self):
        return svg(self.w, self.h, "".join(self.body), "".join(self.defs))


def _stops(stops):
    out = []
    n = len(stops)
    for i, s in enumerate(stops):
        if isinstance(s, str):
            s = (i / max(1, n - 1), s)
        op = f' stop-opacity="{f2(s[2])}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{f2(s[0])}" stop-color="{s[1]}"{op}/>')
    return "".join(out)


# ---------------------------------------------------------------- colours


# ---------------------------------------------------------------- numbers and geometry


def f2(v):
    if isinstance(v, str):
        return v
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f2(x)},{f2(y)}" for x, y in points)


def poly(points):
    return "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in points) + "Z"


def smooth(points, closed=True):
    """Catmull-Rom spline through the points, as SVG path data."""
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


def ellipse_points(cx, cy, rx, ry, n=48, wobble=0.0, waves=7, phase=0.0, seed=None, jitter=0.0):
    r = random.Random(seed)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(waves * a + phase) + (r.uniform(-jitter, jitter) if jitter else 0)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out


def blob(cx, cy, rx, ry, wobble=0.06, waves=5, phase=0.0, n=40):
    return smooth(ellipse_points(cx, cy, rx, ry, n, wobble, waves, phase))


def round_star(cx, cy, r_out, r_in, n=5, rot=-90):
    """A star with softly rounded points (spline through the star corners)."""
    return smooth(star_points(cx, cy, r_out, r_in, n, rot))


def star(cx, cy, r_out, r_in=None, n=5, rot=-90):
    return poly(star_points(cx, cy, r_out, r_in or r_out * 0.5, n, rot))


def heart(cx, cy, s):
    """Heart about 2s wide, centred on (cx, cy)."""
    return (
        f"M{f2(cx)} {f2(cy + s * 0.85)} "
        f"C{f2(cx - s * 1.3)} {f2(cy + s * 0.1)} {f2(cx - s * 1.05)} {f2(cy - s * 0.95)} {f2(cx)} {f2(cy - s * 0.35)} "
        f"C{f2(cx + s * 1.05)} {f2(cy - s * 0.95)} {f2(cx + s * 1.3)} {f2(cy + s * 0.1)} {f2(cx)} {f2(cy + s * 0.85)}Z"
    )


def rrect(x, y, w, h, r):
    """Rounded rectangle as path data."""
    r = min(r, w / 2, h / 2)
    return (
        f"M{f2(x + r)} {f2(y)}H{f2(x + w - r)}A{f2(r)} {f2(r)} 0 0 1 {f2(x + w)} {f2(y + r)}"
        f"V{f2(y + h - r)}A{f2(r)} {f2(r)} 0 0 1 {f2(x + w - r)} {f2(y + h)}"
        f"H{f2(x + r)}A{f2(r)} {f2(r)} 0 0 1 {f2(x)} {f2(y + h - r)}V{f2(y + r)}"
        f"A{f2(r)} {f2(r)} 0 0 1 {f2(x + r)} {f2(y)}Z"
    )


def ell(cx, cy, rx, ry):
    """Ellipse as path data."""
    return (
        f"M{f2(cx - rx)} {f2(cy)}A{f2(rx)} {f2(ry)} 0 1 0 {f2(cx + rx)} {f2(cy)}"
        f"A{f2(rx)} {f2(ry)} 0 1 0 {f2(cx - rx)} {f2(cy)}Z"
    )


def circ(cx, cy, r):
    return ell(cx, cy, r, r)


def half_ellipse(cx, cy, rx, ry, lower=True):
    """Closed half ellipse (the lower or upper half), as path data."""
    sweep = 0 if lower else 1
    return f"M{f2(cx - rx)} {f2(cy)}A{f2(rx)} {f2(ry)} 0 0 {sweep} {f2(cx + rx)} {f2(cy)}Z"


# ---------------------------------------------------------------- outlined shapes


def path(d, fill="none", stroke=None, width=None, opacity=None, extra=""):
    s = f' stroke="{stroke}" stroke-width="{f2(width)}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    o = f' opacity="{f2(opacity)}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}{extra}/>'


def shape(d, fill, ow, outline=OUTLINE, extra=""):
    """One closed shape with a fill and the warm outline."""
    return path(d, fill, outline, ow, extra=extra)


def outlined(d, fill, ow, outline=OUTLINE):
    """Shapes drawn as one outlined union: a thick outline pass under the fill."""
    return path(d, outline, outline, 2 * ow) + path(d, fill)


def line(d, colour, width, opacity=None, cap="round"):
    o = f' opacity="{f2(opacity)}"' if opacity is not None else ""
    return (
        f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f2(width)}" '
        f'stroke-linecap="{cap}" stroke-linejoin="round"{o}/>'
    )


def outlined_line(d, colour, width, ow, outline=OUTLINE):
    """A thick stroke with the outline around it."""
    return line(d, outline, width + 2 * ow) + line(d, colour, width)


def group(content, transform="", opacity=None, clip=None, mask=None, filt=None):
    a = f' transform="{transform}"' if transform else ""
    a += f' opacity="{f2(opacity)}"' if opacity is not None else ""
    a += f' clip-path="{clip}"' if clip else ""
    a += f' mask="{mask}"' if mask else ""
    a += f' filter="{filt}"' if filt else ""
    return f"<g{a}>{content}</g>"


def shine(cx, cy, rx, ry, opacity=0.55, rotate=-25):
    """The soft white highlight of glossy things (upper left)."""
    return (
        f'<ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{f2(rx)}" ry="{f2(ry)}" fill="#ffffff" '
        f'opacity="{f2(opacity)}" transform="rotate({f2(rotate)} {f2(cx)} {f2(cy)})"/>'
    )


def sparkle(cx, cy, r, colour="#ffffff", opacity=1.0):
    """Four-pointed twinkle."""
    k = r * 0.22
    d = (
        f"M{f2(cx)} {f2(cy - r)}Q{f2(cx + k)} {f2(cy - k)} {f2(cx + r)} {f2(cy)}"
        f"Q{f2(cx + k)} {f2(cy + k)} {f2(cx)} {f2(cy + r)}Q{f2(cx - k)} {f2(cy + k)} {f2(cx - r)} {f2(cy)}"
        f"Q{f2(cx - k)} {f2(cy - k)} {f2(cx)} {f2(cy - r)}Z"
    )
    return path(d, colour, opacity=opacity)


def soft_shadow(p, cx, cy, rx, ry, opacity=0.28):
    """Blurred floor shadow under a standing object."""
    return group(
        f'<ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{f2(rx)}" ry="{f2(ry)}" fill="{OUTLINE}"/>',
        opacity=opacity,
        filt=p.blur(max(1.5, ry * 0.35)),
    )


def face(cx, cy, size, mood="smile", blush=True):
    """Friendly face for food mascots: shiny dot eyes, rosy cheeks and a mouth."""
    e = size * 0.2
    r = size * 0.075
    out = []
    for dx in (-e, e):
        out.append(f'<ellipse cx="{f2(cx + dx)}" cy="{f2(cy)}" rx="{f2(r)}" ry="{f2(r * 1.2)}" fill="{OUTLINE}"/>')
        out.append(f'<circle cx="{f2(cx + dx + r * 0.3)}" cy="{f2(cy - r * 0.45)}" r="{f2(r * 0.42)}" fill="#fff"/>')
        if blush:
            out.append(
                f'<ellipse cx="{f2(cx + dx * 1.65)}" cy="{f2(cy + size * 0.15)}" rx="{f2(r * 1.4)}" '
                f'ry="{f2(r * 0.85)}" fill="#ff6f86" opacity="0.5"/>'
            )
    w = size * 0.15
    my = cy + size * 0.13
    sw = max(1.8, size * 0.045)
    if mood == "smile":
        out.append(line(f"M{f2(cx - w)} {f2(my)}Q{f2(cx)} {f2(my + size * 0.17)} {f2(cx + w)} {f2(my)}", OUTLINE, sw))
    elif mood == "open":
        d = f"M{f2(cx - w)} {f2(my)}Q{f2(cx)} {f2(my + size * 0.26)} {f2(cx + w)} {f2(my)}Z"
        out.append(path(d, "#c2413f", OUTLINE, sw * 0.8))
        out.append(f'<ellipse cx="{f2(cx)}" cy="{f2(my + size * 0.1)}" rx="{f2(w * 0.45)}" ry="{f2(size * 0.035)}" fill="#ff8c9a"/>')
    elif mood == "sad":
        out.append(line(f"M{f2(cx - w)} {f2(my + size * 0.08)}Q{f2(cx)} {f2(my - size * 0.04)} {f2(cx + w)} {f2(my + size * 0.08)}", OUTLINE, sw))
    return "".join(out)


# ---------------------------------------------------------------- lettering


class _Metrics:
    """Advance widths of the lettering font, read from its hmtx table, to fit words in boxes."""

    def __init__(self, file):
        self.ok = False
        try:
            data = open(file, "rb").read()
        except OSError:
            return
        tables = {}
        for i in range(struct.unpack(">H", data[4:6])[0]):
            tag, _, off, ln = struct.unpack(">4sIII", data[12 + 16 * i : 28 + 16 * i])
            tables[tag.decode()] = (off, ln)
        self.em = struct.unpack(">H", data[tables["head"][0] + 18 : tables["head"][0] + 20])[0]
        n_hm = struct.unpack(">H", data[tables["hhea"][0] + 34 : tables["hhea"][0] + 36])[0]
        hoff = tables["hmtx"][0]
        adv = [struct.unpack(">H", data[hoff + 4 * i : hoff + 4 * i + 2])[0] for i in range(n_hm)]
        self.cmap = self._cmap(data, tables["cmap"][0])
        self.adv = adv
        self.ok = True

    @staticmethod
    def _cmap(data, base):
        n = struct.unpack(">H", data[base + 2 : base + 4])[0]
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", data[base + 4 + 8 * i : base + 12 + 8 * i])
            sub = base + off
            if struct.unpack(">H", data[sub : sub + 2])[0] != 4:
                continue
            segs = struct.unpack(">H", data[sub + 6 : sub + 8])[0] // 2
            arr = lambda k: struct.unpack(f">{segs}H", data[sub + 14 + k * 2 * segs + (2 if k else 0) : sub + 14 + (k + 1) * 2 * segs + (2 if k else 0)])  # noqa: E731
            ends, starts, deltas, ranges = arr(0), arr(1), arr(2), arr(3)
            ro = sub + 16 + 6 * segs
            m = {}
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        g = (c + deltas[s]) & 0xFFFF
                    else:
                        a = ro + 2 * s + ranges[s] + 2 * (c - starts[s])
                        g = struct.unpack(">H", data[a : a + 2])[0]
                        g = (g + deltas[s]) & 0xFFFF if g else 0
                    m[c] = g
            return m
        return {}

    def width(self, s, size):
        if not self.ok:
            return len(s) * size * 0.58
        total = 0
        for ch in s:
            g = self.cmap.get(ord(ch), 0)
            total += self.adv[min(g, len(self.adv) - 1)]
        return total * size / self.em


METRICS = _Metrics(FONT_FILE)


def fit_size(s, max_w, max_size, letter_spacing=0.0):
    """Largest font size (up to max_size) at which the word fits max_w."""
    w1 = METRICS.width(s, 1.0) + letter_spacing * max(0, len(s) - 1) / max_size
    return min(max_size, max_w / w1) if w1 else max_size


def lettering(p, s, x, y, size, fill="#ffffff", outline=OUTLINE, ow=None, anchor="middle", shadow=True, spacing=0):
    """A word in the rounded bold font: chunky outline, optional drop shadow, then the fill.

    y is the vertical centre of capital letters (cap height of this font is about 0.7 em)."""
    ow = ow if ow is not None else max(2.0, size * 0.14)
    base = y + size * 0.35
    ls = f' letter-spacing="{f2(spacing)}"' if spacing else ""
    attrs = (
        f'x="{f2(x)}" y="{f2(base)}" font-family="{FONT}" font-weight="bold" font-size="{f2(size)}" '
        f'text-anchor="{anchor}"{ls}'
    )
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    out = []
    if shadow:
        out.append(
            f'<text {attrs} transform="translate(0 {f2(size * 0.08)})" fill="{outline}" stroke="{outline}" '
            f'stroke-width="{f2(2 * ow)}" stroke-linejoin="round" opacity="0.45">{esc}</text>'
        )
    out.append(f'<text {attrs} fill="{outline}" stroke="{outline}" stroke-width="{f2(2 * ow)}" stroke-linejoin="round">{esc}</text>')
    out.append(f'<text {attrs} fill="{fill}">{esc}</text>')
    return "".join(out)


def fitted_lettering(p, s, x, y, max_w, max_size, **kw):
    size = fit_size(s, max_w - 2 * max(2.0, max_size * 0.14), max_size)
    return lettering(p, s, x, y, size, **kw)


# ---------------------------------------------------------------- families


def round_button(p, colour, icon=None, cx=None, cy=None, r=None):
    """Round button: soft shadow, bold rim, a face that is lighter on its top half, a gloss,
    and an icon (a function of (p, cx, cy, size) returning SVG) in the middle."""
    cx = p.w / 2 if cx is None else cx
    r = (min(p.w, p.h) / 2 - 3) if r is None else r
    cy = (p.h / 2 - r * 0.04) if cy is None else cy
    ow = max(3.0, r * 0.09)
    rim = darker(colour, 0.35)
    face_r = r * 0.8
    face_fill = p.rad([(0, lighter(colour, 0.35)), (0.7, colour), (1, darker(colour, 0.12))], cx=0.42, cy=0.32, r=0.75)
    out = [
        path(circ(cx, cy + r * 0.05, r - ow * 0.5), OUTLINE, opacity=0.25),
        path(circ(cx, cy, r - ow * 0.5), p.lin([lighter(rim, 0.25), rim]), OUTLINE, ow),
        path(circ(cx, cy, face_r), face_fill, darker(colour, 0.45), max(1.5, ow * 0.45)),
        group(path(circ(cx, cy, face_r), "#ffffff"), opacity=0.22,
              clip=p.clip(f'<rect x="0" y="0" width="{p.w}" height="{f2(cy - r * 0.05)}"/>')),
        shine(cx - r * 0.38, cy - r * 0.5, r * 0.3, r * 0.13, 0.55, -35),
    ]
    if icon:
        out.append(icon(p, cx, cy, face_r * 1.1))
    return "".join(out)


def pill_button(p, colour, label=None, icon=None, icon_side=0.0, max_label=None, inset=3):
    """Pill/rounded button: shadowed depth band, bold rim, lighter top half, gloss, then an
    optional icon (function of (p, cx, cy, size)) and an optional white word."""
    ow = max(3.0, min(p.w, p.h) * 0.07)
    # face height plus its depth band plus the outline fit the canvas exactly
    h = (p.h - 2 * inset - ow) / 1.12
    x, y, w = inset + ow / 2, inset + ow / 2, p.w - 2 * inset - ow
    r = h / 2
    depth = h * 0.12
    out = [
        path(rrect(x, y + depth, w, h, r), darker(colour, 0.55), OUTLINE, ow),
        path(rrect(x, y, w, h, r), p.lin([lighter(colour, 0.25), colour, darker(colour, 0.12)]), OUTLINE, ow),
        path(rrect(x + ow * 1.2, y + ow * 1.1, w - ow * 2.4, h * 0.46, r * 0.8), "#ffffff", opacity=0.28),
        shine(x + r * 0.75, y + h * 0.28, r * 0.32, h * 0.09, 0.6, -15),
    ]
    cy = y + h / 2
    text_x, text_w = p.w / 2, w - 2 * r * 0.55
    if icon:
        isz = h * 0.62
        ix = x + r * 0.9 if label else p.w / 2
        out.append(icon(p, ix + icon_side, cy, isz))
        if label:
            text_x = (ix + isz * 0.55 + x + w - r * 0.5) / 2
            text_w = (x + w - r * 0.5) - (ix + isz * 0.55)
    if label:
        size = fit_size(label, text_w - 6, max_label or h * 0.55)
        out.append(lettering(p, label, text_x, cy, size, ow=max(2.0, size * 0.13)))
    return "".join(out)


def panel(p, colour=None, title=None, inset=None, title_size=None, band=None, corner=None, title_y=None):
    """Alert panel: a thick-rimmed rounded board with a cream inside, dotted stitching and
    an optional title ribbon at the top."""
    colour = colour or C["orange"]
    ow = max(5.0, min(p.w, p.h) * 0.018)
    m = inset if inset is not None else 22
    x, y, w, h = m, m, p.w - 2 * m, p.h - 2 * m
    r = corner or min(w, h) * 0.12
    out = [
        path(rrect(x, y + 8, w, h, r), OUTLINE, opacity=0.3),
        path(rrect(x, y, w, h, r), p.lin([lighter(colour, 0.2), colour, darker(colour, 0.15)]), OUTLINE, ow),
    ]
    b = band or max(18, min(w, h) * 0.07)
    ix, iy, iw, ih = x + b, y + b, w - 2 * b, h - 2 * b
    out.append(path(rrect(ix, iy, iw, ih, r * 0.7), p.lin([C["cream"], "#fff9ea", C["cream_deep"]]), darker(colour, 0.4), ow * 0.7))
    out.append(path(rrect(ix + 8, iy + 8, iw - 16, ih - 16, r * 0.55), "none", darker(C["cream_deep"], 0.15), 2.5,
                    extra=' stroke-dasharray="2 9"'))
    out.append(shine(x + r * 0.7, y + b * 0.5, r * 0.5, b * 0.22, 0.45, -8))
    if title:
        ty = title_y if title_y is not None else iy + 44
        size = title_size or 40
        size = fit_size(title, iw - 90, size)
        out.append(lettering(p, title, p.w / 2, ty, size, fill=C["yellow"], ow=size * 0.14))
    return "".join(out)


def close_x(p, cx, cy, r, colour=None):
    """Round red close button with a white cross."""
    colour = colour or C["red"]

    def icon(p_, x, y, s):
        k = s * 0.26
        d = f"M{f2(x - k)} {f2(y - k)}L{f2(x + k)} {f2(y + k)}M{f2(x + k)} {f2(y - k)}L{f2(x - k)} {f2(y + k)}"
        return outlined_line(d, "#ffffff", s * 0.17, max(2, s * 0.06))

    return round_button(p, colour, icon, cx, cy, r)


def sunburst(p, cx, cy, r, n, colour, opacity=1.0, fade=True, inner=0.0, twist=0.0, width=0.5):
    """Rays around (cx, cy): n wedges, each width*360/n degrees wide, fading out towards r."""
    wedges = []
    step = 2 * math.pi / n
    for i in range(n):
        a0 = i * step + twist
        a1 = a0 + step * width
        wedges.append(
            f"M{f2(cx + inner * math.cos(a0))} {f2(cy + inner * math.sin(a0))}"
            f"L{f2(cx + r * math.cos(a0))} {f2(cy + r * math.sin(a0))}"
            f"A{f2(r)} {f2(r)} 0 0 1 {f2(cx + r * math.cos(a1))} {f2(cy + r * math.sin(a1))}"
            f"L{f2(cx + inner * math.cos(a1))} {f2(cy + inner * math.sin(a1))}Z"
        )
    body = path("".join(wedges), colour)
    if fade:
        m = p.mask(f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r)}" '
                   f'fill="{p.rad([(0, "#fff"), (0.55, "#fff", 0.9), (1, "#fff", 0)], units="objectBoundingBox")}"/>')
        return group(body, opacity=opacity, mask=m)
    return group(body, opacity=opacity)
