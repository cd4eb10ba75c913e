"""In-house banner: the strips behind it, three banners for our other cooking games (each also
copied as its alternate artwork), the invisible hit area and the 'GET IT' badge."""

import math
from functools import partial

from kit import (
    C,
    OUTLINE,
    blob,
    circ,
    darker,
    ell,
    f2,
    fit_size,
    lettering,
    lighter,
    line,
    path,
    pill_button,
    poly,
    rng,
    rrect,
    shape,
    shine,
    sparkle,
)

WHITE = "#ffffff"


def strip(p):
    p.add(path(f"M0 0H{p.w}V{p.h}H0Z", p.lin(["#ffe3b3", "#ffd08a"])))
    p.add(path(f"M0 3H{p.w}", "none", C["wood_dark"], 6))
    for x in range(0, p.w, 40):
        p.add(path(circ(x + 20, 20, 4), WHITE, opacity=0.5))


def cupcake(p, cx, bottom, s):
    ow = max(3, s * 0.08)
    cup = poly([(cx - s * 0.55, bottom - s * 0.7), (cx + s * 0.55, bottom - s * 0.7), (cx + s * 0.4, bottom), (cx - s * 0.4, bottom)])
    out = [shape(cup, C["sky_deep"], ow)]
    for k in (-0.25, 0, 0.25):
        out.append(line(f"M{f2(cx + k * s * 1.6)} {f2(bottom - s * 0.65)}L{f2(cx + k * s * 1.2)} {f2(bottom - s * 0.05)}", WHITE, 2.5, 0.6))
    out.append(shape(blob(cx, bottom - s * 0.95, s * 0.68, s * 0.42, 0.1, 5), C["pink"], ow))
    out.append(shape(blob(cx, bottom - s * 1.3, s * 0.42, s * 0.28, 0.1, 5), C["pink"], ow))
    out.append(path(circ(cx + s * 0.05, bottom - s * 1.6, s * 0.14), C["red"], OUTLINE, ow * 0.7))
    out.append(shine(cx - s * 0.3, bottom - s * 1.05, s * 0.14, s * 0.07, 0.7, -20))
    return "".join(out)


def ice_cream(p, cx, bottom, s):
    ow = max(3, s * 0.08)
    cone = poly([(cx - s * 0.42, bottom - s * 0.9), (cx + s * 0.42, bottom - s * 0.9), (cx, bottom)])
    out = [shape(cone, "#e9a94b", ow)]
    for k in (-0.2, 0.05, 0.3):
        out.append(line(f"M{f2(cx - s * 0.4 + (k + 0.2) * s)} {f2(bottom - s * 0.88)}L{f2(cx + k * s * 0.5)} {f2(bottom - s * 0.3)}", "#c97b2a", 2.5))
    for dx, dy, col in [(-0.22, 1.05, C["mint"]), (0.22, 1.05, C["pink"]), (0, 1.45, "#fff4d6")]:
        out.append(shape(circ(cx + dx * s, bottom - dy * s, s * 0.34), col, ow))
        out.append(shine(cx + dx * s - s * 0.12, bottom - dy * s - s * 0.12, s * 0.1, s * 0.05, 0.7, -30))
    out.append(path(circ(cx, bottom - s * 1.82, s * 0.12), C["red"], OUTLINE, ow * 0.7))
    return "".join(out)


def pizza(p, cx, cy, r):
    ow = max(3, r * 0.07)
    out = [shape(circ(cx, cy, r), "#e9a94b", ow), path(circ(cx, cy, r * 0.82), "#f25a3c"),
           path(circ(cx, cy, r * 0.78), "#ffd65c", opacity=0.85)]
    rr = rng(5)
    for i in range(7):
        a = i * 2 * math.pi / 7 + 0.3
        d = r * (0.35 + 0.25 * (i % 2))
        out.append(path(circ(cx + d * math.cos(a), cy + d * math.sin(a), r * 0.12), "#d2344a", OUTLINE, 2))
    for i in range(5):
        a = rr.uniform(0, 6.28)
        d = rr.uniform(0.1, 0.6) * r
        out.append(path(ell(cx + d * math.cos(a), cy + d * math.sin(a), r * 0.07, r * 0.04), C["green"]))
    for k in range(4):
        a = k * math.pi / 4
        out.append(line(f"M{f2(cx - r * 0.8 * math.cos(a))} {f2(cy - r * 0.8 * math.sin(a))}L{f2(cx + r * 0.8 * math.cos(a))} {f2(cy + r * 0.8 * math.sin(a))}",
                        "#c97b2a", 2, 0.6))
    return "".join(out)


BANNERS = [
    {"colour": C["pink"], "title": "Cupcake Party!", "draw": lambda p: cupcake(p, 62, 84, 46) + cupcake(p, 126, 86, 34)},
    {"colour": C["sky_deep"], "title": "Ice Cream Fun!", "draw": lambda p: ice_cream(p, 62, 86, 40) + ice_cream(p, 120, 88, 30)},
    {"colour": C["orange"], "title": "Pizza Chef!", "draw": lambda p: pizza(p, 80, 46, 36) + pizza(p, 142, 54, 24)},
]


def banner(p, index):
    k = BANNERS[index]
    col = k["colour"]
    ow = 5
    p.add(shape(rrect(3, 3, p.w - 6, p.h - 6, 22), p.lin([lighter(col, 0.3), col, darker(col, 0.1)]), ow))
    for i in range(12):
        x = 180 + i * 34
        p.add(path(circ(x, 12 + (i % 2) * 66, 5), WHITE, opacity=0.35))
    p.add(path(rrect(12, 8, p.w - 24, 30, 14), WHITE, opacity=0.2))
    p.add(k["draw"](p))
    size = fit_size(k["title"], 360, 40)
    p.add(lettering(p, k["title"], 372, 45, size, fill=C["yellow"], ow=size * 0.13))
    p.add(sparkle(190, 22, 9), sparkle(548, 70, 8))


def touch_area(p):
    p.add(f'<rect x="0" y="0" width="{p.w}" height="{p.h}" fill="#ffffff"/>')


PICTURES = [
    ("block_portraint.png", 768, 100, strip),
    ("block_landscape.png", 1024, 100, strip),
    *[(f"banner_ad_{i + 1}.png", 728, 90, partial(banner, index=i)) for i in range(3)],
    *[(f"banner_ad_h4w{i + 1}.png", 728, 90, partial(banner, index=i)) for i in range(3)],
    ("banner_touch.png", 728, 90, touch_area),
    ("BT_get_it.png", 140, 60, lambda p: p.add(pill_button(p, C["green"], "GET IT"))),
]
