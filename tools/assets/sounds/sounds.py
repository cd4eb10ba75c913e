#!/usr/bin/env python3
"""Makes every sound of the game: spoken lines with espeak-ng, effects and loops with sox, the
background tune (music.py); all encoded to MP3 with lame.

Lengths stay inside the ranges of tools/assets/manifest.txt (e.g. the stir sound is gated every
1.2 s, the loading-screen taps repeat every 0.41 s)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import music  # noqa: E402
import soxkit  # noqa: E402
from soxkit import rest  # noqa: E402

# ---------------------------------------------------------------- spoken lines

VOICE = "en-us+f3"
VOICE_PITCH, VOICE_SPEED = 75, 135  # a bright voice, a little slower than normal speech
# raise it further (cents), warm the top, trim the silence espeak leaves around the words
VOICE_FX = ["pitch", 250, "treble", 3, "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%", "reverse",
            "pad", 0.02, 0.15, "reverb", 15, "norm", -1]

LINES = {
    "awesome.mp3": "Awesome!",
    "fabuslous.mp3": "Fabulous!",
    "fantastic.mp3": "Fantastic!",
    "have_so_much_funn.mp3": "Have so much fun!",
    "impressive.mp3": "Impressive!",
    "nicework.mp3": "Nice work!",
    "perfect-04.mp3": "Perfect!",
    "thank_kindly.mp3": "Thank you kindly!",
    "woderful.mp3": "Wonderful!",
    "yummy.mp3": "Yummy!",
    "tasty.mp3": "Tasty!",
    "my_favorite-02.mp3": "My favorite!",
}

# ---------------------------------------------------------------- effects
# Each effect is a list of layers mixed together; a layer is a list of sox chains played one after
# the other (a chain is one "synth ..." with its effects). The mix is then normalised to `level` dB.


def tone(length, wave, freq, *fx):
    """One sox synth chain; noise waves take no frequency (pass "")."""
    # headroom first: filters ring over full-scale noise; every sound is normalised at the end
    return ["synth", length, wave] + ([freq] if freq != "" else []) + ["gain", -6] + list(fx)


def hit(length, wave, freq, *fx):
    """A percussive sound: instant attack, logarithmic decay over its whole length."""
    return tone(length, wave, freq, *fx) + ["fade", "l", 0.001, length, round(length - 0.001, 4)]


def chime(notes, gap, length=0.35):
    return [[rest(i * gap), hit(length, "pluck", note)] if i else [hit(length, "pluck", note)] for i, note in enumerate(notes)]


EFFECTS = {
    # soft bubbly pop, short and quiet: it is the most frequent sound
    "button.mp3": ([[hit(0.11, "sine", "500:1300")]], -9),
    "beep.mp3": ([[tone(0.15, "square", 1760, "lowpass", 3500, "fade", "h", 0.005, 0.15, 0.02)]], -6),
    "main panel tap.mp3": (
        [[hit(0.16, "pluck", 620, "bandpass", 900, "1.5q")], [hit(0.02, "pinknoise", "", "highpass", 2500)]],
        -3,
    ),
    "cake_tap.mp3": (
        [[hit(0.6, "sine", "170:55")], [hit(0.18, "brownnoise", "", "lowpass", 500)], [hit(0.05, "pinknoise", "", "lowpass", 1800)]],
        -1,
    ),
    "Char_jump.mp3": ([[tone(0.8, "sine", "220:950", "tremolo", 11, 55, "fade", "q", 0.01, 0.8, 0.3)]], -2),
    "item go woosh.mp3": ([[tone(0.4, "pinknoise", "", "sinc", "600-2500", "fade", "q", 0.15, 0.4, 0.22)]], -3),
    "whoo_came.mp3": (
        [[tone(0.6, "brownnoise", "", "sinc", "250-1800", "fade", "q", 0.25, 0.6, 0.3)],
         [tone(0.6, "pinknoise", "", "sinc", "1500-5000", "fade", "q", 0.3, 0.6, 0.25, "vol", 0.4)]],
        -3,
    ),
    "popup_story_open.mp3": (
        [[tone(1.3, "pinknoise", "", "sinc", "700-4000", "fade", "q", 0.5, 1.3, 0.7)]]
        + [[rest(0.45 + 0.12 * i), hit(0.6, "sine", note)] for i, note in enumerate(("E6", "G#6", "B6", "E7"))],
        -2,
    ),
    "next_appear.mp3": (
        [[hit(0.15, "sine", "300:900")]]
        + [[rest(0.12 + 0.09 * i), hit(0.55 if i == 3 else 0.3, "triangle", note)] for i, note in enumerate(("C6", "E6", "G6", "C7"))],
        -2,
    ),
    "particle.mp3": (
        chime(("E6", "B6", "E7", "G#7", "B7"), 0.08, 0.5) + [[tone(0.9, "sine", 5274, "tremolo", 14, 80, "fade", "l", 0.01, 0.9, 0.85, "vol", 0.2)]],
        -3,
    ),
    "crack_egg.mp3": (
        [[hit(0.015, "whitenoise", "", "highpass", 1500), rest(0.03), hit(0.012, "whitenoise", "", "highpass", 2000), rest(0.04),
          tone(0.14, "whitenoise", "", "highpass", 2500, "tremolo", 70, 100, "fade", "l", 0, 0.14, 0.12), rest(0.1)],
         [hit(0.05, "sine", 950)]],
        -2,
    ),
    # squelchy stir: gloopy noise bubbling, kept under the 1.2 s gate
    "yogurt.mp3": (
        [[tone(0.9, "brownnoise", "", "lowpass", 800, "tremolo", 9, 80, "fade", "q", 0.1, 0.9, 0.35)],
         [tone(0.9, "sine", "190:110", "tremolo", 9, 90, "fade", "q", 0.1, 0.9, 0.35, "vol", 0.5)]],
        -3,
    ),
    "stir the batter.mp3": ([[tone(1.4, "pinknoise", "", "bandpass", 1400, "1q", "tremolo", 2.8, 85, "fade", "q", 0.15, 1.4, 0.3)]], -4),
    "tool_pick_up.mp3": ([[hit(0.25, "sine", "350:800")]], -4),
    "tool_back_to_place.mp3": (
        [[tone(0.3, "brownnoise", "", "lowpass", 1200, "fade", "q", 0.2, 0.3, 0.05, "vol", 0.5), hit(0.16, "sine", "150:70")]],
        -3,
    ),
    "add butter.mp3": (
        [[hit(0.14, "sine", "420:150")],
         [rest(0.06), tone(0.65, "whitenoise", "", "highpass", 3000, "tremolo", 23, 40, "fade", "q", 0.05, 0.65, 0.35, "vol", 0.25)]],
        -3,
    ),
    "item_jump.mp3": ([[tone(0.7, "sine", "200:600", "tremolo", 12, 60, "fade", "q", 0.005, 0.7, 0.3)]], -2),
    "popup_open.mp3": ([[hit(0.3, "sine", "300:900", "tremolo", 30, 20)]], -3),
    "pop_up_close.mp3": ([[hit(0.3, "sine", "900:300", "tremolo", 30, 20)]], -3),
    "pour.mp3": (
        [[tone(0.45, "sine", "260:120", "tremolo", 14, 90, "fade", "q", 0.02, 0.45, 0.2)],
         [tone(0.45, "brownnoise", "", "lowpass", 600, "fade", "q", 0.02, 0.45, 0.25, "vol", 0.4)]],
        -3,
    ),
    "eat_sound_effect.mp3": (
        [[tone(0.25, "whitenoise", "", "bandpass", 2500, "0.8q", "tremolo", 35, 100, "fade", "l", 0.002, 0.25, 0.2)],
         [rest(0.18), hit(0.16, "sine", "230:170", "vol", 0.6)]],
        -2,
    ),
    "camera.mp3": (
        [[hit(0.02, "whitenoise", "", "highpass", 2000), rest(0.12), hit(0.045, "whitenoise", "", "bandpass", 1200, "1q"), rest(0.1)],
         [rest(0.14), hit(0.04, "sine", 600)]],
        -2,
    ),
}

# ---------------------------------------------------------------- loops
# (chains rendered `crossfade` seconds longer than the loop, loop length, crossfade, level)

LOOPS = {
    "add_powder.mp3": (tone(2.0, "pinknoise", "", "highpass", 1500, "lowpass", 7000, "tremolo", 5, 30), 1.8, 0.2, -8),
    "pouring_juice.mp3": (tone(2.0, "brownnoise", "", "lowpass", 900, "tremolo", 6, 50), 1.8, 0.2, -4),
    "pour1.mp3": (tone(2.7, "brownnoise", "", "lowpass", 500, "tremolo", 3, 60), 2.5, 0.2, -4),
    "fry_donut.mp3": (tone(3.2, "whitenoise", "", "highpass", 3000, "tremolo", 23, 40), 3.0, 0.2, -10),
    "drinkGlass.mp3": (tone(1.8, "brownnoise", "", "bandpass", 700, "1q", "tremolo", 12, 80), 1.6, 0.2, -5),
}
MUSIC = "background4_pancake.mp3"


def make_voice(tmp, name, text, wav):
    raw = os.path.join(tmp, name + ".raw.wav")
    soxkit.speak(raw, text, VOICE, VOICE_PITCH, VOICE_SPEED)
    soxkit.process(raw, wav, VOICE_FX)


def make_effect(tmp, name, layers, level, wav):
    parts = []
    for i, chains in enumerate(layers):
        path = os.path.join(tmp, f"{name}.{i}.wav")
        soxkit.synth(path, chains)
        parts.append((path, 1.0 / len(layers)))
    if len(parts) == 1:
        soxkit.process(parts[0][0], wav, ["norm", level])
    else:
        soxkit.mix(wav, parts, ["norm", level])


def make_loop(tmp, name, chain, length, crossfade, level, wav):
    raw = os.path.join(tmp, name + ".raw.wav")
    soxkit.synth(raw, [chain], ["norm", level])
    soxkit.wrap_loop(raw, wav, length, crossfade)


def main():
    resources = os.environ["RESOURCES"]
    count = 0
    with tempfile.TemporaryDirectory() as tmp:

        def out(name):
            return os.path.join(tmp, name + ".wav"), os.path.join(resources, name)

        for name, text in LINES.items():
            wav, mp3 = out(name)
            make_voice(tmp, name, text, wav)
            soxkit.encode(wav, mp3)
            count += 1
        for name, (layers, level) in EFFECTS.items():
            wav, mp3 = out(name)
            make_effect(tmp, name, layers, level, wav)
            soxkit.encode(wav, mp3)
            count += 1
        for name, (chain, length, crossfade, level) in LOOPS.items():
            wav, mp3 = out(name)
            make_loop(tmp, name, chain, length, crossfade, level, wav)
            soxkit.encode(wav, mp3)
            count += 1
        wav, mp3 = out(MUSIC)
        music.render(tmp, wav)
        soxkit.encode(wav, mp3, quality=3)
        count += 1
    print(f"sounds: {count} MP3 files")


if __name__ == "__main__":
    main()
