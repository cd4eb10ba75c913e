"""The decoration scene's own pictures: plate, pancake stack, side plate, glass, tray, buttons."""

import math

from common import (
    FONT,
    OUTLINE,
    PALETTE,
    Pic,
    darker,
    ellipse_points,
    f2,
    lighter,
    line,
    mix,
    outline_width,
    outlined,
    shape,
    shine,
    smooth,
)

# Pancake stack inside the 340 x 292 cake canvas. The syrup, candy and fruit layers are drawn
# against the top face, so they import these numbers.
CAKE_W, CAKE_H = 340, 292
TOP_FACE = (170, 72, 162, 66)  # cx, cy, rx, ry of the top pancake's upper face
PANCAKE_THICK = 34
# (rx, x offset) per pancake, top first; the bottom two stay narrow so the cake's lower-right
# corner (under the side plate) is left transparent.
STACK = [(162, 0), (158, -3), (152, 1), (150, -2)]

# Glass canvas 170 x 250: rim, walls and base (shared by back, front and the juice fill).
GLASS_W, GLASS_H = 170, 250
GLASS_RIM_Y, GLASS_BOTTOM_Y = 40, 208
GLASS_RIM_X = (26, 144)
GLASS_BOTTOM_X = (34, 136)
GLASS_INNER_BOTTOM_Y = 195
GLASS_CORNER = 16


def glass_x_at(y):
    """Left and right wall x of the glass silhouette at height y."""
    t = (y - GLASS_RIM_Y) / (GLASS_BOTTOM_Y - GLASS_RIM_Y)
    left = GLASS_RIM_X[0] + (GLASS_BOTTOM_X[0] - GLASS_RIM_X[0]) * t
    right = GLASS_RIM_X[1] + (GLASS_BOTTOM_X[1] - GLASS_RIM_X[1]) * t
    return left, right


def glass_silhouette():
    (l0, r0), (l1, r1) = GLASS_RIM_X, GLASS_BOTTOM_X
    top, bot, c = GLASS_RIM_Y, GLASS_BOTTOM_Y, GLASS_CORNER
    rim_ry = 9
    return (
        f"M{l0} {top} A{(r0 - l0) / 2} {rim_ry} 0 0 1 {r0} {top} "
        f"L{r1} {bot - c} Q{r1} {bot} {r1 - c} {bot} L{l1 + c} {bot} Q{l1} {bot} {l1} {bot - c} Z"
    )


# ---------------------------------------------------------------- plate and cake


def plate():
    p = Pic(412, 356)
    ow = 6
    cx, cy, rx, ry = 206, 250, 200, 98
    p.add(f'<ellipse cx="{cx + 4}" cy="{cy + 6}" rx="{rx}" ry="{ry}" fill="{OUTLINE}" opacity="0.18"/>')
    rim = p.vgrad("#ffffff", "#dfeef7")
    p.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 3}" ry="{ry - 3}" fill="{rim}" stroke="{OUTLINE}" stroke-width="{ow}"/>')
    # coloured band with dots on the rim
    band = PALETTE["sky"]
    p.add(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 20}" ry="{ry - 14}" fill="none" stroke="{band}" stroke-width="8"/>'
    )
    for i in range(24):
        a = 2 * math.pi * i / 24
        x = cx + (rx - 20) * math.cos(a)
        y = cy + (ry - 14) * math.sin(a)
        p.add(f'<circle cx="{f2(x)}" cy="{f2(y)}" r="3.2" fill="#ffffff"/>')
    well = p.vgrad("#e4f0f6", "#ffffff")
    p.add(
        f'<ellipse cx="{cx}" cy="{cy + 4}" rx="{rx - 52}" ry="{ry - 36}" fill="{well}" '
        f'stroke="{mix("#b9d3e2", OUTLINE, 0.15)}" stroke-width="3"/>'
    )
    p.add(shine(cx - 110, cy - 52, 46, 10, 0.8, -12))
    return p


def pancake(p, cx, cy, rx, ry, thick, ow, seed):
    """One pancake: a puffy rounded side band and a browned top face (upper face centred at cx, cy)."""
    bulge = 3.5
    bot = cy + thick
    side = (
        f"M{f2(cx - rx)} {f2(cy)} C{f2(cx - rx - bulge)} {f2(cy + thick * 0.35)} {f2(cx - rx - bulge)} {f2(bot - thick * 0.2)} "
        f"{f2(cx - rx + 4)} {f2(bot)} A{f2(rx - 4)} {f2(ry)} 0 0 0 {f2(cx + rx - 4)} {f2(bot)} "
        f"C{f2(cx + rx + bulge)} {f2(bot - thick * 0.2)} {f2(cx + rx + bulge)} {f2(cy + thick * 0.35)} {f2(cx + rx)} {f2(cy)} "
        f"A{f2(rx)} {f2(ry)} 0 0 0 {f2(cx - rx)} {f2(cy)} Z"
    )
    out = [f'<path d="{side}" fill="{p.vgrad("#ffe7a8", "#e9b060")}" stroke="{OUTLINE}" stroke-width="{ow}" '
           f'stroke-linejoin="round"/>']
    # browned underside: a warm band along the bottom edge, inside the side shape
    clip = p.clip(f'<path d="{side}"/>')
    out.append(
        f'<g clip-path="{clip}"><ellipse cx="{f2(cx)}" cy="{f2(bot)}" rx="{f2(rx - 2)}" ry="{f2(ry)}" fill="none" '
        f'stroke="#d9923f" stroke-width="12" opacity="0.55"/></g>'
    )
    out.append(line(f"M{f2(cx - rx * 0.3)} {f2(cy + ry + thick * 0.42)} Q{f2(cx + rx * 0.05)} {f2(cy + ry + thick * 0.52)} "
                    f"{f2(cx + rx * 0.35)} {f2(cy + ry + thick * 0.36)}", "#ffffff", 3.5, 0.3))
    top_pts = ellipse_points(cx, cy, rx, ry, 72, 0.005, 7, seed)
    face = p.rgrad("#f9cd78", "#d98c34", 0.42, 0.38, 0.72)
    out.append(f'<path d="{smooth(top_pts)}" fill="{face}" stroke="{OUTLINE}" stroke-width="{f2(ow * 0.8)}"/>')
    return "".join(out)


def cake():
    p = Pic(CAKE_W, CAKE_H)
    ow = 5
    cx, cy, _, ry = TOP_FACE
    for k in reversed(range(len(STACK))):
        rx, dx = STACK[k]
        p.add(pancake(p, cx + dx, cy + k * PANCAKE_THICK, rx, ry, PANCAKE_THICK, ow, k * 1.7))
    # freckles of browning and a soft shine on the top face
    for x, y, r in [(120, 60, 9), (215, 95, 7), (250, 52, 6), (95, 100, 6), (180, 40, 5), (150, 112, 8), (270, 80, 5)]:
        p.add(f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.5}" ry="{r}" fill="#c97b2a" opacity="0.22"/>')
    p.add(shine(95, 40, 50, 14, 0.45, -10))
    return p


def snacks_plate():
    p = Pic(210, 130)
    cx, cy, rx, ry = 105, 80, 100, 44
    p.add(f'<ellipse cx="{cx + 2}" cy="{cy + 3}" rx="{rx}" ry="{ry}" fill="{OUTLINE}" opacity="0.18"/>')
    p.add(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 2}" ry="{ry - 2}" fill="{p.vgrad("#ffffff", "#ffe3f0")}" '
        f'stroke="{OUTLINE}" stroke-width="5"/>'
    )
    p.add(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 13}" ry="{ry - 9}" fill="none" '
        f'stroke="{PALETTE["pink"]}" stroke-width="5"/>'
    )
    p.add(
        f'<ellipse cx="{cx}" cy="{cy + 2}" rx="{rx - 32}" ry="{ry - 20}" fill="#fff5fa" '
        f'stroke="#f2bcd5" stroke-width="2.5"/>'
    )
    p.add(shine(cx - 55, cy - 22, 22, 5, 0.85, -10))
    return p


# ---------------------------------------------------------------- glass


def glass_back():
    """Opaque glass inside: also the eraser that cuts the glass opening, so no soft edges inside."""
    p = Pic(GLASS_W, GLASS_H)
    fill = p.vgrad("#eaf7ff", "#cfeaf8")
    p.add(f'<path d="{glass_silhouette()}" fill="{fill}"/>')
    return p


def _straw(p, below_rim_opacity):
    pts = [(104, 178), (116, 70), (118, 30), (134, 8)]
    d = f"M{pts[0][0]} {pts[0][1]} L{pts[1][0]} {pts[1][1]} Q{pts[2][0]} {pts[2][1] - 8} {pts[3][0]} {pts[3][1]}"
    clip_above = p.clip(f'<rect x="0" y="0" width="{GLASS_W}" height="{GLASS_RIM_Y}"/>')
    clip_below = p.clip(f'<rect x="0" y="{GLASS_RIM_Y}" width="{GLASS_W}" height="{GLASS_H}"/>')
    straw = (
        line(d, OUTLINE, 15)
        + line(d, "#ffffff", 10)
        + f'<path d="{d}" fill="none" stroke="{PALETTE["red"]}" stroke-width="10" stroke-dasharray="9 9"/>'
        + line(d, "#ffffff", 3, 0.5)
    )
    return (
        f'<g clip-path="{clip_above}">{straw}</g>'
        f'<g clip-path="{clip_below}" opacity="{below_rim_opacity}">{straw}</g>'
    )


def glass_front():
    p = Pic(GLASS_W, GLASS_H)
    l0, r0 = GLASS_RIM_X
    cx = (l0 + r0) / 2
    p.add(_straw(p, 0.75))
    # thick glass base that also hides the juice when it sinks past the bottom
    bl, br = glass_x_at(GLASS_INNER_BOTTOM_Y)
    base_clip = p.clip(f'<path d="{glass_silhouette()}"/>')
    p.add(
        f'<g clip-path="{base_clip}"><rect x="0" y="{GLASS_INNER_BOTTOM_Y}" width="{GLASS_W}" height="40" '
        f'fill="{p.vgrad("#f4fbff", "#bfe3f5")}"/>'
        f'<path d="M{f2(bl)} {GLASS_INNER_BOTTOM_Y} Q{cx} {GLASS_INNER_BOTTOM_Y + 7} {f2(br)} {GLASS_INNER_BOTTOM_Y}" '
        f'fill="none" stroke="#9fcbe0" stroke-width="3"/></g>'
    )
    # shine streaks on the left wall
    p.add(line(f"M{l0 + 16} {GLASS_RIM_Y + 22} L{l0 + 24} {GLASS_INNER_BOTTOM_Y - 20}", "#ffffff", 9, 0.6))
    p.add(line(f"M{l0 + 32} {GLASS_RIM_Y + 30} L{l0 + 36} {GLASS_RIM_Y + 80}", "#ffffff", 4, 0.55))
    p.add(line(f"M{r0 - 14} {GLASS_RIM_Y + 30} L{r0 - 19} {GLASS_INNER_BOTTOM_Y - 40}", "#ffffff", 4, 0.35))
    # rim ellipse and outline
    p.add(
        f'<ellipse cx="{cx}" cy="{GLASS_RIM_Y}" rx="{(r0 - l0) / 2}" ry="9" fill="none" '
        f'stroke="{OUTLINE}" stroke-width="4"/>'
    )
    p.add(f'<path d="{glass_silhouette()}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
    return p


# ---------------------------------------------------------------- tray and buttons


def selection_grid():
    p = Pic(560, 150)
    wood = p.vgrad("#e8ad6c", "#b9733f")
    p.add(
        f'<rect x="4" y="5" width="552" height="140" rx="44" fill="{wood}" stroke="{OUTLINE}" stroke-width="6"/>'
    )
    p.add('<rect x="14" y="10" width="532" height="40" rx="22" fill="#ffffff" opacity="0.18"/>')
    inner = p.vgrad("#a8683a", "#c98a52")
    p.add(
        f'<rect x="26" y="16" width="508" height="118" rx="32" fill="{inner}" stroke="{darker("#a8683a", 0.4)}" '
        f'stroke-width="3"/>'
    )
    for y, x0, x1 in [(40, 60, 240), (62, 300, 500), (92, 70, 200), (110, 260, 470), (78, 130, 280)]:
        p.add(line(f"M{x0} {y} Q{(x0 + x1) / 2} {y - 5} {x1} {y}", "#8a5430", 3, 0.35))
    for x in (16, 544):
        p.add(f'<circle cx="{x}" cy="75" r="4" fill="{darker(PALETTE["wood"], 0.5)}"/>')
    return p


def _round_button(p, colour, ow, r=None):
    c = p.w / 2
    r = r or p.w / 2 - ow
    top = p.vgrad(lighter(colour, 0.45), colour)
    return (
        f'<circle cx="{c}" cy="{c + 3}" r="{r}" fill="{OUTLINE}" opacity="0.25"/>'
        f'<circle cx="{c}" cy="{c}" r="{r}" fill="{darker(colour, 0.25)}" stroke="{OUTLINE}" stroke-width="{ow}"/>'
        f'<circle cx="{c}" cy="{c}" r="{r - ow * 1.3}" fill="{top}"/>'
        f'<path d="M{f2(c - r + ow * 1.8)} {c} A{f2(r - ow * 1.8)} {f2(r - ow * 1.8)} 0 0 1 {f2(c + r - ow * 1.8)} {c} Z" '
        f'fill="#ffffff" opacity="0.22"/>'
        + shine(c - r * 0.38, c - r * 0.52, r * 0.3, r * 0.13, 0.6, -30)
    )


def _bottle_icon(p, cx, cy, s, colour):
    ow = 4
    body = (
        f"M{f2(cx - 0.18 * s)} {f2(cy - 0.52 * s)} L{f2(cx + 0.18 * s)} {f2(cy - 0.52 * s)} "
        f"L{f2(cx + 0.18 * s)} {f2(cy - 0.3 * s)} Q{f2(cx + 0.42 * s)} {f2(cy - 0.2 * s)} {f2(cx + 0.42 * s)} {f2(cy + 0.05 * s)} "
        f"L{f2(cx + 0.42 * s)} {f2(cy + 0.42 * s)} Q{f2(cx + 0.42 * s)} {f2(cy + 0.55 * s)} {f2(cx + 0.3 * s)} {f2(cy + 0.55 * s)} "
        f"L{f2(cx - 0.3 * s)} {f2(cy + 0.55 * s)} Q{f2(cx - 0.42 * s)} {f2(cy + 0.55 * s)} {f2(cx - 0.42 * s)} {f2(cy + 0.42 * s)} "
        f"L{f2(cx - 0.42 * s)} {f2(cy + 0.05 * s)} Q{f2(cx - 0.42 * s)} {f2(cy - 0.2 * s)} {f2(cx - 0.18 * s)} {f2(cy - 0.3 * s)} Z"
    )
    out = [shape(body, p.vgrad(lighter(colour, 0.3), colour), ow)]
    out.append(
        f'<rect x="{f2(cx - 0.24 * s)}" y="{f2(cy - 0.68 * s)}" width="{f2(0.48 * s)}" height="{f2(0.2 * s)}" rx="5" '
        f'fill="{PALETTE["red"]}" stroke="{OUTLINE}" stroke-width="{ow}"/>'
    )
    out.append(
        f'<rect x="{f2(cx - 0.3 * s)}" y="{f2(cy + 0.02 * s)}" width="{f2(0.6 * s)}" height="{f2(0.3 * s)}" rx="6" '
        f'fill="#fff4d6" stroke="{OUTLINE}" stroke-width="3"/>'
    )
    out.append(f'<path d="{_heart(cx, cy + 0.17 * s, 0.09 * s)}" fill="{PALETTE["red"]}"/>')
    out.append(shine(cx - 0.25 * s, cy - 0.12 * s, 0.06 * s, 0.16 * s, 0.6, 0))
    return "".join(out)


def _heart(cx, cy, s):
    from common import heart_path

    return heart_path(cx, cy, s)


def _candies_icon(p, cx, cy, s):
    out = []
    # wrapped sweet
    w, h = 0.5 * s, 0.34 * s
    x, y = cx - 0.12 * s, cy + 0.12 * s
    out.append(
        shape(
            f"M{f2(x - w / 2)} {f2(y)} L{f2(x - w)} {f2(y - h / 2)} L{f2(x - w)} {f2(y + h / 2)} Z "
            f"M{f2(x + w / 2)} {f2(y)} L{f2(x + w)} {f2(y - h / 2)} L{f2(x + w)} {f2(y + h / 2)} Z",
            PALETTE["yellow"],
            3.5,
        )
    )
    out.append(
        f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(w / 2)}" ry="{f2(h / 2)}" fill="{PALETTE["pink"]}" '
        f'stroke="{OUTLINE}" stroke-width="3.5"/>'
    )
    out.append(line(f"M{f2(x - w / 4)} {f2(y - h / 2.4)} L{f2(x - w / 8)} {f2(y + h / 2.4)}", "#ffffff", 4, 0.8))
    out.append(line(f"M{f2(x + w / 8)} {f2(y - h / 2.4)} L{f2(x + w / 4)} {f2(y + h / 2.4)}", "#ffffff", 4, 0.8))
    # lollipop
    lx, ly, r = cx + 0.2 * s, cy - 0.2 * s, 0.24 * s
    out.append(line(f"M{f2(lx)} {f2(ly)} L{f2(lx + 0.05 * s)} {f2(cy + 0.55 * s)}", OUTLINE, 9))
    out.append(line(f"M{f2(lx)} {f2(ly)} L{f2(lx + 0.05 * s)} {f2(cy + 0.55 * s)}", "#ffffff", 4))
    out.append(
        f'<circle cx="{f2(lx)}" cy="{f2(ly)}" r="{f2(r)}" fill="{PALETTE["sky"]}" stroke="{OUTLINE}" stroke-width="3.5"/>'
    )
    sp = []
    for i in range(28):
        a = i * 0.45
        rr = r * 0.85 * i / 28
        sp.append((lx + rr * math.cos(a), ly + rr * math.sin(a)))
    out.append(line(smooth(sp, False), "#ffffff", 4))
    out.append(shine(lx - r * 0.4, ly - r * 0.45, r * 0.25, r * 0.12, 0.7))
    return "".join(out)


def _strawberry_icon(p, cx, cy, s):
    out = []
    d = (
        f"M{f2(cx)} {f2(cy + 0.55 * s)} C{f2(cx - 0.55 * s)} {f2(cy + 0.3 * s)} {f2(cx - 0.5 * s)} {f2(cy - 0.4 * s)} "
        f"{f2(cx)} {f2(cy - 0.35 * s)} C{f2(cx + 0.5 * s)} {f2(cy - 0.4 * s)} {f2(cx + 0.55 * s)} {f2(cy + 0.3 * s)} "
        f"{f2(cx)} {f2(cy + 0.55 * s)}Z"
    )
    out.append(shape(d, p.rgrad("#ff7a86", PALETTE["red"]), 4))
    for i, (dx, dy) in enumerate(
        [(-0.2, -0.15), (0.05, -0.18), (0.25, -0.1), (-0.28, 0.08), (-0.05, 0.05), (0.2, 0.12), (-0.12, 0.28), (0.08, 0.32)]
    ):
        out.append(
            f'<ellipse cx="{f2(cx + dx * s)}" cy="{f2(cy + dy * s)}" rx="{f2(0.03 * s)}" ry="{f2(0.045 * s)}" '
            f'fill="#ffe98a"/>'
        )
    leaves = []
    for a in (-70, -20, 30, 80, 130):
        rad = math.radians(a - 90)
        leaves.append(
            f'<ellipse cx="{f2(cx + 0.17 * s * math.cos(rad))}" cy="{f2(cy - 0.36 * s + 0.08 * s * math.sin(rad))}" '
            f'rx="{f2(0.16 * s)}" ry="{f2(0.07 * s)}" transform="rotate({a - 90} {f2(cx + 0.17 * s * math.cos(rad))} '
            f'{f2(cy - 0.36 * s + 0.08 * s * math.sin(rad))})"/>'
        )
    out.append(outlined("".join(leaves), PALETTE["green"], 3))
    out.append(shine(cx - 0.22 * s, cy - 0.12 * s, 0.1 * s, 0.05 * s, 0.6, -40))
    return "".join(out)


def _cookie_icon(p, cx, cy, s):
    r = 0.46 * s
    pts = ellipse_points(cx, cy, r, r, 40, 0.03, 8)
    out = [shape(smooth(pts), p.rgrad("#f2c27a", "#d08a3e"), 4)]
    for dx, dy, cr in [(-0.2, -0.18, 0.07), (0.15, -0.22, 0.06), (0.22, 0.08, 0.075), (-0.1, 0.2, 0.07), (-0.25, 0.05, 0.05), (0.05, 0.0, 0.055)]:
        out.append(
            f'<ellipse cx="{f2(cx + dx * s)}" cy="{f2(cy + dy * s)}" rx="{f2(cr * s)}" ry="{f2(cr * s * 0.8)}" '
            f'fill="#6b3a1c"/>'
        )
    out.append(shine(cx - 0.2 * s, cy - 0.28 * s, 0.13 * s, 0.05 * s, 0.5))
    return "".join(out)


def _juice_icon(p, cx, cy, s):
    out = []
    top, bot = cy - 0.45 * s, cy + 0.52 * s
    d = (
        f"M{f2(cx - 0.3 * s)} {f2(top)} L{f2(cx + 0.3 * s)} {f2(top)} L{f2(cx + 0.24 * s)} {f2(bot)} "
        f"L{f2(cx - 0.24 * s)} {f2(bot)} Z"
    )
    juice = (
        f"M{f2(cx - 0.275 * s)} {f2(top + 0.18 * s)} L{f2(cx + 0.275 * s)} {f2(top + 0.18 * s)} "
        f"L{f2(cx + 0.24 * s)} {f2(bot)} L{f2(cx - 0.24 * s)} {f2(bot)} Z"
    )
    straw = f"M{f2(cx + 0.05 * s)} {f2(cy + 0.2 * s)} L{f2(cx + 0.15 * s)} {f2(top - 0.12 * s)} L{f2(cx + 0.32 * s)} {f2(top - 0.22 * s)}"
    out.append(line(straw, OUTLINE, 10) + line(straw, PALETTE["red"], 5))
    out.append(f'<path d="{d}" fill="#eaf7ff"/>')
    out.append(f'<path d="{juice}" fill="{p.vgrad("#ffc44d", PALETTE["orange"])}"/>')
    out.append(f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')
    out.append(line(f"M{f2(cx - 0.18 * s)} {f2(top + 0.25 * s)} L{f2(cx - 0.15 * s)} {f2(bot - 0.1 * s)}", "#ffffff", 4, 0.6))
    # orange slice on the rim
    ox, oy, r = cx - 0.3 * s, top + 0.02 * s, 0.17 * s
    out.append(
        f'<circle cx="{f2(ox)}" cy="{f2(oy)}" r="{f2(r)}" fill="{PALETTE["orange"]}" stroke="{OUTLINE}" stroke-width="3"/>'
        f'<circle cx="{f2(ox)}" cy="{f2(oy)}" r="{f2(r * 0.7)}" fill="#ffd27a"/>'
    )
    for i in range(6):
        a = math.pi * i / 3
        out.append(line(f"M{f2(ox)} {f2(oy)} L{f2(ox + r * 0.7 * math.cos(a))} {f2(oy + r * 0.7 * math.sin(a))}", "#ffffff", 1.6))
    return "".join(out)


CATEGORY_BUTTONS = [
    # file, button colour, icon drawer
    ("BT_syrup.png", PALETTE["orange"], lambda p, cx, cy, s: _bottle_icon(p, cx, cy, s, "#b8621f")),
    ("BT_candy.png", PALETTE["pink"], _candies_icon),
    ("BT_fruit.png", PALETTE["green"], _strawberry_icon),
    ("BT_sancks.png", PALETTE["sky_deep"], _cookie_icon),
    ("BT_juice.png", PALETTE["purple"], _juice_icon),
]


def category_button(colour, icon):
    p = Pic(140, 140)
    p.add(_round_button(p, colour, 7))
    p.add(icon(p, 70, 72, 88))
    return p


def video_badge():
    p = Pic(50, 40)
    body = p.vgrad("#ff7a5c", PALETTE["red"])
    p.add(f'<rect x="2.5" y="2.5" width="45" height="35" rx="12" fill="{body}" stroke="{OUTLINE}" stroke-width="3"/>')
    p.add('<rect x="6" y="5" width="38" height="12" rx="6" fill="#ffffff" opacity="0.3"/>')
    # camera body, lens and a play triangle
    p.add(f'<rect x="9" y="12" width="22" height="17" rx="4" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2"/>')
    p.add(f'<path d="M31 17 L40 12 L40 29 L31 24 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>')
    p.add(f'<path d="M16 15.5 L25 20.5 L16 25.5 Z" fill="{PALETTE["red"]}"/>')
    return p


def eating_eraser():
    """Bite mark: a solid scalloped disc; only its alpha matters."""
    p = Pic(110, 100)
    cx, cy, rx, ry = 55, 50, 40, 35
    parts = [f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/>']
    n = 11
    for i in range(n):
        a = 2 * math.pi * i / n
        parts.append(f'<circle cx="{f2(cx + rx * math.cos(a))}" cy="{f2(cy + ry * math.sin(a))}" r="13"/>')
    p.add(f'<g fill="{OUTLINE}">{"".join(parts)}</g>')
    return p


def tap_to_eat():
    p = Pic(300, 110)
    ow = 6
    bubble = (
        "M40 8 L260 8 Q292 8 292 40 L292 56 Q292 86 260 86 L172 86 L150 106 L134 86 L40 86 "
        "Q8 86 8 56 L8 40 Q8 8 40 8 Z"
    )
    p.add(f'<path d="{bubble}" transform="translate(2 3)" fill="{OUTLINE}" opacity="0.2"/>')
    p.add(shape(bubble, p.vgrad("#ffffff", "#fff0c9"), ow))
    p.add('<rect x="22" y="14" width="256" height="24" rx="12" fill="#ffffff" opacity="0.6"/>')
    txt = 'x="150" y="62" text-anchor="middle" font-family="{}" font-weight="bold" font-size="42"'.format(FONT)
    p.add(
        f'<text {txt} fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round">Tap to eat!</text>'
        f'<text {txt} fill="{PALETTE["orange"]}">Tap to eat!</text>'
    )
    return p


def camera_button():
    p = Pic(110, 110)
    p.add(_round_button(p, PALETTE["sky_deep"], 6))
    c = 55
    body = f"M{c - 30} {c - 12} L{c - 12} {c - 12} L{c - 7} {c - 22} L{c + 9} {c - 22} L{c + 14} {c - 12} L{c + 30} {c - 12} Q{c + 34} {c - 12} {c + 34} {c - 8} L{c + 34} {c + 22} Q{c + 34} {c + 26} {c + 30} {c + 26} L{c - 30} {c + 26} Q{c - 34} {c + 26} {c - 34} {c + 22} L{c - 34} {c - 8} Q{c - 34} {c - 12} {c - 30} {c - 12} Z"
    p.add(shape(body, "#ffffff", 4.5))
    p.add(f'<circle cx="{c}" cy="{c + 6}" r="15" fill="{PALETTE["sky_deep"]}" stroke="{OUTLINE}" stroke-width="4"/>')
    p.add(f'<circle cx="{c}" cy="{c + 6}" r="8" fill="{darker(PALETTE["sky_deep"], 0.5)}"/>')
    p.add(f'<circle cx="{c - 4}" cy="{c + 2}" r="3.5" fill="#ffffff"/>')
    p.add(f'<circle cx="{c + 24}" cy="{c - 4}" r="3" fill="{PALETTE["red"]}"/>')
    return p


def pictures():
    yield "screen3_plate.png", plate()
    yield "screen3_cake.png", cake()
    yield "screen3_snacks_plate.png", snacks_plate()
    yield "screen3_juice_glass_back.png", glass_back()
    yield "screen3_juice_glass_frant.png", glass_front()
    yield "selection_grid.png", selection_grid()
    for name, colour, icon in CATEGORY_BUTTONS:
        yield name, category_button(colour, icon)
    yield "video_btn.png", video_badge()
    yield "eating.png", eating_eraser()
    yield "BT_tap_to_eat.png", tap_to_eat()
    yield "BT_Camera.png", camera_button()
