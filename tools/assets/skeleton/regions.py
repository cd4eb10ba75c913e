"""Pictures of the loading-screen skeleton, one SVG body per atlas region (local coordinates,
origin top-left, the region's own width and height)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import style  # noqa: E402
from style import OUTLINE, PALETTE  # noqa: E402

LINE = 4  # outline width: the regions are small, the skeleton shows them at about 1:1


def plate(w, h):
    return (
        f'<ellipse cx="{w / 2}" cy="{h - 14}" rx="{w * 0.3}" ry="10" fill="#d7e3ee" stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        f'<ellipse cx="{w / 2}" cy="{h / 2 - 4}" rx="{w / 2 - 4}" ry="{h / 2 - 10}" fill="url(#plateg)" '
        f'stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        f'<ellipse cx="{w / 2}" cy="{h / 2 - 8}" rx="{w * 0.34}" ry="{h * 0.22}" fill="#eef4fa" stroke="#c9d7e4" stroke-width="2"/>'
        + style.gloss(w * 0.22, h * 0.28, 30, 5, opacity=0.8, rotate=-4)
    )


def pancake(w, h):
    top = 16
    body = (
        f"M6 {top} Q6 {h - 6} {w / 2} {h - 5} Q{w - 6} {h - 6} {w - 6} {top} "
        f"Q{w - 10} {top - 12} {w / 2} {top - 12} Q10 {top - 12} 6 {top} Z"
    )
    return (
        f'<path d="{body}" fill="{PALETTE["pancake"]}" stroke="{OUTLINE}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        f'<path d="M10 {top + 12} Q{w / 2} {h + 2} {w - 10} {top + 12}" fill="none" stroke="{PALETTE["pancake_dark"]}" '
        f'stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
        f'<ellipse cx="{w / 2}" cy="{top}" rx="{w / 2 - 12}" ry="9" fill="{PALETTE["batter"]}"/>'
        + style.gloss(w * 0.25, top - 1, 34, 4, opacity=0.65, rotate=-3)
    )


def butter(w, h):
    return (
        f'<rect x="4" y="12" width="{w - 8}" height="{h - 16}" rx="10" fill="#f5c842" stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        f'<path d="M6 20 Q8 6 20 5 L{w - 20} 5 Q{w - 8} 6 {w - 6} 20 Z" fill="{PALETTE["butter"]}" stroke="{OUTLINE}" '
        f'stroke-width="{LINE}" stroke-linejoin="round"/>' + style.gloss(w * 0.3, 11, 12, 3, opacity=0.85, rotate=-5)
    )


def face(w, h):
    return style.face(w / 2, h * 0.36, 130)


def whisk(w, h):
    cx = w / 2
    handle = (
        f'<rect x="{cx - 11}" y="4" width="22" height="74" rx="11" fill="{PALETTE["pink"]}" stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        + style.gloss(cx - 4, 24, 4, 12, opacity=0.7, rotate=0)
    )
    wires = []
    for spread in (0.15, 0.5, 0.85):
        rx = (w / 2 - 6) * spread
        wires.append(
            f'<path d="M{cx - 4} 78 C{cx - rx - 20} 130 {cx - rx - 8} {h - 8} {cx} {h - 6} '
            f'C{cx + rx + 8} {h - 8} {cx + rx + 20} 130 {cx + 4} 78" fill="none" stroke="{OUTLINE}" stroke-width="7"/>'
            f'<path d="M{cx - 4} 78 C{cx - rx - 20} 130 {cx - rx - 8} {h - 8} {cx} {h - 6} '
            f'C{cx + rx + 8} {h - 8} {cx + rx + 20} 130 {cx + 4} 78" fill="none" stroke="{PALETTE["steel"]}" stroke-width="3"/>'
        )
    collar = f'<rect x="{cx - 14}" y="70" width="28" height="14" rx="5" fill="{PALETTE["steel_dark"]}" stroke="{OUTLINE}" stroke-width="3"/>'
    return "".join(wires) + handle + collar


def syrup(w, h):
    drop = f"M{w / 2} 4 C{w / 2 + 4} 16 {w - 4} 28 {w - 4} 38 A{w / 2 - 4} {w / 2 - 4} 0 0 1 4 38 C4 28 {w / 2 - 4} 16 {w / 2} 4 Z"
    return (
        f'<path d="{drop}" fill="#e08a2c" stroke="{OUTLINE}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        + style.gloss(w * 0.36, h * 0.58, 5, 8, opacity=0.7, rotate=10)
    )


def strawberry(w, h):
    body = f"M{w / 2} {h - 4} C8 {h - 14} 4 26 14 18 C22 12 {w - 22} 12 {w - 14} 18 C{w - 4} 26 {w - 8} {h - 14} {w / 2} {h - 4} Z"
    seeds = "".join(
        f'<ellipse cx="{x}" cy="{y}" rx="1.6" ry="2.4" fill="#ffe7a0"/>'
        for x, y in ((20, 28), (30, 26), (40, 28), (24, 38), (35, 38), (30, 48), (45, 36))
    )
    leaves = (
        f'<path d="M{w / 2} 20 L16 12 L26 14 L{w / 2} 4 L{w - 26} 14 L{w - 16} 12 Z" fill="{PALETTE["green"]}" '
        f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
    )
    return (
        f'<path d="{body}" fill="{PALETTE["strawberry"]}" stroke="{OUTLINE}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        + seeds
        + leaves
        + style.gloss(20, 26, 5, 8, opacity=0.6, rotate=20)
    )


def blueberry(w, h):
    c = w / 2
    crown = "".join(
        f'<line x1="{c}" y1="{c - 14}" x2="{c + 7 * math.cos(a)}" y2="{c - 14 + 7 * math.sin(a)}" '
        f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>'
        for a in (0, 1.26, 2.51, 3.77, 5.03)
    )
    return (
        f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="{PALETTE["berry"]}" stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        f'<circle cx="{c}" cy="{c - 14}" r="6" fill="#4a2f9e"/>' + crown + style.gloss(c - 9, c - 4, 6, 9, opacity=0.55)
    )


def raspberry(w, h):
    drupes = []
    for row, (y, xs) in enumerate(((18, (20, 32, 44)), (30, (14, 26, 38, 50)), (42, (20, 32, 44)), (52, (32,)))):
        for x in xs:
            drupes.append(
                f'<circle cx="{x * w / 64}" cy="{y}" r="7.5" fill="#f0457a" stroke="{OUTLINE}" stroke-width="2.5"/>'
                f'<circle cx="{x * w / 64 - 2.5}" cy="{y - 2.5}" r="2" fill="#fff" opacity="0.7"/>'
            )
    leaf = f'<path d="M{w / 2 - 10} 10 Q{w / 2} 2 {w / 2 + 10} 10 Q{w / 2} 14 {w / 2 - 10} 10 Z" fill="{PALETTE["green"]}" stroke="{OUTLINE}" stroke-width="2.5"/>'
    return "".join(drupes) + leaf


def banana(w, h):
    c = w / 2
    seeds = "".join(
        f'<ellipse cx="{c + 8 * math.cos(a)}" cy="{c + 8 * math.sin(a)}" rx="1.6" ry="2.6" fill="#8a6a3a" '
        f'transform="rotate({math.degrees(a)} {c + 8 * math.cos(a)} {c + 8 * math.sin(a)})"/>'
        for a in (0.3, 1.5, 2.7, 3.9, 5.1)
    )
    return (
        f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="#fff1b8" stroke="{OUTLINE}" stroke-width="{LINE}"/>'
        f'<circle cx="{c}" cy="{c}" r="{c - 12}" fill="#fff8d8" stroke="#f1dc8a" stroke-width="2"/>' + seeds
        + style.gloss(c - 10, c - 12, 8, 4, opacity=0.7)
    )


def chocolate(w, h):
    drop = f"M{w / 2} 6 Q{w / 2 + 6} 20 {w - 6} {h - 14} Q{w - 8} {h - 4} {w / 2} {h - 4} Q8 {h - 4} 6 {h - 14} Q{w / 2 - 6} 20 {w / 2} 6 Z"
    return (
        f'<path d="{drop}" fill="#7a4420" stroke="{OUTLINE}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        + style.gloss(w * 0.4, h * 0.5, 4, 8, opacity=0.5, rotate=25)
    )


def mint(w, h):
    leaf = f"M6 {h / 2} Q{w / 2} -4 {w - 6} {h / 2} Q{w / 2} {h + 4} 6 {h / 2} Z"
    return (
        f'<path d="{leaf}" fill="{PALETTE["mint"]}" stroke="{OUTLINE}" stroke-width="{LINE}" stroke-linejoin="round"/>'
        f'<path d="M10 {h / 2} Q{w / 2} {h / 2 - 3} {w - 12} {h / 2}" fill="none" stroke="#2f9c74" stroke-width="2.5" stroke-linecap="round"/>'
        + style.gloss(w * 0.35, h * 0.32, 9, 3, opacity=0.6, rotate=-15)
    )


DEFS = (
    '<linearGradient id="plateg" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dfe8f1"/></linearGradient>'
)

# region name: (width, height, drawing)
REGIONS = {
    "plate": (300, 64, plate),
    "pancake": (260, 56, pancake),
    "butter": (84, 52, butter),
    "face": (150, 80, face),
    "whisk": (90, 224, whisk),
    "syrup": (44, 60, syrup),
    "strawberry": (60, 64, strawberry),
    "blueberry": (56, 56, blueberry),
    "raspberry": (56, 62, raspberry),
    "banana": (60, 60, banana),
    "chocolate": (56, 52, chocolate),
    "mint": (64, 44, mint),
}
