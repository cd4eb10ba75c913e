#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetcheck {

struct Mp3Info {
    bool ok = false;
    std::string error;
    int audioFrames = 0;  // not counting the encoder's Xing/Info header frame
    int sampleRate = 0;
    int samplesPerFrame = 0;
    bool hasEncoderTag = false;  // LAME tag with the encoder delay and padding (gapless loops)
    int encoderDelay = 0;
    int encoderPadding = 0;
    double seconds = 0;  // playable length: frames minus the encoder's delay and padding
};

// Walks an MPEG audio layer III stream frame by frame from its first byte (after an ID3v2 tag)
// to its end. Any byte that is not part of a frame (or a trailing ID3v1 tag) is an error, so a
// truncated or foreign file does not pass as MP3. No decoding is needed for that.
class Mp3Scanner {
  public:
    static Mp3Info scan(const std::vector<std::uint8_t>& bytes);
    static Mp3Info scanFile(const std::string& path);
};

}  // namespace assetcheck
