/*
 * Packs small pictures into shared GL textures, filling each page in rows. Placing a picture takes
 * the first page with room, or a new one, then uploads the pixels with their border and gives the
 * texture the page's name and its position there. Later uploads find the same spot from that
 * stored position, and a release finds the page by name and lowers its count. Every call that
 * reaches GL needs the context that owns the pages.
 */
#include "engine/render/AtlasPages.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "engine/Texture.h"

namespace eng {
namespace {

constexpr int kBorder = 1;

// The picture with its edge pixels repeated one pixel outwards on every side.
std::vector<unsigned char> withBorder(const std::vector<unsigned char>& px, int w, int h) {
    int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    std::vector<unsigned char> out(static_cast<size_t>(bw) * bh * 4);
    for (int y = 0; y < bh; ++y) {
        // Clamping makes border rows and columns read the nearest edge pixel: for w = 2, x runs 0
        // to 3 and sx is 0, 0, 1, 1.
        int sy = std::clamp(y - kBorder, 0, h - 1);
        for (int x = 0; x < bw; ++x) {
            int sx = std::clamp(x - kBorder, 0, w - 1);
            std::memcpy(&out[(static_cast<size_t>(y) * bw + x) * 4],
                        &px[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    return out;
}

}  // namespace

AtlasPages::~AtlasPages() {
    clear();
}

void AtlasPages::clear() {
    // A Page does not delete its GL texture when destroyed, so the names are deleted here before
    // the list is emptied; a second call then finds nothing to delete.
    for (Page& page : pages_) glDeleteTextures(1, &page.name);
    pages_.clear();
}

bool AtlasPages::suits(const Texture& texture) {
    return texture.isFromFile() && texture.pixelsWide() <= kMaxPicture &&
           texture.pixelsHigh() <= kMaxPicture;
}

bool AtlasPages::place(Texture& texture) {
    if (!suits(texture)) return false;
    int w = texture.pixelsWide() + 2 * kBorder, h = texture.pixelsHigh() + 2 * kBorder;
    int x = 0, y = 0;
    Page* page = nullptr;
    for (Page& p : pages_) {
        if (reserve(p, w, h, x, y)) {
            page = &p;
            break;
        }
    }
    if (!page) {
        page = &newPage();
        // An empty page has room for whatever passed suits(): at most 256 + 2 = 258 pixels a side
        // against 1024.
        if (!reserve(*page, w, h, x, y)) return false;
    }
    ++page->pictures;
    texture.setGlName(page->name);
    // The stored position is the picture's own corner, inside the border; update() subtracts
    // kBorder to get back to the reserved corner.
    texture.placeInAtlas(x + kBorder, y + kBorder, kPageSize);
    copyIn(page->name, x, y, texture);
    return true;
}

void AtlasPages::update(Texture& texture) {
    // The picture must keep the size it was placed with, as a larger one would overwrite its
    // neighbours.
    copyIn(texture.glName(), texture.atlasX() - kBorder, texture.atlasY() - kBorder, texture);
}

void AtlasPages::copyIn(unsigned pageName, int x, int y, Texture& texture) {
    int w = texture.pixelsWide(), h = texture.pixelsHigh();
    std::vector<unsigned char> bordered = withBorder(texture.pixels(), w, h);
    glBindTexture(GL_TEXTURE_2D, pageName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w + 2 * kBorder, h + 2 * kBorder, GL_RGBA,
                    GL_UNSIGNED_BYTE, bordered.data());
}

// Rows as high as their first picture; a picture takes the first row it fits (no more than a
// third taller wasted), else a new row.
bool AtlasPages::reserve(Page& page, int w, int h, int& x, int& y) {
    for (Row& row : page.rows) {
        // For a row 40 high, heights 30 to 40 fit (30 * 4 = 120 = 40 * 3), while 29 gives 116 and
        // is refused.
        if (h <= row.height && h * 4 >= row.height * 3 && row.x + w <= kPageSize) {
            x = row.x;
            y = row.y;
            row.x += w;
            return true;
        }
    }
    if (page.nextRowY + h > kPageSize) return false;
    page.rows.push_back({page.nextRowY, h, w});
    x = 0;
    y = page.nextRowY;
    page.nextRowY += h;
    return true;
}

AtlasPages::Page& AtlasPages::newPage() {
    Page page;
    glGenTextures(1, &page.name);
    glBindTexture(GL_TEXTURE_2D, page.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Growing the vector can move the pages, so Page pointers taken earlier must not be used after
    // this.
    pages_.push_back(std::move(page));
    return pages_.back();
}

std::vector<int> AtlasPages::picturesPerPage() const {
    std::vector<int> counts;
    for (const Page& page : pages_) counts.push_back(page.pictures);
    return counts;
}

void AtlasPages::release(unsigned pageName) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [&](const Page& p) { return p.name == pageName; });
    // An unknown name is ignored, and the count drops only once the page is found.
    if (it == pages_.end() || --it->pictures > 0) return;
    glDeleteTextures(1, &it->name);
    pages_.erase(it);
}

}  // namespace eng
