"""The menu bar buttons, the hint hand and the kitchen backdrop and table shared by the
cooking scenes."""

import math
from functools import partial

from kit import (
    C,
    OUTLINE,
    circ,
    darker,
    ell,
    f2,
    group,
    lighter,
    line,
    outlined,
    outlined_line,
    path,
    poly,
    rng,
    round_button,
    rrect,
    shape,
    shine,
    smooth,
    sparkle,
)

WHITE = "#ffffff"


# ---------------------------------------------------------------- icons (functions of p, cx, cy, size)


def icon_lines(p, cx, cy, s):
    d = "".join(f"M{f2(cx - s * 0.28)} {f2(cy + k * s * 0.22)}H{f2(cx + s * 0.28)}" for k in (-1, 0, 1))
    return outlined_line(d, WHITE, s * 0.13, max(2.5, s * 0.05))


def _speaker(cx, cy, s):
    return poly([(cx - s * 0.36, cy - s * 0.12), (cx - s * 0.2, cy - s * 0.12), (cx + s * 0.02, cy - s * 0.32),
                 (cx + s * 0.02, cy + s * 0.32), (cx - s * 0.2, cy + s * 0.12), (cx - s * 0.36, cy + s * 0.12)])


def icon_sound(p, cx, cy, s):
    ow = max(2.5, s * 0.05)
    waves = "".join(
        f"M{f2(cx + s * (0.12 + 0.12 * k))} {f2(cy - s * (0.12 + 0.09 * k))}"
        f"Q{f2(cx + s * (0.22 + 0.14 * k))} {f2(cy)} {f2(cx + s * (0.12 + 0.12 * k))} {f2(cy + s * (0.12 + 0.09 * k))}"
        for k in (0, 1)
    )
    return outlined(_speaker(cx - s * 0.04, cy, s), WHITE, ow) + outlined_line(waves, WHITE, s * 0.07, ow)


def icon_mute(p, cx, cy, s):
    ow = max(2.5, s * 0.05)
    k = s * 0.12
    x0 = cx + s * 0.24
    cross = f"M{f2(x0 - k)} {f2(cy - k)}L{f2(x0 + k)} {f2(cy + k)}M{f2(x0 + k)} {f2(cy - k)}L{f2(x0 - k)} {f2(cy + k)}"
    return outlined(_speaker(cx - s * 0.06, cy, s), WHITE, ow) + outlined_line(cross, "#ffd0d0", s * 0.08, ow)


def icon_home(p, cx, cy, s):
    ow = max(2.5, s * 0.05)
    roof = poly([(cx - s * 0.36, cy - s * 0.02), (cx, cy - s * 0.34), (cx + s * 0.36, cy - s * 0.02)])
    house = rrect(cx - s * 0.25, cy - s * 0.08, s * 0.5, s * 0.38, s * 0.05)
    door = rrect(cx - s * 0.07, cy + s * 0.1, s * 0.14, s * 0.2, s * 0.05)
    return (outlined(roof + house, WHITE, ow) + path(door, C["pink"], OUTLINE, ow * 0.6)
            + path(rrect(cx + s * 0.12, cy - s * 0.3, s * 0.08, s * 0.14, 2), WHITE, OUTLINE, ow * 0.6))


def icon_apps(p, cx, cy, s):
    ow = max(2, s * 0.04)
    out = []
    cols = [C["yellow"], C["pink"], C["mint"], C["orange"]]
    k = s * 0.17
    for i, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        out.append(path(rrect(cx + dx * k * 1.15 - k, cy + dy * k * 1.15 - k, 2 * k, 2 * k, k * 0.45), cols[i], OUTLINE, ow))
        out.append(path(circ(cx + dx * k * 1.15 - k * 0.35, cy + dy * k * 1.15 - k * 0.35, k * 0.22), WHITE, opacity=0.6))
    return "".join(out)


def icon_next(p, cx, cy, s):
    ow = max(3, s * 0.05)
    d = poly([(cx - s * 0.3, cy - s * 0.12), (cx + s * 0.02, cy - s * 0.12), (cx + s * 0.02, cy - s * 0.3),
              (cx + s * 0.36, cy), (cx + s * 0.02, cy + s * 0.3), (cx + s * 0.02, cy + s * 0.12), (cx - s * 0.3, cy + s * 0.12)])
    return outlined(d, WHITE, ow)


def icon_share(p, cx, cy, s):
    ow = max(2.5, s * 0.05)
    box = (f"M{f2(cx - s * 0.12)} {f2(cy - s * 0.1)}H{f2(cx - s * 0.28)}V{f2(cy + s * 0.3)}H{f2(cx + s * 0.28)}"
           f"V{f2(cy - s * 0.1)}H{f2(cx + s * 0.12)}")
    arrow = f"M{f2(cx)} {f2(cy + s * 0.1)}V{f2(cy - s * 0.3)}M{f2(cx - s * 0.14)} {f2(cy - s * 0.18)}L{f2(cx)} {f2(cy - s * 0.32)}L{f2(cx + s * 0.14)} {f2(cy - s * 0.18)}"
    return outlined_line(box, WHITE, s * 0.08, ow) + outlined_line(arrow, WHITE, s * 0.09, ow)


def icon_star(p, cx, cy, s):
    from kit import round_star

    return outlined(round_star(cx, cy + s * 0.03, s * 0.38, s * 0.18), C["yellow"], max(2.5, s * 0.05)) + shine(
        cx - s * 0.1, cy - s * 0.08, s * 0.08, s * 0.04, 0.8, -30)


def menu_button(p, colour, icon):
    p.add(round_button(p, colour, icon))


# ---------------------------------------------------------------- hint hand


def hint_hand(p):
    """A white cartoon glove pointing up; the fingertip is the top centre of the picture. The
    index finger rises from the thumb side of the fist, the other fingers curl beside it."""
    ow = 5
    cx = p.w / 2
    glove = p.lin(["#ffffff", "#eef2f8"])
    crease = "#c7d1e3"
    finger = rrect(cx - 14, 5, 28, 76, 14)
    fist = rrect(cx - 24, 56, 70, 66, 26)
    knuckles = [ell(cx + 30, 70 + 16 * i, 16, 9.5) for i in range(3)]
    thumb = (f"M{f2(cx - 26)} 104Q{f2(cx - 34)} 86 {f2(cx - 18)} 82Q{f2(cx + 4)} 80 {f2(cx + 22)} 92"
             f"Q{f2(cx + 30)} 100 {f2(cx + 18)} 106Q{f2(cx - 6)} 112 {f2(cx - 26)} 104Z")
    cuff = rrect(cx - 22, 116, 62, 30, 12)
    p.add(group(path(finger + fist + "".join(knuckles) + cuff, OUTLINE), opacity=0.22, transform="translate(4 3)"))
    p.add(shape(cuff, p.lin(["#ffffff", "#dfe6f2"]), ow))
    p.add(line(f"M{f2(cx - 16)} 126H{f2(cx + 32)}M{f2(cx - 16)} 135H{f2(cx + 32)}", crease, 3))
    p.add(shape(fist, glove, ow))
    for k in knuckles:
        p.add(shape(k, glove, ow * 0.8))
    p.add(shape(finger, glove, ow))
    p.add(shape(thumb, glove, ow * 0.9))
    p.add(line(f"M{f2(cx - 8)} 58H{f2(cx + 8)}", crease, 3))
    p.add(shine(cx - 5, 26, 3.5, 12, 0.9, 0))


# ---------------------------------------------------------------- kitchen wall and table


def window(p, x, y, w, h):
    ow = 7
    frame = rrect(x, y, w, h, 26)
    out = [
        path(rrect(x + 8, y + 12, w, h, 26), OUTLINE, opacity=0.18),
        shape(frame, C["wood"], ow),
        path(rrect(x + 18, y + 18, w - 36, h - 36, 16), p.lin(["#8fdcff", "#c9f0ff", "#e8fbff"]), OUTLINE, ow * 0.7),
    ]
    # view: sun, clouds, green hills
    gx, gy, gw, gh = x + 18, y + 18, w - 36, h - 36
    clip = p.clip(path(rrect(gx, gy, gw, gh, 16)))
    view = [
        path(circ(gx + gw * 0.78, gy + gh * 0.28, 30), C["yellow"], "#ffb52e", 4),
        path(ell(gx + gw * 0.5, gy + gh * 1.12, gw * 0.75, gh * 0.42), C["green"], darker(C["green"], 0.3), 4),
        path(ell(gx + gw * 0.05, gy + gh * 1.05, gw * 0.5, gh * 0.3), C["lime"], darker(C["lime"], 0.3), 4),
    ]
    for cx_, cy_, s in [(0.25, 0.25, 1.0), (0.62, 0.5, 0.7)]:
        bx, by = gx + gw * cx_, gy + gh * cy_
        view.append(path(circ(bx, by, 16 * s) + circ(bx + 20 * s, by - 8 * s, 20 * s) + circ(bx + 42 * s, by, 15 * s)
                         + rrect(bx, by - 4 * s, 42 * s, 20 * s, 8 * s), "#ffffff"))
    out.append(group("".join(view), clip=clip))
    out.append(line(f"M{f2(x + w / 2)} {f2(gy)}V{f2(gy + gh)}M{f2(gx)} {f2(y + h / 2)}H{f2(gx + gw)}", C["wood"], 12))
    out.append(line(f"M{f2(x + w / 2)} {f2(gy)}V{f2(gy + gh)}M{f2(gx)} {f2(y + h / 2)}H{f2(gx + gw)}", OUTLINE, 2.5, 0.5))
    out.append(path(f"M{f2(gx + 12)} {f2(gy + 40)}L{f2(gx + 40)} {f2(gy + 12)}M{f2(gx + 14)} {f2(gy + 70)}L{f2(gx + 70)} {f2(gy + 14)}",
                    "none", "#ffffff", 6, opacity=0.6))
    # curtains with a scalloped valance
    for side in (-1, 1):
        cx_ = x - 10 if side < 0 else x + w + 10
        cur = smooth([(cx_, y - 24), (cx_ - side * 70, y - 20), (cx_ - side * 46, y + h * 0.45), (cx_ - side * 60, y + h + 10),
                      (cx_ + side * 8, y + h + 16), (cx_ + side * 14, y + h * 0.5)])
        out.append(shape(cur, p.lin([C["strawberry"], darker(C["strawberry"], 0.15)]), 6))
        for k in range(3):
            yy = y + 40 + k * 90
            out.append(path(circ(cx_ - side * 30, yy, 6), "#ffffff", opacity=0.8))
        out.append(path(rrect(cx_ - side * 56 - 14, y + h * 0.45 - 10, 28, 20, 8), C["yellow"], OUTLINE, 4))
    val = f"M{x - 40} {y - 40}H{x + w + 40}V{y + 4}"
    n = 8
    step = (w + 80) / n
    for i in range(n):
        x1 = x + w + 40 - i * step
        val += f"Q{f2(x1 - step / 2)} {f2(y + 36)} {f2(x1 - step)} {f2(y + 4)}"
    val += "Z"
    out.append(shape(val, p.lin([lighter(C["strawberry"], 0.1), C["strawberry"]]), 6))
    for i in range(n):
        out.append(path(circ(x - 40 + step * (i + 0.5), y + 8, 6), "#ffffff", opacity=0.85))
    out.append(line(f"M{x - 60} {y - 40}H{x + w + 60}", C["wood_dark"], 12))
    return "".join(out)


def sill(p, x, y, w):
    """Window sill with a flower pot and a cookie jar on it."""
    ow = 6
    out = [shape(rrect(x, y, w, 20, 8), p.lin([lighter(C["wood"], 0.2), C["wood_dark"]]), ow)]
    # flower pot on the left
    px = x + 62
    for a, col in [(-30, C["pink"]), (0, C["yellow"]), (30, C["strawberry"])]:
        fx, fy = px + a * 0.9, y - 52 - (0 if a else 10)
        out.append(line(f"M{px} {y - 14}Q{f2(px + a * 0.4)} {f2(y - 30)} {f2(fx)} {f2(fy)}", darker(C["green"], 0.2), 5))
        petals = "".join(circ(fx + 9 * math.cos(t), fy + 9 * math.sin(t), 7) for t in [i * 2 * math.pi / 5 for i in range(5)])
        out.append(shape(petals, col, 3.5))
        out.append(path(circ(fx, fy, 5), C["orange"], OUTLINE, 2.5))
    out.append(shape(ell(px - 14, y - 26, 12, 6), C["green"], 3.5).replace("/>", f' transform="rotate(-30 {px - 14} {y - 26})"/>'))
    out.append(shape(f"M{px - 26} {y - 26}H{px + 26}L{px + 20} {y + 2}H{px - 20}Z", p.lin([C["tomato"], darker(C["tomato"], 0.15)]), ow * 0.8))
    out.append(shape(rrect(px - 30, y - 32, 60, 12, 5), C["tomato"], ow * 0.7))
    # cookie jar on the right
    jx = x + w - 64
    out.append(shape(rrect(jx - 30, y - 58, 60, 60, 18), "#eaf6ff", ow * 0.8))
    for cx_, cy_ in [(jx - 12, y - 20), (jx + 12, y - 16), (jx, y - 36)]:
        out.append(path(circ(cx_, cy_, 11), "#d99a5b", OUTLINE, 3))
        out.append(path(circ(cx_ - 3, cy_ - 2, 2) + circ(cx_ + 4, cy_ + 3, 2), C["choco"]))
    out.append(shape(rrect(jx - 34, y - 70, 68, 16, 7), C["sky_deep"], ow * 0.8))
    out.append(shape(circ(jx, y - 76, 7), C["sky_deep"], 4))
    out.append(shine(jx - 18, y - 40, 4, 12, 0.6, 0))
    return "".join(out)


def shelf(p, x, y, w, items):
    ow = 6
    out = [shape(rrect(x, y, w, 18, 6), p.lin([C["wood"], C["wood_dark"]]), ow)]
    for bx in (x + 26, x + w - 26):
        out.append(shape(poly([(bx - 8, y + 16), (bx + 8, y + 16), (bx + 8, y + 40), (bx - 8, y + 26)]), C["wood_dark"], 4))
    out.insert(0, "".join(items))
    return "".join(out)


def jar(p, cx, bottom, w, h, colour, lid):
    ow = 5
    body = rrect(cx - w / 2, bottom - h, w, h, w * 0.22)
    out = [
        shape(body, "#eaf6ff", ow),
        group(path(f"M{f2(cx - w)} {f2(bottom - h * 0.62)}H{f2(cx + w)}V{f2(bottom)}H{f2(cx - w)}Z", colour),
              clip=p.clip(path(rrect(cx - w / 2 + 3, bottom - h + 3, w - 6, h - 6, w * 0.2)))),
        shape(rrect(cx - w / 2 - 4, bottom - h - 14, w + 8, 18, 6), lid, ow),
        shine(cx - w * 0.22, bottom - h * 0.55, w * 0.08, h * 0.22, 0.55, 0),
    ]
    return "".join(out)


def kitchen_bg(p):
    wall = [path(f"M0 0H{p.w}V{p.h}H0Z", p.lin(["#fff3c4", "#ffe6a6"]))]
    # wallpaper: soft polka dots
    r = rng(21)
    for j in range(0, 12):
        for i in range(0, 9):
            x = i * 96 + (48 if j % 2 else 0)
            y = j * 90 + 30
            wall.append(path(circ(x, y, 9), "#ffffff", opacity=0.45))
    # tiled splashback behind the table
    tile_top = 380
    wall.append(path(f"M0 {tile_top}H{p.w}V{p.h}H0Z", "#d8f3ff"))
    for y in range(tile_top, p.h, 48):
        for x in range(0, p.w, 48):
            c = "#bfe9fb" if ((x + y) // 48) % 2 else "#e6f8ff"
            wall.append(path(rrect(x + 2, y + 2, 44, 44, 8), c))
    wall.append(path(f"M0 {tile_top - 10}H{p.w}V{tile_top + 6}H0Z", C["wood"], OUTLINE, 5))
    p.add(*wall)
    p.add(window(p, 244, 132, 280, 210))
    p.add(sill(p, 226, 338, 316))
    left = [jar(p, 60, 236, 52, 70, C["strawberry"], C["red"]), jar(p, 122, 236, 46, 56, C["yellow"], C["orange"]),
            jar(p, 174, 236, 40, 64, "#a8561c", C["green"])]
    p.add(shelf(p, 20, 236, 190, left))
    cups = []
    for i, (cx, col) in enumerate([(600, C["sky_deep"]), (660, C["pink"]), (718, C["mint"])]):
        cups.append(shape(f"M{cx - 24} 204H{cx + 24}L{cx + 18} 236H{cx - 18}Z", col, 5))
        cups.append(path(f"M{cx + 22} 210Q{cx + 36} 214 {cx + 20} 228", "none", OUTLINE, 5))
        cups.append(path(circ(cx - 6, 218, 5), "#ffffff", opacity=0.8))
    p.add(shelf(p, 560, 236, 190, cups))
    # hanging utensils under the left shelf
    for x, kind in [(52, "spoon"), (104, "whisk"), (156, "spatula")]:
        p.add(utensil(p, x, 258, kind))
    # a little clock on the right
    p.add(shape(circ(660, 320, 38), "#ffffff", 6), path(circ(660, 320, 30), "none", C["orange"], 5),
          line("M660 320V298M660 320L676 328", OUTLINE, 5))
    for k in range(12):
        a = k * math.pi / 6
        p.add(path(circ(660 + 24 * math.cos(a), 320 + 24 * math.sin(a), 2), OUTLINE))
    for x, y, s in [(560, 60, 10), (200, 60, 8), (720, 120, 9), (40, 330, 7)]:
        p.add(sparkle(x, y, s, "#ffffff", 0.9))


def utensil(p, x, y, kind):
    ow = 4
    out = [shape(circ(x, y, 6), C["wood_dark"], 3)]
    if kind == "spoon":
        out.append(shape(rrect(x - 5, y + 4, 10, 58, 5), C["wood"], ow))
        out.append(shape(ell(x, y + 74, 14, 20), C["wood"], ow))
    elif kind == "whisk":
        out.append(shape(rrect(x - 5, y + 4, 10, 40, 5), C["red"], ow))
        for k in (-10, -4, 4, 10):
            out.append(path(f"M{x} {y + 44}Q{x + k * 1.8} {y + 80} {x} {y + 96}", "none", C["steel_dark"], 3))
    else:
        out.append(shape(rrect(x - 5, y + 4, 10, 48, 5), C["sky_deep"], ow))
        out.append(shape(rrect(x - 16, y + 50, 32, 40, 8), C["sky_deep"], ow))
        out.append(line(f"M{x - 6} {y + 58}V{y + 82}M{x + 6} {y + 58}V{y + 82}", "#ffffff", 3, 0.8))
    return "".join(out)


def table(p):
    top_h = 470
    ow = 6
    wood = p.lin(["#e7ad6b", "#d99a5b", "#cf8c4c"])
    p.add(path(f"M0 0H{p.w}V{top_h}H0Z", wood))
    # planks running away from the viewer
    for i in range(1, 6):
        y = top_h * (i / 6) ** 1.2
        p.add(line(f"M0 {f2(y)}H{p.w}", C["wood_dark"], 3, 0.6))
    rows = [0] + [top_h * (i / 6) ** 1.2 for i in range(1, 6)] + [top_h]
    for i in range(6):
        for k in range(3):
            x = (i * 173 + k * 290 + 90) % p.w
            p.add(line(f"M{f2(x)} {f2(rows[i] + 2)}V{f2(rows[i + 1] - 2)}", C["wood_dark"], 3, 0.45))
    r = rng(8)
    for _ in range(26):
        x, y = r.uniform(20, p.w - 20), r.uniform(20, top_h - 20)
        L = r.uniform(30, 90)
        p.add(line(f"M{f2(x)} {f2(y)}q{f2(L / 2)} {f2(r.uniform(-4, 4))} {f2(L)} 0", "#c78345", 3, 0.5))
    for x, y in [(150, 120), (600, 300), (420, 80)]:
        p.add(path(ell(x, y, 12, 6), "none", "#b87538", 3, opacity=0.6), path(ell(x, y, 5, 2.5), "#b87538", opacity=0.6))
    p.add(path(f"M0 0H{p.w}V26H0Z", p.lin([(0, OUTLINE, 0.35), (1, OUTLINE, 0)])))
    # rounded front edge and the apron below it
    p.add(shape(f"M-10 {top_h}H{p.w + 10}V{top_h + 44}Q{p.w / 2} {top_h + 52} -10 {top_h + 44}Z",
                p.lin(["#f0bb7b", C["wood_dark"]]), ow))
    p.add(line(f"M0 {top_h + 10}H{p.w}", "#ffffff", 4, 0.35))
    p.add(path(f"M0 {top_h + 48}H{p.w}V{p.h}H0Z", p.lin([darker(C["wood_dark"], 0.25), darker(C["wood_dark"], 0.45)])))
    for x in range(96, p.w, 192):
        p.add(shape(rrect(x - 70, top_h + 66, 140, 46, 10), darker(C["wood_dark"], 0.12), 4))
        p.add(shape(circ(x, top_h + 89, 8), C["yellow"], 3))
    p.add(line(f"M0 {top_h}H{p.w}", OUTLINE, ow))


PICTURES = [
    ("BT_Menu.png", 100, 100, partial(menu_button, colour=C["orange"], icon=icon_lines)),
    ("BT_Sound.png", 100, 100, partial(menu_button, colour=C["sky_deep"], icon=icon_sound)),
    ("BT_Mute.png", 100, 100, partial(menu_button, colour=C["steel_dark"], icon=icon_mute)),
    ("BT_Home.png", 100, 100, partial(menu_button, colour=C["pink"], icon=icon_home)),
    ("BT_Level_MoreApps.png", 100, 100, partial(menu_button, colour=C["purple"], icon=icon_apps)),
    ("BT_Level_Next.png", 110, 110, partial(menu_button, colour=C["green"], icon=icon_next)),
    ("Indication_Hand.png", 120, 150, hint_hand),
    ("bg.png", 768, 1024, kitchen_bg),
    ("table.png", 768, 602, table),
]
