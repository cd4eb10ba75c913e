"""Stove level: the hob with its controls, the frying pan (back and front in register), the
butter and pancake frames, the turner, the spoon, the plates and the hidden hit shapes."""

import math
from functools import partial

import food
from kit import (
    C,
    OUTLINE,
    blob,
    circ,
    darker,
    ell,
    f2,
    group,
    lighter,
    line,
    outlined_line,
    path,
    rrect,
    round_button,
    shape,
    shine,
    smooth,
    soft_shadow,
    sparkle,
)

WHITE = "#ffffff"

# ---------------------------------------------------------------- hob (534 x 300)

# Children of the stove, in its own SVG rows (the game gives them from the bottom: 300 - y).
CONTROLS_Y = 215
STRIP = (22, 170, 410, 92)  # control strip x, y, w, h


def stove(p):
    ow = 7
    out = [
        # feet
        shape(rrect(30, 276, 60, 20, 6), C["steel_dark"], 5),
        shape(rrect(444, 276, 60, 20, 6), C["steel_dark"], 5),
        # body front
        shape(rrect(4, 52, 526, 232, 26), p.lin(["#ffffff", "#eef2f7", "#d8dfe9"]), ow),
        # top plate seen from a little above
        shape("M26 6H508Q522 6 524 20L530 62H4L10 20Q12 6 26 6Z", p.lin(["#f4f7fb", "#ffffff"]), ow),
    ]
    # the hot plate under the pan
    hx, hy = 276, 34
    out.append(shape(ell(hx, hy, 142, 24), "#5a5262", ow * 0.8))
    for k, rx in enumerate((124, 100, 76, 52)):
        out.append(path(ell(hx, hy, rx, rx * 0.17), "none", "#ff7a45" if k % 2 == 0 else "#7a6f84", 5))
    out.append(path(ell(hx - 50, hy - 8, 40, 4), WHITE, opacity=0.25))
    # coloured band with little flowers
    out.append(group(path("M4 74H530V120H4Z", p.lin([C["sky"], C["sky_deep"]])), clip=p.clip(path(rrect(4, 52, 526, 232, 26)))))
    out.append(line("M4 74H530M4 120H530", OUTLINE, 4))
    for x in range(60, 520, 80):
        out.append(path("".join(circ(x + 9 * math.cos(a), 97 + 9 * math.sin(a), 6) for a in
                                [i * math.pi * 2 / 5 for i in range(5)]), WHITE, opacity=0.9))
        out.append(path(circ(x, 97, 5), C["yellow"]))
    # cord socket on the left
    out.append(shape(circ(47, 80, 11), C["steel"], 4))
    out.append(path(circ(43, 80, 2.5) + circ(51, 80, 2.5), OUTLINE))
    # control strip
    x, y, w, h = STRIP
    out.append(shape(rrect(x, y, w, h, 22), p.lin(["#dfe6ef", "#c7d1de"]), ow * 0.8))
    out.append(path(rrect(x + 8, y + 6, w - 16, h * 0.35, 14), WHITE, opacity=0.4))
    # two knobs on the right
    for kx in (462, 502):
        out.append(shape(circ(kx, 215, 16), p.lin([lighter(C["orange"], 0.3), C["orange"]]), 5))
        out.append(line(f"M{kx} 215V203", WHITE, 4))
    out.append(shine(40, 160, 10, 40, 0.5, 0))
    p.add(*out)


def stove_round(p, colour, icon):
    p.add(round_button(p, colour, icon))


def icon_plus(p, cx, cy, s):
    k = s * 0.28
    return outlined_line(f"M{f2(cx - k)} {f2(cy)}H{f2(cx + k)}M{f2(cx)} {f2(cy - k)}V{f2(cy + k)}", WHITE, s * 0.16, max(2, s * 0.05))


def icon_minus(p, cx, cy, s):
    k = s * 0.28
    return outlined_line(f"M{f2(cx - k)} {f2(cy)}H{f2(cx + k)}", WHITE, s * 0.16, max(2, s * 0.05))


def icon_power(p, cx, cy, s):
    r = s * 0.26
    a = math.radians(50)
    arc = (f"M{f2(cx - r * math.sin(a))} {f2(cy - r * math.cos(a))}"
           f"A{f2(r)} {f2(r)} 0 1 0 {f2(cx + r * math.sin(a))} {f2(cy - r * math.cos(a))}")
    return outlined_line(arc + f"M{f2(cx)} {f2(cy - r * 1.2)}V{f2(cy - r * 0.2)}", WHITE, s * 0.11, max(2, s * 0.045))


def lamp(p, on):
    cx, cy = 20, 20
    if on:
        p.add(path(circ(cx, cy, 19), p.rad([(0, "#fff3b0", 0.9), (0.5, "#ff9a3c", 0.6), (1, "#ff5a2e", 0)])))
    p.add(shape(circ(cx, cy, 13), C["steel_dark"], 3.5))
    fill = p.rad([(0, "#fff1a6"), (0.45, "#ff8a2e"), (1, "#e2401f")], cx=0.4, cy=0.35) if on else \
        p.rad([(0, "#c9ced6"), (1, "#7d8591")], cx=0.4, cy=0.35)
    p.add(path(circ(cx, cy, 9.5), fill, OUTLINE, 2.5))
    p.add(shine(cx - 3.5, cy - 4, 3.5, 2, 0.85 if on else 0.5, -35))


def display(p):
    ow = 5
    p.add(shape(rrect(3, 3, p.w - 6, p.h - 6, 14), p.lin([C["steel"], C["steel_dark"]]), ow))
    p.add(path(rrect(11, 10, p.w - 22, p.h - 20, 8), p.lin(["#16261c", "#243a2b"]), OUTLINE, 3))
    p.add(path(rrect(15, 13, p.w - 30, 8, 4), WHITE, opacity=0.12))


def cord(p):
    """Power cord coiling from the stove (right end) to a plug (left end)."""
    ow = 4
    pts = [(200, 30)]
    for i in range(60):
        t = i / 59
        x = 196 - t * 150
        y = 30 + 9 * math.sin(t * math.pi * 9)
        pts.append((x - 6 * math.cos(t * math.pi * 9), y))
    d = smooth(pts, closed=False)
    p.add(line(d, OUTLINE, 9 + 2 * ow), line(d, "#4a4452", 9), line(d, "#7a7086", 3, 0.7))
    p.add(shape(rrect(16, 14, 36, 32, 9), p.lin(["#5b5366", "#3a3442"]), ow))
    p.add(line("M16 24H4M16 36H4", C["steel"], 5))
    p.add(shine(28, 21, 8, 3, 0.5, 0))


# ---------------------------------------------------------------- frying pan (420 x 170)

PAN = {"cx": 278, "cy": 72, "rx": 136, "ry": 52, "wall": 20, "lip": 9}


def _pan_ring_front(k):
    cx, cy, rx, ry, wall, lip = k["cx"], k["cy"], k["rx"], k["ry"], k["wall"], k["lip"]
    # outer wall below the rim plus the front half of the rim's lip
    return (f"M{f2(cx - rx)} {f2(cy)}L{f2(cx - rx + 6)} {f2(cy + wall)}A{f2(rx - 6)} {f2(ry)} 0 0 0 {f2(cx + rx - 6)} {f2(cy + wall)}"
            f"L{f2(cx + rx)} {f2(cy)}L{f2(cx + rx - lip)} {f2(cy + 2)}"
            f"A{f2(rx - lip)} {f2(ry - lip * 0.8)} 0 0 1 {f2(cx - rx + lip)} {f2(cy + 2)}Z")


def pan_back(p):
    k = PAN
    ow = 7
    cx, cy, rx, ry, wall, lip = k["cx"], k["cy"], k["rx"], k["ry"], k["wall"], k["lip"]
    # handle with a red grip and a hanging hole
    p.add(shape("M118 64L156 60L160 90L118 94Z", C["pan"], ow))
    grip = "M10 62Q4 62 4 72V86Q4 96 14 96L126 92Q132 92 132 86V70Q132 62 124 62Z"
    p.add(shape(grip, p.lin([lighter(C["red"], 0.25), C["red"], darker(C["red"], 0.2)]), ow))
    p.add(path(circ(26, 79, 7), OUTLINE), shine(60, 70, 30, 3.5, 0.5, 0))
    # body: outer wall, rim and the dark cooking floor
    p.add(shape(f"M{f2(cx - rx)} {f2(cy)}L{f2(cx - rx + 6)} {f2(cy + wall)}A{f2(rx - 6)} {f2(ry)} 0 0 0 {f2(cx + rx - 6)} {f2(cy + wall)}"
                f"L{f2(cx + rx)} {f2(cy)}Z", C["pan_dark"], ow))
    p.add(shape(ell(cx, cy, rx, ry), p.lin(["#6b6475", C["pan"]]), ow))
    p.add(shape(ell(cx, cy + 2, rx - lip, ry - lip * 0.8), p.rad([(0, "#4b4456"), (0.8, C["pan_dark"]), (1, "#221e29")], cy=0.55), ow * 0.5))
    p.add(path(ell(cx - 30, cy - 12, 70, 16), WHITE, opacity=0.06), path(ell(cx + 40, cy + 14, 40, 8), WHITE, opacity=0.05))


def pan_front(p):
    k = PAN
    ow = 7
    cx, cy, rx, ry = k["cx"], k["cy"], k["rx"], k["ry"]
    p.add(shape(_pan_ring_front(k), p.lin(["#6b6475", C["pan"], C["pan_dark"]]), ow))
    p.add(line(f"M{f2(cx - rx + 20)} {f2(cy + 24)}Q{f2(cx - 60)} {f2(cy + ry + 22)} {f2(cx + 10)} {f2(cy + ry + 24)}", WHITE, 4, 0.35))


# ---------------------------------------------------------------- butter and pancake frames (200 x 90)

PUDDLE = (100, 46)


BUTTER_FRAMES = [
    {"pat": 1.0, "pool": 0.0, "film": 0.0},
    {"pat": 0.85, "pool": 0.45, "film": 0.0},
    {"pat": 0.5, "pool": 0.75, "film": 0.0},
    {"pat": 0.18, "pool": 1.0, "film": 0.0},
    {"pat": 0.0, "pool": 0.0, "film": 1.0},
]


def pan_butter(p, frame):
    k = BUTTER_FRAMES[frame]
    cx, cy = PUDDLE
    if k["film"]:
        s = k["film"]
        p.add(path(blob(cx, cy, 60 + 30 * s, 20 + 12 * s, 0.06, 6, 0.5), p.lin(["#fff6bf", "#ffe36a"]), "#e0b53a", 3,
                   opacity=0.96))
        p.add(shine(cx - 40, cy - 8, 26, 5, 0.8, -4), shine(cx + 34, cy + 8, 12, 3, 0.7, -4))
        for x, y in [(cx - 10, cy + 10), (cx + 50, cy - 6), (cx - 58, cy + 6)]:
            p.add(path(circ(x, y, 3), "#ffffff", opacity=0.85))
    if k["pool"]:
        s = k["pool"]
        p.add(shape(blob(cx, cy + 4, 34 + 36 * s, 12 + 12 * s, 0.08, 5, 1.3), p.lin(["#fff0a0", "#ffd94a"]), 4))
        p.add(shine(cx - 20 - 16 * s, cy - 2, 14 + 6 * s, 4, 0.75, -4))
        for i in range(int(4 * s)):
            p.add(path(circ(cx - 40 + i * 26, cy + 10 - (i % 2) * 8, 3), WHITE, opacity=0.8))
    if k["pat"]:
        s = k["pat"]
        w, h = 76 * (0.6 + 0.4 * s), 44 * s + 8
        p.add(food.butter_pat(p, cx, cy + 12 - h / 2 + 4, w, h, 4))


def pan_pancake(p, tone):
    bubbles = (0, 9, 5, 0)[tone]
    thickness = (5, 8, 11, 12)[tone]  # the batter puffs up as it cooks
    p.add(food.pancake(p, 100, 46 - thickness / 2, 88, 30, thickness, tone, 4.5, seed=30 + tone, specks=tone >= 2, bubbles=bubbles))


# ---------------------------------------------------------------- turner, spoon, plates


def turner(p):
    ow = 6
    blade = smooth([(12, 140), (58, 128), (104, 124), (116, 160), (110, 206), (60, 212), (14, 210), (6, 176)])
    p.add(soft_shadow(p, 64, 206, 50, 6, 0.15))
    # neck and handle running up and right
    p.add(outlined_line("M92 150L160 98", C["steel"], 14, ow))
    p.add(shape("M150 88L270 12Q286 2 291 16Q294 28 282 36L166 114Z", p.lin([lighter(C["orange"], 0.3), C["orange"]]), ow))
    p.add(path(circ(275, 23, 5), OUTLINE), line("M176 96L258 42", WHITE, 4, 0.5))
    p.add(shape(blade, p.lin([C["steel"], "#aeb9c6"], x1=0, y1=0, x2=1, y2=1), ow))
    for k in range(3):
        x = 42 + k * 24
        p.add(path(rrect(x - 4, 150, 8, 44, 4), "#7d8896", OUTLINE, 2.5))
    p.add(shine(34, 150, 12, 5, 0.7, -20))


def spoon(p):
    ow = 6
    p.add(outlined_line("M70 128L180 20", C["wood"], 16, ow))
    p.add(line("M86 108L170 26", lighter(C["wood"], 0.4), 4, 0.8), path(circ(174, 26, 3.5), OUTLINE))
    p.add(shape(ell(47, 152, 42, 31), p.lin([C["steel"], C["steel_dark"]]), ow))
    p.add(shape(ell(47, 149, 33, 23), p.lin(["#aab4c1", "#e6ecf2"]), ow * 0.5))
    p.add(shine(30, 140, 10, 4, 0.6, -20))


def spoonful(p):
    p.add(shape(blob(38, 30, 32, 22, 0.05, 5), p.rad([(0, "#ffe3a0"), (1, C["batter"])], cx=0.45, cy=0.4), 3.5))
    p.add(shine(28, 22, 10, 4, 0.7, -15))


def serving_plate(p):
    p.add(food.plate(p, 140, 104, 134, 54, 6, rim=C["pink"]))


def plate_butter(p):
    p.add(food.butter_pat(p, 60, 50, 92, 56, 5))
    p.add(sparkle(100, 18, 7))


def hidden_area(p, opacity):
    p.add(f'<rect x="0" y="0" width="{p.w}" height="{p.h}" fill="#ffffff" opacity="{opacity}"/>')


PICTURES = [
    ("detect_hotizontal.png", 240, 120, partial(hidden_area, opacity=0.5)),
    ("detectSpr_img.png", 40, 40, partial(hidden_area, opacity=1)),
    ("screen2_stove.png", 534, 300, stove),
    ("screen2_stove_inc_btn.png", 68, 68, partial(stove_round, colour=C["orange"], icon=icon_plus)),
    ("screen2_stove_dec_btn.png", 68, 68, partial(stove_round, colour=C["sky_deep"], icon=icon_minus)),
    ("hc_stove_light1.png", 40, 40, partial(lamp, on=False)),
    ("hc_stove_light.png", 40, 40, partial(lamp, on=True)),
    ("screen2_stove_temp_btn.png", 100, 56, display),
    ("mixer_wire.png", 200, 60, cord),
    ("screen2_stove_off_btn.png", 70, 70, partial(stove_round, colour=C["red"], icon=icon_power)),
    ("screen2_stove_on_btn.png", 70, 70, partial(stove_round, colour=C["green"], icon=icon_power)),
    ("screen2_pan_back.png", 420, 170, pan_back),
    ("screen2_pan_frant.png", 420, 170, pan_front),
    *[(f"screen2_pan_butter_ani_{i + 1}.png", 200, 90, partial(pan_butter, frame=i)) for i in range(5)],
    *[(f"screen2_cake_back_ani_{i + 1}.png", 200, 90, partial(pan_pancake, tone=i)) for i in range(4)],
    ("screen2_zaro.png", 300, 220, turner),
    ("screen2_plate_butter.png", 120, 90, plate_butter),
    ("screen2_spoon.png", 200, 200, spoon),
    ("screen2_spoon_mix_ani.png", 76, 60, spoonful),
    ("screen2_plate.png", 280, 170, serving_plate),
]
