#!/usr/bin/env python3
"""Writes feed folders that a hostile web service could serve, for feed_bench and by hand:

    tools/feed-server/make-hostile.py OUT_DIR

    OUT_DIR/names   sixteen games whose names are 20,000 bytes that start no character, and five
                    posters of 2048 x 2048 pixels (the largest the game takes)
    OUT_DIR/large   a valid more-games document of 6 MB (a hundred games with very long names
                    in Chinese characters and emoji), and the same posters
    OUT_DIR/glyphs  sixteen games whose names are fifty different Chinese characters and emoji
                    (drawn by the fallback fonts), and the same posters

Both keep the sample's icons and new game; the documents name pictures with {BASE} as the
sample's do.
"""
import json
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "sample")
POSTER_SIDE = 2048


def png(width, height, row_of):
    """A PNG (RGBA, 8 bits) whose rows come from row_of(y) as bytes."""
    raw = b"".join(b"\x00" + row_of(y) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def poster_row(turn):
    def row(y):
        # Bands of colour that change along the row, so the picture is neither flat nor noise.
        out = bytearray()
        for x in range(0, POSTER_SIDE, 16):
            shade = (x // 16 * 7 + y // 16 * 13 + turn * 40) % 256
            out += bytes((shade, 255 - shade, (shade * 3) % 256, 255)) * 16
        return bytes(out)
    return row


def write_posters(folder):
    os.makedirs(os.path.join(folder, "pictures", "hostile"), exist_ok=True)
    banner = {}
    for turn in range(1, 6):
        name = "pictures/hostile/poster%d.png" % turn
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(POSTER_SIDE, POSTER_SIDE, poster_row(turn)))
        banner["banner%d" % turn] = [{
            "bannerportrait": "{BASE}/" + name,
            "bannerlandscape": "{BASE}/" + name,
            "ituneslink": "https://play.google.com/store/apps/details?id=com.ambervale.hostile%d" % turn,
        }]
    with open(os.path.join(folder, "api", "banner.json"), "w") as f:
        json.dump(banner, f, indent=1)


def games(count, name_of):
    sample = json.load(open(os.path.join(SAMPLE, "api", "moregames.json")))["moregame"]
    return [(sample[i % len(sample)], name_of(i)) for i in range(count)]


def write_more_games(folder, entries):
    # Written by hand: json.dumps cannot carry bytes that are not UTF-8.
    parts = []
    for game, name in entries:
        parts.append(b'{"icon":"' + game["icon"].encode() + b'","ituneslink":"' +
                     game["ituneslink"].encode() + b'","appname":"' + name + b'"}')
    with open(os.path.join(folder, "api", "moregames.json"), "wb") as f:
        f.write(b'{"moregame":[' + b",".join(parts) + b"]}")


def make(folder, entries):
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(SAMPLE, folder)
    write_more_games(folder, entries)
    write_posters(folder)


def far_glyphs(first, count):
    """`count` different characters from U+4E00 on (Chinese), every fifth an emoji."""
    chars = []
    for k in range(count):
        chars.append(chr(0x1F600 + (first + k) % 80) if k % 5 == 4 else chr(0x4E00 + first * 97 + k))
    return "".join(chars).encode("utf-8")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "hostile-feed"
    make(os.path.join(out, "names"), games(16, lambda i: b"\x80" * 20000))
    make(os.path.join(out, "large"), games(100, lambda i: far_glyphs(i, 50) * 400))  # 60 kB each
    make(os.path.join(out, "glyphs"), games(16, lambda i: far_glyphs(i * 50, 50)))
    for kind in ("names", "large", "glyphs"):
        size = os.path.getsize(os.path.join(out, kind, "api", "moregames.json"))
        print("make-hostile: %s/%s (more-games document %d bytes)" % (out, kind, size))


if __name__ == "__main__":
    main()
