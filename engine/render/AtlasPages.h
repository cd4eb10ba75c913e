#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Texture;

// Small pictures packed into shared GL textures (pages), so that sprites of different pictures
// go out in one draw call. Pictures fill rows of a page left to right, each with a one-pixel
// border copied from its edge, so sampling at its rim reads as a clamped texture would. A page
// is freed when its last picture goes; the space of a picture that goes is not reused before.
// One set per GL context; it must be current.
class AtlasPages {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPicture = 256;  // on either side

    AtlasPages() = default;
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    // Pictures read from files, small enough to share a page.
    static bool suits(const Texture& texture);
    // Uploads the texture's pixels into a page and points the texture at it; false when the
    // texture does not suit.
    bool place(Texture& texture);
    // Uploads a placed texture's pixels again (its pixels were changed).
    void update(Texture& texture);
    // A placed picture went (by its page's GL name).
    void release(unsigned pageName);
    // Frees every page (the context goes).
    void clear();

    size_t glBytes() const { return pages_.size() * kPageBytes; }
    size_t pageCount() const { return pages_.size(); }
    // How many pictures each page holds, oldest page first.
    std::vector<int> picturesPerPage() const;
    static constexpr size_t kPageBytes = static_cast<size_t>(kPageSize) * kPageSize * 4;

  private:
    struct Row {
        int y, height, x;
    };
    struct Page {
        unsigned name = 0;
        std::vector<Row> rows;
        int nextRowY = 0;
        int pictures = 0;
    };
    bool reserve(Page& page, int w, int h, int& x, int& y);
    Page& newPage();
    void copyIn(unsigned pageName, int x, int y, Texture& texture);

    std::vector<Page> pages_;
};

}  // namespace eng
