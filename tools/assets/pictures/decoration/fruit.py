"""Fruits: twelve small fruit arrangements that the child drags around on the top pancake.

The plate layer is 120 x 100 and its whole box is the grab target, so each arrangement fills it.
The thumbnail is the same arrangement, smaller, on a card.
"""

import math

from common import (
    OUTLINE,
    Pic,
    darker,
    ellipse_points,
    f2,
    heart_path,
    lighter,
    line,
    outlined,
    poly,
    rng,
    shine,
    smooth,
    star_points,
    tile,
)

LAYER_W, LAYER_H = 120, 100
OW = 3.0


def strawberry(p, x, y, s, rot=0):
    d = (f"M0 {f2(s * 0.62)} C{f2(-s * 0.62)} {f2(s * 0.35)} {f2(-s * 0.6)} {f2(-s * 0.45)} 0 {f2(-s * 0.4)} "
         f"C{f2(s * 0.6)} {f2(-s * 0.45)} {f2(s * 0.62)} {f2(s * 0.35)} 0 {f2(s * 0.62)}Z")
    body = [f'<path d="{d}" fill="{p.rgrad("#ff8a94", "#e8303f", 0.35, 0.3, 0.8)}" stroke="{OUTLINE}" stroke-width="{OW}"/>']
    for dx, dy in [(-0.22, -0.12), (0.05, -0.2), (0.27, -0.08), (-0.3, 0.1), (-0.04, 0.05), (0.22, 0.15), (-0.12, 0.3), (0.1, 0.36)]:
        body.append(f'<ellipse cx="{f2(dx * s)}" cy="{f2(dy * s)}" rx="{f2(s * 0.035)}" ry="{f2(s * 0.05)}" fill="#ffe98a"/>')
    leaves = "".join(
        f'<ellipse cx="{f2(s * 0.18 * math.cos(math.radians(a)))}" cy="{f2(-s * 0.42 + s * 0.05 * math.sin(math.radians(a)))}" '
        f'rx="{f2(s * 0.17)}" ry="{f2(s * 0.07)}" transform="rotate({a} {f2(s * 0.18 * math.cos(math.radians(a)))} '
        f'{f2(-s * 0.42 + s * 0.05 * math.sin(math.radians(a)))})"/>'
        for a in (-160, -110, -60, -10, 40)
    )
    body.append(outlined(leaves, "#5cbf3a", 2))
    body.append(shine(-s * 0.25, -s * 0.12, s * 0.1, s * 0.05, 0.6, -50))
    return f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">{"".join(body)}</g>'


def strawberry_half(p, x, y, s, rot=0):
    d = (f"M0 {f2(s * 0.62)} C{f2(-s * 0.62)} {f2(s * 0.35)} {f2(-s * 0.6)} {f2(-s * 0.45)} 0 {f2(-s * 0.4)} "
         f"C{f2(s * 0.6)} {f2(-s * 0.45)} {f2(s * 0.62)} {f2(s * 0.35)} 0 {f2(s * 0.62)}Z")
    inner = (f"M0 {f2(s * 0.45)} C{f2(-s * 0.42)} {f2(s * 0.25)} {f2(-s * 0.42)} {f2(-s * 0.3)} 0 {f2(-s * 0.25)} "
             f"C{f2(s * 0.42)} {f2(-s * 0.3)} {f2(s * 0.42)} {f2(s * 0.25)} 0 {f2(s * 0.45)}Z")
    return (f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">'
            f'<path d="{d}" fill="#f0404e" stroke="{OUTLINE}" stroke-width="{OW}"/>'
            f'<path d="{inner}" fill="#ff9fa8"/>'
            f'<path d="M0 {f2(-s * 0.2)} L0 {f2(s * 0.3)}" stroke="#fff0f0" stroke-width="{f2(s * 0.08)}" stroke-linecap="round"/>'
            f'</g>')


def berry(p, x, y, r, colour="#4a5fd8", crown=True):
    out = [f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="{p.rgrad(lighter(colour, 0.35), darker(colour, 0.2))}" '
           f'stroke="{OUTLINE}" stroke-width="{OW}"/>']
    if crown:
        out.append(f'<path d="{poly(star_points(x + r * 0.15, y - r * 0.25, r * 0.3, r * 0.14, 5))}" fill="{darker(colour, 0.5)}"/>')
    out.append(f'<circle cx="{f2(x - r * 0.4)}" cy="{f2(y - r * 0.4)}" r="{f2(r * 0.22)}" fill="#ffffff" opacity="0.7"/>')
    return "".join(out)


def drupe_berry(p, x, y, r, colour, rot=0):
    """Raspberry or blackberry: round drupelets making a bumpy cone, with a little green cap."""
    beads = []
    for yy, n, w in [(-0.55, 3, 0.5), (-0.12, 4, 0.66), (0.3, 3, 0.5), (0.68, 2, 0.24)]:
        for i in range(n):
            xx = -w + 2 * w * i / (n - 1)
            beads.append((xx * r, yy * r))
    br = r * 0.34
    geom = "".join(f'<circle cx="{f2(bx)}" cy="{f2(by)}" r="{f2(br)}"/>' for bx, by in beads)
    out = [f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">', outlined(geom, darker(colour, 0.1), OW)]
    for bx, by in beads:
        out.append(f'<circle cx="{f2(bx)}" cy="{f2(by)}" r="{f2(br * 0.82)}" fill="{colour}"/>')
        out.append(f'<circle cx="{f2(bx - br * 0.3)}" cy="{f2(by - br * 0.3)}" r="{f2(br * 0.25)}" fill="#ffffff" opacity="0.7"/>')
    out.append(f'<path d="{poly(star_points(0, -r * 0.82, r * 0.42, r * 0.16, 5))}" fill="#5cbf3a" stroke="{OUTLINE}" '
               f'stroke-width="2" stroke-linejoin="round"/>')
    out.append("</g>")
    return "".join(out)


def banana_slice(p, x, y, r):
    return (f'<ellipse cx="{f2(x)}" cy="{f2(y + 2)}" rx="{f2(r)}" ry="{f2(r * 0.85)}" fill="#f3d77a" stroke="{OUTLINE}" stroke-width="{OW}"/>'
            f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r * 0.9)}" ry="{f2(r * 0.76)}" fill="#fff6c8"/>'
            + "".join(f'<circle cx="{f2(x + r * 0.22 * math.cos(a))}" cy="{f2(y + r * 0.2 * math.sin(a))}" r="{f2(r * 0.06)}" fill="#b08a3c"/>'
                      for a in (0, 2.1, 4.2))
            + f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r * 0.4)}" ry="{f2(r * 0.34)}" fill="none" stroke="#f0dfa0" stroke-width="1.5"/>')


def kiwi_slice(p, x, y, r):
    out = [f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r)}" ry="{f2(r * 0.88)}" fill="#8a6a3a" stroke="{OUTLINE}" stroke-width="{OW}"/>',
           f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r * 0.86)}" ry="{f2(r * 0.75)}" fill="{p.rgrad("#c8f07a", "#6cc23a", 0.5, 0.5, 0.6)}"/>',
           f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r * 0.28)}" ry="{f2(r * 0.24)}" fill="#f4ffd8"/>']
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(f'<ellipse cx="{f2(x + r * 0.45 * math.cos(a))}" cy="{f2(y + r * 0.39 * math.sin(a))}" rx="{f2(r * 0.06)}" '
                   f'ry="{f2(r * 0.1)}" fill="#2e2416" transform="rotate({f2(math.degrees(a) + 90)} '
                   f'{f2(x + r * 0.45 * math.cos(a))} {f2(y + r * 0.39 * math.sin(a))})"/>')
    return "".join(out)


def cherry_pair(p, x, y, r, lean=0):
    a = (x - r * 1.1, y + r * 0.2)
    b = (x + r * 1.0, y + r * 0.5)
    top = (x + lean, y - r * 2.6)
    stems = (line(f"M{f2(a[0])} {f2(a[1] - r * 0.8)} Q{f2(a[0] + r * 0.2)} {f2(top[1] + r)} {f2(top[0])} {f2(top[1])}", OUTLINE, 5)
             + line(f"M{f2(b[0])} {f2(b[1] - r * 0.8)} Q{f2(b[0] - r * 0.2)} {f2(top[1] + r)} {f2(top[0])} {f2(top[1])}", OUTLINE, 5)
             + line(f"M{f2(a[0])} {f2(a[1] - r * 0.8)} Q{f2(a[0] + r * 0.2)} {f2(top[1] + r)} {f2(top[0])} {f2(top[1])}", "#6da33a", 2.2)
             + line(f"M{f2(b[0])} {f2(b[1] - r * 0.8)} Q{f2(b[0] - r * 0.2)} {f2(top[1] + r)} {f2(top[0])} {f2(top[1])}", "#6da33a", 2.2))
    leaf = (f'<path d="M{f2(top[0])} {f2(top[1])} Q{f2(top[0] + r * 1.2)} {f2(top[1] - r * 1.0)} {f2(top[0] + r * 2)} {f2(top[1] - r * 0.2)} '
            f'Q{f2(top[0] + r * 0.9)} {f2(top[1] + r * 0.5)} {f2(top[0])} {f2(top[1])}Z" fill="#5cbf3a" stroke="{OUTLINE}" stroke-width="2.5"/>')
    fruit = "".join(
        f'<circle cx="{f2(c[0])}" cy="{f2(c[1])}" r="{f2(r)}" fill="{p.rgrad("#ff6070", "#c0142a")}" stroke="{OUTLINE}" stroke-width="{OW}"/>'
        f'<ellipse cx="{f2(c[0] - r * 0.38)}" cy="{f2(c[1] - r * 0.38)}" rx="{f2(r * 0.25)}" ry="{f2(r * 0.16)}" fill="#ffffff" opacity="0.75" '
        f'transform="rotate(-40 {f2(c[0] - r * 0.38)} {f2(c[1] - r * 0.38)})"/>'
        for c in (a, b)
    )
    return stems + leaf + fruit


def cube(p, x, y, s, top, left, right):
    h = s * 0.5
    t = poly([(x - s, y - h), (x, y - 1.5 * h), (x + s, y - h), (x, y - 0.5 * h)])
    lft = poly([(x - s, y - h), (x, y - 0.5 * h), (x, y + h), (x - s, y + 0.5 * h)])
    rgt = poly([(x + s, y - h), (x, y - 0.5 * h), (x, y + h), (x + s, y + 0.5 * h)])
    geom = f'<path d="{t}"/><path d="{lft}"/><path d="{rgt}"/>'
    return (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * OW}" stroke-linejoin="round">{geom}</g>'
            f'<path d="{t}" fill="{top}"/><path d="{lft}" fill="{left}"/><path d="{rgt}" fill="{right}"/>'
            f'<path d="{t}" fill="none" stroke="{darker(left, 0.3)}" stroke-width="1"/>')


def wedge(p, x, y, r, rot, skin, flesh, lines=None, skin_w=0.2):
    """A thick crescent slice (peach slice, orange segment): convex back with skin, flesh inside."""
    back = f"M{f2(-r)} 0 Q0 {f2(-r * 1.45)} {f2(r)} 0"
    d = back + f" Q0 {f2(-r * 0.15)} {f2(-r)} 0Z"
    clip = p.clip(f'<path d="{d}" transform="translate({f2(x)} {f2(y)}) rotate({rot})"/>')
    out = [f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">',
           f'<path d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * OW}" stroke-linejoin="round"/>',
           f'<path d="{d}" fill="{flesh}"/>']
    if lines:
        for i in range(5):
            t = -0.6 + 0.3 * i
            out.append(line(f"M{f2(t * r * 0.5)} {f2(-r * 0.12)} L{f2(t * r)} {f2(-r * 0.58)}", lines, 1.8, 0.9))
    out.append("</g>")
    # the skin band along the back, clipped to the slice
    out.append(f'<g clip-path="{clip}"><g transform="translate({f2(x)} {f2(y)}) rotate({rot})">'
               f'{line(back, skin, r * skin_w * 2)}</g></g>')
    out.append(f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">'
               f'{line(f"M{f2(-r * 0.5)} {f2(-r * 0.42)} Q0 {f2(-r * 0.68)} {f2(r * 0.35)} {f2(-r * 0.5)}", "#ffffff", 2.5, 0.6)}</g>')
    return "".join(out)


def grape(p, x, y, r, colour):
    return (f'<circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="{p.rgrad(lighter(colour, 0.4), colour)}" stroke="{OUTLINE}" stroke-width="{OW * 0.85}"/>'
            f'<circle cx="{f2(x - r * 0.35)}" cy="{f2(y - r * 0.35)}" r="{f2(r * 0.25)}" fill="#ffffff" opacity="0.7"/>')


def pineapple_chunk(p, x, y, s, rot):
    d = poly([(-s, s * 0.6), (-s * 0.7, -s * 0.6), (s * 0.8, -s * 0.7), (s, s * 0.55)])
    out = [f'<g transform="translate({f2(x)} {f2(y)}) rotate({rot})">',
           f'<path d="{d}" fill="{p.vgrad("#fff07a", "#f7c21e")}" stroke="{OUTLINE}" stroke-width="{OW}" stroke-linejoin="round"/>',
           f'<path d="M{f2(-s * 0.9)} {f2(s * 0.62)} L{f2(s)} {f2(s * 0.55)}" stroke="#e8a316" stroke-width="3"/>']
    for i in range(4):
        xx = -s * 0.6 + s * 0.4 * i
        out.append(line(f"M{f2(xx)} {f2(-s * 0.45)} L{f2(xx + s * 0.1)} {f2(s * 0.35)}", "#f2b01c", 1.6, 0.8))
    out.append(line(f"M{f2(-s * 0.5)} {f2(-s * 0.4)} L{f2(s * 0.3)} {f2(-s * 0.45)}", "#ffffff", 2.5, 0.6))
    out.append("</g>")
    return "".join(out)


# ---------------------------------------------------------------- arrangements (120 x 100 canvas)


def a_strawberries(p):
    return strawberry(p, 38, 52, 54, -12) + strawberry(p, 82, 50, 54, 14) + strawberry_half(p, 60, 70, 44, 0)


def a_blueberries(p):
    spots = [(36, 40), (60, 32), (84, 40), (24, 62), (48, 60), (72, 60), (96, 62), (36, 80), (60, 80), (84, 80)]
    return "".join(berry(p, x, y, 13.5) for x, y in spots)


def a_bananas(p):
    spots = [(30, 36), (62, 30), (92, 40), (42, 64), (76, 66), (24, 72), (100, 72)]
    return "".join(banana_slice(p, x, y, 19) for x, y in spots)


def a_raspberries(p):
    return drupe_berry(p, 32, 55, 21, "#ff3d6e", -15) + drupe_berry(p, 88, 55, 21, "#ff3d6e", 15) + drupe_berry(p, 60, 48, 23, "#f22a5e", 0)


def a_kiwis(p):
    return kiwi_slice(p, 34, 38, 27) + kiwi_slice(p, 86, 38, 27) + kiwi_slice(p, 60, 66, 29)


def a_cherries(p):
    return cherry_pair(p, 34, 70, 15, 4) + cherry_pair(p, 84, 74, 15, -4)


def a_mango(p):
    top, left, right = "#ffcf4d", "#ffa42e", "#f08a1e"
    spots = [(36, 36), (82, 36), (59, 52), (24, 66), (96, 66), (59, 82)]
    return "".join(cube(p, x, y, 17, top, left, right) for x, y in spots)


def peach_half(p, x, y, r):
    pit = (f"M{f2(x)} {f2(y - r * 0.42)} C{f2(x + r * 0.36)} {f2(y - r * 0.2)} {f2(x + r * 0.3)} {f2(y + r * 0.4)} {f2(x)} "
           f"{f2(y + r * 0.42)} C{f2(x - r * 0.3)} {f2(y + r * 0.4)} {f2(x - r * 0.36)} {f2(y - r * 0.2)} {f2(x)} {f2(y - r * 0.42)}Z")
    return (f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r)}" ry="{f2(r * 0.92)}" fill="{p.rgrad("#ff9a5a", "#ff4f3a", 0.3, 0.3, 0.9)}" '
            f'stroke="{OUTLINE}" stroke-width="{OW}"/>'
            f'<ellipse cx="{f2(x)}" cy="{f2(y)}" rx="{f2(r * 0.84)}" ry="{f2(r * 0.76)}" fill="{p.rgrad("#ffe08a", "#ffb04d", 0.5, 0.5, 0.7)}"/>'
            f'<path d="{pit}" fill="#a0522d" stroke="{OUTLINE}" stroke-width="2.5"/>'
            f'{line(f"M{f2(x - r * 0.05)} {f2(y - r * 0.25)} Q{f2(x + r * 0.12)} {f2(y)} {f2(x)} {f2(y + r * 0.28)}", "#7a3a1a", 2)}'
            + shine(x - r * 0.5, y - r * 0.45, r * 0.2, r * 0.08, 0.6, -35))


def a_peaches(p):
    return (peach_half(p, 60, 40, 32)
            + "".join(wedge(p, x, y, 25, rot, "#ff5e3a", "#ffc15e")
                      for x, y, rot in [(30, 70, 200), (90, 70, 160), (60, 78, 180)]))


def a_grapes(p):
    out = [line("M60 10 Q62 4 70 2", OUTLINE, 6), line("M60 10 Q62 4 70 2", "#6da33a", 3)]
    out.append(f'<path d="M62 10 Q80 0 92 12 Q78 18 62 10Z" fill="#5cbf3a" stroke="{OUTLINE}" stroke-width="2.5"/>')
    rows = [(22, [45, 60, 75]), (38, [36, 52, 68, 84]), (54, [30, 46, 62, 78, 94]), (70, [40, 56, 72, 88]), (86, [52, 68])]
    k = 0
    for y, xs in rows:
        for x in xs:
            out.append(grape(p, x, y, 11, ["#8d5bd8", "#a06cf0", "#7a48c8"][k % 3]))
            k += 1
    return "".join(out)


def orange_half_wheel(p, x, y, r):
    d = f"M{f2(x - r)} {f2(y)} A{f2(r)} {f2(r)} 0 0 1 {f2(x + r)} {f2(y)} Z"
    out = [f'<path d="{d}" fill="#ff8a1e" stroke="{OUTLINE}" stroke-width="{OW}" stroke-linejoin="round"/>',
           f'<path d="M{f2(x - r * 0.84)} {f2(y)} A{f2(r * 0.84)} {f2(r * 0.84)} 0 0 1 {f2(x + r * 0.84)} {f2(y)} Z" fill="#fff1d6"/>']
    for i in range(5):
        a0, a1 = math.pi * (1 + i / 5) + 0.07, math.pi * (1 + (i + 1) / 5) - 0.07
        rr = r * 0.76
        out.append(f'<path d="M{f2(x + 3 * math.cos((a0 + a1) / 2))} {f2(y - 1 + 3 * math.sin((a0 + a1) / 2))} '
                   f'L{f2(x + rr * math.cos(a0))} {f2(y + rr * math.sin(a0))} A{f2(rr)} {f2(rr)} 0 0 1 '
                   f'{f2(x + rr * math.cos(a1))} {f2(y + rr * math.sin(a1))} Z" fill="#ffa62b"/>')
    out.append(line(f"M{f2(x - r)} {f2(y)} L{f2(x + r)} {f2(y)}", OUTLINE, OW))
    return "".join(out)


def a_oranges(p):
    return (orange_half_wheel(p, 60, 54, 40)
            + "".join(wedge(p, x, y, 24, rot, "#ffb84d", "#ff9a1a", "#ffd27a", 0.12)
                      for x, y, rot in [(30, 70, 195), (90, 70, 165), (60, 76, 180)]))


def a_pineapple(p):
    return "".join(pineapple_chunk(p, x, y, 17, rot) for x, y, rot in
                   [(30, 36, -12), (66, 30, 8), (96, 44, -5), (40, 70, 6), (78, 72, -10), (18, 70, 18)])


def a_mixed(p):
    return (drupe_berry(p, 28, 62, 16, "#3a2a5a", -10) + strawberry(p, 82, 48, 48, 15)
            + drupe_berry(p, 46, 40, 16, "#ff3d6e", -5) + berry(p, 52, 78, 12) + berry(p, 76, 82, 12)
            + berry(p, 98, 74, 11) + berry(p, 24, 36, 11))


# name, arrangement
VARIANTS = [
    ("strawberries", a_strawberries),
    ("blueberries", a_blueberries),
    ("banana slices", a_bananas),
    ("raspberries", a_raspberries),
    ("kiwi slices", a_kiwis),
    ("cherries", a_cherries),
    ("mango cubes", a_mango),
    ("peach slices", a_peaches),
    ("grapes", a_grapes),
    ("orange segments", a_oranges),
    ("pineapple chunks", a_pineapple),
    ("mixed berries", a_mixed),
]


def layer(index):
    p = Pic(LAYER_W, LAYER_H)
    p.add(f'<ellipse cx="60" cy="86" rx="50" ry="11" fill="{OUTLINE}" opacity="0.18"/>')
    p.add(VARIANTS[index - 1][1](p))
    return p


def thumb(index):
    p = Pic(90, 90)
    p.add(tile(p))
    s = 0.67
    p.add(f'<g transform="translate({f2((90 - 120 * s) / 2)} {f2((90 - 100 * s) / 2 - 1)}) scale({s})">{VARIANTS[index - 1][1](p)}</g>')
    return p


def pictures():
    for i in range(1, 13):
        yield f"screen3_fruit_thumb{i}.png", thumb(i)
    for i in range(1, 13):
        yield f"screen3_fruit_{i}.png", layer(i)
