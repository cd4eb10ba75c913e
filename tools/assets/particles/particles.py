#!/usr/bin/env python3
"""Writes the particle emitters (XML property lists) and renders their textures from SVG.

Each emitter is one row of EMITTERS: only what differs from DEFAULTS. Angles are degrees with
90 = up and 270 = down in the emitter's own frame, y points up, sizes are pixels, colours 0..1.
"""
import math
import os
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import style  # noqa: E402

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771
NORMAL = (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
ADDITIVE = (GL_SRC_ALPHA, GL_ONE)

GRAVITY_MODE = 0
RADIUS_MODE = 1

# ---------------------------------------------------------------- textures (white, tinted by the emitter)


def soft_dot():
    return style.svg(
        64,
        64,
        '<circle cx="32" cy="32" r="31" fill="url(#g)"/>',
        '<radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
        '<stop offset="0.45" stop-color="#fff" stop-opacity="0.85"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>',
    )


def rounded_star(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def star():
    path = rounded_star(32, 34, 27, 12)
    return style.svg(
        64,
        64,
        f'<path d="{path}" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="{rounded_star(32, 34, 17, 8)}" fill="#fffbe8" stroke="#fffbe8" stroke-width="3" '
        'stroke-linejoin="round" opacity="0.8"/>'
        + style.gloss(24, 24, 6, 4, opacity=0.9),
    )


def sparkle():
    arms = "M32 2 Q35 29 62 32 Q35 35 32 62 Q29 35 2 32 Q29 29 32 2 Z"
    return style.svg(
        64,
        64,
        '<circle cx="32" cy="32" r="20" fill="url(#g)"/>' f'<path d="{arms}" fill="#fff"/>',
        '<radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="0.9"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>',
    )


def confetti():
    # square canvas: emitters draw every particle as a square, so the strip keeps its shape
    return style.svg(
        48,
        48,
        '<path d="M17 4 Q27 12 18 24 Q10 36 21 44 L31 44 Q20 36 28 24 Q37 12 27 4 Z" fill="#fff"/>'
        '<path d="M19 6 Q26 12 20 21" fill="none" stroke="#f4f4f4" stroke-width="2" stroke-linecap="round"/>',
    )


def crumb():
    return style.svg(
        32,
        32,
        '<path d="M8 12 Q10 4 18 6 Q27 5 27 14 Q30 22 22 26 Q14 30 8 24 Q2 18 8 12 Z" '
        'fill="#fff" stroke="#d8c7b4" stroke-width="2.5" stroke-linejoin="round"/>'
        '<ellipse cx="13" cy="11" rx="4" ry="2.5" fill="#fff" opacity="0.9" transform="rotate(-25 13 11)"/>'
        '<circle cx="21" cy="17" r="1.4" fill="#e9dccd"/><circle cx="16" cy="23" r="1" fill="#e9dccd"/>'
        '<circle cx="24" cy="12" r="0.9" fill="#e9dccd"/>',
    )


TEXTURES = {
    "particle_dot.png": (64, 64, soft_dot),
    "particle_star.png": (64, 64, star),
    "particle_sparkle.png": (64, 64, sparkle),
    "particle_confetti.png": (48, 48, confetti),
    "particle_crumb.png": (32, 32, crumb),
}

# ---------------------------------------------------------------- emitters

DEFAULTS = {
    "emitterType": GRAVITY_MODE,
    "duration": -1.0,
    "particleLifespan": 1.0,
    "particleLifespanVariance": 0.0,
    "angle": 90.0,
    "angleVariance": 0.0,
    "speed": 0.0,
    "speedVariance": 0.0,
    "gravityx": 0.0,
    "gravityy": 0.0,
    "radialAcceleration": 0.0,
    "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0,
    "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0,
    "maxRadiusVariance": 0.0,
    "minRadius": 0.0,
    "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0,
    "rotatePerSecondVariance": 0.0,
    "sourcePositionx": 0.0,
    "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0,
    "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0,
    "startParticleSizeVariance": 0.0,
    "finishParticleSize": 16.0,
    "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0,
    "rotationStartVariance": 0.0,
    "rotationEnd": 0.0,
    "rotationEndVariance": 0.0,
    "start": (1, 1, 1, 1),
    "startVar": (0, 0, 0, 0),
    "finish": (1, 1, 1, 0),
    "finishVar": (0, 0, 0, 0),
    "blend": NORMAL,
}

# "rate" is particles per second of a continuous emitter; "count" is how many a one-shot burst
# emits during its "duration". Both become maxParticles and emissionRate (see emission()).
FIREWORK = {
    "duration": 0.12,
    "count": 70,
    "particleLifespan": 1.2,
    "particleLifespanVariance": 0.3,
    "angleVariance": 180.0,
    "speed": 230.0,
    "speedVariance": 40.0,
    "radialAcceleration": -110.0,
    "gravityy": -70.0,
    "startParticleSize": 26.0,
    "startParticleSizeVariance": 8.0,
    "finishParticleSize": 6.0,
    "blend": ADDITIVE,
    "texture": "particle_dot.png",
}

EMITTERS = {
    "pourFlour.plist": {  # narrow jet falling ~100-130 px
        "rate": 150,
        "particleLifespan": 0.68,
        "particleLifespanVariance": 0.08,
        "angle": 270.0,
        "angleVariance": 5.0,
        "speed": 60.0,
        "speedVariance": 15.0,
        "gravityy": -300.0,
        "sourcePositionVariancex": 6.0,
        "sourcePositionVariancey": 2.0,
        "startParticleSize": 16.0,
        "startParticleSizeVariance": 5.0,
        "finishParticleSize": 8.0,
        "start": (1.0, 0.99, 0.95, 0.95),
        "finish": (1.0, 0.98, 0.93, 0.35),
        "texture": "particle_dot.png",
    },
    "milk (2).plist": {  # thick fast stream of round drops falling ~50 px, spreading at the end
        "rate": 170,
        "particleLifespan": 0.35,
        "particleLifespanVariance": 0.05,
        "angle": 270.0,
        "angleVariance": 6.0,
        "speed": 90.0,
        "speedVariance": 20.0,
        "gravityy": -400.0,
        "radialAcceleration": 60.0,
        "radialAccelVariance": 30.0,
        "sourcePositionVariancex": 5.0,
        "startParticleSize": 20.0,
        "startParticleSizeVariance": 6.0,
        "finishParticleSize": 14.0,
        "finishParticleSizeVariance": 4.0,
        "start": (1.0, 1.0, 1.0, 1.0),
        "finish": (0.96, 0.97, 1.0, 0.6),
        "texture": "particle_dot.png",
    },
    "sw_salt_d1.plist": {  # fine specks in uneven puffs, falling ~160 px
        "rate": 90,
        "particleLifespan": 0.9,
        "particleLifespanVariance": 0.4,
        "angle": 270.0,
        "angleVariance": 12.0,
        "speed": 80.0,
        "speedVariance": 60.0,
        "gravityy": -200.0,
        "sourcePositionVariancex": 8.0,
        "sourcePositionVariancey": 3.0,
        "startParticleSize": 7.0,
        "startParticleSizeVariance": 4.0,
        "finishParticleSize": 3.0,
        "start": (1.0, 1.0, 1.0, 0.9),
        "startVar": (0, 0, 0, 0.1),
        "finish": (1.0, 1.0, 1.0, 0.0),
        "texture": "particle_dot.png",
    },
    "success.plist": {  # golden stars flying out ~150 px
        "duration": 0.3,
        "count": 36,
        "particleLifespan": 1.0,
        "particleLifespanVariance": 0.25,
        "angleVariance": 180.0,
        "speed": 170.0,
        "speedVariance": 40.0,
        "radialAcceleration": -50.0,
        "startParticleSize": 38.0,
        "startParticleSizeVariance": 12.0,
        "finishParticleSize": 14.0,
        "rotationStartVariance": 180.0,
        "rotationEnd": 180.0,
        "rotationEndVariance": 180.0,
        "start": (1.0, 0.86, 0.25, 1.0),
        "startVar": (0, 0.1, 0.1, 0),
        "finish": (1.0, 0.62, 0.1, 0.0),
        "texture": "particle_star.png",
    },
    "successSparkle_small.plist": {  # small white-yellow twinkle burst, ~80-120 px
        "duration": 0.2,
        "count": 22,
        "particleLifespan": 0.8,
        "particleLifespanVariance": 0.2,
        "angleVariance": 180.0,
        "speed": 90.0,
        "speedVariance": 30.0,
        "radialAcceleration": -50.0,
        "startParticleSize": 26.0,
        "startParticleSizeVariance": 10.0,
        "finishParticleSize": 4.0,
        "rotationStartVariance": 45.0,
        "rotationEnd": 90.0,
        "start": (1.0, 1.0, 0.8, 1.0),
        "startVar": (0, 0, 0.2, 0),
        "finish": (1.0, 0.95, 0.5, 0.0),
        "blend": ADDITIVE,
        "texture": "particle_sparkle.png",
    },
    "fW_Yellow.plist": {  # yellow pop over the play button
        "duration": 0.15,
        "count": 50,
        "particleLifespan": 0.9,
        "particleLifespanVariance": 0.2,
        "angleVariance": 180.0,
        "speed": 190.0,
        "speedVariance": 40.0,
        "radialAcceleration": -150.0,
        "gravityy": -40.0,
        "startParticleSize": 30.0,
        "startParticleSizeVariance": 10.0,
        "finishParticleSize": 6.0,
        "rotationEnd": 180.0,
        "rotationEndVariance": 90.0,
        "start": (1.0, 0.92, 0.2, 1.0),
        "startVar": (0, 0.08, 0.2, 0),
        "finish": (1.0, 0.7, 0.0, 0.0),
        "blend": ADDITIVE,
        "texture": "particle_sparkle.png",
    },
    "successPink.plist": {  # slow pink twinkles circling the play button
        "emitterType": RADIUS_MODE,
        "rate": 14,
        "particleLifespan": 1.3,
        "particleLifespanVariance": 0.4,
        "angleVariance": 180.0,
        "maxRadius": 100.0,
        "maxRadiusVariance": 12.0,
        "minRadius": 92.0,
        "rotatePerSecond": 40.0,
        "rotatePerSecondVariance": 20.0,
        "startParticleSize": 30.0,
        "startParticleSizeVariance": 10.0,
        "finishParticleSize": 6.0,
        "rotationEnd": 90.0,
        "rotationEndVariance": 45.0,
        "start": (1.0, 0.55, 0.82, 1.0),
        "startVar": (0, 0.15, 0.15, 0),
        "finish": (1.0, 0.82, 0.95, 0.0),
        "blend": ADDITIVE,
        "texture": "particle_sparkle.png",
    },
    "ribbon_fall.plist": {  # confetti across the whole top edge, reaching the bottom
        "duration": 3.0,
        "count": 105,
        "particleLifespan": 4.6,
        "particleLifespanVariance": 0.4,
        "angle": 270.0,
        "angleVariance": 15.0,
        "speed": 90.0,
        "speedVariance": 40.0,
        "gravityy": -60.0,
        "tangentialAccelVariance": 20.0,
        "sourcePositionVariancex": 384.0,
        "sourcePositionVariancey": 10.0,
        "startParticleSize": 30.0,
        "startParticleSizeVariance": 8.0,
        "finishParticleSize": 26.0,
        "finishParticleSizeVariance": 6.0,
        "rotationStartVariance": 180.0,
        "rotationEnd": 360.0,
        "rotationEndVariance": 360.0,
        "start": (0.6, 0.6, 0.6, 1.0),
        "startVar": (0.4, 0.4, 0.4, 0),
        "finish": (0.6, 0.6, 0.6, 0.7),
        "finishVar": (0.4, 0.4, 0.4, 0),
        "texture": "particle_confetti.png",
    },
    "backDustyParticles.plist": {  # faint slow motes over the whole 768x1024 background
        "rate": 6,
        "particleLifespan": 6.0,
        "particleLifespanVariance": 2.0,
        "angleVariance": 180.0,
        "speed": 10.0,
        "speedVariance": 8.0,
        "tangentialAccelVariance": 3.0,
        "sourcePositionVariancex": 384.0,
        "sourcePositionVariancey": 512.0,
        "startParticleSize": 10.0,
        "startParticleSizeVariance": 6.0,
        "finishParticleSize": 14.0,
        "finishParticleSizeVariance": 6.0,
        "start": (1.0, 0.96, 0.85, 0.25),
        "startVar": (0, 0, 0, 0.05),
        "finish": (1.0, 0.96, 0.85, 0.0),
        "blend": ADDITIVE,
        "texture": "particle_dot.png",
    },
    "fry_oil.plist": {  # oil bubbles and little steam wisps; the game adds it at scale 0.5
        "rate": 45,
        "particleLifespan": 0.6,
        "particleLifespanVariance": 0.4,
        "angle": 90.0,
        "angleVariance": 30.0,
        "speed": 20.0,
        "speedVariance": 20.0,
        "gravityy": 25.0,
        "sourcePositionVariancex": 180.0,
        "sourcePositionVariancey": 60.0,
        "startParticleSize": 14.0,
        "startParticleSizeVariance": 8.0,
        "finishParticleSize": 30.0,
        "finishParticleSizeVariance": 10.0,
        "start": (1.0, 0.96, 0.72, 0.85),
        "startVar": (0, 0.03, 0.1, 0.1),
        "finish": (1.0, 1.0, 1.0, 0.0),
        "texture": "particle_dot.png",
    },
    "biting.plist": {  # golden crumbs thrown out of a bite, then falling
        "duration": 0.1,
        "count": 24,
        "particleLifespan": 0.65,
        "particleLifespanVariance": 0.15,
        "angle": 90.0,
        "angleVariance": 70.0,
        "speed": 150.0,
        "speedVariance": 50.0,
        "gravityy": -600.0,
        "sourcePositionVariancex": 10.0,
        "sourcePositionVariancey": 10.0,
        "startParticleSize": 18.0,
        "startParticleSizeVariance": 6.0,
        "finishParticleSize": 11.0,
        "rotationStartVariance": 180.0,
        "rotationEnd": 270.0,
        "rotationEndVariance": 180.0,
        "start": (0.88, 0.6, 0.24, 1.0),
        "startVar": (0.08, 0.1, 0.05, 0),
        "finish": (0.76, 0.46, 0.16, 0.3),
        "texture": "particle_crumb.png",
    },
    "fW_0.plist": {**FIREWORK, "start": (1.0, 0.5, 0.15, 1.0), "startVar": (0, 0.35, 0.1, 0),
                   "finish": (1.0, 0.82, 0.3, 0.0)},  # red and gold
    "fW_1.plist": {**FIREWORK, "start": (0.55, 0.75, 1.0, 1.0), "startVar": (0.45, 0.25, 0, 0),
                   "finish": (1.0, 1.0, 1.0, 0.0)},  # blue and white
    "fW_2.plist": {**FIREWORK, "start": (0.6, 1.0, 0.25, 1.0), "startVar": (0.4, 0, 0.1, 0),
                   "finish": (1.0, 1.0, 0.4, 0.0)},  # green and yellow
    "fW_3.plist": {**FIREWORK, "start": (0.82, 0.4, 0.92, 1.0), "startVar": (0.18, 0.1, 0.08, 0),
                   "finish": (1.0, 0.6, 0.85, 0.0)},  # purple and pink
    "fW_4.plist": {**FIREWORK, "texture": "particle_star.png", "start": (0.7, 0.7, 0.7, 1.0),
                   "startVar": (0.3, 0.3, 0.3, 0), "finish": (0.7, 0.7, 0.7, 0.0),
                   "finishVar": (0.3, 0.3, 0.3, 0), "rotationEnd": 360.0,
                   "rotationEndVariance": 180.0},  # rainbow stars
}

INTEGER_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"}
CHANNELS = ("Red", "Green", "Blue", "Alpha")


def emission(row):
    """maxParticles and emissionRate that agree with each other, so readers that derive the rate
    from maxParticles / particleLifespan and readers that use emissionRate emit the same stream."""
    life = row["particleLifespan"]
    rate = row["count"] / row["duration"] if "count" in row else row["rate"]
    max_particles = max(1, round(rate * life))
    return max_particles, max_particles / life


def plist_keys(row):
    values = {k: v for k, v in row.items() if k not in ("start", "startVar", "finish", "finishVar",
                                                          "blend", "texture", "rate", "count")}
    values["maxParticles"], values["emissionRate"] = emission(row)
    for prefix, key in (("startColor", "start"), ("finishColor", "finish")):
        for channel, value in zip(CHANNELS, row[key]):
            values[f"{prefix}{channel}"] = value
        for channel, value in zip(CHANNELS, row[key + "Var"]):
            values[f"{prefix}Variance{channel}"] = value
    values["blendFuncSource"], values["blendFuncDestination"] = row["blend"]
    values["textureFileName"] = row["texture"]
    return values


def plist_xml(values):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(values):
        value = values[key]
        lines.append(f"    <key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"    <string>{escape(value)}</string>")
        elif key in INTEGER_KEYS:
            lines.append(f"    <integer>{int(value)}</integer>")
        else:
            lines.append(f"    <real>{float(value):g}</real>")
    lines += ["</dict>", "</plist>"]
    return "\n".join(lines) + "\n"


def render_texture(resources, name, w, h, make_svg):
    subprocess.run(
        ["rsvg-convert", "-w", str(w), "-h", str(h), "-o", os.path.join(resources, name)],
        input=make_svg().encode(),
        check=True,
    )


def main():
    resources = os.environ["RESOURCES"]
    for name, (w, h, make_svg) in TEXTURES.items():
        render_texture(resources, name, w, h, make_svg)
    for name, overrides in EMITTERS.items():
        row = {**DEFAULTS, **overrides}
        if row["texture"] not in TEXTURES:
            sys.exit(f"particles: {name} names an unknown texture {row['texture']}")
        with open(os.path.join(resources, name), "w", encoding="utf-8") as f:
            f.write(plist_xml(plist_keys(row)))
    print(f"particles: {len(EMITTERS)} emitters, {len(TEXTURES)} textures")


if __name__ == "__main__":
    main()
