"""Title screen and its loading screen: backdrop, logo pieces, foods that fly in, play button,
corner badges, the new-game frame and the loading screen's backdrop, rays and bar."""

import math
from functools import partial

import food
from kit import (
    C,
    OUTLINE,
    circ,
    darker,
    f2,
    fit_size,
    group,
    lettering,
    lighter,
    line,
    METRICS,
    mix,
    outlined_line,
    path,
    poly,
    rng,
    round_button,
    round_star,
    rrect,
    shape,
    shine,
    smooth,
    soft_shadow,
    sparkle,
    sunburst,
)

# ---------------------------------------------------------------- backdrops


def gingham(p, top, bottom, vx, vy, cols, rows, colour, light="#ffffff"):
    """A checked tablecloth lying on the floor plane between rows top and bottom,
    its columns meeting at the vanishing point (vx, vy)."""
    band = mix(light, colour, 0.45)
    out = []

    def x_at(i, y):
        # column line i passes x_i at the bottom and runs towards the vanishing point
        xb = -p.w * 0.6 + (p.w * 2.2) * i / cols
        return vx + (xb - vx) * (y - vy) / (bottom - vy)

    ys = []
    for j in range(rows + 1):
        # rows get taller towards the viewer
        t = j / rows
        ys.append(top + (bottom - top) * (t * t * 0.55 + t * 0.45))
    for j in range(rows):
        for i in range(cols):
            a, b = ys[j], ys[j + 1]
            quad = [(x_at(i, a), a), (x_at(i + 1, a), a), (x_at(i + 1, b), b), (x_at(i, b), b)]
            fill = colour if (i % 2 and j % 2) else band if (i % 2 or j % 2) else light
            out.append(path(poly(quad), fill))
    return "".join(out)


def bunting(p, y, sag, colours, n, size, seed=4):
    """A string of little triangle flags hanging across the top."""
    out = [line(f"M-10 {f2(y)}Q{f2(p.w / 2)} {f2(y + 2 * sag)} {f2(p.w + 10)} {f2(y)}", OUTLINE, 4)]
    for i in range(n):
        t = (i + 0.5) / n
        x = -10 + (p.w + 20) * t
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + 2 * sag) + t * t * y
        c = colours[i % len(colours)]
        tri = poly([(x - size * 0.55, yy), (x + size * 0.55, yy), (x, yy + size * 1.1)])
        out.append(shape(tri, c, 4))
        out.append(path(circ(x, yy + size * 0.35, size * 0.12), "#ffffff", opacity=0.8))
    return "".join(out)


def splash_bg(p):
    wall_bottom = 575
    out = [
        path(f"M0 0H{p.w}V{p.h}H0Z", p.lin(["#fff6cf", "#ffe39a", "#ffcf8a"])),
    ]
    # soft wallpaper stripes
    for i in range(0, p.w, 64):
        out.append(path(f"M{i} 0h30V{wall_bottom}h-30Z", "#ffffff", opacity=0.18))
    out.append(sunburst(p, 384, 470, 640, 24, "#fffbe6", opacity=0.55, inner=40))
    out.append(path(circ(384, 470, 260), p.rad([(0, "#fffdf2", 0.95), (0.6, "#fff6d6", 0.5), (1, "#fff0c0", 0)])))
    # a little sparkle here and there on the wall
    for x, y, r in [(120, 440, 12), (660, 420, 14), (560, 140, 9), (70, 300, 8), (720, 560, 10), (300, 520, 7)]:
        out.append(sparkle(x, y, r, "#ffffff", 0.9))
    out.append(bunting(p, 8, 38, [C["strawberry"], C["yellow"], C["sky_deep"], C["green"], C["pink"], C["orange"]], 13, 36))
    # the table with its checked cloth
    out.append(path(f"M0 {wall_bottom - 14}H{p.w}V{wall_bottom + 8}H0Z", C["wood_dark"], OUTLINE, 5))
    out.append(gingham(p, wall_bottom, p.h, 384, -900, 22, 9, "#ff6f7d"))
    out.append(path(f"M0 {wall_bottom}H{p.w}", "none", OUTLINE, 6))
    out.append(path(f"M0 {wall_bottom}H{p.w}V{p.h}H0Z", p.lin([(0, OUTLINE, 0.22), (0.25, OUTLINE, 0), (1, "#ffffff", 0)])))
    p.add(*out)


def loading_bg(p):
    out = [path(f"M0 0H{p.w}V{p.h}H0Z", p.lin(["#ffcf6b", "#ffa35c", "#ff7f8e"]))]
    out.append(path(circ(384, 379, 420), p.rad([(0, "#fff4c2", 0.8), (1, "#fff4c2", 0)])))
    r = rng(11)
    for _ in range(46):
        x, y = r.uniform(20, p.w - 20), r.uniform(20, p.h - 20)
        s = r.uniform(6, 16)
        if r.random() < 0.5:
            out.append(path(round_star(x, y, s, s * 0.5), "#fff7d6", opacity=r.uniform(0.45, 0.85)))
        else:
            out.append(sparkle(x, y, s, "#ffffff", r.uniform(0.4, 0.8)))
    for i in range(0, 9):
        out.append(path(circ(60 + i * 90, p.h + 20, 70), "#ffffff", opacity=0.18))
    p.add(*out)


def rays(p, colour, n, opacity, inner=0.0):
    r = p.w / 2
    p.add(sunburst(p, r, r, r, n, colour, opacity=opacity, inner=inner))


def loading_bar_back(p):
    h = p.h - 6
    p.add(
        path(rrect(3, 5, p.w - 6, h, h / 2), OUTLINE, opacity=0.3),
        shape(rrect(3, 3, p.w - 6, h, h / 2), p.lin([darker(C["wood"], 0.35), C["wood_dark"]]), 4),
        path(rrect(10, 10, p.w - 20, h - 14, (h - 14) / 2), p.lin([darker(C["wood_dark"], 0.4), darker(C["wood"], 0.2)])),
    )


def loading_bar_fill(p):
    h = p.h - 4
    clip = p.clip(path(rrect(2, 2, p.w - 4, h, h / 2)))
    stripes = "".join(
        path(poly([(x, 0), (x + 18, 0), (x + 18 - p.h, p.h), (x - p.h, p.h)]), C["yellow"]) for x in range(0, p.w + 40, 36)
    )
    p.add(
        path(rrect(2, 2, p.w - 4, h, h / 2), C["green"]),
        group(stripes, clip=clip, opacity=0.8),
        path(rrect(8, 4, p.w - 16, h * 0.35, h * 0.2), "#ffffff", opacity=0.45),
        path(rrect(2, 2, p.w - 4, h, h / 2), "none", darker(C["green"], 0.4), 2.5),
    )


# ---------------------------------------------------------------- logo


def title_board(p):
    """The rounded sign that carries the lettering; its top right stays open so the sun disc
    (behind it) peeks out there."""
    ow = 7
    x, y, w, h = 14, 58, 386, 208
    body = rrect(x, y, w, h, 56)
    out = [
        path(rrect(x, y + 9, w, h, 56), OUTLINE, opacity=0.3),
        shape(body, p.lin([lighter(C["pink"], 0.25), C["pink"], "#f06aa8"]), ow),
        path(rrect(x + 16, y + 16, w - 32, h - 32, 42), "none", "#ffffff", 4, opacity=0.55),
    ]
    # cream icing dripping from the top edge
    drips = [(50, 26), (92, 40), (140, 22), (190, 46), (240, 28), (292, 38), (342, 24)]
    d = f"M{x + 30} {y + 3}"
    for cx, L in drips:
        d += f"L{cx - 14} {y + 10}Q{cx - 14} {y + L} {cx} {y + L}Q{cx + 14} {y + L} {cx + 14} {y + 10}"
    d += f"L{x + w - 30} {y + 3}Q{x + w / 2} {y - 8} {x + 30} {y + 3}Z"
    out.append(shape(d, "#fff8ee", 5))
    # sprinkles
    r = rng(7)
    for _ in range(22):
        sx, sy = r.uniform(x + 40, x + w - 40), r.uniform(y + 150, y + h - 30)
        a = r.uniform(0, 180)
        c = r.choice([C["yellow"], C["sky"], "#ffffff", C["mint"], C["purple"]])
        out.append(line(f"M{f2(sx - 5)} {f2(sy)}h10", c, 5, 0.9).replace("/>", f' transform="rotate({f2(a)} {f2(sx)} {f2(sy)})"/>'))
    out.append(shine(x + 56, y + 62, 26, 8, 0.45, -12))
    p.add(*out)
    # three little food friends along the bottom of the sign
    from kit import face

    cy = y + h - 56
    p.add(food.strawberry(p, x + 72, cy + 2, 30, 4.5, rot=-14))
    p.add(face(x + 72, cy + 8, 34, "smile"))
    p.add(food.pancake(p, x + w / 2, cy - 8, 66, 22, 16, 3, 4.5, seed=5, specks=False))
    p.add(food.butter_pat(p, x + w / 2 + 30, cy - 20, 26, 15, 3))
    p.add(face(x + w / 2 - 6, cy - 10, 46, "open"))
    p.add(food.blueberry(p, x + w - 84, cy + 10, 22, 4) + food.blueberry(p, x + w - 50, cy - 2, 18, 4))
    p.add(face(x + w - 84, cy + 12, 26, "smile", blush=False))


def bouncy_word(p, word, cx, cy, size, colours, ow, tilt=5.0, hop=0.06, spacing=-0.02):
    """A word whose letters tilt and hop alternately; each letter has its own colour."""
    widths = [METRICS.width(ch, size) + spacing * size for ch in word]
    total = sum(widths) - spacing * size
    x = cx - total / 2
    base = cy + size * 0.35
    layers = ([], [], [])
    for i, (ch, w) in enumerate(zip(word, widths)):
        lx = x + w / 2
        ly = base + (hop * size if i % 2 else -hop * size * 0.4)
        rot = tilt if i % 2 else -tilt
        col = colours[i % len(colours)]
        tr = f'transform="rotate({f2(rot)} {f2(lx)} {f2(ly - size * 0.35)})"'
        a = f'x="{f2(lx)}" y="{f2(ly)}" font-family="Quicksand" font-weight="bold" font-size="{f2(size)}" text-anchor="middle" {tr}'
        layers[0].append(f'<text {a} dy="{f2(size * 0.07)}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{f2(2 * ow)}" '
                         f'stroke-linejoin="round" opacity="0.5">{ch}</text>')
        layers[1].append(f'<text {a} fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{f2(2 * ow)}" stroke-linejoin="round">{ch}</text>')
        grad = p.lin([lighter(col, 0.45), col, darker(col, 0.12)], units=None)
        gloss = (
            f'<text {a} fill="{grad}">{ch}</text>'
            f'<text {a} fill="none" stroke="#ffffff" stroke-width="{f2(size * 0.05)}" stroke-linejoin="round" opacity="0.35" '
            f'dx="{f2(-size * 0.02)}" dy="{f2(-size * 0.02)}">{ch}</text>'
        )
        layers[2].append(gloss)
        x += w
    return "".join("".join(layer) for layer in layers)


def title_lettering(p):
    size = fit_size("Pancake", p.w - 40, 100)
    p.add(bouncy_word(p, "Pancake", p.w / 2, p.h / 2 - 2, size, [C["yellow"], C["orange"], "#ffb92e"], ow=size * 0.11))


def sun_disc(p, cx=None, cy=None, r=None):
    """A round golden pancake sun: rounded rays, a butter pat and a happy face."""
    cx = p.w / 2 if cx is None else cx
    cy = p.h / 2 if cy is None else cy
    r = (p.w / 2 - 4) if r is None else r
    ow = max(3.5, r * 0.07)
    bumps = []
    n = 12
    for i in range(n * 2):
        a = 2 * math.pi * i / (n * 2)
        rr = r if i % 2 == 0 else r * 0.8
        bumps.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    out = [
        shape(smooth(bumps), p.rad([(0, "#fff08a"), (1, C["orange"])], r=0.55), ow),
        shape(circ(cx, cy, r * 0.66), p.rad([(0, "#e7a04a"), (0.6, "#efb25c"), (1, "#f8cf7d")], r=0.5), ow),
        path(circ(cx, cy, r * 0.52), "none", "#d98c35", ow * 0.6, opacity=0.5),
        shine(cx - r * 0.28, cy - r * 0.32, r * 0.18, r * 0.08, 0.6, -35),
    ]
    from kit import face

    out.append(face(cx, cy + r * 0.05, r * 0.62, "open"))
    p.add(*out)


def logo(p):
    """The whole title logo (sun, board and lettering, in the title screen's register) drawn
    into one picture at a uniform scale, centred."""
    k = min(p.w / 480, p.h / 280)
    sub = _SubPic(p)
    sun_disc(sub, 387, 94, 72)
    title_board(sub)
    title_lettering_at(sub, 223, 83, 360, 120)
    dx, dy = (p.w - 480 * k) / 2, (p.h - 280 * k) / 2
    p.add(group("".join(sub.body), f"translate({f2(dx)} {f2(dy)}) scale({f2(k)})"))


def title_lettering_at(p, cx, cy, w, h):
    size = fit_size("Pancake", w - 40, 100)
    p.add(bouncy_word(p, "Pancake", cx, cy - 2, size, [C["yellow"], C["orange"], "#ffb92e"], ow=size * 0.11))


class _SubPic:
    """Draws into a parent picture's defs while keeping its own body (for scaled groups)."""

    def __init__(self, parent):
        self.parent = parent
        self.w, self.h = 480, 280
        self.ow = parent.ow
        self.body = []

    def __getattr__(self, name):
        return getattr(self.parent, name)

    def add(self, *fragments):
        self.body.extend(fragments)
        return self


# ---------------------------------------------------------------- foods that fly in


def food_stack(p):
    ow = 6
    cx = p.w / 2
    p.add(soft_shadow(p, cx, 318, 170, 16))
    p.add(food.plate(p, cx, 290, 178, 40, ow, rim=C["sky"]))
    body, tops = food.stack(p, cx, 300, 134, 38, 30, 6, ow=ow, seed=12)
    p.add(body)
    tx, ty = tops[-1]
    p.add(food.syrup_top(p, tx, ty, 134, 38, 30, ow))
    p.add(food.butter_pat(p, tx + 4, ty - 20, 64, 38, ow * 0.8))
    from kit import face

    p.add(face(cx, 226, 120, "open"))
    p.add(food.strawberry(p, 52, 268, 26, 4.5, rot=-20), food.blueberry(p, 322, 288, 16, 3.5), food.blueberry(p, 348, 272, 14, 3.5))
    p.add(food.strawberry(p, 330, 258, 24, 4.5, rot=18))


def food_syrup(p):
    ow = 5
    p.add(soft_shadow(p, 115, 168, 95, 9))
    # glass jug body with amber syrup
    body = (
        "M60 52Q54 70 54 96Q52 150 78 162H152Q178 150 176 96Q176 70 170 52Z"
    )
    p.add(shape("M170 74C214 70 214 140 168 140", "none", ow).replace('fill="none"', 'fill="none"'))
    p.add(outlined_line("M170 76C208 74 208 138 168 136", "#e8f6ff", 10, ow))
    p.add(shape(body, "#e8f6ff", ow))
    p.add(group(path("M40 88H190V170H40Z", p.lin([C["orange"], C["syrup"]])), clip=p.clip(path(body))))
    p.add(path("M56 88Q115 98 176 88", "none", "#ffd37a", 4))
    p.add(shine(78, 110, 9, 30, 0.5, 8))
    # metal lid with a spout
    p.add(shape("M52 38H178Q184 38 184 46V54H46V46Q46 38 52 38Z", p.lin([C["steel"], C["steel_dark"]]), ow))
    p.add(shape("M52 40L22 26Q16 24 20 32L48 52Z", C["steel"], ow))
    p.add(shape("M96 38V24Q115 14 134 24V38Z", C["steel"], ow))
    p.add(food.blueberry(p, 28, 160, 14, 3.2), food.raspberry(p, 196, 158, 15, 3.2), food.blueberry(p, 218, 166, 11, 3))


def food_strawberries(p):
    ow = 5
    p.add(soft_shadow(p, 90, 170, 70, 8))
    berries = "".join(
        food.strawberry(p, x, y, s, 4, rot=rot, seed=i)
        for i, (x, y, s, rot) in enumerate([(55, 82, 24, -25), (122, 80, 24, 20), (88, 62, 26, 0), (60, 104, 20, -10), (118, 104, 21, 15)])
    )
    p.add(food.bowl(p, 90, 104, 78, 22, 64, C["sky_deep"], ow, contents=berries))
    for x in (50, 90, 130):
        p.add(path(circ(x, 140, 5), "#ffffff", opacity=0.8))


def food_juice(p):
    ow = 5
    p.add(soft_shadow(p, 85, 192, 58, 7))
    gx, gtop, gw, gh = 32, 44, 106, 148
    g = food.glass_shape(gx, gtop, gw, gh)
    p.add(outlined_line("M96 96L126 14", "#ffffff", 9, 3.5))
    p.add(line("M104 74L112 52M116 40L122 26", C["strawberry"], 9))
    p.add(shape(g, "#eef8ff", ow))
    p.add(group(path(f"M0 70H{p.w}V{p.h}H0Z", p.lin(["#ffc23a", C["orange"]])), clip=p.clip(path(g))))
    p.add(path(f"M{gx + 4} 70Q{gx + gw / 2} 78 {gx + gw - 4} 70", "none", "#ffe07a", 4))
    p.add(shine(gx + 22, 110, 8, 34, 0.55, 5))
    p.add(food.orange_slice(p, gx + gw - 4, gtop + 4, 26, 4))


# ---------------------------------------------------------------- buttons and badges


def play_button(p):
    ow = 6
    x, y, w, h = 6, 6, p.w - 12, p.h - 22
    r = 44
    p.add(
        path(rrect(x, y + 12, w, h, r), OUTLINE, opacity=0.3),
        shape(rrect(x, y + 10, w, h, r), darker(C["green"], 0.4), ow),
        shape(rrect(x, y, w, h, r), p.lin([lighter(C["green"], 0.35), C["green"], darker(C["green"], 0.1)]), ow),
        path(rrect(x + 10, y + 8, w - 20, h * 0.44, r * 0.75), "#ffffff", opacity=0.3),
        shine(x + 40, y + 20, 20, 7, 0.7, -12),
        sparkle(x + w - 24, y + 18, 9, "#ffffff", 0.9),
    )


def play_word(p):
    size = fit_size("PLAY", p.w - 16, 62)
    # pivot is the bottom centre: sit the word on the bottom edge
    p.add(lettering(p, "PLAY", p.w / 2, p.h - size * 0.35 - 12, size, ow=size * 0.12))


def rate_badge(p):
    ow = 5
    x, y, w, h = 6, 10, p.w - 12, p.h - 20
    p.add(path(rrect(x, y + 6, w, h, 30), OUTLINE, opacity=0.3))
    p.add(shape(rrect(x, y, w, h, 30), p.lin([lighter(C["purple"], 0.3), C["purple"]]), ow))
    p.add(path(rrect(x + 8, y + 6, w - 16, h * 0.42, 22), "#ffffff", opacity=0.25))
    for i in range(5):
        sx = p.w / 2 + (i - 2) * 25
        sy = 40 + abs(i - 2) * 4
        s = 14 if i == 2 else 12
        p.add(shape(round_star(sx, sy, s, s * 0.5), C["yellow"], 3.2))
        p.add(shine(sx - s * 0.3, sy - s * 0.3, s * 0.22, s * 0.12, 0.7, -30))
    p.add(lettering(p, "RATE US", p.w / 2, 74, fit_size("RATE US", w - 24, 24), ow=3.2))


def info_button(p):
    def icon(p_, cx, cy, s):
        return (
            outlined_line(f"M{f2(cx)} {f2(cy - s * 0.02)}V{f2(cy + s * 0.3)}", "#ffffff", s * 0.2, 3)
            + path(circ(cx, cy - s * 0.3, s * 0.13), "#ffffff", OUTLINE, 3)
        )

    p.add(round_button(p, C["sky_deep"], icon))


def new_game_frame(p):
    ow = 5
    wx, wy, ws = 15, 17, 110  # the transparent window (icon shows through it)
    outer = rrect(3, 3, p.w - 6, 138, 22)
    hole = rrect(wx, wy, ws, ws, 14)
    p.add(path(outer + hole, OUTLINE, opacity=0.3, extra=' fill-rule="evenodd" transform="translate(0 5)"'))
    p.add(path(outer + hole, p.lin([C["yellow"], C["orange"]]), OUTLINE, ow, extra=' fill-rule="evenodd"'))
    # marquee bulbs around the window
    for i in range(16):
        t = i / 16
        if t < 0.25:
            bx, by = 12 + (p.w - 24) * (t / 0.25), 10
        elif t < 0.5:
            bx, by = p.w - 9, 10 + 124 * ((t - 0.25) / 0.25)
        elif t < 0.75:
            bx, by = p.w - 12 - (p.w - 24) * ((t - 0.5) / 0.25), 135
        else:
            bx, by = 9, 134 - 124 * ((t - 0.75) / 0.25)
        p.add(path(circ(bx, by, 3.2), "#fffbe0" if i % 2 else "#ffffff", opacity=0.95))
    # ribbon with the word
    p.add(shape("M4 132L22 128L22 162L12 156L4 166Z", darker(C["red"], 0.25), 4))
    p.add(shape(f"M{p.w - 4} 132L{p.w - 22} 128L{p.w - 22} 162L{p.w - 12} 156L{p.w - 4} 166Z", darker(C["red"], 0.25), 4))
    p.add(shape(rrect(14, 124, p.w - 28, 40, 12), p.lin([lighter(C["red"], 0.25), C["red"]]), 4))
    p.add(lettering(p, "NEW", p.w / 2, 144, 26, ow=3.2, shadow=False))


def new_game_icon(p):
    ow = 4
    p.add(shape(rrect(3, 3, p.w - 6, p.h - 6, 20), p.lin([lighter(C["sky"], 0.2), C["sky_deep"]]), ow))
    p.add(food.pancake(p, 51, 50, 38, 26, 12, 3, 3.5, seed=9, specks=False))
    p.add(lettering(p, "?", 51, 50, 44, ow=4.5, shadow=False))
    p.add(sparkle(82, 20, 8), sparkle(18, 84, 6))


PICTURES = [
    ("splash_bg.png", 768, 1024, splash_bg),
    ("title.png", 480, 280, title_board),
    ("title_1.png", 360, 120, title_lettering),
    ("title_2.png", 150, 150, sun_disc),
    ("food_1.png", 380, 340, food_stack),
    ("food_2.png", 240, 180, food_syrup),
    ("food_3.png", 180, 180, food_strawberries),
    ("food_4.png", 170, 200, food_juice),
    ("play_btn1.png", 206, 140, play_button),
    ("play_btn1_1.png", 120, 70, play_word),
    ("BT_Rateus_splash.png", 150, 110, rate_badge),
    ("BT_info.png", 90, 90, info_button),
    ("web_New_Game_Frame.png", 140, 170, new_game_frame),
    ("web_new_game_icon.png", 102, 102, new_game_icon),
    ("web_rays.png", 260, 260, partial(rays, colour="#fff3a0", n=16, opacity=0.9, inner=8)),
    ("loading_bg.png", 768, 1024, loading_bg),
    ("loading_rays.png", 800, 800, partial(rays, colour="#fff8d8", n=20, opacity=0.6, inner=30)),
    ("loading_bar_back.png", 486, 46, loading_bar_back),
    ("loadnig_line_inside.png", 466, 26, loading_bar_fill),
]
