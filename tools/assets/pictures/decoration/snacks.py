"""Snacks: twelve little bakes served on the side plate.

The plate layer has the side plate's canvas (210 x 130) and is shown 15 px higher than the plate
(its anchor is at (w/2, h/2 + 15)), so the food is drawn 15 px lower than where it should appear:
its base line BASE sits on the plate's centre. The thumbnail is the same snack on a card.
"""

import math

from common import (
    OUTLINE,
    Pic,
    darker,
    ellipse_points,
    f2,
    lighter,
    line,
    outlined,
    poly,
    rng,
    shine,
    smooth,
    tile,
)

LAYER_W, LAYER_H = 210, 130
BASE = 104  # snack base line (in layer pixels), 15 px under the side plate's middle
OW = 3.5
CROP = (34, 8, 142, 104)  # box holding every snack, for the thumbnail


def shadow(cx, w):
    return f'<ellipse cx="{cx}" cy="{BASE + 4}" rx="{w}" ry="8" fill="{OUTLINE}" opacity="0.16"/>'


def cookie(p, x, y, r, squash=0.55, seed=0):
    rg = rng(seed)
    pts = ellipse_points(x, y, r, r * squash, 40, 0.03, 7, seed)
    side = ellipse_points(x, y + r * 0.18, r, r * squash, 40, 0.03, 7, seed)
    out = [outlined(f'<path d="{smooth(side)}"/><path d="{smooth(pts)}"/>', "#c98a44", OW)]
    out.append(f'<path d="{smooth(pts)}" fill="{p.rgrad("#f3c97f", "#d99a4e")}"/>')
    for _ in range(6):
        a, d = rg.uniform(0, 2 * math.pi), rg.uniform(0.1, 0.75)
        cx, cy = x + r * d * math.cos(a), y + r * squash * d * math.sin(a)
        out.append(f'<ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{f2(r * 0.11)}" ry="{f2(r * 0.08)}" fill="#5a2e14"/>')
    out.append(shine(x - r * 0.4, y - r * squash * 0.45, r * 0.22, r * 0.06, 0.5, -10))
    return "".join(out)


def s_cookies(p):
    return shadow(105, 66) + cookie(p, 72, 88, 34, 0.5, 1) + cookie(p, 138, 88, 34, 0.5, 2) + cookie(p, 105, 70, 36, 0.5, 3)


def donut(p, x, y, r, icing, seed):
    rg = rng(seed)
    outer = ellipse_points(x, y, r, r * 0.62, 40)
    side = ellipse_points(x, y + r * 0.22, r, r * 0.62, 40)
    out = [outlined(f'<path d="{smooth(side)}"/><path d="{smooth(outer)}"/>', "#d9954a", OW)]
    ice = ellipse_points(x, y - 1, r * 0.9, r * 0.55, 40, 0.06, 9, seed)
    out.append(f'<path d="{smooth(ice)}" fill="{icing}" stroke="{OUTLINE}" stroke-width="2"/>')
    out.append(f'<ellipse cx="{x}" cy="{f2(y + 1)}" rx="{f2(r * 0.3)}" ry="{f2(r * 0.17)}" fill="#c47a35" stroke="{OUTLINE}" stroke-width="{OW}"/>')
    for _ in range(9):
        a, d = rg.uniform(0, 2 * math.pi), rg.uniform(0.5, 0.8)
        cx, cy = x + r * d * math.cos(a), y - 1 + r * 0.55 * d * math.sin(a)
        c = rg.choice(["#ffffff", "#ffd23f", "#3aa0e8", "#7ccf4b", "#f2474b"])
        out.append(line(f"M{f2(cx - 2.5)} {f2(cy)} L{f2(cx + 2.5)} {f2(cy + rg.uniform(-2, 2))}", c, 2.6))
    out.append(shine(x - r * 0.5, y - r * 0.3, r * 0.16, r * 0.06, 0.6, -20))
    return "".join(out)


def s_donuts(p):
    return (shadow(105, 70) + donut(p, 68, 88, 33, "#ff8fc7", 1) + donut(p, 142, 88, 33, "#7a4524", 2)
            + donut(p, 105, 66, 34, "#fff4d6", 3))


def s_muffin(p):
    cup = "M62 62 L148 62 L138 108 L72 108 Z"
    out = [shadow(105, 50), shape_fill(cup, p.vgrad("#7fd3ff", "#3aa0e8"))]
    for x in range(70, 146, 11):
        out.append(line(f"M{x} 64 L{x + (105 - x) * 0.12} 106", "#2a7fc0", 2.5, 0.8))
    top = smooth(ellipse_points(105, 52, 52, 30, 40, 0.05, 8, 1))
    out.append(f'<path d="{top}" fill="{p.rgrad("#f5c06a", "#cf8234")}" stroke="{OUTLINE}" stroke-width="{OW}"/>')
    for x, y in [(85, 44), (112, 36), (128, 54), (98, 60), (75, 58), (122, 42)]:
        out.append(f'<circle cx="{x}" cy="{y}" r="6" fill="#4a5fd8" stroke="{OUTLINE}" stroke-width="2"/>'
                   f'<circle cx="{x - 2}" cy="{y - 2}" r="1.6" fill="#ffffff" opacity="0.8"/>')
    out.append(shine(80, 34, 14, 5, 0.5, -15))
    return "".join(out)


def shape_fill(d, fill):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{OW}" stroke-linejoin="round"/>'


def s_croissant(p):
    segs = [(-60, 18, 22), (-30, 25, 28), (0, 30, 34), (30, 25, 28), (60, 18, 22)]
    out = [shadow(105, 62)]
    geom = []
    for a, rx, ry in segs:
        rad = math.radians(a)
        cx, cy = 105 + 62 * math.sin(rad), 88 - 36 * math.cos(rad) + 12
        geom.append(f'<ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{rx}" ry="{ry}" transform="rotate({a} {f2(cx)} {f2(cy)})"/>')
    order = [0, 4, 1, 3, 2]
    for i in order:
        out.append(f'<g fill="{p.rgrad("#f7c874", "#d1842f")}" stroke="{OUTLINE}" stroke-width="{OW}">{geom[i]}</g>')
    out.append(line("M88 48 Q105 40 122 48", "#ffe0a0", 4, 0.7))
    return "".join(out)


def waffle(p, x, y, s, rot):
    out = [f'<g transform="translate({x} {y}) rotate({rot})">',
           f'<rect x="{-s}" y="{-s * 0.7}" width="{2 * s}" height="{1.4 * s}" rx="6" fill="#e9a94b" stroke="{OUTLINE}" stroke-width="{OW}"/>']
    for i in range(3):
        for j in range(2):
            out.append(f'<rect x="{f2(-s + 5 + i * (2 * s - 10) / 3)}" y="{f2(-s * 0.7 + 5 + j * (1.4 * s - 10) / 2)}" '
                       f'width="{f2((2 * s - 10) / 3 - 4)}" height="{f2((1.4 * s - 10) / 2 - 4)}" rx="2" fill="#c97b2a"/>')
    out.append(f'<rect x="{-s + 4}" y="{-s * 0.7 + 3}" width="{2 * s - 8}" height="5" rx="2.5" fill="#ffffff" opacity="0.35"/>')
    out.append("</g>")
    return "".join(out)


def s_waffles(p):
    return (shadow(105, 70) + waffle(p, 70, 90, 28, -8) + waffle(p, 140, 90, 28, 8) + waffle(p, 105, 64, 28, 3)
            + f'<ellipse cx="105" cy="50" rx="10" ry="6" fill="#ffe066" stroke="{OUTLINE}" stroke-width="2.5"/>')


def s_cupcake(p):
    cup = "M70 70 L140 70 L132 108 L78 108 Z"
    out = [shadow(105, 46), shape_fill(cup, p.vgrad("#ffb3d9", "#ff6fae"))]
    for x in range(78, 138, 10):
        out.append(line(f"M{x} 72 L{x + (105 - x) * 0.1} 106", "#e0559a", 2.5, 0.8))
    tiers = [(105, 64, 44, 14), (105, 50, 36, 12), (105, 37, 26, 10), (105, 26, 14, 8)]
    for cx, cy, rx, ry in tiers:
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#fff4fa" stroke="{OUTLINE}" stroke-width="{OW}"/>')
    out.append(f'<circle cx="108" cy="14" r="8" fill="#f2474b" stroke="{OUTLINE}" stroke-width="3"/>'
               f'<circle cx="105" cy="11" r="2.2" fill="#ffffff" opacity="0.8"/>')
    rg = rng(6)
    for _ in range(12):
        x, y = rg.uniform(78, 132), rg.uniform(30, 66)
        c = rg.choice(["#ffd23f", "#3aa0e8", "#7ccf4b", "#a06cf0"])
        out.append(line(f"M{f2(x)} {f2(y)} L{f2(x + 4)} {f2(y + rg.uniform(-2, 2))}", c, 2.6))
    return "".join(out)


def pretzel(p, x, y, s, rot):
    d = (f"M{-s * 0.9} {s * 0.45} C{-s * 1.3} {-s * 0.5} {-s * 0.2} {-s * 0.95} {s * 0.05} {-s * 0.1} "
         f"L{s * 0.45} {s * 0.75} M{s * 0.9} {s * 0.45} C{s * 1.3} {-s * 0.5} {s * 0.2} {-s * 0.95} {-s * 0.05} {-s * 0.1} "
         f"L{-s * 0.45} {s * 0.75} M{-s * 0.9} {s * 0.45} Q0 {s * 0.95} {s * 0.9} {s * 0.45}")
    rg = rng(int(x))
    salt = "".join(
        f'<rect x="{f2(rg.uniform(-s, s))}" y="{f2(rg.uniform(-s * 0.6, s * 0.6))}" width="3" height="3" fill="#ffffff" '
        f'transform="rotate(30)"/>' for _ in range(7))
    return (f'<g transform="translate({x} {y}) rotate({rot})">' + line(d, OUTLINE, s * 0.36 + 2 * OW)
            + line(d, "#b8652a", s * 0.36) + line(d, "#dc8b45", s * 0.12, 0.8) + salt + "</g>")


def s_pretzels(p):
    return shadow(105, 66) + pretzel(p, 72, 84, 34, -10) + pretzel(p, 138, 84, 34, 10) + pretzel(p, 105, 60, 34, 0)


def macaron(p, x, y, r, colour, filling):
    shell_lo = f'<ellipse cx="{x}" cy="{y + r * 0.38}" rx="{r}" ry="{r * 0.42}"/>'
    shell_hi = f'<ellipse cx="{x}" cy="{y - r * 0.12}" rx="{r}" ry="{r * 0.45}"/>'
    return (f'<g fill="{colour}" stroke="{OUTLINE}" stroke-width="{OW}">{shell_lo}</g>'
            f'<rect x="{f2(x - r * 0.92)}" y="{f2(y + r * 0.02)}" width="{f2(r * 1.84)}" height="{f2(r * 0.3)}" rx="{f2(r * 0.15)}" '
            f'fill="{filling}" stroke="{OUTLINE}" stroke-width="2.5"/>'
            f'<g fill="{lighter(colour, 0.15)}" stroke="{OUTLINE}" stroke-width="{OW}">{shell_hi}</g>'
            + shine(x - r * 0.45, y - r * 0.3, r * 0.25, r * 0.09, 0.6, -10))


def s_macarons(p):
    return (shadow(105, 70) + macaron(p, 68, 86, 30, "#ff9fc4", "#fff4fa") + macaron(p, 142, 86, 30, "#a8e6b8", "#fff4d6")
            + macaron(p, 105, 60, 30, "#c9b2ff", "#fff4fa"))


def brownie(p, x, y, s):
    top = poly([(x - s, y - s * 0.35), (x - s * 0.5, y - s * 0.75), (x + s, y - s * 0.75), (x + s * 0.5, y - s * 0.35)])
    front = poly([(x - s, y - s * 0.35), (x + s * 0.5, y - s * 0.35), (x + s * 0.5, y + s * 0.45), (x - s, y + s * 0.45)])
    side = poly([(x + s * 0.5, y - s * 0.35), (x + s, y - s * 0.75), (x + s, y + s * 0.05), (x + s * 0.5, y + s * 0.45)])
    geom = f'<path d="{top}"/><path d="{front}"/><path d="{side}"/>'
    return (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * OW}" stroke-linejoin="round">{geom}</g>'
            f'<path d="{front}" fill="#6b3a1c"/><path d="{side}" fill="#4f2a14"/><path d="{top}" fill="#8a4d26"/>'
            f'<path d="M{f2(x - s * 0.7)} {f2(y - s * 0.5)} L{f2(x + s * 0.2)} {f2(y - s * 0.6)}" stroke="#ffffff" stroke-width="3" '
            f'stroke-linecap="round" opacity="0.35"/>'
            + "".join(f'<circle cx="{f2(x + dx * s)}" cy="{f2(y + dy * s)}" r="{f2(s * 0.07)}" fill="#3a1e0c"/>'
                      for dx, dy in [(-0.6, 0.0), (-0.2, 0.2), (0.2, -0.05), (-0.4, 0.3)]))


def s_brownies(p):
    return shadow(105, 68) + brownie(p, 78, 88, 34) + brownie(p, 140, 90, 30) + brownie(p, 108, 56, 30)


def cake_pop(p, x, y, r, colour, stick_to):
    out = [line(f"M{x} {y} L{stick_to[0]} {stick_to[1]}", OUTLINE, 9), line(f"M{x} {y} L{stick_to[0]} {stick_to[1]}", "#ffffff", 5)]
    out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{p.rgrad(lighter(colour, 0.35), colour)}" stroke="{OUTLINE}" stroke-width="{OW}"/>')
    rg = rng(int(x + y))
    for _ in range(6):
        a, d = rg.uniform(0, 2 * math.pi), rg.uniform(0.2, 0.75)
        cx, cy = x + r * d * math.cos(a), y + r * d * math.sin(a)
        out.append(line(f"M{f2(cx - 2)} {f2(cy)} L{f2(cx + 2)} {f2(cy + 1.5)}", rg.choice(["#ffffff", "#ffd23f", "#3aa0e8"]), 2.5))
    out.append(f'<circle cx="{f2(x - r * 0.4)}" cy="{f2(y - r * 0.4)}" r="{f2(r * 0.2)}" fill="#ffffff" opacity="0.7"/>')
    return "".join(out)


def s_cakepops(p):
    return (shadow(105, 70) + cake_pop(p, 62, 68, 22, "#ff6fae", (96, 108)) + cake_pop(p, 148, 68, 22, "#a06cf0", (114, 108))
            + cake_pop(p, 105, 46, 23, "#7a4524", (105, 108)))


def cinnamon_roll(p, x, y, r):
    out = [f'<ellipse cx="{x}" cy="{y + r * 0.3}" rx="{r}" ry="{r * 0.62}" fill="#c47a35" stroke="{OUTLINE}" stroke-width="{OW}"/>',
           f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.62}" fill="{p.rgrad("#f3c97f", "#d99a4e")}" stroke="{OUTLINE}" stroke-width="{OW}"/>']
    pts = []
    for i in range(60):
        a = i * 0.33
        rr = r * 0.9 * i / 60
        pts.append((x + rr * math.cos(a), y + rr * 0.62 * math.sin(a)))
    out.append(line(smooth(pts, False), "#8a4d26", 3.5))
    out.append(line(f"M{f2(x - r * 0.7)} {f2(y - r * 0.1)} Q{f2(x - r * 0.2)} {f2(y - r * 0.5)} {f2(x + r * 0.3)} {f2(y - r * 0.05)} "
                    f"Q{f2(x + r * 0.6)} {f2(y + r * 0.3)} {f2(x + r * 0.7)} {f2(y - r * 0.25)}", "#fffaf0", 5))
    return "".join(out)


def s_rolls(p):
    return shadow(105, 70) + cinnamon_roll(p, 70, 80, 36) + cinnamon_roll(p, 140, 80, 36) + cinnamon_roll(p, 105, 56, 34)


def biscuit(p, x, y, w, h, rot):
    out = [f'<g transform="translate({x} {y}) rotate({rot})">',
           f'<rect x="{-w / 2}" y="{-h / 2 + 5}" width="{w}" height="{h}" rx="7" fill="#d99a4e" stroke="{OUTLINE}" stroke-width="{OW}"/>',
           f'<rect x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" rx="7" fill="{p.vgrad("#ffdb8f", "#f0b862")}" stroke="{OUTLINE}" stroke-width="{OW}"/>']
    for i in range(4):
        for j in range(2):
            out.append(f'<circle cx="{f2(-w / 2 + w * (i + 0.5) / 4)}" cy="{f2(-h / 2 + h * (j + 0.5) / 2)}" r="2.3" fill="#b8652a"/>')
    out.append(f'<rect x="{-w / 2 + 4}" y="{-h / 2 + 3}" width="{w - 8}" height="4" rx="2" fill="#ffffff" opacity="0.45"/>')
    out.append("</g>")
    return "".join(out)


def s_biscuits(p):
    return shadow(105, 70) + biscuit(p, 74, 90, 60, 36, -6) + biscuit(p, 138, 90, 60, 36, 6) + biscuit(p, 106, 62, 62, 38, -2)


# name, drawer
VARIANTS = [
    ("cookies", s_cookies),
    ("mini donuts", s_donuts),
    ("muffin", s_muffin),
    ("croissant", s_croissant),
    ("waffle bites", s_waffles),
    ("cupcake", s_cupcake),
    ("pretzels", s_pretzels),
    ("macarons", s_macarons),
    ("brownie squares", s_brownies),
    ("cake pops", s_cakepops),
    ("cinnamon rolls", s_rolls),
    ("biscuits", s_biscuits),
]


def layer(index):
    p = Pic(LAYER_W, LAYER_H)
    p.add(VARIANTS[index - 1][1](p))
    return p


def thumb(index):
    p = Pic(90, 90)
    p.add(tile(p))
    x0, y0, w, h = CROP
    s = min(76 / w, 80 / h)
    ox, oy = (90 - w * s) / 2 - x0 * s, (90 - h * s) / 2 - y0 * s
    p.add(f'<g transform="translate({f2(ox)} {f2(oy)}) scale({f2(s)})">{VARIANTS[index - 1][1](p)}</g>')
    return p


def pictures():
    for i in range(1, 13):
        yield f"screen3_snacks_thumb{i}.png", thumb(i)
    for i in range(1, 13):
        yield f"screen3_snacks_{i}.png", layer(i)
