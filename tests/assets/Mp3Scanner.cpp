/*
 * Measures an MP3 stream without decoding it. Tags at both ends are skipped, then each frame
 * header gives the frame's length and so the place of the next header, until the end is met
 * exactly. The first frame may be an encoder header, which is not counted as audio but can supply
 * the delay and padding taken off the length. The first error ends the scan and leaves ok false.
 */
#include "Mp3Scanner.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assetcheck {

namespace {

struct FrameHeader {
    bool mpeg1 = false;
    int sampleRate = 0;
    int samplesPerFrame = 0;
    int length = 0;    // bytes, header included
    int sideInfo = 0;  // bytes of side information after the header
};

// Kilobits per second for layer III, indexed by the header's four bitrate bits.
constexpr std::array<int, 15> kBitrateMpeg1{0,   32,  40,  48,  56,  64,  80, 96,
                                            112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kBitrateMpeg2{0,  8,  16, 24,  32,  40,  48, 56,
                                            64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> kRateMpeg1{44100, 48000, 32000};

// Fills h only when the four bytes at this offset form a usable layer III header; on false it is
// untouched.
bool readHeader(const std::vector<std::uint8_t>& b, std::size_t at, FrameHeader& h) {
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return false;
    const int version = (b[at + 1] >> 3) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int layer = (b[at + 1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = b[at + 2] >> 4;
    const int rateIndex = (b[at + 2] >> 2) & 3;
    const int padding = (b[at + 2] >> 1) & 1;
    const bool mono = (b[at + 3] >> 6) == 3;
    // Besides reserved values this refuses bitrate index 0 (free format), whose frame length the
    // header does not tell. It also keeps both table indices below in range.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    h.mpeg1 = version == 3;
    // MPEG 2 halves the MPEG 1 rates and MPEG 2.5 quarters them: 44100 gives 22050 and 11025.
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    h.sampleRate = kRateMpeg1[rateIndex] / divisor;
    h.samplesPerFrame = h.mpeg1 ? 1152 : 576;
    const int kbps = (h.mpeg1 ? kBitrateMpeg1 : kBitrateMpeg2)[bitrateIndex];
    // At 128 kbps and 44100 Hz, 144 * 128000 / 44100 rounds down to 417 bytes, or 418 with
    // padding.
    h.length = (h.mpeg1 ? 144 : 72) * kbps * 1000 / h.sampleRate + padding;
    h.sideInfo = h.mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return true;
}

// The size field holds seven bits per byte and excludes the ten-byte header. Size bytes 0, 0, 2, 1
// mean 2 * 128 + 1 = 257, so audio starts at 267, or 277 with a footer.
std::size_t skipId3v2(const std::vector<std::uint8_t>& b) {
    if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
    const std::size_t size =
        (b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F);
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The first frame may be the encoder's "Xing"/"Info" header; a "LAME" tag after it holds the
// encoder delay and padding. Returns whether the frame is such a header (it carries no audio).
bool readEncoderHeader(const std::vector<std::uint8_t>& b, std::size_t frame, const FrameHeader& h,
                       Mp3Info& info) {
    const std::size_t tag = frame + 4 + h.sideInfo;
    // The tag and its flags must fit in the frame. The caller has checked that the frame lies
    // inside the buffer, so the reads below do too.
    if (tag + 8 > frame + h.length) return false;
    if (std::memcmp(&b[tag], "Xing", 4) != 0 && std::memcmp(&b[tag], "Info", 4) != 0) return false;
    const std::uint32_t flags = bigEndian32(b, tag + 4);
    std::size_t lame = tag + 8;
    // Each flag bit announces an optional field, so the LAME tag's place varies: with all four set
    // it starts 112 bytes later.
    if (flags & 1) lame += 4;    // frame count
    if (flags & 2) lame += 4;    // byte count
    if (flags & 4) lame += 100;  // seek table
    if (flags & 8) lame += 4;    // quality
    if (lame + 24 <= frame + h.length && std::memcmp(&b[lame], "LAME", 4) == 0) {
        info.hasEncoderTag = true;
        // Two 12-bit numbers share three bytes: 0x24 0x05 0x10 gives delay 0x240 = 576 and padding
        // 0x510 = 1296.
        info.encoderDelay = b[lame + 21] << 4 | b[lame + 22] >> 4;
        info.encoderPadding = (b[lame + 22] & 0x0F) << 8 | b[lame + 23];
    }
    return true;
}

}  // namespace

Mp3Info Mp3Scanner::scan(const std::vector<std::uint8_t>& bytes) {
    Mp3Info info;
    std::size_t end = bytes.size();
    if (end >= 128 && std::memcmp(&bytes[end - 128], "TAG", 3) == 0) end -= 128;
    std::size_t at = skipId3v2(bytes);
    // Also catches an ID3v2 size that reaches past the end of the file.
    if (at >= end) {
        info.error = "no audio frames";
        return info;
    }
    for (bool first = true; at < end; first = false) {
        FrameHeader h;
        if (!readHeader(bytes, at, h)) {
            info.error = "no MPEG layer III frame header at byte " + std::to_string(at);
            return info;
        }
        if (at + h.length > end) {
            info.error = "truncated frame at byte " + std::to_string(at);
            return info;
        }
        if (first) {
            info.sampleRate = h.sampleRate;
            info.samplesPerFrame = h.samplesPerFrame;
        } else if (h.sampleRate != info.sampleRate) {
            info.error = "sample rate changes at byte " + std::to_string(at);
            return info;
        }
        // Only the first frame is tried as an encoder header; later ones count as audio.
        if (!(first && readEncoderHeader(bytes, at, h, info))) ++info.audioFrames;
        at += h.length;
    }
    if (info.audioFrames == 0) {
        info.error = "no audio frames";
        return info;
    }
    // 100 frames of 1152 samples less 576 and 1296 leave 113328 samples, about 2.57 s at 44100 Hz.
    const long samples = static_cast<long>(info.audioFrames) * info.samplesPerFrame -
                         info.encoderDelay - info.encoderPadding;
    info.seconds = static_cast<double>(samples) / info.sampleRate;
    info.ok = samples > 0;
    if (!info.ok) info.error = "encoder delay and padding exceed the audio";
    return info;
}

Mp3Info Mp3Scanner::scanFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Mp3Info info;
        info.error = "cannot read " + path;
        return info;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return scan(bytes);
}

}  // namespace assetcheck
