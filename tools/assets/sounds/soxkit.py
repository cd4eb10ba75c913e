"""Small helpers over sox, espeak-ng and lame, plus the seam work for loops (stdlib only)."""
import array
import math
import subprocess
import wave

RATE = 44100


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def synth(out, chains, effects=()):
    """Renders effect chains one after another (sox ':' chains) from silence into out."""
    args = []
    for i, chain in enumerate(chains):
        if i:
            args.append(":")
        args += [str(a) for a in chain]
    run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", out] + args + [str(e) for e in effects])


def rest(seconds):
    return ["synth", seconds, "sine", 100, "vol", 0]


def mix(out, inputs, effects=()):
    """inputs: (path, volume) pairs, mixed sample by sample (shorter ones padded with silence)."""
    args = ["sox", "-R", "-m"]
    for path, volume in inputs:
        args += ["-v", str(volume), path]
    run(args + ["-b", "16", out] + [str(e) for e in effects])


def process(inp, out, effects):
    run(["sox", "-R", inp, "-r", str(RATE), "-c", "1", "-b", "16", out] + [str(e) for e in effects])


def speak(out, text, voice, pitch, speed):
    run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", out, text])


def encode(wav_path, mp3_path, quality=4):
    run(["lame", "--silent", "-m", "m", "-V", str(quality), wav_path, mp3_path])


def read_samples(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"sounds: {path} is not 16-bit mono")
        return array.array("h", w.readframes(w.getnframes()))


def write_samples(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def fade_ends(samples, seconds):
    n = min(len(samples) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        samples[i] = int(samples[i] * g)
        samples[-1 - i] = int(samples[-1 - i] * g)


def wrap_loop(inp, out, length, crossfade, end_fade=0.008):
    """Makes a seamless loop of `length` seconds from a render that runs `crossfade` seconds longer:
    the overhang is blended into the start (equal power), so the last sample leads straight into the
    first. The few ms of fade at both ends keep the MP3 encoder's padding at the seam from clicking."""
    x = read_samples(inp)
    n, m = int(length * RATE), int(crossfade * RATE)
    if len(x) < n + m:
        raise SystemExit(f"sounds: {inp} is too short for a {length} s loop")
    y = array.array("h", x[:n])
    for i in range(m):
        theta = i / m * math.pi / 2
        y[i] = max(-32768, min(32767, int(x[n + i] * math.cos(theta) + x[i] * math.sin(theta))))
    fade_ends(y, end_fade)
    write_samples(out, y)


def wrap_tail(inp, out, length, end_fade=0.01):
    """A loop whose render repeats its own beginning after `length` seconds (music with reverb):
    everything past the loop point replaces the start, so the loop continues exactly across the seam."""
    x = read_samples(inp)
    n = int(length * RATE)
    tail = x[n:]
    y = array.array("h", x[:n])
    y[: len(tail)] = tail[: min(len(tail), n)]
    fade_ends(y, end_fade)
    write_samples(out, y)
