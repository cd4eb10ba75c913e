#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Sprite;
class Texture;

// A picture that nodes are drawn into, shown on screen by its own sprite (a child, right side
// up). The node's position is the picture's centre. Drawing happens at once, whatever the frame.
//
// Erasers: a sprite drawn in with blend (GL_ZERO, GL_ONE_MINUS_SRC_ALPHA) and an alpha-only
// colour mask lowers the alpha and leaves the colours as they were. In a texture cleared to an
// opaque colour every alpha below 1 therefore comes from an eraser over full colour, so the sprite
// shows such a texture with straight alpha (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA): the hole shows
// what is beneath, with no bright fringe. A texture cleared to a transparent colour holds
// premultiplied drawings and is shown with the premultiplied blend.
class RenderTexture : public Node {
  public:
    static std::shared_ptr<RenderTexture> create(int w, int h);
    bool initWithSize(int w, int h);

    void clear(Color4F color);
    // begin() and end() bracket a group of clears and visits, handed to GL together at end();
    // nothing waits for it. beginWithClear clears first. A visit or clear outside a group is
    // drawn at once.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Ends the group without drawing it when the texture holds this very group already (the
    // same clears and quads from the same pictures, none of them changed since): a picture made
    // ahead is taken as it is. True when it was drawn. With `rowsAFrame`, it is drawn as it is
    // now a band of that many rows at a time (from the top, the first band now, one more each
    // frame): whatever reads the texture or draws into it first has the rows it needs drawn.
    bool endUnlessHeld(int rowsAFrame = 0);
    // As endUnlessHeld in bands, none of them drawn in this frame: a frame a child feels (a
    // tap's) only records the picture.
    bool endUnlessHeldFromNextFrame(int rowsAFrame);
    // Ends the group, drawing it only when it is new to the texture and the same as the last
    // group ended this way: a picture made ahead in quiet frames waits until what it shows
    // rests. True when it was drawn.
    bool endWhenSettled();
    // Draws `node` with its children into the texture, its parent's space taken as the
    // texture's pixels (origin bottom-left) moved by the source origin. Hidden nodes draw nothing.
    void visit(Node& node);
    // The point of the drawn nodes' parent space that lands on the texture's bottom-left pixel
    // ((0, 0) by default): a texture smaller than the screen then holds a part of it.
    void setSourceOrigin(Vec2 origin) { sourceOrigin_ = origin; }
    Vec2 getSourceOrigin() const { return sourceOrigin_; }
    void draw(Node& node);
    using Node::draw;

    Sprite* getSprite() const { return sprite_.get(); }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // RGBA, top row first, as held (see the class comment for the kind of alpha).
    std::vector<unsigned char> readPixels() const;
    // Rows [first, first + count) of them into `into` (count · width · 4 bytes): a large picture
    // can be read a part at a time. False when they cannot be read.
    bool readPixelRows(int first, int count, unsigned char* into) const;
    // Whether readPixels() gives premultiplied alpha (a texture cleared to a transparent colour).
    bool holdsPremultiplied() const { return premultipliedContent_; }
    // Writes the picture to the writable directory (a relative name) or the given absolute path,
    // replacing any earlier file: PNG with straight alpha, or JPEG without alpha (as over black).
    bool saveToFile(const std::string& name, bool png);

  private:
    std::vector<unsigned char> straightPixels() const;
    std::vector<unsigned char> pixelsOverBlack() const;
    void clearWithoutGL(Color4F color);

    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
    bool premultipliedContent_ = true;
    Vec2 sourceOrigin_;
};

}  // namespace eng
