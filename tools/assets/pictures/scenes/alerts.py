"""Pop-ups: the dimmer, the social, exit and video-offer panels with their buttons, the web
poster placeholders and the more-games list (panels, upper frames, entry cards, spinner)."""

import math
from functools import partial

import food
from kit import (
    C,
    OUTLINE,
    circ,
    close_x,
    darker,
    ell,
    f2,
    fit_size,
    heart,
    lettering,
    lighter,
    line,
    outlined,
    outlined_line,
    panel,
    path,
    pill_button,
    poly,
    rrect,
    round_button,
    round_star,
    shape,
    shine,
    smooth,
    sparkle,
)
from kitchen import icon_home, icon_star

WHITE = "#ffffff"


def solid(p, colour, opacity=1.0):
    p.add(f'<rect x="0" y="0" width="{p.w}" height="{p.h}" fill="{colour}" opacity="{f2(opacity)}"/>')


# ---------------------------------------------------------------- panels (536 wide)


def social_panel(p):
    p.add(panel(p, C["sky_deep"], "Follow us!", title_y=100, title_size=46))
    for x in (60, 476):
        p.add(shape(heart(x, 96, 14), C["pink"], 3.5))


def sad_pancake(p, cx, cy, s):
    out = food.pancake(p, cx, cy, s, s * 0.36, s * 0.22, 3, max(3, s * 0.06), seed=4, specks=False)
    from kit import face

    return out + face(cx, cy - s * 0.02, s * 0.6, "sad")


def exit_panel(p, title):
    p.add(panel(p, C["orange"], title, title_y=92, title_size=40))
    p.add(sad_pancake(p, 268, 168, 58))
    p.add(path(ell(250, 146, 4, 7), C["sky"], OUTLINE, 2))


def video_panel(p):
    p.add(panel(p, C["purple"], "Watch a video to unlock!", title_y=88, title_size=34))
    # a gift box with a padlock
    gx, gy, gw, gh = 218, 150, 100, 76
    p.add(shape(rrect(gx, gy, gw, gh, 10), p.lin([lighter(C["pink"], 0.2), C["pink"]]), 5))
    p.add(shape(rrect(gx - 8, gy - 22, gw + 16, 26, 8), p.lin([lighter(C["pink"], 0.35), C["pink"]]), 5))
    p.add(path(f"M{gx + gw / 2 - 10} {gy - 22}h20V{gy + gh}h-20Z", C["yellow"], OUTLINE, 4))
    p.add(shape(f"M{gx + gw / 2} {gy - 22}C{gx + 10} {gy - 70} {gx - 6} {gy - 20} {gx + gw / 2} {gy - 22}Z", C["yellow"], 4))
    p.add(shape(f"M{gx + gw / 2} {gy - 22}C{gx + gw - 10} {gy - 70} {gx + gw + 6} {gy - 20} {gx + gw / 2} {gy - 22}Z", C["yellow"], 4))
    lx, ly = gx + gw + 30, gy + 40
    p.add(path(f"M{lx - 14} {ly}V{ly - 16}A14 14 0 0 1 {lx + 14} {ly - 16}V{ly}", "none", OUTLINE, 12))
    p.add(path(f"M{lx - 14} {ly}V{ly - 16}A14 14 0 0 1 {lx + 14} {ly - 16}V{ly}", "none", C["steel"], 6))
    p.add(shape(rrect(lx - 22, ly - 4, 44, 36, 8), C["yellow"], 4), path(circ(lx, ly + 12, 5), OUTLINE))
    p.add(sparkle(gx - 30, gy + 10, 12, C["yellow"]), sparkle(gx - 14, gy + 60, 8, WHITE))


def pill(p, colour, label=None, icon=None):
    p.add(pill_button(p, colour, label, icon))


def icon_play(p, cx, cy, s):
    d = poly([(cx - s * 0.26, cy - s * 0.34), (cx + s * 0.36, cy), (cx - s * 0.26, cy + s * 0.34)])
    return outlined(d, WHITE, max(2.5, s * 0.07))


def icon_play_round(p, cx, cy, s):
    return path(circ(cx, cy, s * 0.5), C["red"], OUTLINE, 3) + icon_play(p, cx + s * 0.04, cy, s * 0.7)


def icon_thumb(p, cx, cy, s):
    k = s / 2
    d = (f"M{f2(cx - k * 0.55)} {f2(cy - k * 0.05)}L{f2(cx - k * 0.1)} {f2(cy - k * 0.6)}Q{f2(cx + k * 0.05)} {f2(cy - k * 0.8)} {f2(cx + k * 0.15)} {f2(cy - k * 0.6)}"
         f"L{f2(cx + k * 0.05)} {f2(cy - k * 0.15)}H{f2(cx + k * 0.5)}Q{f2(cx + k * 0.66)} {f2(cy - k * 0.12)} {f2(cx + k * 0.6)} {f2(cy + k * 0.05)}"
         f"L{f2(cx + k * 0.45)} {f2(cy + k * 0.55)}Q{f2(cx + k * 0.4)} {f2(cy + k * 0.65)} {f2(cx + k * 0.25)} {f2(cy + k * 0.65)}"
         f"H{f2(cx - k * 0.55)}Z")
    cuff = rrect(cx - k * 0.85, cy - k * 0.1, k * 0.3, k * 0.8, k * 0.08)
    return outlined(d, WHITE, max(2.5, s * 0.05)) + outlined(cuff, WHITE, max(2.5, s * 0.05))


def icon_bird(p, cx, cy, s):
    k = s / 2
    body = (f"M{f2(cx - k * 0.65)} {f2(cy - k * 0.15)}Q{f2(cx - k * 0.5)} {f2(cy + k * 0.6)} {f2(cx + k * 0.15)} {f2(cy + k * 0.5)}"
            f"Q{f2(cx + k * 0.6)} {f2(cy + k * 0.35)} {f2(cx + k * 0.55)} {f2(cy - k * 0.25)}L{f2(cx + k * 0.8)} {f2(cy - k * 0.45)}"
            f"L{f2(cx + k * 0.5)} {f2(cy - k * 0.45)}Q{f2(cx + k * 0.25)} {f2(cy - k * 0.75)} {f2(cx - k * 0.05)} {f2(cy - k * 0.5)}"
            f"Q{f2(cx - k * 0.2)} {f2(cy - k * 0.25)} {f2(cx - k * 0.1)} {f2(cy)}Q{f2(cx - k * 0.45)} {f2(cy - k * 0.02)} {f2(cx - k * 0.65)} {f2(cy - k * 0.15)}Z")
    return outlined(body, WHITE, max(2.5, s * 0.05)) + path(circ(cx + k * 0.22, cy - k * 0.3, k * 0.08), OUTLINE)


def icon_video(p, cx, cy, s):
    """Our own video pictogram: a fat, rounded play triangle."""
    k = s * 0.62
    tri = smooth([(cx - k * 0.32, cy - k * 0.5), (cx + k * 0.5, cy), (cx - k * 0.32, cy + k * 0.5)])
    return outlined(tri, WHITE, max(2.5, s * 0.05))


def icon_x(p, cx, cy, s):
    k = s * 0.24
    return outlined_line(f"M{f2(cx - k)} {f2(cy - k)}L{f2(cx + k)} {f2(cy + k)}M{f2(cx + k)} {f2(cy - k)}L{f2(cx - k)} {f2(cy + k)}",
                         WHITE, s * 0.15, max(2.5, s * 0.05))


def privacy_glow(p):
    """Blinking highlight laid over the privacy pill: a bright rim and a shine, nothing else."""
    inset = 3
    h = p.h - 2 * inset - 3
    r = h / 2
    p.add(path(rrect(inset + 1, inset + 1, p.w - 2 * inset - 2, h - 2, r), "none", "#fffbd0", 5, opacity=0.95))
    p.add(path(rrect(inset + 6, inset + 5, p.w - 2 * inset - 12, h * 0.45, r * 0.8), WHITE, opacity=0.45))
    for x, y in [(24, 14), (p.w - 24, p.h - 20), (p.w / 2 + 60, 12)]:
        p.add(sparkle(x, y, 8, "#fffbd0"))


# ---------------------------------------------------------------- posters and more-games


def poster(p):
    ow = 8
    m = 24
    p.add(path(rrect(m, m + 10, p.w - 2 * m, p.h - 2 * m, 40), OUTLINE, opacity=0.3))
    p.add(shape(rrect(m, m, p.w - 2 * m, p.h - 2 * m, 40), p.lin(["#fff9ec", C["cream_deep"]]), ow))
    p.add(path(rrect(m + 22, m + 22, p.w - 2 * m - 44, p.h - 2 * m - 44, 26), "none", "#efd9a6", 4, extra=' stroke-dasharray="3 12"'))
    cx, cy = p.w / 2, p.h / 2
    for i in range(3):
        p.add(shape(circ(cx - 60 + 60 * i, cy + 20, 18), [C["pink"], C["yellow"], C["sky_deep"]][i], 5))
    p.add(lettering(p, "Loading…", cx, cy - 70, 64, fill=C["orange"], ow=7))


def more_games_panel(p):
    """Back board of the more-games list: the cards scroll over its cream inside."""
    ow = 8
    p.add(shape(rrect(4, 4, p.w - 8, p.h - 8, 36), p.lin([lighter(C["sky_deep"], 0.15), C["sky_deep"]]), ow))
    p.add(path(rrect(16, 16, p.w - 32, p.h - 32, 26), p.lin(["#fff6df", "#ffedc4"])))
    for y in range(40, p.h - 20, 56):
        p.add(path(f"M20 {y}H{p.w - 20}", "none", "#ffffff", 20, opacity=0.35))


def more_games_upper(p, header):
    """Frame over the list: an opaque header with the title and a thin rim around the list,
    transparent where the cards show."""
    ow = 8
    rim = 14
    hole = rrect(rim, header, p.w - 2 * rim, p.h - header - rim, 18)
    outer = rrect(4, 4, p.w - 8, p.h - 8, 36)
    p.add(path(outer + hole, p.lin([lighter(C["sky_deep"], 0.2), C["sky_deep"], darker(C["sky_deep"], 0.2)]), OUTLINE, ow,
               extra=' fill-rule="evenodd"'))
    p.add(path(hole, "none", OUTLINE, 4))
    p.add(path(f"M{rim + 6} {header + 3}H{p.w - rim - 6}", "none", OUTLINE, 6, opacity=0.25))
    ty = header / 2 + 2
    size = min(60, header * 0.5)
    rw = p.w * 0.56
    p.add(shape(rrect(p.w / 2 - rw / 2, ty - size * 0.62, rw, size * 1.24, size * 0.5), p.lin([lighter(C["pink"], 0.2), C["pink"]]), 6))
    p.add(lettering(p, "MORE GAMES", p.w / 2, ty, fit_size("MORE GAMES", rw - 60, size), ow=size * 0.1))
    p.add(shine(60, 20, 30, 6, 0.5, -5))
    for x in (60, p.w - 120):
        if header > 120:
            p.add(shape(round_star(x + 30, ty, 22, 11), C["yellow"], 4))


def game_box(p):
    ow = 5
    p.add(path(rrect(3, 6, p.w - 6, p.h - 8, 20), OUTLINE, opacity=0.25))
    p.add(shape(rrect(3, 3, p.w - 6, p.h - 9, 20), p.lin(["#ffffff", "#f3f6fb"]), ow))
    # icon slot (102 px icon centred at (59, 59.5))
    p.add(path(rrect(6, 7, 106, 106, 18), "#e8edf5", "#c9d3e2", 3))
    # 'FREE' tag lower right
    tx, ty, tw, th = p.w - 112, 66, 98, 38
    p.add(shape(rrect(tx, ty, tw, th, th / 2), p.lin([lighter(C["green"], 0.25), C["green"]]), 4))
    p.add(lettering(p, "FREE", tx + tw / 2, ty + th / 2, 20, ow=2.6, shadow=False))
    p.add(shape(round_star(tx - 20, ty + th / 2, 12, 6), C["yellow"], 3))


def web_icon(p):
    p.add(shape(rrect(3, 3, p.w - 6, p.h - 6, 22), p.lin(["#e2e6ec", "#c3cad4"]), 4, outline="#8a94a3"))
    pad = rrect(22, 38, 58, 32, 14)
    p.add(path(pad, "#f4f6f9", "#8a94a3", 3))
    p.add(line("M34 54H46M40 48V60", "#8a94a3", 4))
    p.add(path(circ(62, 50, 4) + circ(70, 58, 4), "#8a94a3"))


def connecting(p):
    solid(p, "#1d1733")
    p.add(lettering(p, "Connecting…", p.w / 2, p.h - 492 + 88, 40, fill=WHITE, ow=5))


def spinner(p):
    cx, cy = p.w / 2, p.h / 2
    for i in range(10):
        a = 2 * math.pi * i / 10 - math.pi / 2
        op = 0.25 + 0.75 * (i / 9)
        p.add(path(circ(cx + 28 * math.cos(a), cy + 28 * math.sin(a), 4 + 4 * i / 9), C["yellow"], OUTLINE, 2.5, opacity=op))


PICTURES = [
    ("black_screen.png", 768, 1024, partial(solid, colour="#000000")),
    ("social_media_alert.png", 536, 400, social_panel),
    ("BT_facebook.png", 100, 100, lambda p: p.add(round_button(p, "#3b6fd8", icon_thumb))),
    ("BT_twitter.png", 100, 100, lambda p: p.add(round_button(p, "#4cb8f5", icon_bird))),
    ("BT_youtube.png", 100, 100, lambda p: p.add(round_button(p, "#ee3b3b", icon_video))),
    ("privacy.png", 220, 60, partial(pill, colour=C["teal"], label="Privacy Policy")),
    ("privacy1.png", 220, 60, privacy_glow),
    ("Alert_Exit.png", 536, 390, partial(exit_panel, title="Leave the kitchen?")),
    ("Alert_Exit2.png", 536, 390, partial(exit_panel, title="Do you want to exit?")),
    ("BT_no.png", 170, 80, partial(pill, colour=C["red"], label="NO")),
    ("BT_yes1.png", 170, 80, partial(pill, colour=C["green"], label="YES")),
    ("BT_Exit_Close.png", 80, 80, lambda p: p.add(close_x(p, 40, 39, 37))),
    ("BT_Exit_No_now.png", 170, 80, partial(pill, colour=C["pink"], label="HOME", icon=icon_home)),
    ("BT_Exit_Rateus.png", 170, 80, partial(pill, colour=C["orange"], label="RATE", icon=icon_star)),
    ("Alert_video_ad.png", 536, 390, video_panel),
    ("BT_video_ad.png", 240, 90, partial(pill, colour=C["green"], label="WATCH", icon=icon_play_round)),
    ("web_poster1.png", 960, 720, poster),
    ("web_posterPortrait.png", 720, 960, poster),
    ("web_moregameAlert.png", 831, 676, more_games_panel),
    ("web_moregameAlert1.png", 752, 1024, more_games_panel),
    ("game_box.png", 380, 119, game_box),
    ("game_box1.png", 340, 119, game_box),
    ("web_icon.png", 102, 102, web_icon),
    ("web_alert_upper.png", 831, 676, partial(more_games_upper, header=223)),
    ("web_alert_upper1.png", 752, 1024, partial(more_games_upper, header=86)),
    ("web_connecting_alert.png", 768, 1024, connecting),
    ("web_progress_loading.png", 80, 80, spinner),
]
