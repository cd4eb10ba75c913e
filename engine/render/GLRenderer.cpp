#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/render/AtlasPages.h"
#include "engine/render/GLTextureStore.h"
#include "engine/render/QuadProgram.h"

namespace eng {
namespace {

GLRenderer* activeRenderer = nullptr;

// Indices are 16-bit in ES 2, so one draw call addresses at most this many vertices.
constexpr size_t kMaxBatchVertices = 65536;
// 16384 quads, whose last index is 65535, the highest a 16-bit index can hold.
constexpr size_t kMaxQuadsPerCommand = kMaxBatchVertices / 4;
// Corners 0 and 1 are the bottom edge, 2 and 3 the top, left before right; the two triangles share
// the diagonal from 1 to 2.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

uint8_t toByte(float c) {
    // Clamped first, since a colour outside 0 to 1 would not fit a byte; adding a half rounds to
    // nearest, so 0.5 gives 128.
    return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give a size of zero rather than a negative one, so a clip made
    // from them hides everything.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

int roundToPixel(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

// Straight-alpha blending still composites alpha as "over", so a picture drawn with it into a
// texture leaves the texture's coverage right.
GLenum alphaSourceFactor(unsigned colorSource) {
    // Half-transparent paint over an opaque texel: a factor of one gives 0.5 + 1 * 0.5 = 1 and the
    // texel stays opaque, while source alpha would give 0.25 + 0.5 = 0.75.
    return colorSource == BlendFunc::kSrcAlpha ? GL_ONE : colorSource;
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::create(Size visibleSize, unsigned screenFramebuffer,
                                               std::string* error) {
    std::unique_ptr<GLRenderer> renderer(new GLRenderer);
    if (!renderer->init(visibleSize, screenFramebuffer, error)) return nullptr;
    return renderer;
}

bool GLRenderer::init(Size visibleSize, unsigned screenFramebuffer, std::string* error) {
    program_ = QuadProgram::create(error);
    if (!program_) return false;
    visibleSize_ = visibleSize;
    screenFramebuffer_ = screenFramebuffer;
    textures_ = std::make_unique<GLTextureStore>();
    // Stands in for a missing texture: sampling white leaves the vertex colour as it is, so plain
    // colour goes through the same program as pictures.
    white_ = Texture::createEmpty(1, 1);
    std::fill(white_->mutablePixels().begin(), white_->mutablePixels().end(), 255);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Set once nothing can fail any more, so a renderer that failed to build is not found through
    // active().
    activeRenderer = this;
    return true;
}

GLRenderer::~GLRenderer() {
    // A renderer created later may have taken over as the active one; it stays.
    if (activeRenderer == this) activeRenderer = nullptr;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    white_.reset();
    textures_.reset();
}

GLRenderer* GLRenderer::active() {
    return activeRenderer;
}

// ---- frames -------------------------------------------------------------------------------

void GLRenderer::drawFrame(Scene* running) {
    frame_ = {};
    long uploadsBefore = textures_->uploads();
    auto* transition = dynamic_cast<TransitionScene*>(running);
    followFade(transition);
    uploadDecodedPictures();
    drawNextBands();
    int w = static_cast<int>(visibleSize_.width), h = static_cast<int>(visibleSize_.height);
    beginPass(screenFramebuffer_, w, h, false);
    pass().pendingClear = clearColor_;
    deferringScreen_ = skipsUnchangedFrames_;
    lastFrameRepeated_ = false;
    picturesPending_ = false;
    screenDrawings_.clear();
    if (transition) {
        drawTransition(*transition);
    } else if (running) {
        drawScene(*running, Affine{});
    }
    if (Node* overlay = Director::getInstance()->getOverlay()) {
        drawingOverlay_ = true;
        drawScene(*overlay, Affine{});
        drawingOverlay_ = false;
    }
    flush();
    if (deferringScreen_) showDeferredScreen();
    deferringScreen_ = false;
    screenTextures_.clear();
    passes_.pop_back();
    if (fade_.dropsPictures && fade_.firstHalf) evictPicturesToDropBut(drawnThisFrame_);
    drawnThisFrame_.clear();
    overlayLastFrame_.swap(overlayThisFrame_);
    overlayThisFrame_.clear();
    frame_.uploads = static_cast<int>(textures_->uploads() - uploadsBefore);
    std::rotate(picturesAskedBefore_.begin(), picturesAskedBefore_.begin() + 1,
                picturesAskedBefore_.end());
    picturesAskedBefore_.back() = TextureCache::instance().askMark();
    lastFrame_ = frame_;
    lastFrameTargets_ = frameTargets_;
    frameTargets_.clear();
    ++framesEnded_;
}

// Pictures decoded on workers go to GL a few per frame, before any scene needs them (the next
// scene's are decoded while the transition still shows the old one). While a fade leaving
// pictures to drop still shows the old scene, they go only into the GL memory it held as the
// fade began: the old scene's own go at the fade's middle, before the new scene is drawn. A
// renderer that waits for pictures takes them in the order they were asked for, decoded or
// not, so every run of a scenario places them alike.
void GLRenderer::uploadDecodedPictures() {
    constexpr size_t kUploadBytesPerFrame = 6u << 20;
    size_t budget = kUploadBytesPerFrame;
    // Ahead of need, a picture goes up only once it was asked for a few frames ago (the workers
    // decode it meanwhile, so the upload seldom waits for it): one drawn before that goes up
    // as it is drawn. While a fade still shows the old scene, the new one's pictures go up
    // evenly over the frames left before it is drawn, so no frame of the change takes them
    // all. The share is counted in frames and in bytes asked for, decoded or not: a run that
    // waits for its pictures uploads the same ones in the same frames every time.
    // A picture too large for an atlas page and for the frame's share goes up a band of rows
    // per frame (drawn before it is whole, it goes up whole).
    auto partial = partialUpload_.lock();
    if (partial && (partial->glName() == 0 || !partial->isDirty())) partial.reset();
    size_t partialLeft = partial ? textures_->bytesLeftToUpload(*partial) : 0;
    // What is still waiting once the new scene is shown (pictures it has not drawn yet) goes
    // up spread over the fade's second half the same way.
    if (int framesLeft = fade_.framesToMiddle > 0 ? fade_.framesToMiddle : fade_.framesToEnd;
        framesLeft > 0) {
        size_t waiting = TextureCache::instance().bytesAwaitingUpload() + partialLeft;
        size_t frames = static_cast<size_t>(framesLeft);
        budget = std::min(budget, (waiting + frames - 1) / frames);
    }
    bool withinBudget = fade_.dropsPictures && fade_.firstHalf;
    if (withinBudget) {
        size_t held = textures_->glBytes();
        if (held >= fade_.glBytesAtStart) return;
        budget = std::min(budget, fade_.glBytesAtStart - held);
    }
    if (partial) {
        size_t spent = textures_->uploadPart(partial, budget);
        if (!partial->isDirty()) partialUpload_.reset();
        if (partial->isDirty() || spent >= budget) return;
        budget -= spent;
    }
    DecodedTake take{.waitForDecodes = waitsForPictures_, .withinBytes = withinBudget};
    take.askedBy = picturesAskedBefore_.front();
    for (const auto& texture : TextureCache::instance().takeDecoded(budget, take)) {
        if (texture->byteSize() > budget && !withinBudget) {
            textures_->uploadPart(texture, budget);
            if (texture->isDirty()) partialUpload_ = texture;
            continue;
        }
        textures_->prepare(texture);
    }
}

void GLRenderer::followFade(const TransitionScene* transition) {
    if (!transition || transition->kind() != TransitionScene::Kind::Fade) {
        fade_ = {};
        return;
    }
    if (transition != fade_.transition) {
        fade_ = {};
        fade_.transition = transition;
        fade_.glBytesAtStart = textures_->glBytes();
        fade_.dropsPictures = !TextureCache::instance().picturesToDrop().empty();
    }
    fade_.firstHalf = transition->progress() < 0.5f;
    fade_.framesToMiddle = fade_.framesToEnd = 0;
    double interval = Director::getInstance()->getAnimationInterval();
    if (interval > 0) {
        double until = fade_.firstHalf ? 0.5 : 1.0;
        double left = (until - transition->progress()) * transition->duration() / interval;
        int frames = std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
        (fade_.firstHalf ? fade_.framesToMiddle : fade_.framesToEnd) = frames;
    }
}

// The GL copies of the pictures the cache is to drop, but those in `spared`: the old scene's
// pictures that are not on screen any more (hidden ones while it fades out, then all of it).
void GLRenderer::evictPicturesToDropBut(const std::unordered_set<const Texture*>& spared) {
    finishAllBands();  // their pictures are read until the last band
    for (const auto& texture : TextureCache::instance().picturesToDrop())
        if (!spared.count(texture.get())) textures_->evict(texture);
}

long GLRenderer::textureChanges() const {
    return textures_->uploads() + textureWrites_;
}

void GLRenderer::showDeferredScreen() {
    if (picturesPending_) {
        lastFrameRepeated_ = true;  // the screen keeps what it holds
        return;
    }
    bool same = screenHeld_ && heldFramebuffer_ == screenFramebuffer_ &&
                heldTextureChanges_ == textureChanges() && screenDrawings_ == heldDrawings_;
    lastFrameRepeated_ = same;
    if (same) return;
    for (const Drawing& d : screenDrawings_) issue(pass(), d);
    heldDrawings_.swap(screenDrawings_);
    heldFramebuffer_ = screenFramebuffer_;
    heldTextureChanges_ = textureChanges();
    screenHeld_ = true;
}

size_t GLRenderer::textureBytes() const {
    return textures_->glBytes();
}

size_t GLRenderer::textureCpuBytes() const {
    return textures_->cpuBytes();
}

void GLRenderer::keepRenderTargets() {
    finishAllBands();
    redrawNextFrame();
    textures_->keepRenderTargets();
    if (!passes_.empty()) bindPass(pass());
}

// Each scene is sorted on its own, so nothing of the old scene rises above the new one.
void GLRenderer::drawScene(Node& scene, const Affine& offset) {
    visit(scene, offset, 1.0f);
    flush();
}

void GLRenderer::drawTransition(TransitionScene& transition) {
    float p = transition.progress();
    Scene* out = transition.outScene();
    Scene* in = transition.inScene();
    if (transition.kind() == TransitionScene::Kind::Fade) {
        // Black rises over the old scene, then falls away from the new one.
        bool firstHalf = p < 0.5f;
        if (!firstHalf && fade_.dropsPictures && !fade_.oldScenePicturesGone) {
            evictPicturesToDropBut(overlayLastFrame_);
            fade_.oldScenePicturesGone = true;
        }
        Scene* shown = firstHalf ? out : in;
        if (shown) drawScene(*shown, Affine{});
        drawBlackOverlay(firstHalf ? p * 2 : (1 - p) * 2);
        return;
    }
    if (out) drawScene(*out, Affine{});
    if (in) {
        float left = 1 - p;
        float eased = 1 - left * left;  // slows down as it lands
        Affine offset;
        offset.ty = visibleSize_.height * (1 - eased);
        drawScene(*in, offset);
    }
}

void GLRenderer::drawBlackOverlay(float alpha) {
    if (alpha <= 0) return;
    Quad q;
    float w = visibleSize_.width, h = visibleSize_.height;
    q.pos[0] = {0, 0};
    q.pos[1] = {w, 0};
    q.pos[2] = {0, h};
    q.pos[3] = {w, h};
    // The middle of the single white texel.
    for (auto& uv : q.uv) uv = {0.5f, 0.5f};
    q.color = {0, 0, 0, std::min(alpha, 1.0f)};
    submitQuads(white_, &q, 1, BlendFunc{}, ColorMask{});
    flush();
}

void GLRenderer::visit(Node& node, const Affine& parentToWorld, float parentOpacity) {
    if (!node.isVisible()) return;
    Affine toWorld = parentToWorld * node.getNodeToParentTransform();
    // Node opacity runs to 255 and is scaled to 1 here: a node at 51 under a parent at 0.5 draws
    // at 0.1.
    float opacity = parentOpacity * static_cast<float>(node.getOpacity()) / 255.0f;
    float inherited = node.opacityForChildren(opacity);
    float outerZ = pass().globalZ;
    if (node.drawsOwnChildren()) {
        // Such a node's children are not walked here; its draw has to call drawChildren for them
        // to show.
        pass().globalZ = node.getGlobalZOrder();
        node.draw(*this, toWorld, opacity);
    } else {
        // A list of its own, so a draw that changes the node's children does not upset this loop.
        // The nodes themselves must stay alive until it ends.
        std::vector<Node*> children = node.sortedChildren();
        size_t i = 0;
        // Children with a negative local z come before the node and so lie behind it, the others
        // after it. This relies on the list being in ascending local z.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            visit(*children[i], toWorld, inherited);
        }
        // Global z is the node's own and is not inherited: a child at 0 under a parent at 5 sorts
        // with the zeros.
        pass().globalZ = node.getGlobalZOrder();
        node.draw(*this, toWorld, opacity);
        for (; i < children.size(); ++i) visit(*children[i], toWorld, inherited);
    }
    // The caller may be a node in the middle of its own draw, and what it submits next must carry
    // its z again. pass() is asked afresh because a draw can open a texture pass, which may move
    // the stack's storage.
    pass().globalZ = outerZ;
}

void GLRenderer::drawChildren(Node& node, const Affine& toWorld, float opacity) {
    if (passes_.empty()) return;
    float ownZ = pass().globalZ;
    // visit hands a node that draws its own children its plain opacity, so what they inherit is
    // worked out here.
    float inherited = node.opacityForChildren(opacity);
    for (Node* child : node.sortedChildren()) visit(*child, toWorld, inherited);
    pass().globalZ = ownZ;
}

// ---- render textures ----------------------------------------------------------------------

void GLRenderer::drawSubtreeToTexture(Node& node, const Affine& parentToTarget,
                                      const std::shared_ptr<Texture>& target, bool clear,
                                      Color4F clearColor) {
    if (!target) return;
    unsigned fbo = textures_->framebufferFor(target);
    if (fbo == 0) return;
    bool recorded = recordsInto(target);
    if (!recorded) {
        finishBands(target.get());
        noteTextureWrite(target);
    }
    beginPass(fbo, target->pixelsWide(), target->pixelsHigh(), true);
    if (clear) pass().pendingClear = clearColor;
    visit(node, parentToTarget, 1.0f);
    if (recorded)
        recordPass(pass());
    else
        flush();
    passes_.pop_back();
}

void GLRenderer::noteTextureWrite(const std::shared_ptr<Texture>& target) {
    finishBandsReading(target.get());
    ++textureWrites_;
    markUnfinished(target->glName());
    textures_->noteWrite(target->glName());
}

bool GLRenderer::recordsInto(const std::shared_ptr<Texture>& target) const {
    return recording_ && recording_->target == target;
}

// As flush() would draw the pass: its clear on its own, then its quads.
void GLRenderer::recordPass(Pass& p) {
    if (p.pendingClear) {
        Drawing clearOnly;
        clearOnly.clear = p.pendingClear;
        p.pendingClear.reset();
        recording_->drawings.push_back(std::move(clearOnly));
    }
    for (const Command& c : p.commands) recording_->reads.push_back(c.texture);
    if (!p.commands.empty()) recording_->drawings.push_back(prepareDrawing(p));
}

void GLRenderer::beginTextureDrawing(const std::shared_ptr<Texture>& target) {
    if (recording_) endTextureDrawing(recording_->target, Redraw::Always);
    if (!target || textures_->framebufferFor(target) == 0) return;
    finishBands(target.get());
    recording_ = TextureDrawing{target, {}, {}};
}

bool GLRenderer::endTextureDrawing(const std::shared_ptr<Texture>& target, Redraw redraw,
                                   int rowsAFrame, FirstBand first) {
    if (!recordsInto(target)) return false;
    TextureDrawing drawing = std::move(*recording_);
    recording_.reset();
    if (redraw != Redraw::Always && holds(target, drawing.drawings)) return false;
    if (redraw == Redraw::WhenSettled && !settled(target, drawing.drawings)) return false;
    std::erase_if(held_, [](const auto& entry) { return entry.second.target.expired(); });
    bool inBands = rowsAFrame > 0 && rowsAFrame < target->pixelsHigh();
    if (!inBands) {
        issueIntoTexture(target, drawing.drawings);
        held_[target->glName()] = {target, std::move(drawing.drawings), textures_->writes()};
        return true;
    }
    noteTextureWrite(target);
    held_[target->glName()] = {target, drawing.drawings, textures_->writes()};
    banded_.push_back({std::move(drawing), rowsAFrame, 0});
    if (first == FirstBand::NextFrame) {
        banded_.back().lastBandIn = framesEnded_;  // as if this frame had drawn one
        return true;
    }
    drawBand(banded_.back());
    if (banded_.back().rowsDrawn >= target->pixelsHigh()) banded_.pop_back();
    return true;
}

// ---- drawings given to GL a band at a time ------------------------------------------------

void GLRenderer::drawBand(Banded& b) {
    const auto& target = b.drawing.target;
    int h = target->pixelsHigh();
    if (b.rowsDrawn >= h) return;
    Pass p;
    p.framebuffer = textures_->framebufferFor(target);
    p.width = target->pixelsWide();
    p.height = h;
    p.flipY = true;
    int rows = std::min(b.rowsAFrame, h - b.rowsDrawn);
    b.lastBandIn = framesEnded_;
    if (p.framebuffer != 0) {
        ++textureWrites_;
        markUnfinished(target->glName());
        // Row 0 of a texture pass is the picture's top row.
        band_ = ScissorBox{0, b.rowsDrawn, p.width, rows};
        for (const Drawing& d : b.drawing.drawings) issue(p, d);
        band_.reset();
        rebindCurrentPass();
    }
    b.rowsDrawn += rows;
}

// Rows [0, rows) of the target drawn (all of them when rows < 0).
void GLRenderer::drawBandsUpTo(const Texture* target, int rows) {
    for (auto it = banded_.begin(); it != banded_.end(); ++it) {
        if (it->drawing.target.get() != target) continue;
        int needed = rows < 0 ? target->pixelsHigh() : std::min(rows, target->pixelsHigh());
        while (it->rowsDrawn < needed) drawBand(*it);
        if (it->rowsDrawn >= target->pixelsHigh()) banded_.erase(it);
        return;
    }
}

// A picture is drawn into only once every band that reads it is drawn.
void GLRenderer::finishBandsReading(const Texture* written) {
    for (size_t i = 0; i < banded_.size();) {
        const auto& reads = banded_[i].drawing.reads;
        bool reading = std::any_of(reads.begin(), reads.end(),
                                   [written](const auto& t) { return t.get() == written; });
        if (!reading) {
            ++i;
            continue;
        }
        finishBands(banded_[i].drawing.target.get());  // erases it
    }
}

void GLRenderer::finishAllBands() {
    while (!banded_.empty()) finishBands(banded_.front().drawing.target.get());
}

// One band a frame: none more for a drawing whose band this frame has drawn already.
void GLRenderer::drawNextBands() {
    for (Banded& b : banded_)
        if (b.lastBandIn != framesEnded_) drawBand(b);
    std::erase_if(banded_,
                  [](const Banded& b) { return b.rowsDrawn >= b.drawing.target->pixelsHigh(); });
}

std::vector<GLRenderer::Batch> GLRenderer::withinBand(const std::vector<Batch>& batches) const {
    std::vector<Batch> kept = batches;
    for (Batch& b : kept) {
        ScissorBox box = b.clip.value_or(*band_);
        int x0 = std::max(box.x, band_->x), y0 = std::max(box.y, band_->y);
        int x1 = std::min(box.x + box.w, band_->x + band_->w);
        int y1 = std::min(box.y + box.h, band_->y + band_->h);
        b.clip = ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return kept;
}

// What a texture's drawings put on it, in order: every clear, and each triangle that reaches
// into the texture with the state it is drawn with. A triangle wholly outside it (a particle
// fallen off the screen) draws nothing, wherever it is.
std::vector<GLRenderer::Placed> GLRenderer::placedOn(const Texture& target,
                                                     const std::vector<Drawing>& drawings) {
    float w = static_cast<float>(target.pixelsWide()), h = static_cast<float>(target.pixelsHigh());
    std::vector<Placed> placed;
    for (const Drawing& d : drawings) {
        if (d.clear) {
            Placed clear;
            clear.clear = d.clear;
            placed.push_back(clear);
        }
        for (const Batch& b : d.batches) {
            Batch state = b;
            state.segmentStart = state.firstIndex = state.indexCount = 0;
            for (size_t i = 0; i + 2 < b.indexCount; i += 3) {
                Placed t;
                t.state = state;
                float x0 = w, y0 = h, x1 = 0, y1 = 0;
                for (size_t k = 0; k < 3; ++k) {
                    const Vertex& v = d.vertices[b.segmentStart + d.indices[b.firstIndex + i + k]];
                    t.corners[k] = v;
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                if (x1 > 0 && x0 < w && y1 > 0 && y0 < h) placed.push_back(t);
            }
        }
    }
    return placed;
}

bool GLRenderer::sameOnTarget(const Texture& target, const std::vector<Drawing>& a,
                              const std::vector<Drawing>& b) {
    return a == b || placedOn(target, a) == placedOn(target, b);
}

bool GLRenderer::holds(const std::shared_ptr<Texture>& target,
                       const std::vector<Drawing>& drawings) const {
    auto found = held_.find(target->glName());
    if (found == held_.end()) return false;
    const HeldDrawing& held = found->second;
    if (held.target.lock() != target || !sameOnTarget(*target, held.drawings, drawings))
        return false;
    auto unchanged = [&](unsigned glName) {
        return textures_->lastWriteTo(glName) <= held.writesAfter;
    };
    if (!unchanged(target->glName())) return false;
    for (const Drawing& d : drawings)
        for (const Batch& b : d.batches)
            if (!unchanged(b.glName)) return false;
    return true;
}

// Whether the last settling drawing into the target was this one; if not, this one is kept
// for the next call to compare with.
bool GLRenderer::settled(const std::shared_ptr<Texture>& target, std::vector<Drawing>& drawings) {
    std::erase_if(settling_, [](const auto& entry) { return entry.second.target.expired(); });
    HeldDrawing& last = settling_[target->glName()];
    if (last.target.lock() == target && sameOnTarget(*target, last.drawings, drawings)) {
        settling_.erase(target->glName());
        return true;
    }
    last = {target, std::move(drawings), 0};
    return false;
}

void GLRenderer::issueIntoTexture(const std::shared_ptr<Texture>& target,
                                  const std::vector<Drawing>& drawings) {
    Pass p;
    p.framebuffer = textures_->framebufferFor(target);
    p.width = target->pixelsWide();
    p.height = target->pixelsHigh();
    p.flipY = true;
    if (p.framebuffer == 0) return;
    noteTextureWrite(target);
    for (const Drawing& d : drawings) issue(p, d);
    rebindCurrentPass();
}

void GLRenderer::rebindCurrentPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, passes_.empty() ? screenFramebuffer_ : pass().framebuffer);
}

void GLRenderer::markUnfinished(unsigned glName) {
    if (std::find(unfinishedTargets_.begin(), unfinishedTargets_.end(), glName) ==
        unfinishedTargets_.end())
        unfinishedTargets_.push_back(glName);
}

void GLRenderer::clearTexture(const std::shared_ptr<Texture>& target, Color4F color) {
    if (!target) return;
    unsigned fbo = textures_->framebufferFor(target);
    if (fbo == 0) return;
    if (recordsInto(target)) {
        Drawing clearOnly;
        clearOnly.clear = color;
        recording_->drawings.push_back(std::move(clearOnly));
        return;
    }
    finishBands(target.get());
    noteTextureWrite(target);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    rebindCurrentPass();
}

std::vector<unsigned char> GLRenderer::readTexturePixels(const std::shared_ptr<Texture>& target) {
    if (!target) return {};
    unsigned fbo = textures_->framebufferFor(target);
    if (fbo == 0) return {};
    finishBands(target.get());
    int w = target->pixelsWide(), h = target->pixelsHigh();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Texture passes put the picture's top row first, so this is already top-down.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    unfinishedTargets_.clear();  // reading waited for the drawing queued before it
    rebindCurrentPass();
    return rgba;
}

bool GLRenderer::readTextureRows(const std::shared_ptr<Texture>& target, int first, int count,
                                 unsigned char* into) {
    if (!target || !into || first < 0 || count <= 0 || first + count > target->pixelsHigh())
        return false;
    unsigned fbo = textures_->framebufferFor(target);
    if (fbo == 0) return false;
    drawBandsUpTo(target.get(), first + count);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 of a texture pass is the picture's top row.
    glReadPixels(0, first, target->pixelsWide(), count, GL_RGBA, GL_UNSIGNED_BYTE, into);
    unfinishedTargets_.clear();
    rebindCurrentPass();
    return true;
}

// ---- recording ----------------------------------------------------------------------------

GLRenderer::Command& GLRenderer::record(const std::shared_ptr<Texture>& texture, BlendFunc blend,
                                        ColorMask mask, size_t vertexCount, size_t indexCount) {
    // Must run before the vertices and indices are appended, because the current sizes become the
    // command's start; the caller then appends exactly the counts given. The clip is turned into
    // pixels now, so a later popClip does not change it.
    Pass& p = pass();
    p.commands.push_back({p.globalZ, texture ? texture : white_, blend, mask, currentScissor(),
                          p.vertices.size(), vertexCount, p.indices.size(), indexCount});
    return p.commands.back();
}

// A quad wholly off the pass's target, or of no area (a sprite scaled to 0), colours no pixel:
// it is left out, and a picture only such quads show need not be in GL yet.
bool GLRenderer::coversNothing(const Quad& q) const {
    const Pass& p = pass();
    float x0 = q.pos[0].x, x1 = x0, y0 = q.pos[0].y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, q.pos[k].x), x1 = std::max(x1, q.pos[k].x);
        y0 = std::min(y0, q.pos[k].y), y1 = std::max(y1, q.pos[k].y);
    }
    if (!(x1 > x0 && y1 > y0)) return true;
    return x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(p.width) ||
           y0 >= static_cast<float>(p.height);
}

void GLRenderer::submitQuads(const std::shared_ptr<Texture>& texture, const Quad* quads,
                             size_t count, BlendFunc blend, ColorMask mask) {
    if (passes_.empty() || !quads) return;
    std::vector<const Quad*>& shown = shownQuads_;
    shown.clear();
    for (size_t i = 0; i < count; ++i)
        if (!coversNothing(quads[i])) shown.push_back(&quads[i]);
    count = shown.size();
    for (size_t start = 0; start < count; start += kMaxQuadsPerCommand) {
        size_t n = std::min(count - start, kMaxQuadsPerCommand);
        record(texture, blend, mask, n * 4, n * 6);
        Pass& p = pass();
        for (size_t i = 0; i < n; ++i) {
            const Quad& q = *shown[start + i];
            Vertex v{};
            v.r = toByte(q.color.r), v.g = toByte(q.color.g), v.b = toByte(q.color.b);
            v.a = toByte(q.color.a);
            for (int k = 0; k < 4; ++k) {
                v.x = q.pos[k].x, v.y = q.pos[k].y, v.u = q.uv[k].x, v.v = q.uv[k].y;
                p.vertices.push_back(v);
            }
            for (uint16_t index : kQuadIndices) {
                p.indices.push_back(static_cast<uint16_t>(i * 4 + index));
            }
        }
    }
}

void GLRenderer::submitMesh(const std::shared_ptr<Texture>& texture, const MeshVertex* vertices,
                            size_t vertexCount, const unsigned short* indices, size_t indexCount,
                            BlendFunc blend, ColorMask mask) {
    if (passes_.empty() || !vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    // An index past the vertices would make GL read outside the buffer.
    if (vertexCount > kMaxBatchVertices ||
        *std::max_element(indices, indices + indexCount) >= vertexCount) {
        Platform::instance().log("renderer: mesh dropped, an index is out of range");
        return;
    }
    record(texture, blend, mask, vertexCount, indexCount);
    Pass& p = pass();
    for (size_t i = 0; i < vertexCount; ++i) {
        const MeshVertex& m = vertices[i];
        p.vertices.push_back({m.pos.x, m.pos.y, m.uv.x, m.uv.y, toByte(m.color.r),
                              toByte(m.color.g), toByte(m.color.b), toByte(m.color.a)});
    }
    // Copied as they are, counted from the mesh's first vertex; buildBatches shifts them later.
    p.indices.insert(p.indices.end(), indices, indices + indexCount);
}

void GLRenderer::pushClip(const Rect& world) {
    if (passes_.empty()) return;
    auto& clips = pass().clips;
    // A nested clip can narrow the outer one but not widen it. Each push needs its own popClip.
    clips.push_back(clips.empty() ? world : intersection(clips.back(), world));
}

void GLRenderer::popClip() {
    if (!passes_.empty() && !pass().clips.empty()) pass().clips.pop_back();
}

std::optional<GLRenderer::ScissorBox> GLRenderer::currentScissor() const {
    const Pass& p = passes_.back();
    if (p.clips.empty()) return std::nullopt;
    const Rect& r = p.clips.back();
    // Edges are rounded, not sizes, so two clips that share an edge meet without a gap or an
    // overlap.
    int x0 = std::clamp(roundToPixel(r.minX()), 0, p.width);
    int x1 = std::clamp(roundToPixel(r.maxX()), 0, p.width);
    int y0 = std::clamp(roundToPixel(r.minY()), 0, p.height);
    int y1 = std::clamp(roundToPixel(r.maxY()), 0, p.height);
    // A texture pass is upside down for GL: in a target 100 high, a clip from y 10 to 30 starts at
    // row 70.
    int y = p.flipY ? p.height - y1 : y0;
    // A clip outside the target becomes an empty box, which hides everything, unlike no box, which
    // means no clipping.
    return ScissorBox{x0, y, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---- drawing ------------------------------------------------------------------------------

// A pass binds its framebuffer only when it draws (flush), so a texture pass begun in the middle
// of the screen's recording does not break into the screen's drawing.
void GLRenderer::beginPass(unsigned framebuffer, int w, int h, bool flipY) {
    // This can move the passes already on the stack, so a reference from pass() must not be held
    // across it.
    passes_.emplace_back();
    Pass& p = passes_.back();
    p.framebuffer = framebuffer;
    p.width = w;
    p.height = h;
    p.flipY = flipY;
}

void GLRenderer::bindPass(const Pass& p) {
    if (frameTargets_.empty() || frameTargets_.back() != p.framebuffer)
        frameTargets_.push_back(p.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glViewport(0, 0, p.width, p.height);
}

// Indices count from the start of a segment of at most 64K vertices, so attribute pointers are
// set once per segment rather than once per draw call.
std::vector<GLRenderer::Batch> GLRenderer::buildBatches(std::vector<const Command*>& sorted,
                                                        Pass& p, std::vector<Vertex>& vertices,
                                                        std::vector<uint16_t>& indices) {
    std::vector<Batch> batches;
    size_t segmentStart = 0;
    for (const Command* c : sorted) {
        bool fitsSegment = vertices.size() + c->vertexCount - segmentStart <= kMaxBatchVertices;
        if (!fitsSegment) segmentStart = vertices.size();
        const Batch* last = batches.empty() ? nullptr : &batches.back();
        // Pictures packed in one atlas page share its GL name, so they join.
        bool joins = fitsSegment && last && last->glName == c->texture->glName() &&
                     last->blend == c->blend && last->mask == c->mask && last->clip == c->clip;
        if (!joins)
            batches.push_back({c->texture->glName(), c->blend, c->mask, c->clip, segmentStart,
                               indices.size(), 0});
        auto base = static_cast<uint16_t>(vertices.size() - segmentStart);
        for (size_t i = 0; i < c->indexCount; ++i) {
            indices.push_back(static_cast<uint16_t>(base + p.indices[c->firstIndex + i]));
        }
        auto first = p.vertices.begin() + static_cast<ptrdiff_t>(c->firstVertex);
        size_t start = vertices.size();
        vertices.insert(vertices.end(), first, first + static_cast<ptrdiff_t>(c->vertexCount));
        if (c->texture->inAtlas()) {
            for (size_t i = start; i < vertices.size(); ++i) {
                Vec2 uv = c->texture->atlasUv({vertices[i].u, vertices[i].v});
                vertices[i].u = uv.x;
                vertices[i].v = uv.y;
            }
        }
        batches.back().indexCount += c->indexCount;
    }
    return batches;
}

void GLRenderer::flush() {
    Pass& p = pass();
    if (p.commands.empty() && !p.pendingClear) return;
    if (defersScreen()) {
        // Held until the frame's end, when these are drawn.
        for (const Command& c : p.commands) screenTextures_.push_back(c.texture);
        screenDrawings_.push_back(prepareDrawing(p));
        return;
    }
    Drawing clearOnly;
    clearOnly.clear = p.pendingClear;
    p.pendingClear.reset();
    issue(p, clearOnly);
    if (p.commands.empty()) return;
    issue(p, prepareDrawing(p));
}

GLRenderer::Drawing GLRenderer::prepareDrawing(Pass& p) {
    Drawing d;
    d.clear = p.pendingClear;
    p.pendingClear.reset();
    std::vector<const Command*> sorted;
    sorted.reserve(p.commands.size());
    for (const Command& c : p.commands) sorted.push_back(&c);
    if (fade_.dropsPictures) {
        for (const Command& c : p.commands) {
            drawnThisFrame_.insert(c.texture.get());
            if (drawingOverlay_) overlayThisFrame_.insert(c.texture.get());
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Command* a, const Command* b) { return a->globalZ < b->globalZ; });
    if (passes_.size() == 1) {
        // The workers take the screen's pictures still queued before any other, the topmost
        // first, while this thread decodes (or waits for) them from the bottom up: at launch
        // the loading screen's pictures decode side by side, not behind the title's.
        for (const Command* c : sorted) c->texture->hurryDecode();
        leaveOutHidden(sorted, p);
    }
    // Textures first: uploading binds them, and a picture's place in an atlas page is known
    // only once it is uploaded.
    bool mayHold = !waitsForPictures_ && defersScreen();
    for (const Command* c : sorted) {
        if (!banded_.empty()) finishBands(c->texture.get());
        if (c->texture->glName() != 0 && !c->texture->isDirty()) continue;
        if (mayHold && !c->texture->decodeFinished()) {
            picturesPending_ = true;
            continue;
        }
        textures_->prepare(c->texture);
    }
    d.vertices.reserve(p.vertices.size());
    d.indices.reserve(p.indices.size());
    d.batches = buildBatches(sorted, p, d.vertices, d.indices);
    p.commands.clear();
    p.vertices.clear();
    p.indices.clear();
    return d;
}

// What the screen shows beneath an opaque picture drawn over it colours no pixel: it is left
// out, and its pictures need not be decoded or in GL for the frame (the title beneath the
// loading screen at launch). Covers are looked for from the top down, a few at most.
void GLRenderer::leaveOutHidden(std::vector<const Command*>& sorted, const Pass& p) {
    constexpr size_t kMostCovers = 4;
    std::vector<Box> covers;
    std::vector<const Command*> shown;
    shown.reserve(sorted.size());
    for (size_t k = sorted.size(); k-- > 0;) {
        const Command& c = *sorted[k];
        if (!covers.empty() && isHidden(c, p, covers)) continue;  // none above the topmost cover
        shown.push_back(&c);
        if (covers.size() < kMostCovers)
            if (auto cover = opaqueCover(c, p)) covers.push_back(*cover);
    }
    if (shown.size() == sorted.size()) return;
    sorted.assign(shown.rbegin(), shown.rend());
}

bool GLRenderer::isHidden(const Command& c, const Pass& p, const std::vector<Box>& covers) {
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (size_t i = 0; i < c.vertexCount; ++i) {
        const Vertex& v = p.vertices[c.firstVertex + i];
        b = {std::min(b[0], v.x), std::min(b[1], v.y), std::max(b[2], v.x), std::max(b[3], v.y)};
    }
    return std::any_of(covers.begin(), covers.end(), [&](const Box& cover) {
        return b[0] >= cover[0] && b[1] >= cover[1] && b[2] <= cover[2] && b[3] <= cover[3];
    });
}

// The box a command paints whole with opaque pixels: one axis-aligned quad of an opaque
// picture of its own GL texture (clamped at its edges, so no neighbour's pixels blend in),
// drawn at full alpha, unclipped, over whatever is beneath. A picture still decoding is waited
// for only by a renderer that waits for its pictures anyway.
std::optional<GLRenderer::Box> GLRenderer::opaqueCover(const Command& c, const Pass& p) {
    const BlendFunc& blend = c.blend;
    bool replaces = (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha) &&
                    (blend.dst == BlendFunc::kOneMinusSrcAlpha || blend.dst == BlendFunc::kZero);
    const Texture& t = *c.texture;
    if (!replaces || c.clip || c.mask != ColorMask{} || c.vertexCount != 4 || c.indexCount != 6 ||
        !t.isFromFile() || AtlasPages::suits(t))
        return std::nullopt;
    for (size_t i = 0; i < 6; ++i)
        if (p.indices[c.firstIndex + i] != kQuadIndices[i]) return std::nullopt;
    const Vertex* v = &p.vertices[c.firstVertex];
    bool square = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
    bool fullAlpha = v[0].a == 255 && v[1].a == 255 && v[2].a == 255 && v[3].a == 255;
    if (!square || !fullAlpha) return std::nullopt;
    if ((t.glName() == 0 || t.isDirty()) && (waitsForPictures_ || t.decodeFinished()))
        textures_->prepare(c.texture);
    if (!t.isOpaque()) return std::nullopt;
    return Box{std::min(v[0].x, v[1].x), std::min(v[0].y, v[2].y), std::max(v[0].x, v[1].x),
               std::max(v[0].y, v[2].y)};
}

// A picture drawn into earlier is read only once GL has drawn it. A driver that finds a picture
// still being drawn when a draw call reads it finishes all the drawing queued before that call,
// the screen's so far included, inside the call (the main thread waits for the screen's pixels
// in the middle of the frame); waited for before the pass starts, it costs only the picture's.
void GLRenderer::finishTargetsReadBy(const Drawing& d) {
    if (unfinishedTargets_.empty()) return;
    bool reads = std::any_of(d.batches.begin(), d.batches.end(), [this](const Batch& b) {
        return std::find(unfinishedTargets_.begin(), unfinishedTargets_.end(), b.glName) !=
               unfinishedTargets_.end();
    });
    if (!reads) return;
    glFinish();
    unfinishedTargets_.clear();
}

void GLRenderer::issue(const Pass& p, const Drawing& d) {
    if (!d.clear && d.batches.empty()) return;
    finishTargetsReadBy(d);
    bindPass(p);
    if (d.clear) {
        if (band_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(band_->x, band_->y, band_->w, band_->h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(d.clear->r, d.clear->g, d.clear->b, d.clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    if (d.batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)),
                 d.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 2),
                 d.indices.data(), GL_STREAM_DRAW);
    program_->use();
    program_->setTarget(p.width, p.height, p.flipY);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glEnableVertexAttribArray(program_->positionAttribute());
    glEnableVertexAttribArray(program_->uvAttribute());
    glEnableVertexAttribArray(program_->colorAttribute());
    drawBatches(band_ ? withinBand(d.batches) : d.batches);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Only what differs from the previous batch is set.
void GLRenderer::applyState(const Batch& c, const Batch* previous) {
    if (!previous || previous->glName != c.glName) {
        glBindTexture(GL_TEXTURE_2D, c.glName);
        if (previous) ++frame_.textureSwitches;
    }
    if (!previous || previous->blend != c.blend) {
        glBlendFuncSeparate(c.blend.src, c.blend.dst, alphaSourceFactor(c.blend.src), c.blend.dst);
    }
    if (!previous || previous->mask != c.mask) {
        glColorMask(c.mask.r, c.mask.g, c.mask.b, c.mask.a);
    }
    if (previous && previous->clip == c.clip) return;
    if (c.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.clip->x, c.clip->y, c.clip->w, c.clip->h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GLRenderer::pointAttributesAt(size_t firstVertex) {
    auto offset = [&](size_t field) {
        // With a vertex buffer bound, GL takes this pointer as a byte offset. ES 2 draw calls have
        // no base vertex, so moving the pointers is how indices come to start at the segment: at
        // 20 bytes a vertex, segment 60000 starts at byte 1200000.
        return reinterpret_cast<const void*>(firstVertex * sizeof(Vertex) + field);
    };
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(program_->positionAttribute(), 2, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(Vertex, x)));
    glVertexAttribPointer(program_->uvAttribute(), 2, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(Vertex, u)));
    // Normalized, so the bytes made by toByte reach the shader as 0 to 1 again.
    glVertexAttribPointer(program_->colorAttribute(), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          offset(offsetof(Vertex, r)));
}

void GLRenderer::drawBatches(const std::vector<Batch>& batches) {
    const Batch* previous = nullptr;
    size_t segment = SIZE_MAX;
    for (const Batch& b : batches) {
        applyState(b, previous);
        previous = &b;
        if (b.segmentStart != segment) {
            segment = b.segmentStart;
            pointAttributesAt(segment);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(uint16_t)));
        ++frame_.drawCalls;
    }
}

}  // namespace eng
