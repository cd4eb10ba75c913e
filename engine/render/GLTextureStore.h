#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasPages.h"

namespace eng {

class Texture;

// The GL side of textures: uploads a texture's pixels when it has no GL name yet or its pixels
// changed, makes framebuffers for textures that are drawn into, and frees both when the texture
// goes (through the texture release hook). One store per GL context; it must be current.
class GLTextureStore {
  public:
    GLTextureStore();
    ~GLTextureStore();
    GLTextureStore(const GLTextureStore&) = delete;
    GLTextureStore& operator=(const GLTextureStore&) = delete;

    // The texture's GL name, uploaded first when needed.
    unsigned prepare(const std::shared_ptr<Texture>& texture);
    // Uploads about `maxBytes` (at least a row) of a picture that has no GL copy yet, a band of
    // rows after the ones uploaded before; the bytes uploaded. The texture stays dirty until
    // its last row is in GL: prepare() then uploads the whole of it. A picture that fits an
    // atlas page goes there whole.
    size_t uploadPart(const std::shared_ptr<Texture>& texture, size_t maxBytes);
    size_t bytesLeftToUpload(const Texture& texture) const;
    // A framebuffer drawing into the texture; 0 when GL cannot make a complete one.
    unsigned framebufferFor(const std::shared_ptr<Texture>& texture);
    // Frees the GL copy of a picture read from a file (one of its own, not a place in an atlas
    // page); drawn again, it is read and uploaded anew. False when there was none to free.
    bool evict(const std::shared_ptr<Texture>& texture);
    // Reads every render target back into its CPU copy, so that the next context gets its
    // pixels: the context may go (the app is paused) while the textures live on.
    void keepRenderTargets();

    // Texture memory in GL, and the uploads made so far.
    size_t glBytes() const { return glBytes_ + atlas_.glBytes(); }
    // CPU copies still held by the textures that were ever uploaded.
    size_t cpuBytes() const;
    long uploads() const { return uploads_; }
    // What GL holds now, for telling where its memory goes: each texture of its own and each
    // atlas page, largest first.
    struct Held {
        const Texture* texture = nullptr;  // null for an atlas page
        std::string name;                  // the picture's name, else what it is and its size
        size_t bytes = 0;
    };
    std::vector<Held> held() const;
    // Every change of a GL texture's pixels (an upload, a place in an atlas page filled, a draw
    // or clear into it) takes the next number of one sequence: a drawing that read textures is
    // still what they would give while none of them changed after it.
    void noteWrite(unsigned glName);
    long lastWriteTo(unsigned glName) const;  // 0: never written
    long writes() const { return writes_; }

  private:
    unsigned giveGlName(const std::shared_ptr<Texture>& texture);
    static bool holdsAsBlock(const Texture& texture);
    void upload(Texture& texture);
    void countBytes(unsigned glName, size_t bytes);
    void setParameters();
    void clearNewRenderTarget(Texture& texture);
    void track(const std::shared_ptr<Texture>& texture);
    void release(unsigned glName, bool shared);
    // When the context goes, textures that outlive it must be uploaded again by the next one.
    void forgetAll();

    AtlasPages atlas_;
    std::vector<std::weak_ptr<Texture>> tracked_;
    std::unordered_map<unsigned, unsigned> framebufferOfTexture_;
    std::unordered_map<unsigned, size_t> bytesOfTexture_;
    std::unordered_map<unsigned, int> rowsUploaded_;  // of pictures going up in bands
    size_t glBytes_ = 0;
    long uploads_ = 0;
    // Kept for names GL has freed too: a name given out again starts with a later number.
    std::unordered_map<unsigned, long> lastWrite_;
    long writes_ = 0;
};

}  // namespace eng
