#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace eng {

// A TrueType face, loaded once per file and shared by every label that uses it. Sizes are in
// pixels (one point is one pixel). Each glyph is loaded and rendered once per size and kept.
// Main thread only.
class Font {
  public:
    struct Metrics {
        int ascender = 0;    // pixels above the baseline
        int lineHeight = 0;  // baseline to baseline
    };
    // Coverage of one glyph, rows top-down; `left` and `top` place it from the pen on the baseline.
    struct Glyph {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<unsigned char> coverage;
    };

    // A resource name (FileUtils::fullPathForFilename) or a path. Null, logged, when the file is
    // missing or is not a font.
    static std::shared_ptr<Font> load(const std::string& fontFile);
    // Fonts asked in turn for a character a face lacks (CJK, emoji in names from the web), loaded
    // when first needed. Metrics and kerning stay the face's own.
    static void setFallbackFonts(std::vector<std::string> fontFiles);
    // This face or one of the fallbacks has the character.
    bool hasGlyph(char32_t c) const;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The size the calls below measure and draw at. False for a size the face cannot take.
    bool setSize(float pixels);
    Metrics metrics() const;
    float advance(char32_t c) const;
    float kerning(char32_t left, char32_t right) const;
    // The character's coverage at this size; null when it has none to draw. Valid until the next
    // call of this font.
    const Glyph* renderGlyph(char32_t c) const;

  private:
    Font() = default;
    unsigned glyphIndex(char32_t c) const;
    struct Source {
        FT_FaceRec_* face;
        unsigned index;
    };
    // The face that draws the character at this font's size: its own, a fallback's, or its own
    // missing-glyph box.
    Source sourceOf(char32_t c) const;
    const std::vector<std::shared_ptr<Font>>& fallbacks() const;
    struct CachedGlyph {
        float advance = 0;
        bool drawn = false;
        Glyph glyph;
    };
    const CachedGlyph& cachedGlyph(char32_t c) const;

    std::vector<unsigned char> data_;  // the face reads from it for its whole life
    FT_FaceRec_* face_ = nullptr;
    float size_ = 0;
    mutable std::vector<std::shared_ptr<Font>> fallbacks_;
    mutable unsigned fallbackGeneration_ = 0;  // the fallback list these were loaded from
    // By size (in 1/64 pixels) and character; emptied when the fallback list changes.
    mutable std::unordered_map<unsigned long long, CachedGlyph> glyphs_;
    mutable unsigned glyphsGeneration_ = 0;
};

}  // namespace eng
