#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

// A renderer that draws nothing and remembers what nodes asked of it, for drawing tests that need
// no GL: quads (by batch and one by one, with the clip in force), meshes, clips, children drawn by
// nodes that draw their own, and offscreen passes.
class RecordingRenderer : public eng::Renderer {
  public:
    struct Batch {
        std::shared_ptr<eng::Texture> texture;
        std::vector<eng::Quad> quads;
        eng::BlendFunc blend;
        eng::ColorMask mask;
    };
    struct Drawn {
        std::shared_ptr<eng::Texture> texture;
        eng::Quad quad;
        std::optional<eng::Rect> clip;
    };
    struct Mesh {
        std::shared_ptr<eng::Texture> texture;
        std::vector<eng::MeshVertex> vertices;
        std::vector<unsigned short> indices;
    };
    struct Offscreen {
        eng::Node* node;
        eng::Affine toTarget;
        std::shared_ptr<eng::Texture> target;
        bool clear;
    };

    std::vector<Batch> batches;
    std::vector<Drawn> drawn;
    std::vector<Mesh> meshes;
    std::vector<eng::Rect> pushedClips;
    std::vector<eng::Node*> childrenDrawn;
    std::vector<Offscreen> offscreen;

    // Draws a tree the way the GL renderer walks it (visibility, transforms, opacity).
    void drawTree(eng::Node& root) { visit(root, {}, 1); }
    bool clipBalanced() const { return clips_.empty(); }

    void submitQuads(const std::shared_ptr<eng::Texture>& texture, const eng::Quad* quads,
                     size_t count, eng::BlendFunc blend, eng::ColorMask mask) override;
    void submitMesh(const std::shared_ptr<eng::Texture>& texture, const eng::MeshVertex* vertices,
                    size_t vertexCount, const unsigned short* indices, size_t indexCount,
                    eng::BlendFunc, eng::ColorMask) override;
    void pushClip(const eng::Rect& world) override;
    void popClip() override { clips_.pop_back(); }
    void drawChildren(eng::Node& node, const eng::Affine& toWorld, float opacity) override;
    void drawSubtreeToTexture(eng::Node& node, const eng::Affine& toTarget,
                              const std::shared_ptr<eng::Texture>& target, bool clear,
                              eng::Color4F) override;

  private:
    void visit(eng::Node& node, const eng::Affine& parentToWorld, float parentOpacity);
    std::vector<eng::Rect> clips_;
};
