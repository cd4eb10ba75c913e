#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Texture;
struct ParticleConfig;

// Finds an emitter's picture: the named file next to the emitter file, else the picture embedded
// in it, else a soft round dot made here.
class ParticleTextures {
  public:
    static std::shared_ptr<Texture> forEmitter(const ParticleConfig& config,
                                               const std::string& emitterPath);
    static std::shared_ptr<Texture> softDot();
    // Base64 text of gzip (or zlib) data, unpacked; null when either layer is damaged.
    static std::optional<std::vector<unsigned char>> unpackEmbedded(const std::string& base64);
};

}  // namespace eng
