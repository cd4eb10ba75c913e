/*
 * Turns a sprite into a PNG by one of two routes that meet at the picture writer. With a renderer,
 * save() draws the sprite and reads the pixels back; without one it copies the texture and leaves
 * the resampling to scaled(). On both routes the encoder owns its pixels and sizes, so it needs
 * neither the sprite nor the texture once save() has returned.
 */
#include "promo/PosterSnapshot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"

namespace {

// Bilinear sample of premultiplied RGBA at (x, y) in texel units, edges clamped.
void sample(const std::vector<unsigned char>& px, int w, int h, float x, float y, float out[4]) {
    // Clamping first keeps x0 and y0 inside the picture, and min() lets the last column or row
    // blend with itself. x = 2.25 takes 0.75 of texel 2 and 0.25 of texel 3.
    x = std::clamp(x, 0.0f, float(w - 1));
    y = std::clamp(y, 0.0f, float(h - 1));
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float fx = x - x0, fy = y - y0;
    auto at = [&](int xi, int yi, int c) { return float(px[(size_t(yi) * w + xi) * 4 + c]); };
    for (int c = 0; c < 4; ++c) {
        float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
        float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
        out[c] = top * (1 - fy) + bottom * fy;
    }
}

}  // namespace

bool PosterSnapshot::save(eng::Sprite& sprite, int w, int h, const std::string& fileName,
                          std::function<void(bool)> done) {
    if (w <= 0 || h <= 0 || !sprite.getTexture()) return false;
    eng::PictureWriter::Encoder encode;
    if (eng::GLRenderer::active()) {
        auto target = eng::RenderTexture::create(w, h);
        if (!target) return false;
        target->beginWithClear(0, 0, 0, 0);
        target->visit(sprite);
        target->end();
        // The captures are evaluated here, so the read-back happens in this frame; the lambda is
        // mutable because it converts its pixels in place.
        encode = [w, h, px = target->readPixels(),
                  premultiplied = target->holdsPremultiplied()]() mutable {
            // A read-back of another size gives empty data, as the encoder would otherwise read
            // past the buffer.
            if (px.size() != size_t(w) * h * 4) return std::vector<unsigned char>{};
            if (premultiplied) eng::Image::unpremultiply(px);
            return eng::Image::encodePNG(w, h, px.data());
        };
    } else {
        const eng::Texture& texture = *sprite.getTexture();
        float scaleX = sprite.getScaleX(), scaleY = sprite.getScaleY();
        // scaled() divides by both scales, so zero and mirrored sprites are refused.
        if (scaleX <= 0 || scaleY <= 0 || texture.pixels().empty()) return false;
        encode = [w, h, scaleX, scaleY, tw = texture.pixelsWide(), th = texture.pixelsHigh(),
                  texels = texture.pixels()] {
            std::vector<unsigned char> rgba = scaled(texels, tw, th, scaleX, scaleY, w, h);
            return eng::Image::encodePNG(w, h, rgba.data());
        };
    }
    eng::PictureWriter::instance().saveEncoded(fileName, std::move(encode), std::move(done));
    return true;
}

std::vector<unsigned char> PosterSnapshot::scaled(const std::vector<unsigned char>& texels, int tw,
                                                  int th, float scaleX, float scaleY, int w,
                                                  int h) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 0);
    float texel[4];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Maps pixel centres to texel centres: at scale 2, pixel 3 reads 3.5 / 2 - 0.5 = 1.25.
            sample(texels, tw, th, (x + 0.5f) / scaleX - 0.5f, (y + 0.5f) / scaleY - 0.5f, texel);
            unsigned char* out = &rgba[(size_t(y) * w + x) * 4];
            // Colour 64 under alpha 128 becomes 127.5, rounded to 128; alpha 0 gives black instead
            // of a division by zero.
            float a = texel[3];
            // Back to straight alpha for the PNG.
            for (int c = 0; c < 3; ++c)
                out[c] = a > 0 ? static_cast<unsigned char>(
                                     std::lround(std::min(255.0f, texel[c] * 255.0f / a)))
                               : 0;
            out[3] = static_cast<unsigned char>(std::lround(a));
        }
    }
    return rgba;
}
