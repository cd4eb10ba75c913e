#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

class GLTextureStore;
class QuadProgram;
class Scene;
class TransitionScene;

// Draws the running scene with OpenGL ES 2.0. What nodes submit is recorded as commands, sorted
// stably by the submitting node's global z (0 keeps tree order), then drawn with consecutive
// commands of one texture, blend, colour mask and clip merged into one draw call.
// Needs a current GL context for its whole life; one renderer per context.
class GLRenderer : public Renderer, public FrameDrawer {
  public:
    // Null (with the reason in `error`) when the shaders cannot be built.
    static std::unique_ptr<GLRenderer> create(Size visibleSize, unsigned screenFramebuffer = 0,
                                              std::string* error = nullptr);
    ~GLRenderer() override;
    // The renderer that render textures draw with; null when there is no GL.
    static GLRenderer* active();

    void setVisibleSize(Size size) {
        visibleSize_ = size;
        redrawNextFrame();
    }
    Size getVisibleSize() const { return visibleSize_; }
    // Where frames go (the surface's framebuffer).
    void setScreenFramebuffer(unsigned fbo) {
        screenFramebuffer_ = fbo;
        redrawNextFrame();
    }
    void setClearColor(Color4F color) { clearColor_ = color; }
    // A frame that would draw exactly what the screen already holds (the same quads from the
    // same pictures, and no texture uploaded or drawn into since) then draws nothing: the
    // screen's commands wait until the frame's end to be compared. Off by default; a window
    // turns it on (the framebuffer keeps the last frame, the window keeps showing it).
    void setSkipsUnchangedFrames(bool skips) {
        skipsUnchangedFrames_ = skips;
        redrawNextFrame();
    }

    // With frame skipping on, a frame showing a picture whose decode has not finished is not
    // drawn unless this is on (the default): the screen keeps the last frame until the picture
    // is ready, so the main thread never waits for a decode. Headless runs wait, so that every
    // frame they draw is complete.
    void setWaitsForPictures(bool waits) { waitsForPictures_ = waits; }

    void drawFrame(Scene* running) override;
    void drawingStops() override { keepRenderTargets(); }
    bool lastFrameRepeated() const override { return lastFrameRepeated_; }
    void redrawNextFrame() override { screenHeld_ = false; }
    // Figures of the last drawFrame (render-texture draws made during it included).
    struct FrameStats {
        int drawCalls = 0;
        int textureSwitches = 0;  // texture binds between draw calls
        int uploads = 0;
    };
    const FrameStats& lastFrameStats() const { return lastFrame_; }
    int lastFrameDrawCalls() const { return lastFrame_.drawCalls; }
    // Texture memory held in GL now.
    size_t textureBytes() const;
    // CPU copies kept by the textures this renderer has uploaded.
    size_t textureCpuBytes() const;
    const GLTextureStore& textureStore() const { return *textures_; }
    // Reads render textures back to the CPU before the context may be lost (the app pauses);
    // the next renderer uploads what was kept.
    void keepRenderTargets();
    // The framebuffers the last frame drew into, in order, a run of draws into one counted once
    // (what its touches and actions drew before its drawFrame included): texture passes come
    // first, then the screen, which is cleared only when its own drawing starts (a tiled GPU
    // then never has to put a half-drawn screen aside).
    const std::vector<unsigned>& lastFrameTargets() const { return lastFrameTargets_; }

    void submitQuads(const std::shared_ptr<Texture>& texture, const Quad* quads, size_t count,
                     BlendFunc blend, ColorMask mask) override;
    void submitMesh(const std::shared_ptr<Texture>& texture, const MeshVertex* vertices,
                    size_t vertexCount, const unsigned short* indices, size_t indexCount,
                    BlendFunc blend, ColorMask mask) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void drawChildren(Node& node, const Affine& toWorld, float opacity) override;
    void drawSubtreeToTexture(Node& node, const Affine& parentToTarget,
                              const std::shared_ptr<Texture>& target, bool clear,
                              Color4F clearColor) override;

    // Render-texture services. Texture rows are kept top-down, as pictures are stored, so a
    // sprite shows a drawn-into texture right side up.
    void clearTexture(const std::shared_ptr<Texture>& target, Color4F color);
    // RGBA, top row first; empty when the texture cannot be read.
    std::vector<unsigned char> readTexturePixels(const std::shared_ptr<Texture>& target);
    // Rows [first, first + count) of it into `into` (count · width · 4 bytes); false when it
    // cannot be read.
    bool readTextureRows(const std::shared_ptr<Texture>& target, int first, int count,
                         unsigned char* into);

    // A texture's drawing as a whole (RenderTexture's begin and end): the clears and visits
    // into `target` between the two are recorded, then handed to GL together at the end, or not
    // at all when the texture needs none of it.
    enum class Redraw {
        Always,
        // Not drawn when the texture holds this very drawing already: the same clears and quads
        // from the same pictures, no picture read nor the texture itself changed since.
        UnlessHeld,
        // As UnlessHeld, and drawn only when the last WhenSettled drawing into the texture was
        // this one too: what is still moving waits until it rests.
        WhenSettled,
    };
    void beginTextureDrawing(const std::shared_ptr<Texture>& target);
    // True when GL was given the drawing. With `rowsAFrame`, the drawing is given a band of that
    // many rows (from the picture's top) now, or in the next frame when `first` says so, and one
    // more at the start of each frame after, as it was recorded: a full-screen picture then costs
    // a frame a part of a pass, and no frame more than one band. Whatever reads the texture, or
    // draws into it, first has the bands it needs; a drawn-into texture the drawing reads is
    // drawn whole before its first band, and drawn into again only after its last.
    enum class FirstBand { Now, NextFrame };
    bool endTextureDrawing(const std::shared_ptr<Texture>& target, Redraw redraw,
                           int rowsAFrame = 0, FirstBand first = FirstBand::Now);

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        bool operator==(const Vertex&) const = default;
    };
    struct ScissorBox {
        int x, y, w, h;
        bool operator==(const ScissorBox&) const = default;
    };
    struct Command {
        float globalZ;
        std::shared_ptr<Texture> texture;
        BlendFunc blend;
        ColorMask mask;
        std::optional<ScissorBox> clip;
        size_t firstVertex, vertexCount;
        size_t firstIndex, indexCount;  // indices count from the command's first vertex
    };
    // One draw call, with the state it needs.
    struct Batch {
        unsigned glName;
        BlendFunc blend;
        ColorMask mask;
        std::optional<ScissorBox> clip;
        size_t segmentStart;
        size_t firstIndex, indexCount;
        bool operator==(const Batch&) const = default;
    };
    // What one flush of a pass hands to GL.
    struct Drawing {
        std::optional<Color4F> clear;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Batch> batches;
        bool operator==(const Drawing&) const = default;
    };
    // One target being drawn: the screen or a texture.
    struct Pass {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        bool flipY = false;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Rect> clips;
        float globalZ = 0;
        std::optional<Color4F> pendingClear;  // done when the pass first draws
    };

    // The drawings recorded into a texture, and the store's write count once GL had them.
    struct TextureDrawing {
        std::shared_ptr<Texture> target;
        std::vector<Drawing> drawings;
        std::vector<std::shared_ptr<Texture>> reads;  // kept until the last band is drawn
    };
    // A texture drawing handed to GL a band of rows at a time.
    struct Banded {
        TextureDrawing drawing;
        int rowsAFrame = 0;
        int rowsDrawn = 0;
        long lastBandIn = -1;  // framesEnded_ when its last band was drawn
    };
    void drawBand(Banded& b);
    void drawBandsUpTo(const Texture* target, int rows);
    void finishBands(const Texture* target) { drawBandsUpTo(target, -1); }
    void finishBandsReading(const Texture* written);
    void finishAllBands();
    void drawNextBands();
    std::vector<Batch> withinBand(const std::vector<Batch>& batches) const;
    struct HeldDrawing {
        std::weak_ptr<Texture> target;
        std::vector<Drawing> drawings;
        long writesAfter = 0;
    };
    struct Placed {
        std::optional<Color4F> clear;
        Batch state{};
        Vertex corners[3]{};
        bool operator==(const Placed&) const = default;
    };
    static std::vector<Placed> placedOn(const Texture& target,
                                        const std::vector<Drawing>& drawings);
    static bool sameOnTarget(const Texture& target, const std::vector<Drawing>& a,
                             const std::vector<Drawing>& b);
    bool recordsInto(const std::shared_ptr<Texture>& target) const;
    void recordPass(Pass& p);
    bool holds(const std::shared_ptr<Texture>& target, const std::vector<Drawing>& drawings) const;
    bool settled(const std::shared_ptr<Texture>& target, std::vector<Drawing>& drawings);
    void issueIntoTexture(const std::shared_ptr<Texture>& target,
                          const std::vector<Drawing>& drawings);
    void noteTextureWrite(const std::shared_ptr<Texture>& target);
    void rebindCurrentPass();

    GLRenderer() = default;
    bool init(Size visibleSize, unsigned screenFramebuffer, std::string* error);

    void visit(Node& node, const Affine& parentToWorld, float parentOpacity);
    void drawScene(Node& scene, const Affine& offset);
    void drawTransition(TransitionScene& transition);
    void drawBlackOverlay(float alpha);

    Pass& pass() { return passes_.back(); }
    const Pass& pass() const { return passes_.back(); }
    void beginPass(unsigned framebuffer, int w, int h, bool flipY);
    void bindPass(const Pass& p);
    void flush();
    // Sorts the pass's commands, uploads their pictures and builds the draw calls; the pass's
    // recording is emptied.
    Drawing prepareDrawing(Pass& p);
    // A box on the pass's target: x0, y0, x1, y1.
    using Box = std::array<float, 4>;
    void leaveOutHidden(std::vector<const Command*>& sorted, const Pass& p);
    std::optional<Box> opaqueCover(const Command& c, const Pass& p);
    // Every vertex of the command within one of the covers.
    static bool isHidden(const Command& c, const Pass& p, const std::vector<Box>& covers);
    void issue(const Pass& p, const Drawing& d);
    void markUnfinished(unsigned glName);
    void finishTargetsReadBy(const Drawing& d);
    bool defersScreen() const { return deferringScreen_ && passes_.size() == 1; }
    // Draws the frame's screen commands unless they are what the screen already holds.
    void showDeferredScreen();
    long textureChanges() const;
    std::vector<Batch> buildBatches(std::vector<const Command*>& sorted, Pass& p,
                                    std::vector<Vertex>& vertices, std::vector<uint16_t>& indices);
    void drawBatches(const std::vector<Batch>& batches);
    void applyState(const Batch& b, const Batch* previous);
    void pointAttributesAt(size_t firstVertex);
    Command& record(const std::shared_ptr<Texture>& texture, BlendFunc blend, ColorMask mask,
                    size_t vertexCount, size_t indexCount);
    std::optional<ScissorBox> currentScissor() const;

    Size visibleSize_;
    unsigned screenFramebuffer_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    std::unique_ptr<QuadProgram> program_;
    std::unique_ptr<GLTextureStore> textures_;
    std::shared_ptr<Texture> white_;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    std::vector<Pass> passes_;
    void uploadDecodedPictures();
    bool coversNothing(const Quad& q) const;
    std::weak_ptr<Texture> partialUpload_;  // a picture going up a band of rows per frame
    std::vector<const Quad*> shownQuads_;
    void followFade(const TransitionScene* transition);
    void evictPicturesToDropBut(const std::unordered_set<const Texture*>& spared);

    // A fade into a scene after which the old scene's pictures are dropped (the photo screen):
    // GL memory stays within what the old scene held.
    struct Fade {
        const TransitionScene* transition = nullptr;
        size_t glBytesAtStart = 0;
        bool dropsPictures = false;
        bool firstHalf = true;
        bool oldScenePicturesGone = false;
        // Frames left before the new scene is first drawn, this one included (0: it is shown).
        int framesToMiddle = 0;
        // Then the frames left before it ends (0 in the first half).
        int framesToEnd = 0;
    };
    Fade fade_;
    // The texture cache's askMark() at the end of each of the last few frames, oldest first.
    static constexpr size_t kAheadAfterFrames = 3;
    std::array<uint64_t, kAheadAfterFrames> picturesAskedBefore_{};
    bool drawingOverlay_ = false;
    std::unordered_set<const Texture*> drawnThisFrame_, overlayThisFrame_, overlayLastFrame_;

    // Frame skipping: the screen's drawings of this frame and of the one the screen holds.
    bool skipsUnchangedFrames_ = false;
    bool deferringScreen_ = false;
    bool screenHeld_ = false;
    bool lastFrameRepeated_ = false;
    bool waitsForPictures_ = true;
    bool picturesPending_ = false;  // this frame shows a picture still decoding
    std::vector<Drawing> screenDrawings_, heldDrawings_;
    std::vector<std::shared_ptr<Texture>> screenTextures_;
    unsigned heldFramebuffer_ = 0;
    long heldTextureChanges_ = 0;
    long textureWrites_ = 0;                   // draws and clears into textures
    std::vector<unsigned> unfinishedTargets_;  // textures drawn into that GL may still be drawing
    std::optional<TextureDrawing> recording_;  // between beginTextureDrawing and its end
    std::vector<Banded> banded_;
    long framesEnded_ = 0;  // drawFrame calls ended: what a frame draws before its end shares it
    std::optional<ScissorBox> band_;  // the rows a band's issue() is kept within
    std::unordered_map<unsigned, HeldDrawing> held_, settling_;  // by the target's GL name

    FrameStats frame_;
    FrameStats lastFrame_;
    std::vector<unsigned> frameTargets_, lastFrameTargets_;
};

}  // namespace eng
