#!/usr/bin/env python3
"""Lays rendered pictures out as the game places them, to check sizes and register by eye.

Usage: preview.py DIR SCENE OUT.png     (SCENE: one of the names in SCENES)
Example: tools/assets/pictures/scenes/preview.py resources stove /tmp/stove.png
DIR holds the rendered PNGs. Positions are the game's: y up from the bottom of the 768 x 1024
screen, children in their parent's own texture coordinates, positive angles clockwise.
"""

import os
import struct
import subprocess
import sys


def node(file, x, y, scale=1.0, rot=0.0, anchor=(0.5, 0.5), z=0, kids=(), sx=None, sy=None):
    return {"file": file, "x": x, "y": y, "sx": sx or scale, "sy": sy or scale, "rot": rot, "anchor": anchor, "z": z, "kids": kids}


def full(file):
    return node(file, 384, 512)


MENU = [node("BT_Menu.png", 68, 960), node("BT_Sound.png", 178, 960), node("BT_Home.png", 288, 960),
        node("BT_Level_MoreApps.png", 700, 960)]

SCENES = {
    "title": [
        full("splash_bg.png"),
        node("food_1.png", 254, 388), node("food_2.png", 605, 285), node("food_3.png", 524, 474),
        node("food_4.png", 673, 469),
        node("title.png", 263, 781, kids=[node("title_1.png", 223, 197, z=3), node("title_2.png", 387, 186, z=-1)]),
        node("play_btn1.png", 390, 130, kids=[node("play_btn1_1.png", 103, 46, anchor=(0.5, 0), rot=-9)]),
        node("BT_Rateus_splash.png", 680, 955), node("BT_info.png", 65, 964),
        node("web_New_Game_Frame.png", 649, 732, kids=[
            node("web_new_game_icon.png", 70, 98, scale=1.0784314, z=-1), node("web_rays.png", 70, 85, z=-2)]),
        node("BT_Sound.png", 68, 60), node("BT_Level_MoreApps.png", 700, 60),
    ],
    "loading": [full("loading_bg.png"), node("loading_rays.png", 384, 645)],
    "batter": [
        full("bg.png"), node("table.png", 384, 301),
        node("screen1_bowl_back.png", 246, 331, kids=[
            node("screen1_bowl_flour.png", 193, 178), node("screen1_bowl_milk1.png", 199, 192),
            node("screen1_bowl_milk.png", 199, 192), node("screen1_bowl_sugar.png", 189, 197),
            node("screen1_bowl_baking_powder.png", 189, 186),
            node("screen1_egg_ani4.png", 220, 255), node("screen1_egg_ani4.png", 137, 267)]),
        node("screen1_mixture.png", 260, 464, z=4),
        node("screen1_bowl_frant.png", 246, 331, z=5),
        node("screen1_plate.png", 593, 346, kids=[node("screen1_egg_plate.png", 74, 83, 0.6), node("screen1_egg_plate.png", 182, 77, 0.6)]),
        node("screen1_flour_back.png", 405, 546, rot=-60, kids=[node("screen1_flour.png", 94, 175)]),
        node("screen1_flour_frant.png", 405, 546, rot=-60),
        node("screen1_milk_shadow.png", 620, 600),
        node("screen1_sugar_bowl_back.png", 600, 760, kids=[node("screen1_sugar.png", 95, 75), node("screen1_sugar_bowl_frant.png", 95, 75)]),
        node("screen1_baking_powder_shadow.png", 700, 560),
        node("Indication_Hand.png", 237, 531, 0.7, 210),
        *MENU, node("BT_Level_Next.png", 700, 840),
        node("block_portraint.png", 384, 50), node("banner_ad_1.png", 384, 50, kids=[node("BT_get_it.png", 630, 42)]),
    ],
    "batter2": [
        full("bg.png"), node("table.png", 384, 301),
        node("screen1_bowl_back.png", 246, 331, kids=[node("screen1_bowl_mixed_ani_3.png", 193, 194),
                                                    node("screen1_egg_plate.png", 49, 293)]),
        node("screen1_bowl_frant.png", 246, 331, z=5),
        node("screen1_milk.png", 327, 518, rot=-60),
        node("screen1_sugar_bowl_back.png", 600, 360, kids=[node("screen1_sugar.png", 95, 75), node("screen1_sugar_bowl_frant_1.png", 95, 75)]),
        node("screen1_baking_powder.png", 600, 600, rot=-60),
        node("screen1_mixture1.png", 560, 700),
    ],
    "stove": [
        full("bg.png"), node("table.png", 384, 301),
        node("screen2_stove.png", 267, 333, kids=[
            node("mixer_wire.png", 47, 220, anchor=(1, 0.5), z=-1), node("screen2_stove_on_btn.png", 68, 86),
            node("hc_stove_light.png", 130, 88), node("screen2_stove_inc_btn.png", 194, 85),
            node("screen2_stove_dec_btn.png", 268, 85), node("screen2_stove_temp_btn.png", 362, 85)]),
        node("screen2_pan_back.png", 208, 468, kids=[
            node("screen2_cake_back_ani_3.png", 278, 80), node("screen2_zaro.png", 495, 171)]),
        node("screen2_pan_frant.png", 208, 468),
        node("screen1_plate.png", 623, 351, kids=[node("screen2_plate_butter.png", 128, 70)]),
        node("screen1_bowl_back.png", 613, 373, 0.7, kids=[node("screen1_bowl_mixed_ani_6.png", 193, 114, anchor=(0.5, 0))]),
        node("screen1_bowl_frant.png", 613, 373, 0.7),
        node("screen2_spoon.png", 668, 497, kids=[node("screen2_spoon_mix_ani.png", 47, 48)]),
        node("screen2_plate.png", 623, 374 - 230, kids=[node("screen2_cake_back_ani_4.png", 137, 87), node("screen2_cake_back_ani_4.png", 138, 107),
                                                        node("screen2_cake_back_ani_4.png", 139, 127), node("screen2_cake_back_ani_4.png", 140, 146)]),
        node("Indication_Hand.png", 195, 375, 1, 180),
        *[node(f, x, 950) for f, x in (("BT_Menu.png", 68), ("BT_Sound.png", 178), ("BT_Home.png", 288), ("BT_Level_MoreApps.png", 700))],
        node("BT_Level_Next.png", 700, 840),
    ],
    "stove2": [
        full("bg.png"), node("table.png", 384, 301),
        node("screen2_stove.png", 267, 333, kids=[node("screen2_stove_off_btn.png", 68, 86), node("hc_stove_light1.png", 130, 88),
                                                 node("screen2_stove_inc_btn.png", 194, 85), node("screen2_stove_dec_btn.png", 268, 85),
                                                 node("screen2_stove_temp_btn.png", 362, 85)]),
        node("screen2_pan_back.png", 208, 468, kids=[node("screen2_pan_butter_ani_3.png", 276, 81)]),
        node("screen2_pan_frant.png", 208, 468),
        node("screen2_zaro.png", 408 + 145, 481 + 60, kids=[node("screen2_cake_back_ani_4.png", 55, 50)]),
        node("screen1_plate.png", 623, 351, kids=[node("screen2_plate_butter.png", 128, 70)]),
    ],
    "photo": [full("splash_bg.png"), node("whiteFrame.png", 384, 512, 0.95, kids=[node("loading_title.png", 384, 725, 0.7)]),
              *[node(f, x, 60) for f, x in (("BT_Home.png", 204), ("BT_Share.png", 324), ("BT_Rate.png", 444), ("BT_Sound.png", 564))]],
    "social": [full("bg.png"), node("black_screen.png", 384, 512), node("social_media_alert.png", 384, 512, kids=[
        node("BT_facebook.png", 143, 200), node("BT_twitter.png", 268, 200), node("BT_youtube.png", 393, 200),
        node("privacy.png", 268, 110, kids=[node("privacy1.png", 110, 30)]), node("web_close.png", 505, 364)])],
    "exit": [full("bg.png"), node("black_screen.png", 384, 512), node("Alert_Exit.png", 384, 700, kids=[
        node("BT_Exit_No_now.png", 173, 125), node("BT_Exit_Rateus.png", 363, 125), node("BT_Exit_Close.png", 498, 348)]),
        node("Alert_Exit2.png", 384, 260, kids=[node("BT_yes1.png", 173, 125), node("BT_no.png", 363, 125)])],
    "video": [full("bg.png"), node("black_screen.png", 384, 512), node("Alert_video_ad.png", 384, 512, kids=[
        node("BT_video_ad.png", 268, 90), node("BT_Exit_Close.png", 498, 348)])],
    "moregames": [full("bg.png"), node("web_connecting_alert.png", 384, 512), node("web_moregameAlert1.png", 384, 512, kids=[
        *[node("game_box1.png", cx, 964 - 128 * r, kids=[node("web_icon.png", 59, 59.5)]) for r in range(7) for cx in (192, 560)],
        node("web_alert_upper1.png", 376, 512), node("web_close.png", 704, 987)]), node("web_progress_loading.png", 384, 492)],
    "moregames_l": [node("web_moregameAlert.png", 415.5, 338, kids=[
        *[node("game_box.png", cx, 435 + 18 - 68 - 128 * r, kids=[node("web_icon.png", 59, 59.5)]) for r in range(3) for cx in (210, 621)],
        node("web_alert_upper.png", 415.5, 338), node("web_close.png", 788, 636)])],
    "poster": [full("bg.png"), node("web_posterPortrait.png", 384, 512, kids=[node("web_close.png", 655, 885)])],
}

SCREEN = {"moregames_l": (831, 676)}  # scenes shown on a canvas other than the portrait screen


def png_size(file):
    with open(file, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def draw(n, d, parent_h=None):
    w, h = png_size(os.path.join(d, n["file"]))
    ax, ay = n["anchor"]
    ox, oy = -ax * w, -(1 - ay) * h  # picture top left relative to the anchor (SVG, y down)
    inner = []
    kids = sorted(n["kids"], key=lambda k: k["z"])
    for k in kids:
        if k["z"] < 0:
            inner.append(draw(k, d, h))
    inner.append(f'<image href="{n["file"]}" x="0" y="0" width="{w}" height="{h}"/>')
    for k in kids:
        if k["z"] >= 0:
            inner.append(draw(k, d, h))
    # a node sits at (x, y) of its parent's picture (or of the screen), y from the bottom
    ph = parent_h if parent_h is not None else SCREEN_H[0]
    return (
        f'<g transform="translate({n["x"]} {ph - n["y"]}) rotate({n["rot"]}) scale({n["sx"]} {n["sy"]}) translate({ox} {oy})">'
        + "".join(inner)
        + "</g>"
    )


SCREEN_H = [1024]


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in SCENES:
        raise SystemExit(__doc__ + "scenes: " + " ".join(SCENES))
    d, scene, out = sys.argv[1], sys.argv[2], sys.argv[3]
    w, h = SCREEN.get(scene, (768, 1024))
    SCREEN_H[0] = h
    nodes = sorted(SCENES[scene], key=lambda n: n["z"])
    body = "".join(draw(n, d) for n in nodes)
    # rsvg only reads pictures that lie beside the layout file, so it goes there for a moment
    src = os.path.join(d, f"_preview_{scene}.svg")
    with open(src, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}"><rect width="{w}" height="{h}" fill="#8a8"/>{body}</svg>')
    try:
        subprocess.run(["rsvg-convert", "-o", out, src], check=True)
    finally:
        os.unlink(src)


if __name__ == "__main__":
    main()
