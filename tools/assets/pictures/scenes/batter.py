"""Batter level: the mixing bowl (back, front and the layers that fill it), the ingredient
containers, the egg and its cracking frames, the egg plate, the hand mixer and the close X.

Containers with a back and a front share one canvas and are drawn from the same geometry
tables, so they stay in register."""

from functools import partial

import food
from kit import (
    C,
    OUTLINE,
    blob,
    circ,
    close_x,
    darker,
    ell,
    f2,
    group,
    lettering,
    lighter,
    line,
    path,
    poly,
    rng,
    rrect,
    scatter,
    shape,
    shine,
    smooth,
    soft_shadow,
    sparkle,
)

# ---------------------------------------------------------------- the mixing bowl (386 x 330)

BOWL = {
    "cx": 193, "rim_y": 74, "rx": 168, "ry": 58,  # outer rim ellipse
    "lip": 12,  # rim thickness
    "bottom": 296,  # lowest point of the body
    "foot": (118, 272, 150, 50),
    "colour": C["sky_deep"],
}
# Surface of anything poured in, in bowl coordinates (SVG rows): narrower and lower than the rim.
SURFACE = (193, 96, 134, 31)


def _bowl_body(b):
    cx, y, rx = b["cx"], b["rim_y"], b["rx"]
    bt = b["bottom"]
    return (f"M{f2(cx - rx)} {f2(y)}C{f2(cx - rx - 3)} {f2(y + 120)} {f2(cx - rx * 0.5)} {f2(bt)} {f2(cx)} {f2(bt)}"
            f"C{f2(cx + rx * 0.5)} {f2(bt)} {f2(cx + rx + 3)} {f2(y + 120)} {f2(cx + rx)} {f2(y)}")


def _bowl_front_path(b):
    cx, y, rx, ry = b["cx"], b["rim_y"], b["rx"], b["ry"]
    bt = b["bottom"]
    return (f"M{f2(cx - rx)} {f2(y)}A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx + rx)} {f2(y)}"
            f"C{f2(cx + rx + 3)} {f2(y + 120)} {f2(cx + rx * 0.5)} {f2(bt)} {f2(cx)} {f2(bt)}"
            f"C{f2(cx - rx * 0.5)} {f2(bt)} {f2(cx - rx - 3)} {f2(y + 120)} {f2(cx - rx)} {f2(y)}Z")


def _foot(x, y, w, h):
    """A ring foot that widens towards the table."""
    return (f"M{f2(x + w * 0.12)} {f2(y)}H{f2(x + w * 0.88)}L{f2(x + w)} {f2(y + h - 12)}Q{f2(x + w)} {f2(y + h)} {f2(x + w - 12)} {f2(y + h)}"
            f"H{f2(x + 12)}Q{f2(x)} {f2(y + h)} {f2(x)} {f2(y + h - 12)}Z")


def _bowl_paint(p, b):
    col = b["colour"]
    return p.lin([(0, lighter(col, 0.3)), (0.5, col), (1, darker(col, 0.2))], x1=0, y1=0, x2=1, y2=0.3)


def bowl_back(p):
    b = BOWL
    ow = 8
    cx, y, rx, ry, lip = b["cx"], b["rim_y"], b["rx"], b["ry"], b["lip"]
    fx, fy, fw, fh = b["foot"]
    inner = p.lin([(0, darker(b["colour"], 0.35)), (0.45, lighter(b["colour"], 0.55)), (1, "#f2fbff")])
    p.add(
        shape(_foot(fx, fy, fw, fh), p.lin([darker(b["colour"], 0.15), darker(b["colour"], 0.4)]), ow),
        shape(_bowl_body(b) + "Z", _bowl_paint(p, b), ow),
        shape(ell(cx, y, rx, ry), "#ffffff", ow),
        shape(ell(cx, y + 2, rx - lip, ry - lip * 0.8), inner, ow * 0.6),
        # the shadowed inner back wall under the far rim
        group(path(ell(cx, y - 14, rx - lip, ry - lip), darker(b["colour"], 0.25)), opacity=0.35,
              clip=p.clip(path(ell(cx, y + 2, rx - lip, ry - lip * 0.8)))),
    )


def bowl_front(p):
    b = BOWL
    ow = 8
    cx, y, rx, ry, lip = b["cx"], b["rim_y"], b["rx"], b["ry"], b["lip"]
    fx, fy, fw, fh = b["foot"]
    front = _bowl_front_path(b)
    clip = p.clip(path(front))
    dots = []
    for row, yy in enumerate((170, 222)):
        for i in range(9):
            x = 40 + i * 40 + (20 if row else 0)
            dots.append(path(circ(x, yy, 11 if row == 0 else 9), "#ffffff", opacity=0.85))
    p.add(
        shape(_foot(fx, fy, fw, fh), p.lin([darker(b["colour"], 0.15), darker(b["colour"], 0.4)]), ow),
        shape(front, _bowl_paint(p, b), ow),
        group("".join(dots), clip=clip),
        group(line("M0 124Q193 190 386 124", lighter(b["colour"], 0.35), 10, 0.7), clip=clip),
        # the white lip of the front rim
        shape(f"M{f2(cx - rx)} {f2(y)}A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx + rx)} {f2(y)}"
              f"L{f2(cx + rx - lip)} {f2(y + 2)}A{f2(rx - lip)} {f2(ry - lip * 0.8)} 0 0 1 {f2(cx - rx + lip)} {f2(y + 2)}Z",
              p.lin(["#ffffff", "#e3f4ff"]), ow * 0.75),
        shine(cx - rx * 0.72, y + 95, 16, 44, 0.55, 18),
        shine(cx - rx * 0.5, y + 150, 7, 12, 0.5, 30),
    )


def in_bowl(p, cx, cy_up, content):
    """Content drawn in bowl coordinates, placed in a 300 x 160 layer whose centre sits at
    (cx, cy_up) of the bowl (the game's y-up position)."""
    return group(content, f"translate({f2(150 - cx)} {f2(cy_up - 250)})")


def surface(grow=0.0):
    sx, sy, rx, ry = SURFACE
    return sx, sy, rx * (1 + grow), ry * (1 + grow)


ISLAND = (193, 92, 60, 15)  # where the flour heap pokes out of the milk


def bowl_flour(p, at):
    ow = 5
    dome = smooth([(101, 104), (120, 90), (150, 83), (176, 79), (196, 77), (220, 80), (246, 85), (272, 94), (288, 106),
                   (250, 120), (193, 124), (130, 120)])
    p.add(in_bowl(p, *at, shape(dome, p.lin(["#ffffff", "#f4ede0"]), ow, outline="#c9b99e")
                  + path(ell(206, 88, 28, 6), "#ffffff", opacity=0.9)
                  + path("M140 98Q170 92 190 98M220 102Q246 96 266 102", "none", "#e6dccb", 3)))


def _milk_mask(p, at):
    sx, sy, rx, ry = surface()
    ix, iy, irx, iry = ISLAND
    return p.mask(in_bowl(p, *at, path(ell(sx, sy, rx, ry), "#ffffff") + path(ell(ix, iy, irx, iry), "#000000")))


def bowl_milk_lower(p, at):
    sx, sy, rx, ry = surface()
    m = _milk_mask(p, at)
    p.add(group(in_bowl(p, *at, path(ell(sx, sy, rx, ry), p.lin(["#ffffff", C["milk"], "#e5ecf8"]))
                        + path(ell(ISLAND[0], ISLAND[1] + 2, ISLAND[2] + 8, ISLAND[3] + 5), "none", "#dfe7f3", 6)), mask=m))


def bowl_milk_upper(p, at):
    sx, sy, rx, ry = surface()
    m = _milk_mask(p, at)
    p.add(group(in_bowl(p, *at,
                        path(ell(sx, sy, rx, ry), "none", "#d5deee", 5)
                        + shine(sx - rx * 0.55, sy - ry * 0.2, rx * 0.2, ry * 0.22, 0.95, -6)
                        + shine(sx + rx * 0.5, sy + ry * 0.2, rx * 0.12, ry * 0.14, 0.8, -6)
                        + line(f"M{f2(sx - rx * 0.3)} {f2(sy + ry * 0.55)}Q{f2(sx)} {f2(sy + ry * 0.75)} {f2(sx + rx * 0.3)} {f2(sy + ry * 0.55)}",
                               "#ffffff", 5, 0.9)), mask=m))


def bowl_sugar(p, at):
    sx, sy, rx, ry = surface()
    out = [path(ell(193, 88, 44, 10), "#ffffff", opacity=0.9)]
    for i, (x, y) in enumerate(scatter(31, 46, 190, 92, 85, 20, 7)):
        s = 3 + (i % 3)
        out.append(f'<rect x="{f2(x - s / 2)}" y="{f2(y - s / 2)}" width="{s}" height="{s}" fill="#ffffff" stroke="#c8d3e6" '
                   f'stroke-width="1.2" transform="rotate({(i * 37) % 90} {f2(x)} {f2(y)})"/>')
    for x, y, r in [(160, 84, 7), (230, 90, 6), (196, 80, 5), (130, 96, 5)]:
        out.append(sparkle(x, y, r, "#ffffff"))
    p.add(in_bowl(p, *at, "".join(out)))


def bowl_baking_powder(p, at):
    out = [path(ell(186, 94, 50, 11), "#fffdf3", opacity=0.8)]
    for i, (x, y) in enumerate(scatter(41, 70, 186, 94, 70, 16, 4)):
        out.append(path(circ(x, y, 1.6 + (i % 3) * 0.6), "#fff6dc", "#e3d3ad", 0.8))
    p.add(in_bowl(p, *at, "".join(out)))


# Batter frames: lumps, flour streaks and yolks fade away as it gets mixed.
BATTER_STEPS = [
    {"tone": "#f6e7bf", "lumps": 14, "streaks": 6, "yolks": 2, "swirl": 0, "gloss": 0.3},
    {"tone": "#f7e0aa", "lumps": 10, "streaks": 5, "yolks": 2, "swirl": 0, "gloss": 0.35},
    {"tone": "#f7da9a", "lumps": 7, "streaks": 3, "yolks": 1, "swirl": 0.5, "gloss": 0.4},
    {"tone": "#f7d58b", "lumps": 4, "streaks": 2, "yolks": 0, "swirl": 0.7, "gloss": 0.45},
    {"tone": "#f6cf7c", "lumps": 1, "streaks": 0, "yolks": 0, "swirl": 1.0, "gloss": 0.5},
    {"tone": "#f5c96e", "lumps": 0, "streaks": 0, "yolks": 0, "swirl": 0.25, "gloss": 0.6},
]


def bowl_batter(p, step, at=(193, 194)):
    k = BATTER_STEPS[step]
    sx, sy, rx, ry = surface(0.02)
    tone = k["tone"]
    out = [path(ell(sx, sy, rx, ry), p.rad([(0, lighter(tone, 0.25)), (1, darker(tone, 0.06))], cx=0.45, cy=0.4, r=0.6)),
           path(ell(sx, sy, rx, ry), "none", darker(tone, 0.2), 4)]
    r = rng(100 + step)
    for _ in range(k["streaks"]):
        x, y = sx + r.uniform(-0.6, 0.5) * rx, sy + r.uniform(-0.5, 0.4) * ry
        L = r.uniform(20, 46)
        out.append(line(f"M{f2(x)} {f2(y)}q{f2(L / 2)} {f2(-r.uniform(2, 7))} {f2(L)} 0", "#fffaf0", r.uniform(4, 7), 0.9))
    for x, y in scatter(200 + step, k["lumps"], sx, sy, rx * 0.75, ry * 0.6, 22):
        s = r.uniform(5, 9)
        out.append(path(blob(x, y, s, s * 0.6, 0.12, 3, r.uniform(0, 6)), lighter(tone, 0.35), darker(tone, 0.25), 2))
        out.append(path(circ(x - s * 0.3, y - s * 0.25, s * 0.25), "#ffffff", opacity=0.8))
    for i in range(k["yolks"]):
        x, y = sx + (-0.35 + 0.6 * i) * rx, sy + (0.05 - 0.2 * i) * ry
        out.append(path(ell(x, y, 15, 7), C["yolk"], darker(C["yolk"], 0.35), 2.5))
        out.append(path(ell(x - 5, y - 2, 4, 2), "#ffffff", opacity=0.8))
    if k["swirl"]:
        sw = k["swirl"]
        d = (f"M{f2(sx - rx * 0.55 * sw)} {f2(sy)}Q{f2(sx - rx * 0.3 * sw)} {f2(sy - ry * 0.7 * sw)} {f2(sx + rx * 0.1)} {f2(sy - ry * 0.45 * sw)}"
             f"Q{f2(sx + rx * 0.45 * sw)} {f2(sy - ry * 0.1)} {f2(sx + rx * 0.15 * sw)} {f2(sy + ry * 0.3 * sw)}"
             f"Q{f2(sx - rx * 0.1)} {f2(sy + ry * 0.45 * sw)} {f2(sx - rx * 0.12 * sw)} {f2(sy + ry * 0.05)}")
        out.append(line(d, darker(tone, 0.12), 5, 0.55))
        out.append(line(d, lighter(tone, 0.5), 2.5, 0.8))
    out.append(shine(sx - rx * 0.5, sy - ry * 0.3, rx * 0.2, ry * 0.18, k["gloss"], -5))
    out.append(shine(sx + rx * 0.35, sy - ry * 0.45, rx * 0.08, ry * 0.1, k["gloss"] * 0.8, -5))
    p.add(in_bowl(p, *at, "".join(out)))


# ---------------------------------------------------------------- flour bag (190 x 230)

BAG = {"cx": 95, "top": 58, "rx": 73, "ry": 16, "bottom": 222, "flare": 7}


def _bag_body(b, front_only=False):
    cx, t, rx, ry, bt, fl = b["cx"], b["top"], b["rx"], b["ry"], b["bottom"], b["flare"]
    left, right = cx - rx, cx + rx
    lower = (f"L{f2(right + fl)} {f2(bt - 18)}Q{f2(right + fl)} {f2(bt)} {f2(right - 14)} {f2(bt)}"
             f"H{f2(left + 14)}Q{f2(left - fl)} {f2(bt)} {f2(left - fl)} {f2(bt - 18)}Z")
    if front_only:
        return f"M{f2(left)} {f2(t)}A{f2(rx)} {f2(ry)} 0 0 0 {f2(right)} {f2(t)}" + lower
    return f"M{f2(left)} {f2(t)}A{f2(rx)} {f2(ry)} 0 0 1 {f2(right)} {f2(t)}" + lower


KRAFT = "#f2d6a2"


def flour_back(p):
    b = BAG
    ow = 6
    p.add(shape(_bag_body(b), p.lin([KRAFT, "#e3be82"]), ow))
    p.add(shape(ell(b["cx"], b["top"], b["rx"], b["ry"]), p.lin(["#8a5a2e", "#c79a62"]), ow))


def flour_heap(p, colour="#ffffff", shade="#efe6d6", seed=5):
    """A soft white mound filling a 150 x 60 picture (used for flour and sugar)."""
    w, h = p.w, p.h
    dome = smooth([(8, h - 16), (28, h - 34), (52, 16), (76, 8), (100, 14), (124, 30), (142, h - 18), (120, h - 8), (75, h - 5), (30, h - 8)])
    p.add(shape(dome, p.lin([colour, shade]), 4, outline="#c9b99e"))
    p.add(path(ell(66, 20, 18, 6), "#ffffff", opacity=0.9))
    p.add(path(f"M36 {h - 22}Q60 {h - 30} 82 {h - 24}M92 {h - 18}Q110 {h - 26} 126 {h - 20}", "none", shade, 3))


def flour_front(p):
    b = BAG
    ow = 6
    cx, t, rx, ry = b["cx"], b["top"], b["rx"], b["ry"]
    p.add(shape(_bag_body(b, True), p.lin([lighter(KRAFT, 0.2), KRAFT, "#ddb374"], x1=0, y1=0, x2=1, y2=0), ow))
    # folded paper rim
    p.add(shape(f"M{f2(cx - rx)} {f2(t)}A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx + rx)} {f2(t)}L{f2(cx + rx + 2)} {f2(t + 20)}"
                f"A{f2(rx + 2)} {f2(ry)} 0 0 1 {f2(cx - rx - 2)} {f2(t + 20)}Z", "#fbe6bf", ow * 0.8))
    # round label with a wheat ear
    lx, ly = cx, 148
    p.add(shape(circ(lx, ly, 46), "#ffffff", ow * 0.8), path(circ(lx, ly, 38), "none", C["sky_deep"], 4))
    p.add(line(f"M{lx} {ly + 30}Q{lx - 2} {ly} {lx + 2} {ly - 30}", darker(C["yellow"], 0.35), 4))
    for k in range(4):
        yy = ly - 22 + k * 12
        for side in (-1, 1):
            p.add(shape(ell(lx + side * 9, yy, 6, 10), C["yellow"], 2.5).replace(
                "/>", f' transform="rotate({side * 30} {f2(lx + side * 9)} {f2(yy)})"/>'))
    p.add(shape(ell(lx, ly - 32, 5, 9), C["yellow"], 2.5))
    p.add(shine(cx - rx * 0.55, 120, 8, 40, 0.4, 4))
    p.add(path(f"M{f2(cx - rx + 10)} 212H{f2(cx + rx - 10)}", "none", "#c99a5a", 3))


# ---------------------------------------------------------------- milk jug (180 x 210)


def milk_jug(p, shadow):
    ow = 6
    if shadow:
        p.add(soft_shadow(p, 92, 200, 70, 8))
    body = ("M34 44Q28 70 26 110Q22 172 44 192Q52 198 66 198H118Q132 198 140 192Q162 172 158 110Q156 70 150 44Z")
    p.add(path("M148 70C170 68 172 150 146 152", "none", OUTLINE, 26))
    p.add(path("M148 70C170 68 172 150 146 152", "none", "#ffffff", 14))
    p.add(shape(body, p.lin(["#ffffff", "#e7eef9"], x1=0, y1=0, x2=1, y2=0), ow))
    clip = p.clip(path(body))
    spots = "".join(path(blob(x, y, rx, ry, 0.12, 4, ph), "#3d4f7a") for x, y, rx, ry, ph in
                    [(60, 120, 16, 12, 0), (122, 150, 18, 13, 1), (128, 92, 11, 9, 2), (48, 176, 12, 9, 3)])
    p.add(group(spots + path("M0 44H180V70H0Z", C["sky_deep"]), clip=clip))
    # rim with the spout reaching the left edge (the pour point is there)
    p.add(shape("M40 36Q18 28 4 30Q0 31 2 36Q14 44 28 60Z", p.lin(["#ffffff", "#e7eef9"]), ow))
    p.add(shape(ell(92, 42, 58, 11), p.lin(["#dfe8f5", "#ffffff"]), ow))
    p.add(path(ell(92, 43, 48, 7), "#f8fbff"))
    p.add(shine(46, 110, 8, 34, 0.6, 6))
    p.add(path(circ(92, 132, 18), C["sky"], OUTLINE, 4),
          path("M92 120Q104 134 92 144Q80 134 92 120Z", "#ffffff"))


# ---------------------------------------------------------------- sugar bowl (190 x 150)

SUGAR = {"cx": 95, "rim_y": 66, "rx": 78, "ry": 20, "bottom": 132, "lip": 7, "colour": C["pink"]}


def _sugar_body(s, front):
    cx, y, rx, ry, bt = s["cx"], s["rim_y"], s["rx"], s["ry"], s["bottom"]
    sweep = "0 0 0" if front else "0 0 1"
    return (f"M{f2(cx - rx)} {f2(y)}A{f2(rx)} {f2(ry)} {sweep} {f2(cx + rx)} {f2(y)}"
            f"C{f2(cx + rx)} {f2(y + 48)} {f2(cx + rx * 0.55)} {f2(bt)} {f2(cx)} {f2(bt)}"
            f"C{f2(cx - rx * 0.55)} {f2(bt)} {f2(cx - rx)} {f2(y + 48)} {f2(cx - rx)} {f2(y)}Z")


def sugar_back(p):
    s = SUGAR
    ow = 6
    p.add(shape(_sugar_body(s, False), s["colour"], ow))
    p.add(shape(ell(s["cx"], s["rim_y"], s["rx"] - s["lip"], s["ry"] - s["lip"] * 0.6),
                p.lin([darker(s["colour"], 0.3), lighter(s["colour"], 0.6)]), ow * 0.6))


def sugar_front(p, shadow):
    s = SUGAR
    ow = 6
    cx, y, rx, ry, lip = s["cx"], s["rim_y"], s["rx"], s["ry"], s["lip"]
    if shadow:
        p.add(soft_shadow(p, cx, 142, 58, 6))
    p.add(shape(rrect(cx - 34, 126, 68, 16, 6), darker(s["colour"], 0.3), ow))
    p.add(shape(_sugar_body(s, True), p.lin([lighter(s["colour"], 0.25), s["colour"], darker(s["colour"], 0.12)], x1=0, y1=0, x2=1, y2=0), ow))
    p.add(shape(f"M{f2(cx - rx)} {f2(y)}A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx + rx)} {f2(y)}L{f2(cx + rx - lip)} {f2(y)}"
                f"A{f2(rx - lip)} {f2(ry - lip * 0.6)} 0 0 1 {f2(cx - rx + lip)} {f2(y)}Z", "#ffffff", ow * 0.7))
    p.add(shape(rrect(cx - 44, 90, 88, 28, 12), "#ffffff", 4))
    p.add(lettering(p, "SUGAR", cx, 104, 17, fill=C["pink"], ow=2.2, shadow=False))
    p.add(shine(cx - rx * 0.68, y + 30, 6, 14, 0.55, 20))


def sugar_heap(p):
    flour_heap(p, "#ffffff", "#e8eef8")
    for i, (x, y) in enumerate(scatter(9, 14, 75, 30, 55, 16, 10)):
        p.add(f'<rect x="{f2(x - 2)}" y="{f2(y - 2)}" width="4" height="4" fill="#ffffff" stroke="#c8d3e6" stroke-width="1" '
              f'transform="rotate({i * 23} {f2(x)} {f2(y)})"/>')
    p.add(sparkle(58, 18, 6), sparkle(98, 24, 5))


# ---------------------------------------------------------------- baking powder shaker (150 x 240)


def shaker(p, shadow):
    ow = 6
    if shadow:
        p.add(soft_shadow(p, 75, 230, 58, 7))
    x0, x1, top, bt = 26, 124, 62, 226
    body = rrect(x0, top, x1 - x0, bt - top, 16)
    p.add(shape(body, p.lin([lighter(C["red"], 0.2), C["red"], darker(C["red"], 0.15)], x1=0, y1=0, x2=1, y2=0), ow))
    p.add(shape(rrect(x0 + 6, 104, x1 - x0 - 12, 84, 12), "#ffffff", 4))
    # a little cupcake rising on the label
    p.add(shape("M58 160H92L88 178H62Z", C["sky_deep"], 3.5))
    p.add(shape(blob(75, 150, 22, 14, 0.1, 5), C["pink"], 3.5))
    p.add(path(circ(75, 134, 5), C["red"], OUTLINE, 2.5))
    for k in (-1, 0, 1):
        p.add(line(f"M{75 + k * 18} 126l{k * 4} -10", C["orange"], 3))
    p.add(sparkle(50, 124, 6, C["yellow"]), sparkle(102, 140, 5, C["yellow"]))
    # domed cap with holes
    p.add(shape("M30 66Q30 40 50 32Q75 22 100 32Q120 40 120 66Z", p.lin([C["steel"], C["steel_dark"]]), ow))
    p.add(shape(rrect(24, 56, 102, 16, 7), C["steel_dark"], ow * 0.8))
    for x, y in [(61, 31), (75, 28), (89, 31), (68, 40), (82, 40), (55, 44), (95, 44)]:
        p.add(path(circ(x, y, 2.6), OUTLINE))
    p.add(shine(44, 120, 6, 40, 0.4, 0), shine(50, 40, 10, 4, 0.7, -20))


# ---------------------------------------------------------------- egg plate and eggs


def small_plate(p):
    p.add(food.plate(p, 128, 66, 122, 44, 6, rim=C["yellow"]))


EGG = (65, 75, 48, 60)  # centre and half sizes of the drawn egg in its 130 x 150 canvas


def _egg_path(cx, cy, rx, ry):
    return (f"M{f2(cx)} {f2(cy - ry)}C{f2(cx + rx * 0.8)} {f2(cy - ry)} {f2(cx + rx)} {f2(cy + ry * 0.05)} {f2(cx + rx)} {f2(cy + ry * 0.3)}"
            f"C{f2(cx + rx)} {f2(cy + ry * 0.8)} {f2(cx + rx * 0.55)} {f2(cy + ry)} {f2(cx)} {f2(cy + ry)}"
            f"C{f2(cx - rx * 0.55)} {f2(cy + ry)} {f2(cx - rx)} {f2(cy + ry * 0.8)} {f2(cx - rx)} {f2(cy + ry * 0.3)}"
            f"C{f2(cx - rx)} {f2(cy + ry * 0.05)} {f2(cx - rx * 0.8)} {f2(cy - ry)} {f2(cx)} {f2(cy - ry)}Z")


SHELL = ["#fffaf0", "#f3e3c6"]


def egg_whole(p):
    cx, cy, rx, ry = EGG
    p.add(shape(_egg_path(cx, cy, rx, ry), p.rad([(0, SHELL[0]), (0.7, SHELL[0]), (1, SHELL[1])], cx=0.42, cy=0.38, r=0.65), 5))
    p.add(shine(cx - rx * 0.42, cy - ry * 0.45, rx * 0.18, ry * 0.22, 0.9, -25))
    for x, y in [(cx + 16, cy + 20), (cx - 10, cy + 34), (cx + 26, cy - 6)]:
        p.add(path(circ(x, y, 2.2), "#e8d2ad"))


CRACK = [(-48, 8), (-34, -4), (-22, 10), (-10, -6), (2, 10), (14, -4), (26, 10), (38, -4), (48, 6)]


def egg_cracked(p):
    egg_whole(p)
    cx, cy, _, _ = EGG
    d = "M" + " L".join(f"{f2(cx + x)} {f2(cy + y)}" for x, y in CRACK)
    p.add(line(d, OUTLINE, 4.5))
    p.add(line("M" + " L".join(f"{f2(cx + x)} {f2(cy + y + 3)}" for x, y in CRACK[2:7]), "#ffffff", 1.5, 0.7))


def egg_splitting(p):
    """The shell opens along the crack: the top tips up and left, the bottom sinks, and the
    yolk with its white drops out in front of the bottom half."""
    cx, cy, rx, ry = EGG
    zig = [(cx + x, cy + y) for x, y in CRACK]
    full = _egg_path(cx, cy, rx, ry)
    top_clip = p.clip(path(poly([(0, 0), (p.w, 0), (p.w, zig[-1][1])] + zig[::-1] + [(0, zig[0][1])])))
    bot_clip = p.clip(path(poly([(0, p.h), (p.w, p.h), (p.w, zig[-1][1])] + zig[::-1] + [(0, zig[0][1])])))
    shell_fill = p.rad([(0, SHELL[0]), (0.7, SHELL[0]), (1, SHELL[1])], cx=0.42, cy=0.38, r=0.65)
    inside = "#f6ecd9"
    bottom = group(path(full, shell_fill, OUTLINE, 5) + path(poly(zig + [(zig[-1][0], zig[-1][1] + 8), (zig[0][0], zig[0][1] + 8)]), inside),
                   clip=bot_clip)
    p.add(group(bottom, f"translate(2 10) rotate(8 {cx} {cy + 40})"))
    # white and yolk falling out
    p.add(shape(blob(cx + 4, cy + 22, 26, 24, 0.12, 4, 0.7), "#fffdf6", 3.5, outline="#d9cbb0"))
    p.add(shape(circ(cx + 6, cy + 26, 15), p.rad([(0, "#ffd25a"), (1, C["yolk"])], cx=0.4, cy=0.35), 3.5))
    p.add(path(ell(cx + 1, cy + 20, 5, 3), "#ffffff", opacity=0.85))
    top = group(path(full, shell_fill, OUTLINE, 5) + shine(cx - rx * 0.42, cy - ry * 0.45, rx * 0.18, ry * 0.22, 0.9, -25),
                clip=top_clip)
    p.add(group(top, f"translate(-3 -1) rotate(-24 {cx - 30} {cy})"))
    p.add(line(f"M{cx - 50} {cy + 40}l-6 4M{cx + 50} {cy - 30}l6 -4", OUTLINE, 3, 0.6))


def egg_in_batter(p):
    cx, cy = 65, 100
    p.add(shape(blob(cx, cy, 52, 20, 0.08, 5, 1.0), p.lin(["#ffffff", "#f4f0e6"]), 4, outline="#d9cbb0"))
    p.add(shape(ell(cx + 4, cy - 4, 20, 13), p.rad([(0, "#ffd65e"), (0.8, C["yolk"]), (1, "#f29a14")], cx=0.4, cy=0.35), 4))
    p.add(path(ell(cx - 3, cy - 9, 6, 3.5), "#ffffff", opacity=0.85))
    p.add(path(ell(cx - 26, cy + 2, 10, 4), "#ffffff", opacity=0.9))


# ---------------------------------------------------------------- hand mixer (240 x 420)


def _mixer_body(p):
    ow = 7
    col = C["mint"]
    out = [
        # handle loop on top
        path("M50 112C44 50 72 26 120 26C172 26 200 50 192 112", "none", OUTLINE, 44),
        path("M50 112C44 50 72 26 120 26C172 26 200 50 192 112", "none", darker(col, 0.12), 30),
        path("M60 100C58 60 82 40 120 40C160 40 182 60 180 100", "none", lighter(col, 0.35), 8, opacity=0.7),
        # motor housing
        shape("M22 120Q22 92 54 90H186Q218 92 218 124V176Q218 232 170 236H70Q22 232 22 176Z",
              p.lin([lighter(col, 0.35), col, darker(col, 0.15)]), ow),
        path(rrect(36, 100, 168, 36, 18), "#ffffff", opacity=0.3),
        shine(60, 112, 20, 7, 0.7, -8),
    ]
    for k in range(4):
        out.append(line(f"M{150 + k * 14} 150V200", darker(col, 0.35), 5))
    out += [
        shape(circ(90, 172, 24), p.lin([lighter(C["pink"], 0.3), C["pink"]]), 5),
        shine(84, 164, 7, 4, 0.8, -30),
        # collar where the beaters go in
        shape(rrect(60, 228, 120, 22, 10), darker(col, 0.3), ow * 0.8),
    ]
    return "".join(out)


def _whisk(cx, top, bottom, w, colour):
    out = [path(rrect(cx - 5, top, 10, 66, 5), colour, OUTLINE, 4)]
    y0 = top + 62
    for k in (1.0, 0.55, 0.15):
        d = f"M{f2(cx)} {f2(y0)}C{f2(cx - w * k)} {f2(y0 + 30)} {f2(cx - w * k)} {f2(bottom)} {f2(cx)} {f2(bottom)}" \
            f"C{f2(cx + w * k)} {f2(bottom)} {f2(cx + w * k)} {f2(y0 + 30)} {f2(cx)} {f2(y0)}"
        out.append(line(d, OUTLINE, 7))
        out.append(line(d, colour, 3.5))
    return "".join(out)


def mixer(p, running):
    steel = "#dfe7ee"
    if running:
        for cx in (92, 148):
            p.add(path(rrect(cx - 5, 246, 10, 66, 5), steel, OUTLINE, 4))
            p.add(group(path(ell(cx, 358, 40, 56), "#ffffff", opacity=0.5) + path(ell(cx, 358, 28, 50), C["steel"], opacity=0.6),
                        filt=p.blur(4)))
            for k in (-1, 1):
                p.add(line(f"M{cx - 36} {358 + k * 24}Q{cx} {358 + k * 34} {cx + 36} {358 + k * 24}", C["steel_dark"], 4, 0.7))
        for x, y, s in [(30, 330, 1), (210, 330, -1), (24, 380, 1), (216, 380, -1)]:
            p.add(line(f"M{x} {y - 16}Q{x - s * 14} {y} {x} {y + 16}", OUTLINE, 5, 0.6))
        p.add(sparkle(40, 280, 8, C["yellow"]), sparkle(200, 270, 7, C["yellow"]))
    else:
        p.add(_whisk(92, 246, 412, 34, steel), _whisk(148, 246, 412, 34, steel))
    p.add(_mixer_body(p))


PICTURES = [
    ("screen1_bowl_back.png", 386, 330, bowl_back),
    ("screen1_bowl_frant.png", 386, 330, bowl_front),
    ("screen1_bowl_flour.png", 300, 160, partial(bowl_flour, at=(193, 178))),
    ("screen1_bowl_milk1.png", 300, 160, partial(bowl_milk_lower, at=(199, 192))),
    ("screen1_bowl_milk.png", 300, 160, partial(bowl_milk_upper, at=(199, 192))),
    ("screen1_bowl_sugar.png", 300, 160, partial(bowl_sugar, at=(189, 197))),
    ("screen1_bowl_baking_powder.png", 300, 160, partial(bowl_baking_powder, at=(189, 186))),
    *[(f"screen1_bowl_mixed_ani_{i + 1}.png", 300, 160, partial(bowl_batter, step=i)) for i in range(6)],
    ("screen1_flour_back.png", 190, 230, flour_back),
    ("screen1_flour.png", 150, 60, flour_heap),
    ("screen1_flour_frant.png", 190, 230, flour_front),
    ("screen1_milk_shadow.png", 180, 210, partial(milk_jug, shadow=True)),
    ("screen1_milk.png", 180, 210, partial(milk_jug, shadow=False)),
    ("screen1_sugar_bowl_back.png", 190, 150, sugar_back),
    ("screen1_sugar.png", 150, 60, sugar_heap),
    ("screen1_sugar_bowl_frant.png", 190, 150, partial(sugar_front, shadow=True)),
    ("screen1_sugar_bowl_frant_1.png", 190, 150, partial(sugar_front, shadow=False)),
    ("screen1_baking_powder_shadow.png", 150, 240, partial(shaker, shadow=True)),
    ("screen1_baking_powder.png", 150, 240, partial(shaker, shadow=False)),
    ("screen1_plate.png", 256, 120, small_plate),
    ("screen1_egg_plate.png", 130, 150, egg_whole),
    ("screen1_egg_ani2.png", 130, 150, egg_cracked),
    ("screen1_egg_ani3.png", 130, 150, egg_splitting),
    ("screen1_egg_ani4.png", 130, 150, egg_in_batter),
    ("screen1_mixture.png", 240, 420, partial(mixer, running=False)),
    ("screen1_mixture1.png", 240, 420, partial(mixer, running=True)),
    ("web_close.png", 80, 80, lambda p: p.add(close_x(p, 40, 39, 37))),
]
