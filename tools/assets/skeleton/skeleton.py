#!/usr/bin/env python3
"""Writes the loading-screen skeleton: food_loading_screen.json, its atlas and the atlas page.

Story, timed to the loading screen's own sound timer (seconds): nine pancakes land at the nine
taps (0.00 .. 3.28, every 0.41), a butter pat thumps on top at 3.68, a whisk stirs and a syrup drop
falls, six toppings fly on at the whooshes (5.10 .. 7.60, every 0.5), a face pops up and the whole
stack jumps at 8.10, the berries hop, and it all settles by 9.3.

Skeleton units: pixels, y up, degrees counter-clockwise. Every animated bone sits at (0, 0) with
no rotation and scale 1 under a fixed "..._at" bone that holds its place, so its timelines read the
same whether a reader takes them as absolute values or as offsets from the setup pose.
"""
import json
import os
import subprocess

from regions import DEFS, REGIONS

NAME = "food_loading_screen"
PAGE_W, PAGE_H = 1024, 512
PADDING = 4
SKELETON_W, SKELETON_H = 600, 520

TAP_TIMES = [round(0.41 * i, 2) for i in range(9)]
BUTTER_TIME = 3.68
WHOOSH_TIMES = [round(5.10 + 0.5 * i, 2) for i in range(6)]
JUMP_TIME = 8.10
END_TIME = 9.3

PANCAKE_Y0, PANCAKE_STEP = 62, 24
# topping slot: region, place on the stack (x, y), side it flies in from, does it hop at the end
TOPPINGS = [
    ("strawberry", (-100, 296), -1, True),
    ("banana", (98, 292), 1, False),
    ("blueberry", (-58, 302), -1, True),
    ("mint", (56, 300), 1, False),
    ("raspberry", (-22, 326), -1, True),
    ("chocolate", (24, 328), 1, False),
]
BERRY_HOP_TIMES = [8.62, 8.72, 8.82]

# ---------------------------------------------------------------- atlas


def pack(regions):
    """Shelf packing, tallest first. Returns name -> (x, y) of the top-left corner in the page."""
    placed, x, y, shelf = {}, PADDING, PADDING, 0
    for name, (w, h, _) in sorted(regions.items(), key=lambda item: -item[1][1]):
        if x + w + PADDING > PAGE_W:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        if y + h + PADDING > PAGE_H:
            raise SystemExit(f"skeleton: region {name} does not fit the {PAGE_W}x{PAGE_H} page")
        placed[name] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return placed


def atlas_text(placed):
    lines = ["", f"{NAME}.png", f"size: {PAGE_W},{PAGE_H}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name, (x, y) in placed.items():
        w, h, _ = REGIONS[name]
        lines += [
            name,
            "  rotate: false",
            f"  xy: {x}, {y}",
            f"  size: {w}, {h}",
            f"  orig: {w}, {h}",
            "  offset: 0, 0",
            "  index: -1",
        ]
    return "\n".join(lines) + "\n"


def page_svg(placed):
    parts = []
    for name, (x, y) in placed.items():
        w, h, draw = REGIONS[name]
        parts.append(f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {w} {h}" overflow="hidden">{draw(w, h)}</svg>')
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{PAGE_W}" height="{PAGE_H}" viewBox="0 0 {PAGE_W} {PAGE_H}">'
        f"<defs>{DEFS}</defs>{''.join(parts)}</svg>"
    )


# ---------------------------------------------------------------- skeleton


def bone(name, parent, x=0.0, y=0.0, length=0.0):
    return {"name": name, "parent": parent, "x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": length}


def placed_bone(bones, name, parent, x, y, length=0.0):
    """A fixed bone that holds the place and the animated bone under it."""
    bones.append(bone(f"{name}_at", parent, x, y))
    bones.append(bone(name, f"{name}_at", length=length))


class Timeline:
    def __init__(self, kind):
        self.kind = kind
        self.keys = []

    def key(self, time, *values):
        time = round(time, 3)
        if self.keys and time <= self.keys[-1]["time"]:
            raise SystemExit(f"skeleton: {self.kind} keys out of order at {time}")
        if self.kind == "rotate":
            self.keys.append({"time": time, "angle": values[0]})
        else:
            self.keys.append({"time": time, "x": values[0], "y": values[1]})
        return self


def hidden_until(t, pop=1.0):
    """Scale 0 (not drawn) until t, then full size (or pop)."""
    return Timeline("scale").key(0, 0, 0).key(t - 0.01, 0, 0).key(t, pop, pop)


def fall_onto(timeline, t, height, start=None):
    """A drop that speeds up (two linear pieces) and lands at t, then a small bounce."""
    fall = 0.25
    start = t - fall if start is None else start
    timeline.key(0, 0, height).key(start, 0, height).key(start + fall / 2, 0, height * 0.75)
    return timeline.key(t, 0, 0).key(t + 0.1, 0, 8).key(t + 0.2, 0, 0)


def squash_after(timeline, t, amount=0.15):
    return timeline.key(t, 1 + amount, 1 - amount * 1.6).key(t + 0.1, 0.94, 1.07).key(t + 0.2, 1, 1)


def pancake_timelines(i):
    t = TAP_TIMES[i]
    if i == 0:  # lands on the first tap, straight away
        return {"translate": Timeline("translate").key(0, 0, 0), "scale": squash_after(Timeline("scale"), 0)}
    return {"translate": fall_onto(Timeline("translate"), t, 420), "scale": squash_after(hidden_until(t - 0.25), t)}


def butter_timelines():
    t = BUTTER_TIME
    scale = hidden_until(t - 0.26).key(t, 1.3, 0.6).key(t + 0.12, 0.9, 1.12).key(t + 0.27, 1, 1)
    rotate = Timeline("rotate").key(0, 0).key(t, 0).key(t + 0.12, -8).key(t + 0.24, 5).key(t + 0.37, 0)
    return {"translate": fall_onto(Timeline("translate"), t, 380), "scale": scale, "rotate": rotate}


def whisk_timelines():
    come, stir_end, gone = 3.85, 4.75, 5.0
    scale = hidden_until(come).key(gone - 0.01, 1, 1).key(gone, 0, 0)
    translate = Timeline("translate").key(0, 260, 160).key(come, 260, 160).key(come + 0.25, 0, 0)
    rotate = Timeline("rotate").key(0, 40).key(come, 40).key(come + 0.25, 0)
    t, side = come + 0.35, -1
    while t < stir_end - 0.1:
        translate.key(t, 12 * side, 4 * -side)
        rotate.key(t, 18 * side)
        t, side = t + 0.15, -side
    translate.key(stir_end, 0, 0).key(gone - 0.01, 280, 200)
    rotate.key(stir_end, 0).key(gone - 0.01, 40)
    return {"translate": translate, "rotate": rotate, "scale": scale}


def syrup_timelines():
    land = 4.95
    translate = fall_onto(Timeline("translate"), land, 380)
    translate.keys = translate.keys[:-2]  # no bounce: the drop sticks to the edge and runs down slowly
    translate.key(7.5, 0, -22)
    scale = squash_after(hidden_until(land - 0.25), land, 0.2)
    return {"translate": translate, "scale": scale}


def topping_timelines(k):
    _, _, side, hops = TOPPINGS[k]
    t = WHOOSH_TIMES[k]
    flight = 0.4
    translate = Timeline("translate").key(0, side * 420, 200).key(t, side * 420, 200)
    translate.key(t + flight / 2, side * 200, 260).key(t + flight, 0, 0).key(t + flight + 0.1, 0, 10).key(t + flight + 0.2, 0, 0)
    # one whole roll, in steps under 180 degrees so no reader takes the short way round
    rotate = Timeline("rotate").key(0, -side * 360).key(t, -side * 360)
    for step in (1, 2, 3):
        rotate.key(t + flight * step / 3, -side * 360 * (3 - step) / 3)
    scale = squash_after(hidden_until(t, 0.8), t + flight, 0.2)
    if hops:
        h = BERRY_HOP_TIMES[[i for i, top in enumerate(TOPPINGS) if top[3]].index(k)]
        translate.key(h, 0, 0).key(h + 0.12, 0, 20).key(h + 0.24, 0, 0)
    return {"translate": translate, "rotate": rotate, "scale": scale}


def face_timelines():
    return {"scale": hidden_until(7.85, 0.2).key(7.95, 1.25, 1.25).key(8.05, 1, 1)}


def stack_timelines():
    t = JUMP_TIME
    scale = Timeline("scale").key(0, 1, 1).key(t - 0.15, 1, 1).key(t, 1.08, 0.86).key(t + 0.2, 0.95, 1.08)
    scale.key(t + 0.35, 1, 1).key(t + 0.5, 1.1, 0.88).key(t + 0.7, 1, 1)
    translate = Timeline("translate").key(0, 0, 0).key(t, 0, 0).key(t + 0.12, 0, 68).key(t + 0.25, 0, 90)
    translate.key(t + 0.37, 0, 68).key(t + 0.5, 0, 0)
    rotate = Timeline("rotate").key(0, 0).key(t + 0.7, 0).key(t + 0.85, 3).key(t + 1.0, -3).key(END_TIME, 0)
    return {"translate": translate, "scale": scale, "rotate": rotate}


def build_skeleton():
    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0}]
    slots, skin, timelines = [], {}, {}

    def piece(slot, region, bone_name, x=0.0, y=0.0):
        slots.append({"name": slot, "bone": bone_name, "attachment": region})
        w, h, _ = REGIONS[region]
        skin[slot] = {region: {"x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "width": w, "height": h}}

    placed_bone(bones, "stack", "root", 0, 0, length=300)  # the whole dish, plate included, for the jump
    placed_bone(bones, "plate", "stack", 0, 30)
    piece("plate", "plate", "plate")
    for i in range(9):
        placed_bone(bones, f"pancake{i + 1}", "stack", 0, PANCAKE_Y0 + PANCAKE_STEP * i)
        piece(f"pancake{i + 1}", "pancake", f"pancake{i + 1}")
        timelines[f"pancake{i + 1}"] = pancake_timelines(i)
    top = PANCAKE_Y0 + PANCAKE_STEP * 8
    placed_bone(bones, "syrup", "stack", -70, top - 10)
    piece("syrup", "syrup", "syrup")
    placed_bone(bones, "butter", "stack", 0, top + 38)
    piece("butter", "butter", "butter")
    placed_bone(bones, "face", "stack", 0, 150)
    piece("face", "face", "face")
    # the whisk turns about its handle end: the picture hangs 100 px below the bone
    placed_bone(bones, "whisk", "stack", 40, top + 250, length=200)
    piece("whisk", "whisk", "whisk", 0, -100)
    for k, (region, (x, y), _, _) in enumerate(TOPPINGS):
        placed_bone(bones, f"topping{k + 1}", "stack", x, y)
        piece(f"topping{k + 1}", region, f"topping{k + 1}")
        timelines[f"topping{k + 1}"] = topping_timelines(k)
    timelines.update(
        butter=butter_timelines(), whisk=whisk_timelines(), syrup=syrup_timelines(), face=face_timelines(),
        stack=stack_timelines(),
    )
    animation = {b: {kind: tl.keys for kind, tl in kinds.items()} for b, kinds in timelines.items()}
    last = max(key["time"] for kinds in animation.values() for keys in kinds.values() for key in keys)
    if abs(last - END_TIME) > 1e-9:
        raise SystemExit(f"skeleton: the animation ends at {last}, not {END_TIME}")
    return {
        "skeleton": {"version": "1.0", "width": SKELETON_W, "height": SKELETON_H, "images": "./"},
        "bones": bones,
        "slots": slots,
        "skins": {"default": skin},
        "animations": {"loading_ani": {"bones": animation}},
    }


def main():
    resources = os.environ["RESOURCES"]
    placed = pack(REGIONS)
    with open(os.path.join(resources, f"{NAME}.atlas"), "w", encoding="utf-8") as f:
        f.write(atlas_text(placed))
    subprocess.run(
        ["rsvg-convert", "-w", str(PAGE_W), "-h", str(PAGE_H), "-o", os.path.join(resources, f"{NAME}.png")],
        input=page_svg(placed).encode(),
        check=True,
    )
    with open(os.path.join(resources, f"{NAME}.json"), "w", encoding="utf-8") as f:
        json.dump(build_skeleton(), f, indent=1)
        f.write("\n")
    print(f"skeleton: {len(REGIONS)} regions on a {PAGE_W}x{PAGE_H} page, loading_ani {END_TIME} s")


if __name__ == "__main__":
    main()
