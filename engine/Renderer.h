#pragma once

#include <cstddef>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

namespace eng {

class Texture;

// One textured quad in world space. Corners: bottom-left, bottom-right, top-left, top-right.
// Texture coordinates 0..1 with v = 0 at the top row of the picture. The colour multiplies the
// premultiplied texel (so it carries the opacity in all four channels).
struct Quad {
    Vec2 pos[4];
    Vec2 uv[4];
    Color4F color;
};

// A triangle mesh vertex, for nodes that warp pictures (skeletons, grids).
struct MeshVertex {
    Vec2 pos;
    Vec2 uv;
    Color4F color;
};

// What nodes draw with. The GL renderer implements it; with no GL there is no renderer and
// nothing draws.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void submitQuads(const std::shared_ptr<Texture>& texture, const Quad* quads,
                             size_t count, BlendFunc blend, ColorMask mask) = 0;
    virtual void submitMesh(const std::shared_ptr<Texture>& texture, const MeshVertex* vertices,
                            size_t vertexCount, const unsigned short* indices, size_t indexCount,
                            BlendFunc blend, ColorMask mask) = 0;

    // Clipping in world coordinates (scroll views); nested clips intersect.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;

    // For nodes that draw their own children (drawsOwnChildren()): draws the children of `node`
    // as the renderer would, with `toWorld` as the node's transform.
    virtual void drawChildren(Node& node, const Affine& toWorld, float opacity) = 0;

    // Draws `node` and its subtree into `target` instead of the screen (render textures, grids).
    // `parentToTarget` maps the node's parent space to the target's pixels (origin bottom-left).
    virtual void drawSubtreeToTexture(Node& node, const Affine& parentToTarget,
                                      const std::shared_ptr<Texture>& target, bool clear,
                                      Color4F clearColor) = 0;
};

}  // namespace eng
