#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Image;
class DecodeJob;

// A picture, premultiplied RGBA with rows top-down. It knows its size without any GL context; the
// renderer uploads it (glName(), isDirty()) when it draws it.
//
// Where its pixels live depends on its kind:
// - made from pixels (labels, downloaded pictures, generated dots): a CPU copy is kept, since
//   nothing else could bring the pixels back;
// - read from a file: decoded on a worker thread; once uploaded the CPU copy is dropped, and
//   pixels() or a new GL context decodes the file again;
// - a render target: pixels exist only in GL. It gets a CPU copy only while its GL context is
//   being lost (read back, then uploaded into the next context), or when there is no GL at all.
class Texture {
  public:
    static std::shared_ptr<Texture> create(Image&& image);      // premultiplies; null when empty
    static std::shared_ptr<Texture> createEmpty(int w, int h);  // transparent
    // A w x h texture of one colour (straight alpha in, stored premultiplied).
    static std::shared_ptr<Texture> createSolid(Color4B colour, int w = 4, int h = 4);
    static std::shared_ptr<Texture> createRenderTarget(int w, int h);  // transparent
    // `decode` delivers the pixels of the file at `path` (already premultiplied).
    static std::shared_ptr<Texture> createFromFile(std::string path, int w, int h,
                                                   std::shared_ptr<DecodeJob> decode);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    size_t byteSize() const { return static_cast<size_t>(width_) * height_ * 4; }

    // The CPU copy, waiting for (or redoing) the file's decode when needed. A render target's
    // CPU copy is whatever was last read back (transparent when it never had GL).
    const std::vector<unsigned char>& pixels() const;
    // For changing the pixels by hand; call markDirty() afterwards.
    std::vector<unsigned char>& mutablePixels();
    // The pixels changed: the renderer uploads them again.
    void markDirty() { dirty_ = true; }

    // A picture read from a file whose pixels are all the same (known once they were decoded
    // for this texture; changed by hand, it is no longer taken as such). The renderer may hold
    // it in GL as a small block of that colour drawn stretched: the same pixels on screen.
    bool isOneColour() const { return oneColour_; }
    static constexpr int kBlockSide = 4;
    void setHeldAsBlock(bool block) { heldAsBlock_ = block; }
    bool isHeldAsBlock() const { return heldAsBlock_; }
    // The bytes its GL copy takes (or would take): the block's, or the whole picture's.
    size_t glByteSize() const {
        return heldAsBlock_ ? static_cast<size_t>(kBlockSide) * kBlockSide * 4 : byteSize();
    }

    bool isRenderTarget() const { return kind_ == Kind::RenderTarget; }
    bool isFromFile() const { return kind_ == Kind::File; }
    const std::string& sourcePath() const { return path_; }
    // True unless a decode is still running on a worker.
    bool decodeFinished() const;
    // The decode, if still queued, goes ahead of the others: the pixels are needed soon.
    void hurryDecode() const;
    // Bytes held on the CPU side now.
    size_t cpuBytes() const { return pixels_.capacity(); }
    bool hasCpuPixels() const { return !pixels_.empty(); }
    // A picture read from a file whose every pixel is opaque, known once its pixels were loaded
    // (false before that, once mutablePixels() was called, and for every other kind).
    bool isOpaque() const { return opaque_; }

    // The renderer's view: the GL texture holding the pixels (0: none yet), and whether the pixels
    // changed since they were last uploaded.
    unsigned glName() const { return glName_; }
    bool isDirty() const { return dirty_; }
    // Set by the renderer when it makes a GL texture for the pixels or places them in an atlas
    // page, and back to 0 when it forgets its context.
    void setGlName(unsigned name) { glName_ = name; }
    // Called by the renderer after an upload: drops the CPU copy where it can be had again.
    void uploaded();
    // A render target's pixels read back from GL before its context goes.
    void keepReadBack(std::vector<unsigned char> rgba);

    // A picture packed into a shared GL texture (an atlas page): glName is the page's, and
    // texture coordinates of the picture (0..1) map into its place there.
    bool inAtlas() const { return atlasPage_ > 0; }
    void placeInAtlas(int x, int y, int pageSize) {
        atlasX_ = x, atlasY_ = y, atlasPage_ = pageSize;
    }
    void leaveAtlas() { atlasPage_ = 0; }
    int atlasX() const { return atlasX_; }
    int atlasY() const { return atlasY_; }
    Vec2 atlasUv(Vec2 uv) const;

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }

    // Called by the destructor of every texture that has a GL name, so the renderer can free it
    // (`shared`: the name is an atlas page's).
    static void setReleaseHook(std::function<void(unsigned glName, bool shared)> hook);

  private:
    enum class Kind { Pixels, File, RenderTarget };
    Texture(Kind kind, int w, int h, std::vector<unsigned char> pixels);
    void loadPixels() const;

    Kind kind_;
    int width_ = 0, height_ = 0;
    mutable std::vector<unsigned char> pixels_;
    mutable std::shared_ptr<DecodeJob> decode_;
    std::string path_;
    std::string key_;
    int atlasX_ = 0, atlasY_ = 0, atlasPage_ = 0;
    unsigned glName_ = 0;
    bool dirty_ = true;
    mutable bool oneColour_ = false;
    bool heldAsBlock_ = false;
    mutable bool opaque_ = false;
};

}  // namespace eng
