"""Juices: twelve drinks of different colours for the glass on the table.

The fill (150 x 140) is centred in the 170 x 250 glass, so its x 0 / y 0 are the glass's x 10 / y 55.
The liquid follows the glass walls from its surface down to the inside bottom (the fill's bottom
edge); it is 126 px tall, so sinking 150 px while drinking empties the glass. A piece of the fruit
floats at the top. The thumbnail (60 x 110) is a slim glass of the same juice with the fruit on the rim.
"""

import math

import scene
from common import OUTLINE, Pic, darker, f2, lighter, line, poly, rng, shine, star_points

FILL_W, FILL_H = 150, 140
FILL_X0 = (scene.GLASS_W - FILL_W) / 2
FILL_Y0 = (scene.GLASS_H - FILL_H) / 2
SURFACE = 14  # liquid surface in fill pixels
WALL_INSET = 3


# ---------------------------------------------------------------- fruit pieces


def g_orange(x, y, r, colour="#ff9f1c", flesh="#ffd27a"):
    out = [f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="{colour}" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.16))}"/>',
           f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r * 0.74)}" fill="{flesh}"/>']
    for i in range(8):
        a = math.pi * i / 4
        out.append(line(f"M{f2(x)} {f2(y)} L{f2(x + r * 0.74 * math.cos(a))} {f2(y + r * 0.74 * math.sin(a))}", "#ffffff", max(1, r * 0.09)))
    return "".join(out)


def g_lemon(x, y, r):
    return g_orange(x, y, r, "#ffe14d", "#fff7b0")


def g_apple(x, y, r):
    d = f"M{f2(x - r)} {f2(y)} A{f2(r)} {f2(r)} 0 0 0 {f2(x + r)} {f2(y)} Z"
    return (f'<path d="{d}" fill="#fff3c4" stroke="#7ccf4b" stroke-width="{f2(r * 0.25)}"/>'
            f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}"/>'
            f'<ellipse cx="{f2(x - r * 0.3)}" cy="{f2(y + r * 0.3)}" rx="{f2(r * 0.08)}" ry="{f2(r * 0.14)}" fill="{OUTLINE}"/>'
            f'<ellipse cx="{f2(x + r * 0.3)}" cy="{f2(y + r * 0.3)}" rx="{f2(r * 0.08)}" ry="{f2(r * 0.14)}" fill="{OUTLINE}"/>')


def g_grapes(x, y, r):
    out = []
    for dx, dy in [(-0.5, -0.3), (0.5, -0.3), (0, 0.15), (-0.25, 0.6), (0.25, 0.6), (0, -0.75)]:
        cx, cy = x + dx * r, y + dy * r
        out.append(f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r * 0.42)}" fill="#9a5ce0" stroke="{OUTLINE}" stroke-width="{f2(max(1.2, r * 0.1))}"/>'
                   f'<circle cx="{f2(cx - r * 0.12)}" cy="{f2(cy - r * 0.12)}" r="{f2(r * 0.1)}" fill="#ffffff" opacity="0.7"/>')
    return "".join(out)


def g_strawberry(x, y, r):
    d = (f"M{f2(x)} {f2(y + r)} C{f2(x - r * 1.05)} {f2(y + r * 0.5)} {f2(x - r)} {f2(y - r * 0.75)} {f2(x)} {f2(y - r * 0.65)} "
         f"C{f2(x + r)} {f2(y - r * 0.75)} {f2(x + r * 1.05)} {f2(y + r * 0.5)} {f2(x)} {f2(y + r)}Z")
    seeds = "".join(f'<circle cx="{f2(x + dx * r)}" cy="{f2(y + dy * r)}" r="{f2(r * 0.07)}" fill="#ffe98a"/>'
                    for dx, dy in [(-0.35, -0.2), (0.3, -0.2), (0, 0.1), (-0.3, 0.35), (0.3, 0.35), (0, 0.6)])
    return (f'<path d="{d}" fill="#f0404e" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}"/>' + seeds
            + f'<path d="{poly(star_points(x, y - r * 0.7, r * 0.55, r * 0.22, 5))}" fill="#5cbf3a" stroke="{OUTLINE}" stroke-width="{f2(max(1, r * 0.07))}"/>')


def g_watermelon(x, y, r):
    d = f"M{f2(x - r)} {f2(y - r * 0.3)} A{f2(r)} {f2(r)} 0 0 0 {f2(x + r)} {f2(y - r * 0.3)} Z"
    inner = f"M{f2(x - r * 0.8)} {f2(y - r * 0.3)} A{f2(r * 0.8)} {f2(r * 0.8)} 0 0 0 {f2(x + r * 0.8)} {f2(y - r * 0.3)} Z"
    seeds = "".join(f'<ellipse cx="{f2(x + dx * r)}" cy="{f2(y + dy * r)}" rx="{f2(r * 0.06)}" ry="{f2(r * 0.1)}" fill="{OUTLINE}"/>'
                    for dx, dy in [(-0.35, 0.0), (0, 0.15), (0.35, 0.0)])
    return (f'<path d="{d}" fill="#5cbf3a" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}"/>'
            f'<path d="{inner}" fill="#ff5a6a"/>' + seeds)


def g_kiwi(x, y, r):
    out = [f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="#8a6a3a" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}"/>',
           f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r * 0.82)}" fill="#9ad23a"/>',
           f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r * 0.26)}" fill="#f4ffd8"/>']
    for i in range(9):
        a = 2 * math.pi * i / 9
        out.append(f'<circle cx="{f2(x + r * 0.48 * math.cos(a))}" cy="{f2(y + r * 0.48 * math.sin(a))}" r="{f2(r * 0.07)}" fill="#2e2416"/>')
    return "".join(out)


def g_mango(x, y, r):
    s = r * 0.8
    top = poly([(x - s, y - s * 0.3), (x, y - s * 0.8), (x + s, y - s * 0.3), (x, y + s * 0.2)])
    left = poly([(x - s, y - s * 0.3), (x, y + s * 0.2), (x, y + s), (x - s, y + s * 0.5)])
    right = poly([(x + s, y - s * 0.3), (x, y + s * 0.2), (x, y + s), (x + s, y + s * 0.5)])
    ow = f2(max(1.2, r * 0.1))
    return (f'<path d="{left}" fill="#ffa42e" stroke="{OUTLINE}" stroke-width="{ow}" stroke-linejoin="round"/>'
            f'<path d="{right}" fill="#f08a1e" stroke="{OUTLINE}" stroke-width="{ow}" stroke-linejoin="round"/>'
            f'<path d="{top}" fill="#ffd04d" stroke="{OUTLINE}" stroke-width="{ow}" stroke-linejoin="round"/>')


def g_blueberries(x, y, r):
    out = []
    for dx, dy in [(-0.5, 0.1), (0.5, 0.1), (0, -0.45)]:
        cx, cy = x + dx * r, y + dy * r
        out.append(f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r * 0.5)}" fill="#4a5fd8" stroke="{OUTLINE}" stroke-width="{f2(max(1.2, r * 0.1))}"/>'
                   f'<circle cx="{f2(cx - r * 0.15)}" cy="{f2(cy - r * 0.15)}" r="{f2(r * 0.12)}" fill="#ffffff" opacity="0.7"/>')
    return "".join(out)


def g_peach(x, y, r):
    d = f"M{f2(x - r)} {f2(y)} Q{f2(x)} {f2(y - r * 1.3)} {f2(x + r)} {f2(y)} Q{f2(x)} {f2(y - r * 0.4)} {f2(x - r)} {f2(y)}Z"
    return (f'<path d="{d}" fill="#ffc46b" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}" stroke-linejoin="round"/>'
            f'<path d="M{f2(x - r)} {f2(y)} Q{f2(x)} {f2(y - r * 1.3)} {f2(x + r)} {f2(y)}" fill="none" stroke="#ff7a4a" stroke-width="{f2(r * 0.22)}"/>')


def g_cherry(x, y, r):
    return (line(f"M{f2(x)} {f2(y - r * 0.6)} Q{f2(x + r * 0.3)} {f2(y - r * 1.6)} {f2(x + r * 1.0)} {f2(y - r * 1.9)}", "#6da33a", max(1.5, r * 0.18))
            + f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r * 0.75)}" fill="#d81b2b" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}"/>'
            f'<circle cx="{f2(x - r * 0.25)}" cy="{f2(y - r * 0.25)}" r="{f2(r * 0.18)}" fill="#ffffff" opacity="0.75"/>')


def g_pineapple(x, y, r):
    d = poly([(x - r, y + r * 0.5), (x, y - r * 0.8), (x + r, y + r * 0.5)])
    out = [f'<path d="{d}" fill="#ffe14d" stroke="{OUTLINE}" stroke-width="{f2(max(1.5, r * 0.12))}" stroke-linejoin="round"/>',
           line(f"M{f2(x - r)} {f2(y + r * 0.5)} L{f2(x + r)} {f2(y + r * 0.5)}", "#7ccf4b", max(2, r * 0.25))]
    for i in range(3):
        out.append(f'<circle cx="{f2(x - r * 0.35 + r * 0.35 * i)}" cy="{f2(y + r * 0.1)}" r="{f2(r * 0.06)}" fill="#c98a1a"/>')
    return "".join(out)


# name, liquid colour, fruit piece, extras, seed
VARIANTS = [
    ("orange juice", "#ff9a1a", g_orange, "pulp", 1),
    ("apple juice", "#f2c53d", g_apple, "bubbles", 2),
    ("grape juice", "#7b2fa8", g_grapes, "bubbles", 3),
    ("strawberry juice", "#ff5d84", g_strawberry, "seeds_light", 4),
    ("watermelon juice", "#ff4f5e", g_watermelon, "seeds_dark", 5),
    ("kiwi juice", "#93cf34", g_kiwi, "seeds_dark", 6),
    ("mango juice", "#ffb31f", g_mango, "foam", 7),
    ("lemonade", "#fff27a", g_lemon, "ice", 8),
    ("blueberry juice", "#5566e0", g_blueberries, "bubbles", 9),
    ("peach juice", "#ffb892", g_peach, "foam", 10),
    ("cherry juice", "#c0142a", g_cherry, "bubbles", 11),
    ("pineapple juice", "#ffe03a", g_pineapple, "pulp", 12),
]


def liquid_outline(top, bottom, x_at, inset, corner):
    """Liquid shape from the surface y `top` to the bottom y, following the walls given by x_at."""
    l0, r0 = x_at(top)
    l1, r1 = x_at(bottom)
    l0, r0, l1, r1 = l0 + inset, r0 - inset, l1 + inset, r1 - inset
    return (f"M{f2(l0)} {f2(top)} L{f2(r0)} {f2(top)} L{f2(r1)} {f2(bottom - corner)} "
            f"Q{f2(r1)} {f2(bottom)} {f2(r1 - corner)} {f2(bottom)} L{f2(l1 + corner)} {f2(bottom)} "
            f"Q{f2(l1)} {f2(bottom)} {f2(l1)} {f2(bottom - corner)} Z"), (l0, r0)


def extras(kind, colour, area, r, scale):
    x0, x1, y0, y1 = area
    out = []
    if kind == "pulp":
        for _ in range(int(18 * scale)):
            x, y = r.uniform(x0 + 6, x1 - 6), r.uniform(y0 + 10, y1 - 6)
            out.append(f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(3 * scale + 1)}" ry="{f2(1.6 * scale + 0.6)}" fill="{lighter(colour, 0.45)}" opacity="0.8"/>')
    elif kind in ("bubbles", "ice"):
        for _ in range(int(10 * scale) + 2):
            x, y, rr = r.uniform(x0 + 8, x1 - 8), r.uniform(y0 + 12, y1 - 6), r.uniform(2, 5) * scale + 0.8
            out.append(f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(rr)}" fill="none" stroke="#ffffff" stroke-width="{f2(1.2 + scale)}" opacity="0.7"/>')
    elif kind in ("seeds_dark", "seeds_light"):
        seed_colour = OUTLINE if kind == "seeds_dark" else "#ffe98a"
        for _ in range(int(16 * scale) + 3):
            x, y = r.uniform(x0 + 8, x1 - 8), r.uniform(y0 + 12, y1 - 6)
            out.append(f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(1.4 * scale + 0.5)}" ry="{f2(2.4 * scale + 0.6)}" fill="{seed_colour}" opacity="0.85"/>')
    if kind == "ice":
        for x, y, rot in [(0.3, 0.28, 12), (0.62, 0.45, -15), (0.4, 0.62, 25)]:
            cx, cy = x0 + (x1 - x0) * x, y0 + (y1 - y0) * y
            s = 13 * scale + 3
            out.append(f'<rect x="{f2(cx - s / 2)}" y="{f2(cy - s / 2)}" width="{f2(s)}" height="{f2(s)}" rx="{f2(s * 0.2)}" '
                       f'fill="#ffffff" opacity="0.55" stroke="#ffffff" stroke-width="1.5" transform="rotate({rot} {f2(cx)} {f2(cy)})"/>')
    return "".join(out)


def draw_juice(p, index, top, bottom, x_at, inset, corner, scale, piece_r):
    name, colour, piece, kind, seed = VARIANTS[index - 1]
    r = rng(seed * 13)
    d, (l0, r0) = liquid_outline(top, bottom, x_at, inset, corner)
    out = [f'<path d="{d}" fill="{p.vgrad(lighter(colour, 0.15), darker(colour, 0.12))}"/>']
    clip = p.clip(f'<path d="{d}"/>')
    inner = [extras(kind, colour, (l0, r0, top, bottom), r, scale)]
    # darker band at the bottom and a light streak for depth
    inner.append(line(f"M{f2(l0 + 10 * scale)} {f2(top + 14 * scale)} L{f2(l0 + 14 * scale)} {f2(bottom - 10 * scale)}",
                      "#ffffff", 7 * scale, 0.3))
    out.append(f'<g clip-path="{clip}">{"".join(inner)}</g>')
    surf_h = 6 * scale + 1
    cx = (l0 + r0) / 2
    if kind == "foam":
        out.append(f'<rect x="{f2(l0)}" y="{f2(top - 1)}" width="{f2(r0 - l0)}" height="{f2(10 * scale + 3)}" fill="{lighter(colour, 0.6)}" '
                   f'clip-path="{clip}"/>')
    out.append(f'<ellipse cx="{f2(cx)}" cy="{f2(top)}" rx="{f2((r0 - l0) / 2)}" ry="{f2(surf_h)}" fill="{lighter(colour, 0.4)}"/>')
    out.append(piece(cx + (r0 - l0) * 0.16, top + piece_r * 0.15, piece_r))
    return "".join(out)


def fill(index):
    p = Pic(FILL_W, FILL_H)

    def x_at(y):
        left, right = scene.glass_x_at(y + FILL_Y0)
        return left - FILL_X0, right - FILL_X0

    bottom = scene.GLASS_INNER_BOTTOM_Y - FILL_Y0
    p.add(draw_juice(p, index, SURFACE, bottom, x_at, WALL_INSET, 6, 1.0, 13))
    return p


# slim thumbnail glass: rim, base and walls in the 60 x 110 canvas
T_RIM, T_BOTTOM = 26, 104
T_RIM_X, T_BOTTOM_X = (7, 53), (12, 48)


def t_x_at(y):
    t = (y - T_RIM) / (T_BOTTOM - T_RIM)
    return T_RIM_X[0] + (T_BOTTOM_X[0] - T_RIM_X[0]) * t, T_RIM_X[1] + (T_BOTTOM_X[1] - T_RIM_X[1]) * t


def thumb(index):
    p = Pic(60, 110)
    (l0, r0), (l1, r1) = T_RIM_X, T_BOTTOM_X
    c = 7
    glass = (f"M{l0} {T_RIM} A{(r0 - l0) / 2} 4 0 0 1 {r0} {T_RIM} L{r1} {T_BOTTOM - c} Q{r1} {T_BOTTOM} {r1 - c} {T_BOTTOM} "
             f"L{l1 + c} {T_BOTTOM} Q{l1} {T_BOTTOM} {l1} {T_BOTTOM - c} Z")
    straw = "M36 90 L42 16 L50 6"
    p.add(f'<path d="{glass}" fill="#e6f6ff"/>')
    p.add(line(straw, OUTLINE, 8) + line(straw, "#ffffff", 5)
          + f'<path d="{straw}" fill="none" stroke="#f2474b" stroke-width="5" stroke-dasharray="4 4"/>')
    p.add(draw_juice(p, index, T_RIM + 12, T_BOTTOM - 6, t_x_at, 2.5, 3, 0.4, 7))
    p.add(f'<path d="M{T_BOTTOM_X[0] + 1} {T_BOTTOM - 6} L{T_BOTTOM_X[1] - 1} {T_BOTTOM - 6}" stroke="#bfe3f5" stroke-width="2"/>')
    p.add(line(f"M{l0 + 6} {T_RIM + 10} L{l0 + 9} {T_BOTTOM - 14}", "#ffffff", 4, 0.6))
    p.add(f'<path d="{glass}" fill="none" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>')
    p.add(f'<ellipse cx="30" cy="{T_RIM}" rx="{(r0 - l0) / 2}" ry="4" fill="none" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # the fruit on the rim
    p.add(VARIANTS[index - 1][2](13, T_RIM - 2, 10))
    return p


def pictures():
    for i in range(1, 13):
        yield f"screen3_juice_thumb{i}.png", thumb(i)
    for i in range(1, 13):
        yield f"screen3_juice_{i}.png", fill(i)
