"""The background tune: a bouncy breakfast loop (xylophone melody, ukulele strums, plucked bass,
claps) in C major at 120 bpm, 32 bars = 64 s, rendered with sox and looped without a seam."""
import os

import soxkit

BEAT = 0.5  # 120 bpm
BAR = 4 * BEAT
EIGHTH = BEAT / 2

CHORDS = {
    "C": ("C3", ("C4", "E4", "G4")),
    "G": ("G2", ("B3", "D4", "G4")),
    "Am": ("A2", ("A3", "C4", "E4")),
    "F": ("F2", ("A3", "C4", "F4")),
    "Em": ("E3", ("B3", "E4", "G4")),
    "Dm": ("D3", ("A3", "D4", "F4")),
}

# eight eighth-notes a bar: a note name, "-" holds the previous note, "." is silence
A1 = ["E5 . G5 . C6 - G5 .", "D5 . G5 . B5 - G5 .", "C5 E5 A5 - E5 . C5 .", "F5 . A5 . C6 - A5 ."]
A2 = ["E5 G5 C6 G5 E5 . C5 .", "D5 G5 B5 G5 D5 . B4 .", "C5 . F5 . A5 G5 F5 .", "E5 . D5 . C5 - - ."]
B1 = ["A5 - G5 F5 E5 . C5 .", "B4 . D5 . G5 - - .", "G5 - E5 . B4 . E5 .", "A5 . C6 . A5 - E5 ."]
B2 = ["F5 . A5 . C6 . A5 .", "G5 . B5 . D6 - B5 .", "C6 - G5 . E5 . G5 .", "C6 - - . . . . ."]
SECTIONS = [
    (A1, ["C", "G", "Am", "F"]),
    (A2, ["C", "G", "F", "C"]),
    (A1, ["C", "G", "Am", "F"]),
    (A2, ["C", "G", "F", "C"]),
    (B1, ["F", "G", "Em", "Am"]),
    (B2, ["F", "G", "C", "C"]),
    (A1, ["C", "G", "Am", "F"]),
    (A2, ["C", "G", "Dm", "C"]),
]
BARS = [(melody, chord) for notes, chords in SECTIONS for melody, chord in zip(notes, chords)]
LENGTH = len(BARS) * BAR


NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note):
    """'A4' -> 440.0; naturals only, which is all a tune in C needs."""
    return 440.0 * 2 ** ((NOTE_STEPS[note[0]] + 12 * (int(note[1:]) - 4)) / 12)


def melody_chains(bars, partial=1, decay=None):
    """One layer of the xylophone: the note's frequency times `partial`, decaying over the note
    (or over `decay` seconds)."""
    chains = []
    for line, _ in bars:
        steps = line.split()
        i = 0
        while i < len(steps):
            note, held = steps[i], 1
            while i + held < len(steps) and steps[i + held] == "-":
                held += 1
            length = held * EIGHTH
            if note == ".":
                chains.append(soxkit.rest(length))
            else:
                ring = min(length, decay or length)
                chains.append(["synth", length, "sine", round(hz(note) * partial, 2), "fade", "l", 0.002, ring, ring * 0.95])
                if ring < length:
                    chains.append(soxkit.rest(length - ring))
            i += held
    return chains


def uke_chains(bars):
    """Off-beat strums of the chord, like a ukulele."""
    chains = []
    for _, chord in bars:
        tones = CHORDS[chord][1]
        for _ in range(4):
            chains.append(soxkit.rest(EIGHTH))
            strum = ["synth", EIGHTH, "pluck", round(hz(tones[0]), 2)]
            for tone in tones[1:]:
                strum += ["pluck", "mix", round(hz(tone), 2)]
            chains.append(strum + ["fade", "l", 0.002, EIGHTH, EIGHTH * 0.9])
    return chains


def bass_chains(bars):
    """Plucked root on beats 1 to 3, a breath on beat 4."""
    chains = []
    for _, chord in bars:
        root = CHORDS[chord][0]
        for note in (root, root, root, None):
            if note is None:
                chains.append(soxkit.rest(BEAT))
            else:
                chains.append(["synth", BEAT, "pluck", round(hz(note), 2), "fade", "l", 0.002, BEAT, BEAT * 0.8])
    return chains


def clap_chains(bars):
    """Claps on beats 2 and 4, after the first four bars."""
    chains = []
    for index, _ in enumerate(bars):
        for beat in range(4):
            if index >= 4 and beat % 2 == 1:
                chains.append(["synth", 0.07, "pinknoise", "highpass", 900, "fade", "l", 0.001, 0.07, 0.065])
                chains.append(soxkit.rest(BEAT - 0.07))
            else:
                chains.append(soxkit.rest(BEAT))
    return chains


def render(tmp, out_wav):
    # one bar more than the loop: the repeat of bar 1 carries the ring-out over the seam
    bars = BARS + BARS[:1]
    tracks = []
    for name, chains, volume, tone in (
        ("melody", melody_chains(bars), 0.5, []),
        ("melody_bright", melody_chains(bars, partial=4, decay=0.06), 0.1, []),
        ("uke", uke_chains(bars), 0.25, ["lowpass", 2200]),  # soften the pluck's noisy attack
        ("bass", bass_chains(bars), 0.4, ["lowpass", 700]),
        ("claps", clap_chains(bars), 0.12, ["lowpass", 6000]),
    ):
        dry = os.path.join(tmp, f"music_{name}_dry.wav")
        path = os.path.join(tmp, f"music_{name}.wav")
        soxkit.synth(dry, chains)
        soxkit.process(dry, path, tone + ["norm", -1])
        tracks.append((path, volume))
    raw = os.path.join(tmp, "music_raw.wav")
    soxkit.mix(raw, tracks, ["gain", -3, "reverb", 25, "norm", -4])
    soxkit.wrap_tail(raw, out_wav, LENGTH)
