"""Makes sure a rendered PNG carries an alpha channel.

rsvg-convert writes fully opaque pictures (backdrops, the dimmer, solid hit areas) as plain
RGB. Every texture of the game is RGBA, so such files are re-encoded with alpha 255."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    pos = len(SIGNATURE)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        yield kind, data[pos + 8 : pos + 8 + length]
        pos += 12 + length


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1 : i + 1 + stride])
        i += 1 + stride
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def ensure_alpha(file):
    """Re-encodes an 8-bit RGB PNG as RGBA (opaque); other files are left alone.
    Returns True when the file was rewritten."""
    with open(file, "rb") as f:
        data = f.read()
    chunks = list(_chunks(data))
    kind, ihdr = chunks[0]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    if kind != b"IHDR" or colour != 2 or depth != 8 or interlace != 0:
        return False
    raw = zlib.decompress(b"".join(body for k, body in chunks if k == b"IDAT"))
    out = bytearray()
    for line in _unfilter(raw, width, height, 3):
        rgba = bytearray(width * 4)
        rgba[0::4], rgba[1::4], rgba[2::4] = line[0::3], line[1::3], line[2::3]
        rgba[3::4] = b"\xff" * width
        out += b"\x00" + rgba
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(file, "wb") as f:
        f.write(SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(out), 9)) + _chunk(b"IEND", b""))
    return True
