#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Texture;

// A text atlas: pages (picture files) cut into named regions. Per page: its file name, then
// "size: W,H" and other settings; per region: its name, then indented "rotate", "xy" (top-left
// origin), "size", "orig", "offset" and "index" lines. A blank line starts a new page.
class TextureAtlas {
  public:
    struct Page {
        std::string file;
        Size size;  // as declared; 0 when not given
        std::shared_ptr<Texture> texture;
    };
    struct Region {
        std::string name;
        size_t page = 0;
        Rect rect;             // in the page, pixels, top-left origin, unrotated width and height
        bool rotated = false;  // stored turned 90° clockwise in the page
        Size original;         // before blank borders were trimmed
        Vec2 offset;           // of the kept part within the original, from its bottom-left
        int index = -1;
    };

    // Null when the text is not an atlas. Pictures are not loaded.
    static std::optional<TextureAtlas> parse(const std::string& text);
    // Reads the file and loads each page's picture from the atlas's folder; a missing picture
    // is logged and leaves that page without a texture.
    static std::optional<TextureAtlas> load(const std::string& atlasFile);

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<Region>& regions() const { return regions_; }
    const Region* findRegion(const std::string& name) const;
    // Texture coordinates of a region's corners: bottom-left, bottom-right, top-left, top-right
    // of the picture as it is meant to be seen (v = 0 at the page's top row).
    void regionUVs(const Region& region, Vec2 out[4]) const;

  private:
    std::vector<Page> pages_;
    std::vector<Region> regions_;
};

}  // namespace eng
