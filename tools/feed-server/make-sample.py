#!/usr/bin/env python3
"""Writes the sample cross-promotion feed served by feed-server: sixteen made-up games with
their icons, five posters in both orientations and one new game.

    tools/feed-server/make-sample.py [OUT_DIR]     (default: tools/feed-server/sample)

Pictures are drawn as SVG and rendered with rsvg-convert; the documents name them with the
placeholder {BASE}, which the server replaces by its own address when it answers.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STORE = "https://play.google.com/store/apps/details?id=com.ambervale."
FONT = "Quicksand, DejaVu Sans, sans-serif"

# name, package suffix, two gradient colours, motif
GAMES = [
    ("Cupcake Corner", "cupcakecorner", "#ff7eb3", "#ff3d7f", "circle"),
    ("Lemonade Stand", "lemonadestand", "#fff176", "#fbc02d", "star"),
    ("Waffle Morning", "wafflemorning", "#ffcc80", "#ef6c00", "grid"),
    ("Berry Smoothie", "berrysmoothie", "#ce93d8", "#8e24aa", "drop"),
    ("Cookie Jar Fun", "cookiejarfun", "#bcaaa4", "#6d4c41", "circle"),
    ("Donut Parade", "donutparade", "#f48fb1", "#c2185b", "ring"),
    ("Taco Truck", "tacotruck", "#aed581", "#558b2f", "star"),
    ("Popcorn Party", "popcornparty", "#ffe082", "#ff8f00", "grid"),
    ("Candy Castle", "candycastle", "#80deea", "#00838f", "drop"),
    ("Noodle Bowl", "noodlebowl", "#ffab91", "#d84315", "ring"),
    ("Frozen Yogurt", "frozenyogurt", "#b3e5fc", "#0277bd", "circle"),
    ("Pie Bakery", "piebakery", "#ffd180", "#e65100", "star"),
    ("Sandwich Shop", "sandwichshop", "#c5e1a5", "#33691e", "grid"),
    ("Milkshake Diner", "milkshakediner", "#f8bbd0", "#ad1457", "drop"),
    ("Pretzel Cart", "pretzelcart", "#d7ccc8", "#5d4037", "ring"),
    ("Fruit Salad", "fruitsalad", "#a5d6a7", "#2e7d32", "circle"),
]

POSTERS = [
    ("Cupcake Corner", "#ff7eb3", "#7b1fa2"),
    ("Lemonade Stand", "#fff59d", "#f57f17"),
    ("Waffle Morning", "#ffe0b2", "#bf360c"),
    ("Donut Parade", "#f8bbd0", "#880e4f"),
    ("Candy Castle", "#b2ebf2", "#006064"),
]

NEW_GAME = ("Sundae Surprise", "sundaesurprise", "#ffd54f", "#ff6f00", "star")


def motif(kind, cx, cy, r):
    if kind == "circle":
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" fill-opacity="0.85"/>'
    if kind == "ring":
        return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#ffffff" '
                f'stroke-opacity="0.9" stroke-width="{r * 0.45:.1f}"/>')
    if kind == "drop":
        return (f'<path d="M{cx} {cy - r} C{cx + r} {cy},{cx + r * 0.8} {cy + r},{cx} {cy + r} '
                f'C{cx - r * 0.8} {cy + r},{cx - r} {cy},{cx} {cy - r}Z" fill="#ffffff" '
                f'fill-opacity="0.85"/>')
    if kind == "grid":
        cells = []
        s = r * 0.55
        for i in range(3):
            for j in range(3):
                x = cx - r + i * (2 * r / 3) + 2
                y = cy - r + j * (2 * r / 3) + 2
                cells.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{s:.1f}" height="{s:.1f}" '
                             f'rx="3" fill="#ffffff" fill-opacity="0.8"/>')
        return "".join(cells)
    # star
    import math
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.pi / 2 + k * math.pi / 5
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="#ffffff" fill-opacity="0.9"/>'


def initials(name):
    return "".join(word[0] for word in name.split()[:2]).upper()


def icon_svg(name, c1, c2, kind, size=102):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 102 102">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>
<rect x="3" y="3" width="96" height="96" rx="22" fill="url(#g)" stroke="#ffffff" stroke-width="4"/>
{motif(kind, 51, 42, 24)}
<text x="51" y="88" font-family="{FONT}" font-weight="bold" font-size="22" fill="#ffffff"
 text-anchor="middle" stroke="{c2}" stroke-width="1">{initials(name)}</text>
</svg>'''


def poster_svg(turn, name, c1, c2, w, h):
    s = min(w, h) / 720
    kinds = ["circle", "star", "ring", "drop", "grid"]
    dots = "".join(motif(kinds[(turn + k) % 5], (k * 137) % w, (k * 211) % h, 30 * s)
                   for k in range(1, 12))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>
<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="{40 * s:.0f}" fill="url(#g)"
 stroke="#ffffff" stroke-width="{12 * s:.0f}"/>
<g opacity="0.35">{dots}</g>
<text x="{w / 2}" y="{h * 0.30:.0f}" font-family="{FONT}" font-weight="bold"
 font-size="{64 * s:.0f}" fill="#ffffff" text-anchor="middle" stroke="{c2}"
 stroke-width="{3 * s:.1f}">{name}</text>
<text x="{w / 2}" y="{h * 0.42:.0f}" font-family="{FONT}" font-size="{34 * s:.0f}"
 fill="#ffffff" text-anchor="middle">Poster {turn} of 5</text>
{motif(["circle", "star", "ring", "drop", "grid"][turn - 1], w / 2, h * 0.62, 110 * s)}
<rect x="{w / 2 - 170 * s:.0f}" y="{h * 0.80:.0f}" width="{340 * s:.0f}" height="{90 * s:.0f}"
 rx="{45 * s:.0f}" fill="#43a047" stroke="#ffffff" stroke-width="{6 * s:.0f}"/>
<text x="{w / 2}" y="{h * 0.80 + 60 * s:.0f}" font-family="{FONT}" font-weight="bold"
 font-size="{44 * s:.0f}" fill="#ffffff" text-anchor="middle">PLAY FREE</text>
</svg>'''


def render(svg, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", path, src], check=True)
    finally:
        os.unlink(src)


def write_json(doc, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "sample")
    games = []
    for i, (name, package, c1, c2, kind) in enumerate(GAMES, start=1):
        picture = f"pictures/icons/game{i:02d}.png"
        render(icon_svg(name, c1, c2, kind), os.path.join(out, picture))
        games.append({"icon": "{BASE}/" + picture, "ituneslink": STORE + package,
                      "appname": name})
    write_json({"moregame": games}, os.path.join(out, "api", "moregames.json"))

    banner = {}
    for turn, (name, c1, c2) in enumerate(POSTERS, start=1):
        entry = {}
        for side, (w, h) in (("portrait", (720, 960)), ("landscape", (960, 720))):
            picture = f"pictures/posters/poster{turn}_{side}.png"
            render(poster_svg(turn, name, c1, c2, w, h), os.path.join(out, picture))
            entry["banner" + side] = "{BASE}/" + picture
        package = next(g[1] for g in GAMES if g[0] == name)
        entry["ituneslink"] = STORE + package
        banner[f"banner{turn}"] = [entry]
    write_json(banner, os.path.join(out, "api", "banner.json"))

    name, package, c1, c2, kind = NEW_GAME
    picture = "pictures/newgame/icon.png"
    render(icon_svg(name, c1, c2, kind), os.path.join(out, picture))
    write_json({"singlegame": [{"icon": "{BASE}/" + picture, "ituneslink": STORE + package}]},
               os.path.join(out, "api", "singlegame.json"))


if __name__ == "__main__":
    main()
