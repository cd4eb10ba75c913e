"""Candies: twelve kinds of sweets of different shapes, scattered over the top pancake.

The plate layer (260 x 110) sits at (204, 262) of the plate, i.e. its x 0 is the cake's x 34 and its
y 0 the cake's y 7, so the top face is the ellipse FACE below; the pieces stay inside SPREAD.
The thumbnail shows a few big pieces of the same candy on a card.
"""

import math

import scene
from common import (
    OUTLINE,
    Pic,
    darker,
    ellipse_points,
    f2,
    heart_path,
    lighter,
    line,
    rng,
    scatter,
    smooth,
    star_points,
    poly,
    tile,
)

LAYER_W, LAYER_H = 260, 110
FACE = (scene.TOP_FACE[0] - 34, scene.TOP_FACE[1] - 7, scene.TOP_FACE[2], scene.TOP_FACE[3])
SPREAD = (FACE[0] - 4, FACE[1] - 4, 112, 38)  # where piece centres may fall

BRIGHT = ["#f2474b", "#ff9f2e", "#ffd23f", "#7ccf4b", "#3aa0e8", "#a06cf0", "#ff8fc7"]
PASTEL = ["#ffc2d9", "#fff3b0", "#c8f0ff", "#d9c8ff", "#ffffff", "#c9f5d9"]


def _g(x, y, rot, body):
    return f'<g transform="translate({f2(x)} {f2(y)}) rotate({f2(rot)})">{body}</g>'


def sprinkle(x, y, s, rot, colour, ow):
    return _g(x, y, rot, f'<rect x="{f2(-s)}" y="{f2(-s * 0.32)}" width="{f2(2 * s)}" height="{f2(s * 0.64)}" '
              f'rx="{f2(s * 0.32)}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow * 0.7)}"/>')


def chip(x, y, s, rot, colour, ow):
    d = (f"M0 {f2(-s * 1.1)} C{f2(s * 0.3)} {f2(-s * 0.4)} {f2(s * 1.0)} {f2(-s * 0.1)} {f2(s * 0.9)} {f2(s * 0.5)} "
         f"Q{f2(s * 0.8)} {f2(s * 0.8)} 0 {f2(s * 0.8)} Q{f2(-s * 0.8)} {f2(s * 0.8)} {f2(-s * 0.9)} {f2(s * 0.5)} "
         f"C{f2(-s * 1.0)} {f2(-s * 0.1)} {f2(-s * 0.3)} {f2(-s * 0.4)} 0 {f2(-s * 1.1)}Z")
    return _g(x, y, rot * 0.2, f'<path d="{d}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow)}" stroke-linejoin="round"/>'
              f'<ellipse cx="{f2(-s * 0.35)}" cy="{f2(-s * 0.05)}" rx="{f2(s * 0.18)}" ry="{f2(s * 0.32)}" fill="#ffffff" opacity="0.45"/>')


def marshmallow(x, y, s, rot, colour, ow):
    w, h = s * 1.0, s * 0.5
    body = (f'<path d="M{f2(-w)} {f2(-h * 0.4)} L{f2(-w)} {f2(h)} A{f2(w)} {f2(h * 0.7)} 0 0 0 {f2(w)} {f2(h)} '
            f'L{f2(w)} {f2(-h * 0.4)} Z" fill="{darker(colour, 0.08)}" stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>'
            f'<ellipse cx="0" cy="{f2(-h * 0.4)}" rx="{f2(w)}" ry="{f2(h * 0.7)}" fill="{lighter(colour, 0.4)}" '
            f'stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>')
    return _g(x, y, rot * 0.15, body)


def candy_heart(x, y, s, rot, colour, ow):
    return _g(x, y, rot * 0.4, f'<path d="{heart_path(0, 0, s)}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>'
              f'<ellipse cx="{f2(-s * 0.45)}" cy="{f2(-s * 0.3)}" rx="{f2(s * 0.22)}" ry="{f2(s * 0.14)}" '
              f'fill="#ffffff" opacity="0.6" transform="rotate(-35 {f2(-s * 0.45)} {f2(-s * 0.3)})"/>')


def gummy_bear(x, y, s, rot, colour, ow):
    parts = (
        f'<circle cx="{f2(-s * 0.38)}" cy="{f2(-s * 0.95)}" r="{f2(s * 0.2)}"/>'
        f'<circle cx="{f2(s * 0.38)}" cy="{f2(-s * 0.95)}" r="{f2(s * 0.2)}"/>'
        f'<circle cx="0" cy="{f2(-s * 0.62)}" r="{f2(s * 0.46)}"/>'
        f'<ellipse cx="0" cy="{f2(s * 0.3)}" rx="{f2(s * 0.55)}" ry="{f2(s * 0.62)}"/>'
        f'<ellipse cx="{f2(-s * 0.55)}" cy="{f2(s * 0.05)}" rx="{f2(s * 0.2)}" ry="{f2(s * 0.3)}"/>'
        f'<ellipse cx="{f2(s * 0.55)}" cy="{f2(s * 0.05)}" rx="{f2(s * 0.2)}" ry="{f2(s * 0.3)}"/>'
        f'<ellipse cx="{f2(-s * 0.35)}" cy="{f2(s * 0.85)}" rx="{f2(s * 0.24)}" ry="{f2(s * 0.2)}"/>'
        f'<ellipse cx="{f2(s * 0.35)}" cy="{f2(s * 0.85)}" rx="{f2(s * 0.24)}" ry="{f2(s * 0.2)}"/>'
    )
    body = (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{f2(2 * ow)}">{parts}</g>'
            f'<g fill="{colour}">{parts}</g>'
            f'<ellipse cx="0" cy="{f2(s * 0.3)}" rx="{f2(s * 0.3)}" ry="{f2(s * 0.38)}" fill="{lighter(colour, 0.35)}"/>'
            f'<circle cx="{f2(-s * 0.16)}" cy="{f2(-s * 0.7)}" r="{f2(s * 0.07)}" fill="{OUTLINE}"/>'
            f'<circle cx="{f2(s * 0.16)}" cy="{f2(-s * 0.7)}" r="{f2(s * 0.07)}" fill="{OUTLINE}"/>'
            f'<ellipse cx="{f2(-s * 0.2)}" cy="{f2(-s * 0.85)}" rx="{f2(s * 0.12)}" ry="{f2(s * 0.07)}" fill="#ffffff" opacity="0.7"/>')
    return _g(x, y, rot * 0.35, body)


def jelly_bean(x, y, s, rot, colour, ow):
    d = (f"M{f2(-s)} {f2(-s * 0.1)} C{f2(-s)} {f2(-s * 0.75)} {f2(-s * 0.2)} {f2(-s * 0.6)} 0 {f2(-s * 0.35)} "
         f"C{f2(s * 0.2)} {f2(-s * 0.6)} {f2(s)} {f2(-s * 0.75)} {f2(s)} {f2(-s * 0.1)} "
         f"C{f2(s)} {f2(s * 0.55)} {f2(-s)} {f2(s * 0.55)} {f2(-s)} {f2(-s * 0.1)}Z")
    return _g(x, y, rot, f'<path d="{d}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>'
              f'<ellipse cx="{f2(-s * 0.45)}" cy="{f2(-s * 0.25)}" rx="{f2(s * 0.22)}" ry="{f2(s * 0.1)}" fill="#ffffff" opacity="0.6"/>')


def candy_star(x, y, s, rot, colour, ow):
    d = poly(star_points(0, 0, s * 1.1, s * 0.52))
    return _g(x, y, rot * 0.5, f'<path d="{d}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow)}" stroke-linejoin="round"/>'
              f'<circle cx="{f2(-s * 0.2)}" cy="{f2(-s * 0.25)}" r="{f2(s * 0.18)}" fill="#ffffff" opacity="0.55"/>')


def chocolate_button(x, y, s, rot, colour, ow):
    return _g(x, y, 0, f'<ellipse cx="0" cy="{f2(s * 0.12)}" rx="{f2(s)}" ry="{f2(s * 0.7)}" fill="{darker(colour, 0.35)}" '
              f'stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>'
              f'<ellipse cx="0" cy="0" rx="{f2(s * 0.92)}" ry="{f2(s * 0.62)}" fill="{colour}"/>'
              f'<ellipse cx="0" cy="0" rx="{f2(s * 0.6)}" ry="{f2(s * 0.38)}" fill="none" stroke="{darker(colour, 0.3)}" '
              f'stroke-width="{f2(ow * 0.6)}"/>'
              f'<ellipse cx="{f2(-s * 0.4)}" cy="{f2(-s * 0.22)}" rx="{f2(s * 0.25)}" ry="{f2(s * 0.1)}" fill="#ffffff" opacity="0.4"/>')


def pearl(x, y, s, rot, colour, ow):
    return (f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(s)}" fill="{colour}" stroke="{darker(colour, 0.45)}" '
            f'stroke-width="{f2(ow * 0.7)}"/>'
            f'<circle cx="{f2(x - s * 0.35)}" cy="{f2(y - s * 0.35)}" r="{f2(s * 0.35)}" fill="#ffffff" opacity="0.9"/>')


def swirl(x, y, s, rot, colour, ow):
    pts = []
    for i in range(40):
        a = i * 0.42 + math.radians(rot)
        r = s * 0.9 * i / 40
        pts.append((r * math.cos(a), r * math.sin(a)))
    return _g(x, y, 0, f'<circle r="{f2(s)}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>'
              f'{line(smooth(pts, False), colour, s * 0.3)}'
              f'<ellipse cx="{f2(-s * 0.4)}" cy="{f2(-s * 0.45)}" rx="{f2(s * 0.3)}" ry="{f2(s * 0.14)}" fill="#ffffff" '
              f'opacity="0.75" transform="rotate(-30 {f2(-s * 0.4)} {f2(-s * 0.45)})"/>')


def cane_bit(x, y, s, rot, colour, ow):
    d = f"M{f2(-s * 0.2)} {f2(s)} L{f2(-s * 0.2)} {f2(-s * 0.35)} A{f2(s * 0.45)} {f2(s * 0.45)} 0 0 1 {f2(s * 0.7)} {f2(-s * 0.35)}"
    w = s * 0.48
    return _g(x, y, rot, line(d, OUTLINE, w + 2 * ow) + line(d, "#ffffff", w)
              + f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f2(w)}" stroke-dasharray="{f2(s * 0.3)} {f2(s * 0.3)}"/>'
              + line(d, "#ffffff", w * 0.25, 0.45))


def drop(x, y, s, rot, colour, ow):
    d = (f"M{f2(-s)} {f2(s * 0.5)} C{f2(-s)} {f2(-s * 0.9)} {f2(s)} {f2(-s * 0.9)} {f2(s)} {f2(s * 0.5)} "
         f"Q{f2(s)} {f2(s * 0.7)} 0 {f2(s * 0.7)} Q{f2(-s)} {f2(s * 0.7)} {f2(-s)} {f2(s * 0.5)}Z")
    dots = "".join(
        f'<circle cx="{f2(dx * s)}" cy="{f2(dy * s)}" r="{f2(s * 0.07)}" fill="#ffffff" opacity="0.8"/>'
        for dx, dy in [(0.3, -0.1), (-0.1, 0.2), (0.5, 0.3), (-0.45, 0.35), (0.1, -0.35)]
    )
    return _g(x, y, rot * 0.1, f'<path d="{d}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(ow)}"/>{dots}'
              f'<ellipse cx="{f2(-s * 0.4)}" cy="{f2(-s * 0.1)}" rx="{f2(s * 0.15)}" ry="{f2(s * 0.28)}" fill="#ffffff" opacity="0.55"/>')


# name, piece drawer, colours, size and count on the pancake, size and count on the thumbnail, seed
VARIANTS = [
    ("rainbow sprinkles", sprinkle, BRIGHT, 7.5, 44, 11, 9, 1),
    ("chocolate chips", chip, ["#6b3a1c", "#5a2e14", "#7a4524"], 10, 20, 14, 5, 2),
    ("mini marshmallows", marshmallow, PASTEL[:4] + ["#ffffff"], 11, 16, 14, 5, 3),
    ("candy hearts", candy_heart, ["#ff6f9f", "#ff9fc4", "#f2474b", "#ffc2d9"], 11, 15, 15, 4, 4),
    ("gummy bears", gummy_bear, ["#f2474b", "#ff9f2e", "#ffd23f", "#7ccf4b", "#a06cf0"], 14, 9, 17, 3, 5),
    ("jelly beans", jelly_bean, BRIGHT, 11, 18, 14, 5, 6),
    ("candy stars", candy_star, ["#ffd23f", "#ff9f2e", "#ff8fc7", "#7fd3ff"], 12, 13, 16, 4, 7),
    ("chocolate buttons", chocolate_button, ["#8a4a22", "#7a3e1a", "#9a5a2c"], 12, 13, 15, 4, 8),
    ("sugar pearls", pearl, ["#ffffff", "#ffd6e8", "#e6e9ef", "#ffe9a8"], 6, 40, 9, 9, 9),
    ("lollipop swirls", swirl, ["#f2474b", "#3aa0e8", "#a06cf0", "#7ccf4b", "#ff9f2e"], 14, 9, 17, 3, 10),
    ("candy-cane bits", cane_bit, ["#f2474b", "#e63946", "#4cbf7a"], 12, 12, 15, 4, 11),
    ("mini candy drops", drop, ["#f2474b", "#ffd23f", "#7ccf4b", "#a06cf0", "#ff9f2e", "#3aa0e8"], 11.5, 14, 14, 5, 12),
]


# piece centres on the 90 x 90 thumbnail card, by piece count
THUMB_SPOTS = {
    3: [(31, 35), (59, 38), (44, 62)],
    4: [(30, 32), (60, 31), (31, 60), (60, 60)],
    5: [(28, 29), (62, 29), (45, 46), (28, 63), (62, 63)],
    9: [(25 + 20 * i, 26 + 19 * j) for j in range(3) for i in range(3)],
}


def pieces(index, count, area, size, ow, seed_shift=0):
    name, draw, colours, _, _, _, _, seed = VARIANTS[index - 1]
    r = rng(seed * 17 + seed_shift)
    if area is None:
        pts = [(x + r.uniform(-2, 2), y + r.uniform(-2, 2)) for x, y in THUMB_SPOTS[count]]
    else:
        cx, cy, rx, ry = area
        pts = scatter(seed + seed_shift, count, cx, cy, rx, ry, size * 1.5)
    pts.sort(key=lambda q: q[1])  # back pieces first
    out = []
    for i, (x, y) in enumerate(pts):
        colour = colours[i % len(colours)] if len(colours) > 1 else colours[0]
        out.append(draw(x, y, size * r.uniform(0.9, 1.1), r.uniform(0, 360), colour, ow))
    return "".join(out)


def layer(index):
    p = Pic(LAYER_W, LAYER_H)
    size, count = VARIANTS[index - 1][3:5]
    p.add(pieces(index, count, SPREAD, size, 2.2))
    return p


def thumb(index):
    p = Pic(90, 90)
    p.add(tile(p))
    size, count = VARIANTS[index - 1][5:7]
    p.add(pieces(index, count, None, size, 2.6, 100))
    return p


def pictures():
    for i in range(1, 13):
        yield f"screen3_candy_thumb{i}.png", thumb(i)
    for i in range(1, 13):
        yield f"screen3_candy_{i}.png", layer(i)
