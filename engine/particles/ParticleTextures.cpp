/*
 * Supplies the texture for a particle emitter by trying sources in turn until one gives a result.
 * Embedded pictures pass from base64 text through zlib to an Image and then a Texture, and a
 * failure at any of these stages yields null so that the next source is tried. Embedded pictures
 * and the dot are kept in the shared TextureCache under made-up keys, so later emitters reuse them
 * without repeating the work.
 */
#include "engine/particles/ParticleTextures.h"

#include <zlib.h>

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {
namespace {

constexpr size_t kMaxUnpackedBytes = 16u << 20;
constexpr int kDotSize = 32;
constexpr const char* kDotKey = "__particle_soft_dot";

int base64Digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects 6 bits per digit and writes three bytes for every four digits. Whitespace is skipped,
// any other foreign character fails, and so does a digit after '='. Missing padding is accepted,
// because the digit count alone decides how the end is read.
std::optional<std::vector<unsigned char>> decodeBase64(const std::string& text) {
    std::vector<unsigned char> out;
    unsigned bits = 0;
    int count = 0;
    bool padded = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int d = base64Digit(c);
        if (d < 0 || padded) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(d);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover digit holds 6 bits, too few for a byte. Two hold 12, giving one byte after
    // dropping 4 bits; three hold 18, giving two bytes after dropping 2.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return out;
}

std::optional<std::vector<unsigned char>> inflateAll(const std::vector<unsigned char>& packed) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // gzip or zlib header
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Stops small input from unpacking without bound. The check follows the insert, so out can
        // pass the limit by at most one chunk before the result is rejected.
        if (out.size() > kMaxUnpackedBytes) rc = Z_MEM_ERROR;
        // A full chunk is not taken as cut short, since zlib may still hold output that needs
        // another round.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) rc = Z_DATA_ERROR;  // cut short
    }
    // The break above only leaves the loop, so zlib's state is released for damaged data too.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// For example, "fx/fire.plist" and "dot.png" give "fx/dot.png". Absolute names, and names for an
// emitter path without a slash, come back unchanged.
std::string siblingPath(const std::string& emitterPath, const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    auto slash = emitterPath.find_last_of('/');
    if (slash == std::string::npos) return name;
    return emitterPath.substr(0, slash + 1) + name;
}

std::shared_ptr<Texture> fromFile(const ParticleConfig& config, const std::string& emitterPath) {
    if (config.textureFileName.empty()) return nullptr;
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(siblingPath(emitterPath, config.textureFileName));
    // With nothing beside the emitter file, the bare name is looked up by the general file search.
    if (!files.isFileExist(path)) path = files.fullPathForFilename(config.textureFileName);
    if (!files.isFileExist(path)) return nullptr;
    return TextureCache::instance().addImage(path);
}

std::shared_ptr<Texture> fromEmbedded(const ParticleConfig& config,
                                      const std::string& emitterPath) {
    if (config.textureImageData.empty()) return nullptr;
    // The emitter's path is part of the key because two emitter files may embed different pictures
    // under the same name.
    std::string key = emitterPath + "#" + config.textureFileName;
    auto& cache = TextureCache::instance();
    if (auto cached = cache.find(key)) return cached;
    auto bytes = ParticleTextures::unpackEmbedded(config.textureImageData);
    Image image;
    // The null test must come first, as the bytes are dereferenced right after it.
    if (!bytes || !image.initWithBytes(bytes->data(), bytes->size())) {
        Platform::instance().log("ParticleSystem: damaged textureImageData in %s",
                                 emitterPath.c_str());
        return nullptr;
    }
    auto texture = Texture::create(std::move(image));
    if (texture) {
        texture->setKey(key);
        cache.addTexture(key, texture);
    }
    return texture;
}

}  // namespace

std::optional<std::vector<unsigned char>> ParticleTextures::unpackEmbedded(
    const std::string& base64) {
    auto packed = decodeBase64(base64);
    if (!packed || packed->empty()) return std::nullopt;
    return inflateAll(*packed);
}

// All users share this one texture, so changing its pixels would change it for each of them.
std::shared_ptr<Texture> ParticleTextures::softDot() {
    auto& cache = TextureCache::instance();
    if (auto cached = cache.find(kDotKey)) return cached;
    auto dot = Texture::createEmpty(kDotSize, kDotSize);
    auto& px = dot->mutablePixels();
    const float r = kDotSize / 2.0f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            // Distance is measured from the pixel's centre as a share of the radius. Pixel (15,
            // 15) has d of about 0.044 and gets 233; pixel (0, 0) lies beyond the rim and gets 0.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = d >= 1 ? 0 : (1 - d) * (1 - d);  // soft fall-off to the rim
            auto v = static_cast<unsigned char>(std::lround(a * 255));
            unsigned char* p = &px[(y * kDotSize + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;  // white, premultiplied
        }
    }
    dot->markDirty();
    dot->setKey(kDotKey);
    cache.addTexture(kDotKey, dot);
    return dot;
}

std::shared_ptr<Texture> ParticleTextures::forEmitter(const ParticleConfig& config,
                                                      const std::string& emitterPath) {
    // A picture file takes precedence over embedded data, which is then never unpacked.
    if (auto t = fromFile(config, emitterPath)) return t;
    if (auto t = fromEmbedded(config, emitterPath)) return t;
    Platform::instance().log("ParticleSystem: no texture \"%s\" for %s, using a soft dot",
                             config.textureFileName.c_str(), emitterPath.c_str());
    return softDot();
}

}  // namespace eng
