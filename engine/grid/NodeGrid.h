#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Sprite;
class Texture;

// A node whose children can be shown warped: while a grid effect runs on it (Waves3D), the
// children are drawn into an offscreen picture, which is then drawn as a mesh of grid cells
// whose corners the effect lifts towards the viewer (z) and a simple perspective spreads out.
// Without an effect the children draw as usual. A grid over one plain picture warps that picture
// itself, with no offscreen picture. Otherwise the offscreen picture is drawn again only when
// what the children show changes (a picture, a move, a flip...), not for every step of the waves;
// the last two pictures are kept, so children that go back and forth between two looks (a sprite
// flipping to and fro) are drawn once in each.
class NodeGrid : public Node {
  public:
    static std::shared_ptr<NodeGrid> create();
    // `gridRect`: the area warped, in the node's own space.
    static std::shared_ptr<NodeGrid> create(const Rect& gridRect);

    // An empty rectangle (the default) means the box around the children's bounding boxes.
    void setGridRect(const Rect& rect) { gridRect_ = rect; }
    Rect getGridRect() const;
    // Distance of the eye from the picture for the perspective; 0 (default) means the visible
    // height, so a lift of z scales a point about the grid's centre by d / (d - z).
    void setEyeDistance(float d) { eyeDistance_ = d; }
    float getEyeDistance() const;

    // For grid effects. `owner` ends the effect when it is released; a grid shows the effect
    // only while it has running actions, so stopping them flattens it.
    void startGrid(int columns, int rows, std::weak_ptr<const void> owner);
    // Flat again, unless another effect took the grid over since `owner` started it.
    void stopGrid(const std::weak_ptr<const void>& owner);
    bool isGridActive() const;
    int getGridColumns() const { return columns_; }
    int getGridRows() const { return rows_; }
    // Corner (col, row) of the cells, 0..columns by 0..rows, in the node's space.
    Vec2 getOriginalVertex(int col, int row) const;
    // The same for a given grid rectangle (saves finding it again for every corner).
    Vec2 getOriginalVertex(int col, int row, const Rect& area) const;
    float getVertexZ(int col, int row) const;
    void setVertexZ(int col, int row, float z);
    // The corner as drawn: the original moved by the perspective of its z.
    Vec2 getProjectedVertex(int col, int row) const;

    bool drawsOwnChildren() const override { return true; }
    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;

    // Index type of meshes: at most this many corners.
    static constexpr int kMaxVertices = 65535;

  private:
    Rect childrenBox() const;
    // The picture of the children for the mesh, drawn first unless one kept shows them.
    // Null when they draw nothing.
    const std::shared_ptr<Texture>* pictureOfChildren(Renderer& renderer, const Rect& area,
                                                      float pixelsPerUnit);
    // Sums up everything the children's picture depends on; none when a child is of a kind whose
    // look cannot be told from outside (particles, labels...): that picture is always drawn.
    std::optional<uint64_t> pictureKey(const Rect& area) const;
    Vec2 project(Vec2 point, float z, const Rect& area) const;
    // The one visible child when it is a plain sprite (upright, full colour, usual blending, no
    // children of its own) covering the whole grid: that picture can be warped as it is.
    const Sprite* plainPicture(const Rect& area) const;
    // The grid's cells, showing `picture`: the children's picture, or `sprite`'s own.
    void drawMesh(Renderer& renderer, const Affine& toWorld, float opacity, const Rect& area,
                  const std::shared_ptr<Texture>& picture, const Sprite* sprite);

    Rect gridRect_;
    float eyeDistance_ = 0;
    int columns_ = 0, rows_ = 0;
    bool active_ = false;
    std::weak_ptr<const void> owner_;
    std::vector<float> z_;
    struct Picture {
        std::shared_ptr<Texture> target;
        std::optional<uint64_t> key;  // of what the target holds
        bool drawnSomething = false;
    };
    Picture pictures_[2];
    int shown_ = 0;  // the picture the last frame showed
};

}  // namespace eng
