/*
 * Draws a node's children either directly or as a bent mesh. startGrid sizes the table of lifts,
 * setVertexZ fills it, and drawMesh reads it when the next frame is drawn. draw has three routes:
 * plain drawing when no effect is active or the area is empty, a mesh over a lone sprite's own
 * texture, or a mesh over a picture from pictureOfChildren. That last route hashes the children's
 * look to find a kept picture before it renders a new one. One area rectangle is found per draw
 * and handed down, so that corners, picture and texture coordinates agree.
 */
#include "engine/grid/NodeGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

constexpr int kMaxTargetSide = 2048;

// The box of a node's content and all its descendants' in the space `toSpace` maps it into.
Rect subtreeBox(const Node& node, const Affine& toSpace, bool& any) {
    Rect box;
    Size s = node.getContentSize();
    if (s.width > 0 && s.height > 0) {
        box = toSpace.applyRect(Rect(0, 0, s.width, s.height));
        any = true;
    }
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) continue;
        bool childAny = false;
        // The child's own transform applies first and `toSpace` after it, so boxes at any depth
        // land in the same space.
        Rect b = subtreeBox(*child, toSpace * child->getNodeToParentTransform(), childAny);
        if (!childAny) continue;
        box = any ? box.unionWith(b) : b;
        any = true;
    }
    return box;
}

// FNV-1a over the bytes of each value fed in.
class KeyBuilder {
  public:
    template <class T>
    void add(const T& value) {
        // Hashing raw bytes makes the comparison exact: the smallest change in a float gives
        // another key, which costs a redraw but never shows a stale picture for it.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void add(const Rect& r) {
        for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height}) add(v);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

// False when the node's look depends on more than its transform, colour and picture.
bool addLook(const Node& node, KeyBuilder& key) {
    // A hidden node adds nothing, so changes inside it leave the key alone, while hiding or
    // showing it changes the key.
    if (!node.isVisible()) return true;
    const std::type_info& kind = typeid(node);
    // Exact types, not dynamic_cast: a class derived from Sprite may draw in its own way, and the
    // values hashed below would not tell.
    if (kind != typeid(Node) && kind != typeid(Sprite)) return false;
    // The address stands for the node's identity, so swapping one child for an equal-looking one
    // also counts as a change.
    key.add(&node);
    Affine t = node.getNodeToParentTransform();
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) key.add(v);
    key.add(node.getOpacity());
    key.add(node.getColor());
    key.add(node.getGlobalZOrder());
    if (kind == typeid(Sprite)) {
        const auto& sprite = static_cast<const Sprite&>(node);
        const Texture* picture = sprite.getTexture().get();
        if (picture && picture->isDirty()) return false;  // its pixels changed in place
        key.add(picture);
        key.add(sprite.getTextureRect());
        key.add(sprite.isFlippedX());
        key.add(sprite.isFlippedY());
        key.add(sprite.getBlendFunc());
        key.add(sprite.getColorMask());
    }
    // Drawing order, so that two children trading places gives a new key. One child that cannot be
    // summed up spoils the key of the whole tree.
    for (const Node* child : node.sortedChildren())
        if (!addLook(*child, key)) return false;
    return true;
}

}  // namespace

std::shared_ptr<NodeGrid> NodeGrid::create() {
    auto grid = std::make_shared<NodeGrid>();
    return grid->init() ? grid : nullptr;
}

std::shared_ptr<NodeGrid> NodeGrid::create(const Rect& gridRect) {
    auto grid = create();
    if (grid) grid->setGridRect(gridRect);
    return grid;
}

// Loops over the children instead of calling subtreeBox on this node, because that would add the
// grid's own content size to the box.
Rect NodeGrid::childrenBox() const {
    Rect box;
    bool any = false;
    for (const auto& child : getChildren()) {
        if (!child->isVisible()) continue;
        bool childAny = false;
        Rect b = subtreeBox(*child, child->getNodeToParentTransform(), childAny);
        if (!childAny) continue;
        box = any ? box.unionWith(b) : b;
        any = true;
    }
    return box;
}

Rect NodeGrid::getGridRect() const {
    // Both sides must be positive: a rectangle of 0 by 50 counts as unset too. The box is then
    // worked out on each call, so it follows moving children.
    if (gridRect_.size.width > 0 && gridRect_.size.height > 0) return gridRect_;
    return childrenBox();
}

float NodeGrid::getEyeDistance() const {
    // The result is always above zero, which project needs for its division; 1024 steps in when
    // the visible height is not positive.
    if (eyeDistance_ > 0) return eyeDistance_;
    float h = Director::getInstance()->getVisibleSize().height;
    return h > 0 ? h : 1024;
}

void NodeGrid::startGrid(int columns, int rows, std::weak_ptr<const void> owner) {
    columns_ = std::max(1, columns);
    rows_ = std::max(1, rows);
    // Halves both counts until the corners fit 16-bit indices: 400 by 300 cells need 401 * 301 =
    // 120701 corners, so the grid becomes 200 by 150 with 30351. An effect must therefore read the
    // counts back with getGridColumns and getGridRows.
    while ((columns_ + 1) * (rows_ + 1) > kMaxVertices) {
        columns_ = std::max(1, columns_ / 2);
        rows_ = std::max(1, rows_ / 2);
    }
    // One lift per corner, row by row, all flat. setVertexZ writes into this table, so startGrid
    // has to come first.
    z_.assign(static_cast<size_t>((columns_ + 1) * (rows_ + 1)), 0.0f);
    owner_ = std::move(owner);
    active_ = true;
}

void NodeGrid::stopGrid(const std::weak_ptr<const void>& owner) {
    // owner_before compares the control blocks, which works even after the owner has been
    // released; lock() could not tell two expired owners apart.
    if (owner_.owner_before(owner) || owner.owner_before(owner_)) return;  // not the same owner
    active_ = false;
    std::fill(z_.begin(), z_.end(), 0.0f);
}

bool NodeGrid::isGridActive() const {
    return active_ && !owner_.expired() && getNumberOfRunningActions() > 0;
}

Vec2 NodeGrid::getOriginalVertex(int col, int row) const {
    return getOriginalVertex(col, row, getGridRect());
}

Vec2 NodeGrid::getOriginalVertex(int col, int row, const Rect& area) const {
    // Before the first startGrid the counts are 0, and max keeps the division valid. With 4
    // columns over an area from x = 10 and 100 wide, column 3 lies at 85.
    int cols = std::max(columns_, 1), rows = std::max(rows_, 1);
    return {area.minX() + area.size.width * col / cols,
            area.minY() + area.size.height * row / rows};
}

float NodeGrid::getVertexZ(int col, int row) const {
    // Reads as flat once the effect is over, even while z_ still holds the last lifts because
    // nobody called stopGrid.
    if (!isGridActive() || col < 0 || row < 0 || col > columns_ || row > rows_) return 0;
    return z_[static_cast<size_t>(row * (columns_ + 1) + col)];
}

void NodeGrid::setVertexZ(int col, int row, float z) {
    if (col < 0 || row < 0 || col > columns_ || row > rows_) return;
    z_[static_cast<size_t>(row * (columns_ + 1) + col)] = z;
}

Vec2 NodeGrid::project(Vec2 point, float z, const Rect& area) const {
    float d = getEyeDistance();
    // With the eye at 1000, a lift of 200 leaves a depth of 800, so a point 100 from the centre
    // moves to 125. The floor of a tenth limits the scale to 10 for lifts of 900 and more.
    // Negative lifts shrink towards the centre.
    float depth = std::max(d - z, d * 0.1f);  // never through the eye
    Vec2 centre = area.center();
    return centre + (point - centre) * (d / depth);
}

Vec2 NodeGrid::getProjectedVertex(int col, int row) const {
    return project(getOriginalVertex(col, row), getVertexZ(col, row), getGridRect());
}

std::optional<uint64_t> NodeGrid::pictureKey(const Rect& area) const {
    KeyBuilder key;
    // The area decides which part of the children the picture holds. The pixel size is left out
    // here because pictureOfChildren checks it separately.
    key.add(area);
    for (const Node* child : sortedChildren())
        if (!addLook(*child, key)) return std::nullopt;
    return key.value();
}

const std::shared_ptr<Texture>* NodeGrid::pictureOfChildren(Renderer& renderer, const Rect& area,
                                                            float pixelsPerUnit) {
    // Rounded up and at least 1, so a thin area still gets a valid target: 300.5 units at 2 pixels
    // each give 601.
    int w = std::max(1, static_cast<int>(std::ceil(area.size.width * pixelsPerUnit)));
    int h = std::max(1, static_cast<int>(std::ceil(area.size.height * pixelsPerUnit)));
    auto fits = [w, h](const Picture& p) {
        return p.target && p.target->pixelsWide() == w && p.target->pixelsHigh() == h;
    };
    // A texture that lost its GL name (a lost context) has lost its picture as well.
    std::optional<uint64_t> key = pictureKey(area);
    // The picture shown last is tried first, then the other. Without a key neither can match, and
    // the children are drawn afresh.
    for (int i : {shown_, 1 - shown_}) {
        const Picture& p = pictures_[i];
        if (key && key == p.key && fits(p) && p.target->glName() != 0) {
            shown_ = i;
            return p.drawnSomething ? &p.target : nullptr;
        }
    }
    // Into the one the last frame did not show: GL need not wait for that frame to draw it.
    shown_ = 1 - shown_;
    Picture& picture = pictures_[shown_];
    if (!fits(picture)) {
        picture.target = Texture::createRenderTarget(w, h);
        // A new target holds nothing yet, so the old key must not vouch for it if creation fails
        // and the method returns early.
        picture.key.reset();
    }
    if (!picture.target) return nullptr;
    // Taken from the rounded pixel size, not from pixelsPerUnit, so the area fills the target
    // exactly. For x from 50 to 150 and 200 pixels, sx is 2 and the edges land on 0 and 200.
    float sx = w / area.size.width, sy = h / area.size.height;
    Affine toTarget{sx, 0, 0, sy, -area.minX() * sx, -area.minY() * sy};
    bool first = true;
    for (Node* child : sortedChildren()) {
        if (!child->isVisible()) continue;
        renderer.drawSubtreeToTexture(*child, toTarget, picture.target, first, Color4F{0, 0, 0, 0});
        first = false;
    }
    // An empty result is remembered along with its key, so a later frame with the same look
    // returns null without drawing.
    picture.drawnSomething = !first;
    // Taken again now that new pictures are uploaded and no longer marked as changed.
    picture.key = key ? key : pictureKey(area);
    return picture.drawnSomething ? &picture.target : nullptr;
}

const Sprite* NodeGrid::plainPicture(const Rect& area) const {
    const Sprite* only = nullptr;
    for (const auto& child : getChildren()) {
        if (!child->isVisible()) continue;
        // A second visible child, or one of another type, ends the search. Order does not matter,
        // since at most one child can qualify.
        if (only || typeid(*child) != typeid(Sprite)) return nullptr;
        only = static_cast<const Sprite*>(child.get());
    }
    if (!only || !only->getTexture() || only->getTexture()->pixelsWide() <= 0 ||
        only->getTexture()->pixelsHigh() <= 0)
        return nullptr;
    for (const auto& grandchild : only->getChildren())
        if (grandchild->isVisible()) return nullptr;
    Affine t = only->getNodeToParentTransform();
    Size size = only->getContentSize();
    bool plain = t.b == 0 && t.c == 0 && only->getOpacity() == 255 &&
                 only->getColor() == Color4B{255, 255, 255, 255} &&
                 only->getBlendFunc() == BlendFunc{} && only->getColorMask() == ColorMask{} &&
                 only->getGlobalZOrder() == 0 && size.width > 0 && size.height > 0;
    if (!plain) return nullptr;
    // Every corner of the mesh must fall on the picture: the warp shows nothing beside it.
    constexpr float kSlack = 0.5f;
    // The slack is in the grid's units: for a sprite from 0 to 100, an area from -0.4 to 100.4
    // passes and one from -0.6 does not. drawMesh clamps the texture coordinates of that overhang
    // to the sprite's edge.
    Rect box = t.applyRect(Rect(0, 0, size.width, size.height));
    bool inside = area.minX() >= box.minX() - kSlack && area.maxX() <= box.maxX() + kSlack &&
                  area.minY() >= box.minY() - kSlack && area.maxY() <= box.maxY() + kSlack;
    return inside ? only : nullptr;
}

void NodeGrid::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    Rect area = getGridRect();
    if (!isGridActive() || area.size.width <= 0 || area.size.height <= 0) {
        renderer.drawChildren(*this, toWorld, opacity);
        return;
    }
    // A grid over one plain picture (the batter in the bowl) warps that picture itself: no
    // texture pass, whatever picture or flip it shows.
    if (const Sprite* sprite = plainPicture(area)) {
        // Lets go of both offscreen targets, as this route does not use them. If the children stop
        // being plain, the next picture starts from nothing.
        for (Picture& p : pictures_) p = Picture{};
        if (opacity > 0) drawMesh(renderer, toWorld, opacity, area, sprite->getTexture(), sprite);
        return;
    }
    // The picture gets as many pixels as the grid covers on screen, within the texture limit.
    float ppu = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    float longest = std::max(area.size.width, area.size.height);
    ppu = std::clamp(ppu, 0.01f, kMaxTargetSide / longest);
    const std::shared_ptr<Texture>* picture = pictureOfChildren(renderer, area, ppu);
    // The opacity is tested after the picture is brought up to date, so a fully faded grid still
    // keeps its picture current.
    if (!picture || opacity <= 0) return;
    drawMesh(renderer, toWorld, opacity, area, *picture, nullptr);
}

void NodeGrid::drawMesh(Renderer& renderer, const Affine& toWorld, float opacity, const Rect& area,
                        const std::shared_ptr<Texture>& picture, const Sprite* sprite) {
    // Texture coordinates of a point of the grid: in the children's picture (stored top row
    // first) or, for a plain picture, where its sprite shows that point.
    Affine toSprite;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    Size spriteSize{1, 1};
    if (sprite) {
        toSprite = sprite->getNodeToParentTransform().inverse();
        spriteSize = sprite->getContentSize();
        float tw = static_cast<float>(picture->pixelsWide());
        float th = static_cast<float>(picture->pixelsHigh());
        Rect r = sprite->getTextureRect();
        // Pixels to texture fractions: a rectangle from 64 to 128 in a 256 wide texture gives 0.25
        // to 0.5. A flip just swaps the two ends.
        u0 = r.minX() / tw, u1 = r.maxX() / tw, v0 = r.minY() / th, v1 = r.maxY() / th;
        if (sprite->isFlippedX()) std::swap(u0, u1);
        if (sprite->isFlippedY()) std::swap(v0, v1);
    }
    auto uvOf = [&](Vec2 p) -> Vec2 {
        if (!sprite)
            return {(p.x - area.minX()) / area.size.width,
                    1 - (p.y - area.minY()) / area.size.height};
        Vec2 q = toSprite.apply(p);
        float fx = std::clamp(q.x / spriteSize.width, 0.0f, 1.0f);
        float fy = std::clamp(q.y / spriteSize.height, 0.0f, 1.0f);
        // fy grows upwards while v grows downwards, so the sprite's bottom edge takes v1 and its
        // top edge v0.
        return {u0 + (u1 - u0) * fx, v1 + (v0 - v1) * fy};
    };
    std::vector<MeshVertex> vertices;
    vertices.reserve(z_.size());
    for (int row = 0; row <= rows_; ++row) {
        for (int col = 0; col <= columns_; ++col) {
            Vec2 p = getOriginalVertex(col, row, area);
            MeshVertex v;
            // vertices.size() is the index of the corner about to be added, which matches the
            // row-by-row layout of z_. The loops must keep that order.
            v.pos = toWorld.apply(project(p, z_[vertices.size()], area));
            // Looked up from the unlifted point, so each corner carries its bit of picture along
            // when it moves.
            v.uv = uvOf(p);
            // All four channels carry the opacity, which fades a premultiplied picture evenly.
            v.color = {opacity, opacity, opacity, opacity};
            vertices.push_back(v);
        }
    }
    std::vector<unsigned short> indices;
    indices.reserve(static_cast<size_t>(columns_ * rows_ * 6));
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            auto at = [&](int c, int r) {
                return static_cast<unsigned short>(r * (columns_ + 1) + c);
            };
            // Two triangles that share a diagonal. With 2 columns, a row has 3 corners, and the
            // first cell gives 0, 1, 3 and 1, 4, 3.
            unsigned short quad[6] = {at(col, row),     at(col + 1, row),     at(col, row + 1),
                                      at(col + 1, row), at(col + 1, row + 1), at(col, row + 1)};
            indices.insert(indices.end(), quad, quad + 6);
        }
    }
    renderer.submitMesh(picture, vertices.data(), vertices.size(), indices.data(), indices.size(),
                        BlendFunc{}, ColorMask{});
}

}  // namespace eng
