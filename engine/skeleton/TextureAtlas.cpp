/*
 * Reads a text atlas line by line into pages and named regions, loads the page pictures and works
 * out texture coordinates. TextureAtlas::parse needs no files; load finds and reads the file,
 * hands its text to parse, then attaches a texture to each page whose picture it can get. A region
 * refers to its page by index, and regionUVs uses that index to divide the region's pixels by the
 * page size. Damaged text makes the whole parse fail, while a missing picture does not.
 */
#include "engine/skeleton/TextureAtlas.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// A frame number of an animation sequence; -1 when the region is not one.
constexpr float kMaxIndex = 1e6f;

std::string trim(const std::string& s) {
    // The carriage return is in the set so that files with Windows line ends read the same, and
    // their blank lines still count as blank.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "12, 34" -> {12, 34}; null unless exactly `count` numbers.
std::optional<std::vector<float>> numbers(const std::string& value, size_t count) {
    std::vector<float> out;
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) {
        part = trim(part);
        char* end = nullptr;
        // strtof stops at the first character it cannot use, so a nonzero *end means trailing
        // text, as in "12px". An empty part would pass that test, hence the separate check.
        float v = std::strtof(part.c_str(), &end);
        // nan, inf and numbers beyond a float's range are damage, not sizes.
        if (part.empty() || *end || !std::isfinite(v)) return std::nullopt;
        out.push_back(v);
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

bool setSize(const std::string& value, Size& size) {
    auto n = numbers(value, 2);
    // Negative sizes are refused here, while setPoint accepts negative numbers.
    if (!n || (*n)[0] < 0 || (*n)[1] < 0) return false;
    size = {(*n)[0], (*n)[1]};
    return true;
}

bool setPoint(const std::string& value, Vec2& point) {
    auto n = numbers(value, 2);
    if (!n) return false;
    point = {(*n)[0], (*n)[1]};
    return true;
}

// One "key: value" line of a region; false when the value is damaged.
bool readRegionField(const std::string& key, const std::string& value, TextureAtlas::Region& region,
                     bool& hasXY, bool& hasSize, bool& hasOrig) {
    // Only a quarter turn or none is supported; another angle such as "180" fails the atlas.
    if (key == "rotate") {
        region.rotated = value == "true" || value == "90";
        return region.rotated || value == "false" || value == "0";
    }
    // The flag takes the result of the read, so it tells parse that the field was present and
    // valid.
    if (key == "xy") return hasXY = setPoint(value, region.rect.origin);
    if (key == "size") return hasSize = setSize(value, region.rect.size);
    if (key == "orig") return hasOrig = setSize(value, region.original);
    if (key == "offset") return setPoint(value, region.offset);
    if (key == "index") {
        auto n = numbers(value, 1);
        // The range is checked before the cast to int, as a float too large for an int makes that
        // cast undefined.
        if (!n || !((*n)[0] >= -1 && (*n)[0] <= kMaxIndex)) return false;
        region.index = static_cast<int>((*n)[0]);
        return true;
    }
    return true;  // settings this reader does not use
}

}  // namespace

// Walks the lines with two pieces of state: `betweenPages`, true until a page name has been read,
// and `region`, the region now being filled or null. For "a.png", "size: 64,64", "hero", "xy:
// 2,4", "size: 10,20" the first size goes to page 0 and the second to the region hero, because
// `region` is set by then.
std::optional<TextureAtlas> TextureAtlas::parse(const std::string& text) {
    TextureAtlas atlas;
    std::stringstream in(text);
    std::string line;
    bool betweenPages = true;
    Region* region = nullptr;
    bool hasXY = false, hasSize = false, hasOrig = false;
    auto finishRegion = [&]() {
        if (!region) return true;
        // A region must give both its position and its size; a missing "orig" means nothing was
        // trimmed, so the original size equals the stored one.
        if (!hasXY || !hasSize) return false;
        if (!hasOrig) region->original = region->rect.size;
        region = nullptr;
        return true;
    };

    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty()) {
            // A blank line also closes the open region, so settings after the next page name go to
            // that page. Several blank lines in a row act as one.
            if (!finishRegion()) return std::nullopt;
            betweenPages = true;
            continue;
        }
        size_t colon = t.find(':');
        if (betweenPages) {
            if (colon != std::string::npos) return std::nullopt;  // settings before a page name
            atlas.pages_.push_back({t, {}, nullptr});
            betweenPages = false;
            continue;
        }
        if (colon == std::string::npos) {  // a region's name
            if (!finishRegion()) return std::nullopt;
            atlas.regions_.push_back({});
            // push_back may move the vector's elements, so the pointer is taken anew for each
            // region, after the previous one is finished.
            region = &atlas.regions_.back();
            region->name = t;
            // There is at least one page here, because the first line that is not blank must be a
            // page name.
            region->page = atlas.pages_.size() - 1;
            hasXY = hasSize = hasOrig = false;
            continue;
        }
        std::string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
        if (region) {
            if (!readRegionField(key, value, *region, hasXY, hasSize, hasOrig)) return std::nullopt;
        } else if (key == "size" && !setSize(value, atlas.pages_.back().size)) {
            return std::nullopt;
        }
    }
    // The last region has no blank line or name after it to close it, so it is checked here. Text
    // without a page is refused.
    if (!finishRegion() || atlas.pages_.empty()) return std::nullopt;
    return atlas;
}

std::optional<TextureAtlas> TextureAtlas::load(const std::string& atlasFile) {
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(atlasFile);
    auto data = files.getData(path);
    if (!data) return std::nullopt;
    auto atlas = parse(std::string(data->begin(), data->end()));
    if (!atlas) return std::nullopt;
    // For "ui/hero.atlas" this gives "ui/". Without a slash, npos + 1 wraps to 0 and the folder is
    // empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    for (Page& page : atlas->pages_) {
        std::string picture = folder + page.file;
        if (files.isFileExist(picture)) page.texture = TextureCache::instance().addImage(picture);
        if (!page.texture)
            Platform::instance().log("TextureAtlas: no picture %s for %s", page.file.c_str(),
                                     atlasFile.c_str());
    }
    return atlas;
}

const TextureAtlas::Region* TextureAtlas::findRegion(const std::string& name) const {
    for (const Region& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

void TextureAtlas::regionUVs(const Region& region, Vec2 out[4]) const {
    // `region` must come from this atlas; at() throws when its page index is out of range.
    const Page& page = pages_.at(region.page);
    Size pageSize = page.size;
    // The declared page size comes first, then the size of the loaded picture. With neither, 1 by
    // 1 avoids a division by zero and leaves the coordinates in pixels.
    if ((pageSize.width <= 0 || pageSize.height <= 0) && page.texture)
        pageSize = page.texture->getContentSize();
    if (pageSize.width <= 0 || pageSize.height <= 0) pageSize = {1, 1};
    // The stored width and height are those of the upright picture, so a turned region covers them
    // swapped. On a 100 by 100 page, a turned 30 by 40 region at (10, 20) spans u 0.1 to 0.5 and v
    // 0.2 to 0.5.
    float w = region.rotated ? region.rect.size.height : region.rect.size.width;
    float h = region.rotated ? region.rect.size.width : region.rect.size.height;
    float u0 = region.rect.origin.x / pageSize.width,
          u1 = (region.rect.origin.x + w) / pageSize.width;
    float v0 = region.rect.origin.y / pageSize.height,
          v1 = (region.rect.origin.y + h) / pageSize.height;
    if (region.rotated) {
        // Turned clockwise into the page: the picture's left edge lies along the page's top.
        out[0] = {u0, v0};
        out[1] = {u0, v1};
        out[2] = {u1, v0};
        out[3] = {u1, v1};
    } else {
        // v grows downwards, so the bottom corners take the larger v1.
        out[0] = {u0, v1};
        out[1] = {u1, v1};
        out[2] = {u0, v0};
        out[3] = {u1, v0};
    }
}

}  // namespace eng
