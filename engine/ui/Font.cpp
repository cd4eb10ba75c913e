/*
 * Opens FreeType faces from memory and gives glyph coverage, advances, kerning and line metrics at
 * the size last passed to setSize. Lookups go through cachedGlyph, which asks sourceOf for a face
 * that has the character, renders the glyph and keeps it by size and character. Fonts are shared
 * by path, so one user's setSize changes what the next one measures: set the size before each run
 * of calls. A new fallback list raises a generation number, and a font that finds its own number
 * differs drops what it had kept.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>

#include "engine/FileUtils.h"
#include "engine/Platform.h"

namespace eng {
namespace {

FT_Library library() {
    // Tried once; after a failure it stays null, and load then returns null.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Faces stay loaded while a label uses them.
std::map<std::string, std::weak_ptr<Font>>& loadedFonts() {
    static std::map<std::string, std::weak_ptr<Font>> fonts;
    return fonts;
}

struct FallbackList {
    std::vector<std::string> files;
    // Fonts start at 0, so a new font's first look at the fallbacks loads the list.
    unsigned generation = 1;
};
FallbackList& fallbackList() {
    static FallbackList list;
    return list;
}

// Past this many glyphs (a few megabytes of coverage) the cache starts again.
constexpr size_t kMaxCachedGlyphs = 4096;

// Rounds 1/64 pixels up to whole ones: 64 gives 1, 65 gives 2.
int ceilPixels(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}

}  // namespace

std::shared_ptr<Font> Font::load(const std::string& fontFile) {
    std::string path = FileUtils::instance().fullPathForFilename(fontFile);
    auto& fonts = loadedFonts();
    if (auto loaded = fonts[path].lock()) return loaded;
    auto data = FileUtils::instance().getData(path);
    if (!data || data->empty() || !library()) {
        Platform::instance().log("Font: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // FreeType reads from this buffer without copying it, so the font must own the bytes before
    // the face is opened.
    font->data_ = std::move(*data);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library(), font->data_.data(), static_cast<FT_Long>(font->data_.size()),
                           0, &face) != 0) {
        Platform::instance().log("Font: \"%s\" is not a font", path.c_str());
        return nullptr;
    }
    font->face_ = face;
    fonts[path] = font;
    return font;
}

void Font::setFallbackFonts(std::vector<std::string> fontFiles) {
    fallbackList().files = std::move(fontFiles);
    ++fallbackList().generation;
}

const std::vector<std::shared_ptr<Font>>& Font::fallbacks() const {
    const FallbackList& list = fallbackList();
    if (fallbackGeneration_ == list.generation) return fallbacks_;
    fallbackGeneration_ = list.generation;
    fallbacks_.clear();
    for (const auto& file : list.files) {
        auto font = load(file);
        // A font holding a shared pointer to itself would never be freed.
        if (font && font.get() != this) fallbacks_.push_back(std::move(font));
    }
    return fallbacks_;
}

Font::Source Font::sourceOf(char32_t c) const {
    // ASCII stays with this face even when it is missing there, so it never loads the fallbacks.
    if (unsigned own = glyphIndex(c); own != 0 || c < 0x80) return {face_, own};
    for (const auto& fallback : fallbacks()) {
        unsigned index = fallback->glyphIndex(c);
        // The fallback is resized to match, also for labels that use it as their main font; they
        // set their size again before rendering.
        if (index == 0 || !fallback->setSize(size_)) continue;
        return {fallback->face_, index};
    }
    return {face_, 0};
}

bool Font::hasGlyph(char32_t c) const {
    return sourceOf(c).index != 0;
}

Font::~Font() {
    if (face_) FT_Done_Face(face_);
}

bool Font::setSize(float pixels) {
    // Written as a negation so that NaN is refused too.
    if (!(pixels > 0)) return false;
    if (pixels == size_) return true;
    // At 72 dpi a point is a pixel; 12.5 pixels are passed as 800.
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72) != 0)
        return false;
    size_ = pixels;
    return true;
}

Font::Metrics Font::metrics() const {
    const FT_Size_Metrics& m = face_->size->metrics;
    Metrics out;
    out.ascender = ceilPixels(m.ascender);
    out.lineHeight = ceilPixels(m.height);
    // The descender is negative: 960 and -256 give 1216, so 19 pixels.
    if (out.lineHeight <= 0) out.lineHeight = ceilPixels(m.ascender - m.descender);
    return out;
}

unsigned Font::glyphIndex(char32_t c) const {
    return FT_Get_Char_Index(face_, c);
}

const Font::CachedGlyph& Font::cachedGlyph(char32_t c) const {
    if (glyphsGeneration_ != fallbackList().generation || glyphs_.size() >= kMaxCachedGlyphs) {
        glyphs_.clear();
        glyphsGeneration_ = fallbackList().generation;
    }
    // Size in the high half, character in the low: size 20 puts 1280 above the character.
    auto key = (static_cast<unsigned long long>(std::lround(size_ * 64)) << 32) | c;
    auto [it, added] = glyphs_.try_emplace(key);
    if (!added) return it->second;
    CachedGlyph& cached = it->second;
    Source source = sourceOf(c);
    // A glyph that fails to load stays cached with no advance and no picture, so it is not tried
    // again.
    if (FT_Load_Glyph(source.face, source.index, FT_LOAD_RENDER) != 0) return cached;
    const FT_GlyphSlot slot = source.face->glyph;
    cached.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return cached;
    Glyph& out = cached.glyph;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        // Pitch can exceed the width, so rows are packed one by one: with width 13 and pitch 16,
        // row 2 moves from byte 32 to 26.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + out.width,
                  out.coverage.begin() + static_cast<ptrdiff_t>(row) * out.width);
    }
    cached.drawn = true;
    return cached;
}

float Font::advance(char32_t c) const {
    return cachedGlyph(c).advance;
}

float Font::kerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(face_)) return 0;
    if (glyphIndex(left) == 0 || glyphIndex(right) == 0) return 0;  // drawn by another face
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face_, glyphIndex(left), glyphIndex(right), FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f;
}

const Font::Glyph* Font::renderGlyph(char32_t c) const {
    const CachedGlyph& cached = cachedGlyph(c);
    return cached.drawn ? &cached.glyph : nullptr;
}

}  // namespace eng
