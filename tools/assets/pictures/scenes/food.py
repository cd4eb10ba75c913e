"""Food pieces drawn in several scene pictures: pancakes, berries, butter, syrup, plates, glasses.

Every helper returns SVG text; sizes are in pixels of the picture it is drawn into.
"""

import math

from kit import (
    C,
    OUTLINE,
    circ,
    darker,
    ell,
    f2,
    group,
    half_ellipse,
    lighter,
    line,
    path,
    rng,
    rrect,
    shape,
    shine,
    smooth,
)


def disc_side(cx, cy, rx, ry, t):
    """The visible side band of a flat disc seen from a little above (top ellipse at cy)."""
    return (
        f"M{f2(cx - rx)} {f2(cy)}L{f2(cx - rx)} {f2(cy + t)}"
        f"A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx + rx)} {f2(cy + t)}L{f2(cx + rx)} {f2(cy)}"
        f"A{f2(rx)} {f2(ry)} 0 0 1 {f2(cx - rx)} {f2(cy)}Z"
    )


# Colours of a pancake from raw batter (0) to golden brown (3).
PANCAKE_TONES = [
    {"top": "#fff0b8", "mid": "#f9df96", "side": "#f3d27e", "spot": "#f7e7a6"},
    {"top": "#fbe3a0", "mid": "#f4cd78", "side": "#ecbf62", "spot": "#e9c777"},
    {"top": "#f7c978", "mid": "#eaa84e", "side": "#e09a45", "spot": "#d48a34"},
    {"top": "#f2b55c", "mid": "#d98a33", "side": "#e39a48", "spot": "#b86a22"},
]


def pancake(p, cx, cy, rx, ry, t, tone=3, ow=None, seed=1, specks=True, face_size=0, bubbles=0):
    """One pancake: the side band, the top with a browner middle, a few specks and a gloss."""
    ow = ow or p.ow
    k = PANCAKE_TONES[tone]
    top = p.rad([(0, k["mid"]), (0.55, k["mid"]), (1, k["top"])], cx=0.5, cy=0.5, r=0.5)
    side = p.lin([lighter(k["side"], 0.1), darker(k["side"], 0.18)])
    out = [
        shape(disc_side(cx, cy, rx, ry, t), side, ow),
        shape(ell(cx, cy, rx, ry), top, ow),
    ]
    r = rng(seed)
    if specks:
        for _ in range(int(rx * ry / 260) + 3):
            a = r.uniform(0, 2 * math.pi)
            d = math.sqrt(r.uniform(0, 0.7))
            x, y = cx + rx * d * math.cos(a), cy + ry * d * math.sin(a)
            s = r.uniform(0.03, 0.07) * rx
            out.append(f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(s)}" ry="{f2(s * ry / rx)}" fill="{k["spot"]}" opacity="0.8"/>')
    for _ in range(bubbles):
        a = r.uniform(0, 2 * math.pi)
        d = math.sqrt(r.uniform(0.05, 0.75))
        x, y = cx + rx * d * math.cos(a), cy + ry * d * math.sin(a)
        s = r.uniform(0.035, 0.07) * rx
        out.append(f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(s)}" ry="{f2(s * 0.7)}" fill="{lighter(k["top"], 0.4)}" '
                   f'stroke="{darker(k["mid"], 0.2)}" stroke-width="{f2(max(1, ow * 0.3))}"/>')
    out.append(shine(cx - rx * 0.45, cy - ry * 0.35, rx * 0.28, ry * 0.18, 0.45, -8))
    out.append(shine(cx - rx * 0.55, cy + ry * 0.55 + t * 0.45, rx * 0.18, t * 0.16, 0.35, 0))
    if face_size:
        from kit import face

        out.append(face(cx, cy + t * 0.55 + ry * 0.8, face_size))
    return "".join(out)


def stack(p, cx, bottom, rx, ry, t, n, tone=3, gap=None, ow=None, seed=3):
    """A stack of n pancakes standing on y = bottom, slightly shifted to look hand-made."""
    ow = ow or p.ow
    gap = gap if gap is not None else t * 0.82
    out = []
    r = rng(seed)
    y = bottom - t - ry
    tops = []
    for i in range(n):
        dx = r.uniform(-0.04, 0.04) * rx
        out.append(pancake(p, cx + dx, y, rx * r.uniform(0.97, 1.02), ry, t, tone, ow, seed + i, specks=(i == n - 1)))
        tops.append((cx + dx, y))
        y -= gap
    return "".join(out), tops


def butter_pat(p, cx, cy, w, h, ow=None, melt=0.0):
    """A butter cube seen from a little above: lighter top face, soft side, gloss."""
    ow = ow or p.ow
    top_h = h * 0.38
    x0, y0 = cx - w / 2, cy - h / 2
    body = rrect(x0, y0, w, h, min(w, h) * 0.18)
    out = [
        shape(body, p.lin([C["butter"], "#f5c842"]), ow),
        path(rrect(x0 + ow * 0.5, y0 + ow * 0.5, w - ow, top_h, min(w, h) * 0.14), "#fff3a6", opacity=0.95),
        line(f"M{f2(x0 + w * 0.08)} {f2(y0 + top_h + ow * 0.4)}H{f2(x0 + w * 0.92)}", "#e6b52e", max(1.2, ow * 0.4), 0.7),
        shine(x0 + w * 0.28, y0 + top_h * 0.45, w * 0.16, top_h * 0.18, 0.7, -10),
    ]
    if melt:
        out.insert(0, shape(ell(cx, cy + h * 0.45, w * (0.55 + 0.5 * melt), h * (0.18 + 0.2 * melt)), "#ffe27a", ow * 0.8))
    return "".join(out)


def syrup_top(p, cx, cy, rx, ry, t, ow=None, drips=((-0.72, 1.1), (-0.3, 1.9), (0.18, 1.3), (0.62, 2.3)), colour=None):
    """A glossy amber syrup pool on a pancake top with fat drips running over the front edge."""
    ow = ow or p.ow
    colour = colour or "#d4761f"
    deep = darker(colour, 0.2)
    pts = []
    n = 28
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 0.8 + 0.05 * math.sin(5 * a)
        pts.append((cx + rx * k * math.cos(a), cy - ry * 0.05 + ry * k * math.sin(a)))
    fill = p.lin([lighter(colour, 0.25), colour, deep])
    out = []
    for fx, length in drips:
        x = cx + rx * fx
        base = cy + ry * math.sqrt(max(0.0, 1 - fx * fx)) * 0.8
        w = rx * 0.085
        L = t * length
        d = (
            f"M{f2(x - w * 1.6)} {f2(base - ry * 0.15)}Q{f2(x - w)} {f2(base)} {f2(x - w)} {f2(base + L * 0.4)}"
            f"L{f2(x - w)} {f2(base + L)}A{f2(w)} {f2(w * 1.1)} 0 0 0 {f2(x + w)} {f2(base + L)}"
            f"L{f2(x + w)} {f2(base + L * 0.4)}Q{f2(x + w)} {f2(base)} {f2(x + w * 1.6)} {f2(base - ry * 0.15)}Z"
        )
        out.append(shape(d, fill, ow * 0.8))
        out.append(shine(x - w * 0.35, base + L * 0.55, w * 0.28, L * 0.22, 0.5, 0))
    out.append(shape(smooth(pts), fill, ow))
    for fx, _ in drips:
        # fill over the outline where each drip leaves the pool
        x = cx + rx * fx
        base = cy + ry * math.sqrt(max(0.0, 1 - fx * fx)) * 0.8
        out.append(path(ell(x, base - ry * 0.02, rx * 0.1, ry * 0.12), colour))
    out.append(shine(cx - rx * 0.35, cy - ry * 0.2, rx * 0.26, ry * 0.16, 0.6, -8))
    out.append(shine(cx + rx * 0.38, cy + ry * 0.25, rx * 0.1, ry * 0.08, 0.45, -8))
    return "".join(out)


def strawberry(p, cx, cy, s, ow=None, rot=0, seed=2):
    """Strawberry about 2s wide, tip down, with seeds and a leafy cap."""
    ow = ow or max(2.0, s * 0.12)
    body = (
        f"M{f2(cx)} {f2(cy + s * 1.15)}C{f2(cx - s * 0.6)} {f2(cy + s * 0.9)} {f2(cx - s * 1.05)} {f2(cy + s * 0.1)} "
        f"{f2(cx - s * 0.95)} {f2(cy - s * 0.35)}C{f2(cx - s * 0.85)} {f2(cy - s * 0.85)} {f2(cx - s * 0.2)} {f2(cy - s * 0.8)} "
        f"{f2(cx)} {f2(cy - s * 0.6)}C{f2(cx + s * 0.2)} {f2(cy - s * 0.8)} {f2(cx + s * 0.85)} {f2(cy - s * 0.85)} "
        f"{f2(cx + s * 0.95)} {f2(cy - s * 0.35)}C{f2(cx + s * 1.05)} {f2(cy + s * 0.1)} {f2(cx + s * 0.6)} {f2(cy + s * 0.9)} "
        f"{f2(cx)} {f2(cy + s * 1.15)}Z"
    )
    out = [shape(body, p.rad([(0, "#ff7a86"), (0.6, C["strawberry"]), (1, "#d8283d")], cx=0.4, cy=0.35, r=0.7), ow)]
    r = rng(seed)
    for i, (u, v) in enumerate([(-0.5, -0.2), (0, -0.1), (0.5, -0.2), (-0.3, 0.3), (0.3, 0.3), (0, 0.7), (-0.65, 0.25), (0.65, 0.25)]):
        out.append(
            f'<ellipse cx="{f2(cx + u * s + r.uniform(-0.05, 0.05) * s)}" cy="{f2(cy + v * s)}" rx="{f2(s * 0.06)}" '
            f'ry="{f2(s * 0.1)}" fill="#ffe98a"/>'
        )
    leaf = []
    for a in (-150, -110, -70, -30):
        rad = math.radians(a)
        tx, ty = cx + s * 0.75 * math.cos(rad), cy - s * 0.55 + s * 0.45 * math.sin(rad) * -0.2 - s * 0.05
        leaf.append(
            f"M{f2(cx)} {f2(cy - s * 0.62)}Q{f2((cx + tx) / 2)} {f2(cy - s * 0.95)} {f2(tx)} {f2(ty)}"
            f"Q{f2((cx + tx) / 2)} {f2(cy - s * 0.5)} {f2(cx)} {f2(cy - s * 0.62)}Z"
        )
    out.append(shape("".join(leaf), C["grass"], ow * 0.8))
    out.append(line(f"M{f2(cx)} {f2(cy - s * 0.65)}Q{f2(cx + s * 0.05)} {f2(cy - s * 1.0)} {f2(cx + s * 0.2)} {f2(cy - s * 1.1)}",
                    darker(C["grass"], 0.3), max(2, s * 0.14)))
    out.append(shine(cx - s * 0.45, cy - s * 0.25, s * 0.2, s * 0.12, 0.6, -40))
    body_svg = "".join(out)
    return group(body_svg, f"rotate({f2(rot)} {f2(cx)} {f2(cy)})") if rot else body_svg


def blueberry(p, cx, cy, r, ow=None):
    ow = ow or max(1.8, r * 0.16)
    crown = []
    for i in range(5):
        a = math.radians(-90 + 72 * i)
        crown.append((cx + r * 0.28 * math.cos(a) + r * 0.25, cy - r * 0.3 + r * 0.28 * math.sin(a)))
    return (
        shape(circ(cx, cy, r), p.rad([(0, "#8a7cf0"), (0.7, "#4d46c8"), (1, "#35309a")], cx=0.38, cy=0.35, r=0.7), ow)
        + path(circ(cx + r * 0.25, cy - r * 0.3, r * 0.22), "#2a2470")
        + shine(cx - r * 0.38, cy - r * 0.35, r * 0.25, r * 0.15, 0.6, -35)
    )


def raspberry(p, cx, cy, r, ow=None):
    ow = ow or max(1.8, r * 0.16)
    out = [shape(circ(cx, cy, r), "#e8305e", ow)]
    for i, (u, v) in enumerate([(-0.45, -0.3), (0.1, -0.45), (0.5, -0.05), (-0.5, 0.3), (0.05, 0.15), (0.35, 0.5), (-0.15, 0.55)]):
        out.append(path(circ(cx + u * r, cy + v * r, r * 0.32), "#ff5a80"))
        out.append(path(circ(cx + u * r - r * 0.08, cy + v * r - r * 0.08, r * 0.1), "#ffffff", opacity=0.6))
    return "".join(out)


def plate(p, cx, cy, rx, ry, ow=None, rim=None, colour=None):
    """A round plate seen from a little above: rim, well, coloured band, shine."""
    ow = ow or p.ow
    colour = colour or C["plate"]
    band = rim or C["sky"]
    out = [
        path(ell(cx, cy + ry * 0.16, rx * 0.98, ry), OUTLINE, opacity=0.18),
        shape(disc_side(cx, cy, rx, ry, ry * 0.14), C["plate_shade"], ow),
        shape(ell(cx, cy, rx, ry), p.lin([colour, "#eef2fa"]), ow),
        path(ell(cx, cy, rx * 0.88, ry * 0.86), "none", band, max(2, ow * 0.7)),
        shape(ell(cx, cy + ry * 0.06, rx * 0.66, ry * 0.6), p.lin(["#e6ebf5", colour]), max(1.5, ow * 0.45),
              outline=C["plate_shade"]),
        shine(cx - rx * 0.55, cy - ry * 0.45, rx * 0.16, ry * 0.1, 0.8, -18),
    ]
    return "".join(out)


def bowl(p, cx, rim_y, rx, ry, depth, colour, ow=None, contents=""):
    """A simple bowl seen from a little above, with optional contents drawn in its opening."""
    ow = ow or p.ow
    body = (
        f"M{f2(cx - rx)} {f2(rim_y)}C{f2(cx - rx)} {f2(rim_y + depth * 0.9)} {f2(cx - rx * 0.45)} {f2(rim_y + depth)} "
        f"{f2(cx)} {f2(rim_y + depth)}C{f2(cx + rx * 0.45)} {f2(rim_y + depth)} {f2(cx + rx)} {f2(rim_y + depth * 0.9)} "
        f"{f2(cx + rx)} {f2(rim_y)}Z"
    )
    foot = rrect(cx - rx * 0.35, rim_y + depth * 0.88, rx * 0.7, depth * 0.16, depth * 0.06)
    return (
        shape(foot, darker(colour, 0.25), ow)
        + shape(body, p.lin([lighter(colour, 0.2), colour, darker(colour, 0.15)]), ow)
        + shape(ell(cx, rim_y, rx, ry), darker(colour, 0.35), ow)
        + contents
        + path(half_ellipse(cx, rim_y, rx, ry, lower=True), "none", OUTLINE, ow)
        + shine(cx - rx * 0.55, rim_y + depth * 0.35, rx * 0.12, depth * 0.2, 0.5, 15)
    )


def glass_shape(x, top, w, h, taper=0.12):
    """Outline of a tumbler: straight sides narrowing a little to a rounded bottom."""
    b = w * taper
    r = w * 0.12
    return (
        f"M{f2(x)} {f2(top)}L{f2(x + b)} {f2(top + h - r)}Q{f2(x + b)} {f2(top + h)} {f2(x + b + r)} {f2(top + h)}"
        f"L{f2(x + w - b - r)} {f2(top + h)}Q{f2(x + w - b)} {f2(top + h)} {f2(x + w - b)} {f2(top + h - r)}"
        f"L{f2(x + w)} {f2(top)}Z"
    )


def orange_slice(p, cx, cy, r, ow=None):
    ow = ow or max(2, r * 0.14)
    out = [shape(circ(cx, cy, r), C["orange"], ow), path(circ(cx, cy, r * 0.8), "#fff2c9")]
    for i in range(8):
        a0 = 2 * math.pi * i / 8 + 0.08
        a1 = 2 * math.pi * (i + 1) / 8 - 0.08
        rr = r * 0.72
        out.append(path(
            f"M{f2(cx + r * 0.1 * math.cos((a0 + a1) / 2))} {f2(cy + r * 0.1 * math.sin((a0 + a1) / 2))}"
            f"L{f2(cx + rr * math.cos(a0))} {f2(cy + rr * math.sin(a0))}"
            f"A{f2(rr)} {f2(rr)} 0 0 1 {f2(cx + rr * math.cos(a1))} {f2(cy + rr * math.sin(a1))}Z", "#ffb43c"))
    out.append(shine(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.12, 0.6, -35))
    return "".join(out)
