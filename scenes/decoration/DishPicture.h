#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace eng {
class Node;
class RenderTexture;
}  // namespace eng

// The picture of the decorated table, made when eating starts. The photo screen shows the drawn
// picture itself, with no trip through a file; "RenderedImage.jpg" (what the host shares, and
// what a photo screen reached any other way shows) is written by the picture writer's worker.
class DishPicture {
  public:
    static inline const std::string kFile = "RenderedImage.jpg";
    // The frame after the tap's the picture's first part is read in: its first band is drawn
    // in the frame between.
    static constexpr int kFirstReadIn = 2;

    // Makes the picture's storage ahead of the tap, in a quiet frame: a new picture as large as
    // the screen costs about as much as drawing the whole scene into it.
    static void prepare(eng::Size visible);
    // Draws `scene` into the picture made ahead, once it shows what it showed when last asked
    // (the table rests): the tap then finds its picture drawn. False when it drew nothing.
    static bool drawAhead(eng::Node& scene);
    // Draws `scene` into the picture made ahead (or a new one) of the visible size, unless it was
    // drawn ahead as it is now, keeps it for the photo screen and starts writing the file
    // (replacing any earlier one).
    static void take(eng::Node& scene, eng::Size visible);
    // The frames a picture taken at this size may still be drawn in, the tap's included.
    static int framesToDraw(eng::Size visible);
    // The kept picture, handed over once; null when there is none.
    static std::shared_ptr<eng::RenderTexture> handOver();
    // Lets the kept and the prepared picture go (the scene that made them ended without the
    // photo screen).
    static void forget();

  private:
    static void drawInto(eng::RenderTexture& picture, eng::Node& scene);
};
