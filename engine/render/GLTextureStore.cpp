/*
 * Puts textures into GL when they are needed and keeps account of what they take there. prepare()
 * tries a place in an atlas page, else gives the texture a GL name of its own and uploads it
 * whole; uploadPart() spreads a large picture over several calls. Maps keyed by GL name hold
 * bytes, framebuffers and rows done, and release() clears a name from all three before GL deletes
 * it. tracked_ holds weak pointers, so textures still living when the store goes can be reset
 * without being kept alive by it.
 */
#include "engine/render/GLTextureStore.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <unordered_set>

#include "engine/Platform.h"
#include "engine/Texture.h"

namespace eng {

GLTextureStore::GLTextureStore() {
    Texture::setReleaseHook([this](unsigned glName, bool shared) { release(glName, shared); });
}

GLTextureStore::~GLTextureStore() {
    // Reading back comes first, since forgetAll() deletes the framebuffers it reads through. The
    // hook captures this store, so it is taken off before the store goes: a texture that dies
    // later must not call into it.
    keepRenderTargets();
    Texture::setReleaseHook(nullptr);
    forgetAll();
}

unsigned GLTextureStore::prepare(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    if (texture->glName() == 0 && atlas_.place(*texture)) {
        track(texture);
        ++uploads_;
        noteWrite(texture->glName());
        texture->uploaded();
        return texture->glName();
    }
    if (texture->inAtlas()) {
        if (texture->isDirty()) {
            atlas_.update(*texture);
            ++uploads_;
            noteWrite(texture->glName());
            texture->uploaded();
        }
        return texture->glName();
    }
    // A new name comes with the dirty mark, so the next line uploads at once. A picture with only
    // some bands in GL has a name and is still dirty, so it goes up whole here.
    if (texture->glName() == 0) giveGlName(texture);
    if (texture->isDirty()) upload(*texture);
    return texture->glName();
}

// A texture of its own in GL, its pixels still to go up.
unsigned GLTextureStore::giveGlName(const std::shared_ptr<Texture>& texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture->setGlName(name);
    texture->markDirty();
    track(texture);
    return name;
}

size_t GLTextureStore::uploadPart(const std::shared_ptr<Texture>& texture, size_t maxBytes) {
    // Bands are for a picture with GL storage of its own that is new or already part way up; the
    // cases here go through prepare() in one piece. The one-colour test, which decodes the
    // picture, runs only before the first band.
    if (!texture || texture->isRenderTarget() || AtlasPages::suits(*texture) ||
        (texture->glName() != 0 && !rowsUploaded_.count(texture->glName())) ||
        (texture->glName() == 0 && holdsAsBlock(*texture))) {
        // Read before prepare(), which ends the dirty state by uploading. A null texture gives
        // false here and 0 bytes back.
        bool dirty = texture && (texture->glName() == 0 || texture->isDirty());
        prepare(texture);
        return dirty ? texture->glByteSize() : 0;
    }
    int w = texture->pixelsWide(), h = texture->pixelsHigh();
    size_t rowBytes = static_cast<size_t>(w) * 4;
    if (texture->glName() == 0) {
        unsigned name = giveGlName(texture);
        glBindTexture(GL_TEXTURE_2D, name);
        setParameters();
        // A null pointer makes GL allocate the full size with undefined contents, which the bands
        // then fill. The bytes are therefore counted in full from the first band on.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        texture->setHeldAsBlock(false);
        countBytes(name, texture->byteSize());
        rowsUploaded_[name] = 0;
    }
    int& done = rowsUploaded_[texture->glName()];
    // At least one row goes up, so a small budget still makes progress, and never more than are
    // left. At 512 pixels wide a row is 2048 bytes: a budget of 10000 gives 4 rows, one of 100
    // gives 1, and with 3 rows left 10000 gives 3.
    int rows = std::clamp(static_cast<int>(maxBytes / rowBytes), 1, h - done);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, done, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture->pixels().data() + done * rowBytes);
    noteWrite(texture->glName());
    done += rows;
    // The texture counts as uploaded only with its last row. `done` refers into the map entry
    // erased here, so it must not be used after that.
    if (done == h) {
        rowsUploaded_.erase(texture->glName());
        ++uploads_;
        texture->uploaded();
    }
    return rows * rowBytes;
}

size_t GLTextureStore::bytesLeftToUpload(const Texture& texture) const {
    auto found = rowsUploaded_.find(texture.glName());
    if (found == rowsUploaded_.end()) return texture.isDirty() ? texture.byteSize() : 0;
    // A 100x50 picture with 20 rows up has 30 * 100 * 4 = 12000 bytes left.
    return static_cast<size_t>(texture.pixelsHigh() - found->second) * texture.pixelsWide() * 4;
}

void GLTextureStore::noteWrite(unsigned glName) {
    // Counting up before storing makes the first write 1, which leaves 0 to mean never. Writes to
    // A, B and A again leave A at 3 and B at 2.
    lastWrite_[glName] = ++writes_;
}

long GLTextureStore::lastWriteTo(unsigned glName) const {
    auto found = lastWrite_.find(glName);
    return found == lastWrite_.end() ? 0 : found->second;
}

// Acts on the texture bound to GL_TEXTURE_2D, so callers bind theirs first. The minifying filter
// has to be set: GL's default needs mipmaps, and none are made here.
void GLTextureStore::setParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures are rarely powers of two: ES 2 allows those only clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A picture read from a file, too large for an atlas page, whose pixels are all the same: GL
// holds a block of its colour instead. Linear filtering between equal texels gives that colour
// at every point, and sprites address textures from 0 to 1 whatever their GL size, so the
// block drawn stretched puts the same pixels on screen. (An atlas page keeps such pictures
// whole: their place and what borders them stay as they were.)
bool GLTextureStore::holdsAsBlock(const Texture& texture) {
    if (!texture.isFromFile() || AtlasPages::suits(texture)) return false;
    texture.pixels();  // decodes it, which tells whether it is one colour
    return texture.isOneColour();
}

void GLTextureStore::upload(Texture& texture) {
    // The whole picture goes up now; a band count left behind would make uploadPart() carry on in
    // the middle of a finished texture.
    rowsUploaded_.erase(texture.glName());
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    setParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = texture.pixelsWide(), h = texture.pixelsHigh();
    // A fresh render target is cleared by GL: no buffer of zeros to fill and copy.
    bool cleared = texture.isRenderTarget() && !texture.hasCpuPixels();
    const unsigned char* data = cleared ? nullptr : texture.pixels().data();
    bool block = !cleared && holdsAsBlock(texture);
    std::vector<unsigned char> blockPixels;
    if (block) {
        w = h = Texture::kBlockSide;
        for (int i = 0; i < w * h; ++i) blockPixels.insert(blockPixels.end(), data, data + 4);
        data = blockPixels.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    if (cleared) clearNewRenderTarget(texture);
    ++uploads_;
    noteWrite(texture.glName());
    texture.setHeldAsBlock(block);
    countBytes(texture.glName(), texture.glByteSize());
    texture.uploaded();
}

// A texture's GL bytes, given again when an upload changes its size.
void GLTextureStore::countBytes(unsigned glName, size_t bytes) {
    // try_emplace leaves an existing entry alone, so the old size can be taken off before the new
    // one is added: 4000 given again as 1000 lowers the total by 3000.
    auto [it, added] = bytesOfTexture_.try_emplace(glName, bytes);
    if (!added) glBytes_ -= it->second;
    it->second = bytes;
    glBytes_ += bytes;
}

// Storage allocated without data has undefined contents, so a new target is cleared before
// anything reads it or blends into it. The framebuffer made for this is kept for framebufferFor()
// to find.
void GLTextureStore::clearNewRenderTarget(Texture& texture) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.glName(),
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // The scissor box and colour mask both limit glClear, so they are lifted to reach every
        // pixel and channel. They and the clear colour stay as set here; only the framebuffer
        // binding is put back.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        framebufferOfTexture_[texture.glName()] = fbo;
    } else {
        glDeleteFramebuffers(1, &fbo);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

unsigned GLTextureStore::framebufferFor(const std::shared_ptr<Texture>& texture) {
    unsigned name = prepare(texture);
    if (name == 0) return 0;
    auto found = framebufferOfTexture_.find(name);
    // A framebuffer found here is returned without being bound, while one made below is left
    // bound, so callers can't count on the binding.
    if (found != framebufferOfTexture_.end()) return found->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Platform::instance().log("render texture: framebuffer incomplete (0x%x)", status);
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    framebufferOfTexture_[name] = fbo;
    return fbo;
}

bool GLTextureStore::evict(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->isFromFile() || texture->inAtlas() || texture->glName() == 0)
        return false;
    // Releasing needs the name, so it comes before the name is set to 0. Nameless and dirty, the
    // texture is new again to the next prepare().
    release(texture->glName(), false);
    texture->setGlName(0);
    texture->markDirty();
    return true;
}

void GLTextureStore::keepRenderTargets() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (auto& weak : tracked_) {
        auto texture = weak.lock();
        // A dirty target has pixels still to go up, so GL's copy is not the current one and must
        // not replace them.
        if (!texture || !texture->isRenderTarget() || texture->isDirty()) continue;
        auto fbo = framebufferOfTexture_.find(texture->glName());
        if (fbo == framebufferOfTexture_.end()) continue;
        std::vector<unsigned char> rgba(texture->byteSize());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo->second);
        // Texture passes put the picture's top row first, so this is already top-down.
        glReadPixels(0, 0, texture->pixelsWide(), texture->pixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        if (glGetError() == GL_NO_ERROR) texture->keepReadBack(std::move(rgba));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

std::vector<GLTextureStore::Held> GLTextureStore::held() const {
    std::vector<Held> held;
    for (int pictures : atlas_.picturesPerPage())
        held.push_back(
            {nullptr, "atlas page of " + std::to_string(pictures), AtlasPages::kPageBytes});
    std::unordered_set<unsigned> listed;  // a texture evicted and uploaded again is tracked twice
    for (const auto& weak : tracked_) {
        auto texture = weak.lock();
        if (!texture || texture->inAtlas()) continue;
        auto bytes = bytesOfTexture_.find(texture->glName());
        if (bytes == bytesOfTexture_.end() || !listed.insert(texture->glName()).second) continue;
        std::string name = !texture->key().empty()          ? texture->key()
                           : !texture->sourcePath().empty() ? texture->sourcePath()
                           : texture->isRenderTarget()      ? "render target"
                                                            : "picture";
        name += " " + std::to_string(texture->pixelsWide()) + "x" +
                std::to_string(texture->pixelsHigh());
        if (texture->isHeldAsBlock()) name += " (as a block)";
        held.push_back({texture.get(), std::move(name), bytes->second});
    }
    std::stable_sort(held.begin(), held.end(),
                     [](const Held& a, const Held& b) { return a.bytes > b.bytes; });
    return held;
}

size_t GLTextureStore::cpuBytes() const {
    size_t total = 0;
    for (const auto& weak : tracked_) {
        if (auto texture = weak.lock()) total += texture->cpuBytes();
    }
    return total;
}

void GLTextureStore::track(const std::shared_ptr<Texture>& texture) {
    // Expired entries are swept only when the list holds 63, 127 and so on, so that other calls
    // just append.
    if (tracked_.size() % 64 == 63) {
        std::erase_if(tracked_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    }
    tracked_.push_back(texture);
}

void GLTextureStore::release(unsigned glName, bool shared) {
    // A shared name belongs to an atlas page, so the pages are told and the GL texture is not
    // deleted here.
    if (shared) {
        atlas_.release(glName);
        return;
    }
    auto found = framebufferOfTexture_.find(glName);
    if (found != framebufferOfTexture_.end()) {
        GLuint fbo = found->second;
        glDeleteFramebuffers(1, &fbo);
        framebufferOfTexture_.erase(found);
    }
    rowsUploaded_.erase(glName);
    auto bytes = bytesOfTexture_.find(glName);
    if (bytes != bytesOfTexture_.end()) {
        glBytes_ -= bytes->second;
        bytesOfTexture_.erase(bytes);
    }
    GLuint name = glName;
    glDeleteTextures(1, &name);
}

void GLTextureStore::forgetAll() {
    for (auto& weak : tracked_) {
        if (auto texture = weak.lock()) {
            // The name is released before it is zeroed below. An evicted texture, or one met a
            // second time in the list, has the name 0, which glDeleteTextures ignores.
            if (!texture->inAtlas()) release(texture->glName(), false);
            texture->leaveAtlas();
            texture->setGlName(0);
            texture->markDirty();
        }
    }
    tracked_.clear();
    atlas_.clear();
    framebufferOfTexture_.clear();
    bytesOfTexture_.clear();
    rowsUploaded_.clear();
    glBytes_ = 0;
}

}  // namespace eng
