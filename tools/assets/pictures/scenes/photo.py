"""Photo screen: the white photo frame, the title logo shown over the photo, and the share and
rate buttons (the other photo-screen buttons are the menu bar's)."""

from kit import C, OUTLINE, path, rrect, round_button, round_star, shape, shine
from kitchen import icon_share, icon_star
from title import logo

BORDER = 32


def white_frame(p):
    """A white frame with a transparent window; little stars sit on its corners."""
    b = BORDER
    outer = f"M0 0H{p.w}V{p.h}H0Z"
    window = rrect(b, b, p.w - 2 * b, p.h - 2 * b, 26)
    p.add(path(outer + window, "#ffffff", extra=' fill-rule="evenodd"'))
    p.add(path(window, "none", "#e3e8f2", 6))
    p.add(path(rrect(b - 3, b - 3, p.w - 2 * b + 6, p.h - 2 * b + 6, 28), "none", OUTLINE, 3, opacity=0.35))
    p.add(path(rrect(7, 7, p.w - 14, p.h - 14, 12), "none", C["pink"], 4, extra=' stroke-dasharray="10 12"'))
    colours = [C["yellow"], C["pink"], C["sky_deep"], C["mint"]]
    for i, (x, y) in enumerate([(b + 4, b + 4), (p.w - b - 4, b + 4), (b + 4, p.h - b - 4), (p.w - b - 4, p.h - b - 4)]):
        p.add(shape(round_star(x, y, 34, 17), colours[i], 5))
        p.add(shine(x - 8, y - 8, 7, 4, 0.7, -30))
    for i, (x, y) in enumerate([(p.w / 2, b / 2 + 1), (p.w / 2, p.h - b / 2 - 1), (b / 2 + 1, p.h / 2), (p.w - b / 2 - 1, p.h / 2)]):
        p.add(shape(round_star(x, y, 14, 7), colours[(i + 1) % 4], 3.5))


PICTURES = [
    ("whiteFrame.png", 768, 1024, white_frame),
    ("loading_title.png", 600, 260, logo),
    ("BT_Share.png", 100, 100, lambda p: p.add(round_button(p, C["teal"], icon_share))),
    ("BT_Rate.png", 100, 100, lambda p: p.add(round_button(p, C["orange"], icon_star))),
]
