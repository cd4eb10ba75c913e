/*
 * Lays out text, paints it into a texture on the CPU and draws that texture as one quad. A setter
 * that changes a value calls render, which wraps and shortens the lines, sets the content size,
 * gathers glyph coverage in one alpha buffer and colours it into the pixels. draw only places the
 * finished texture, so the text colour is baked in while the node's colour and opacity apply on
 * each draw. render needs a font, so initWithTTF or setFont must succeed before a setter changes
 * anything.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/Utf8.h"
#include "engine/ui/Font.h"

namespace eng {
namespace {

// Line feeds are not counted, as layoutLines has already split at them. Other Unicode spaces are
// not break points either.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

void trimTrailingSpaces(std::u32string& s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
}

}  // namespace

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            float fontSize, float maxLineWidth,
                                            TextHAlignment alignment) {
    auto label = std::make_shared<Label>();
    return label->initWithTTF(text, fontFile, fontSize, maxLineWidth, alignment) ? label : nullptr;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        float maxLineWidth, TextHAlignment alignment) {
    // These are stored first because setFont renders at once and reads them.
    text_ = text;
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    alignment_ = alignment;
    return setFont(fontFile, fontSize);
}

bool Label::setFont(const std::string& fontFile, float fontSize) {
    auto font = Font::load(fontFile);
    if (font && !font->setSize(fontSize)) {
        Platform::instance().log("Label: font \"%s\" cannot take size %g", fontFile.c_str(),
                                 static_cast<double>(fontSize));
        font.reset();
    }
    if (!font) return false;
    // Reached only when the new font has taken the size, so a failure leaves the old font, size
    // and texture in place.
    font_ = std::move(font);
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    render();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    render();
}

void Label::setMaxLineWidth(float width) {
    // Clamped before the comparison, so a negative width on an unwrapped label changes nothing and
    // renders nothing.
    width = std::max(0.0f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    render();
}

void Label::setEllipsisWidth(float width) {
    width = std::max(0.0f, width);
    if (width == ellipsisWidth_) return;
    ellipsisWidth_ = width;
    render();
}

// ---- layout -------------------------------------------------------------------------------

float Label::measure(const std::u32string& text) const {
    // The sum must advance just as the pen does in paintLine, or centred and right-aligned lines
    // would sit wrong.
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) width += font_->kerning(text[i - 1], text[i]);
        width += font_->advance(text[i]);
    }
    return width;
}

// Fills lines greedily, and expects out to be empty at the start of a paragraph. If each character
// is 10 wide and the limit 50, "ab cdef" fits up to "ab cd"; the "e" then breaks it at the space
// into "ab" and "cde", which goes on to "cdef".
void Label::wrapParagraph(const std::u32string& paragraph, std::vector<Line>& out) const {
    if (maxLineWidth_ <= 0) {
        out.push_back({paragraph, measure(paragraph)});
        return;
    }
    std::u32string line;
    for (char32_t c : paragraph) {
        // A paragraph's own indentation is kept, since out is still empty on its first line.
        if (line.empty() && isSpace(c) && !out.empty()) continue;  // no spaces at a wrapped start
        std::u32string longer = line + c;
        // Spaces may overrun the limit because they are trimmed when the line ends. A first
        // character is taken even if it is too wide, so no break is made on an empty line.
        if (isSpace(c) || line.empty() || measure(longer) <= maxLineWidth_) {
            line = std::move(longer);
            continue;
        }
        // Too long: break at the last space, or split the word where it stands.
        size_t space = line.find_last_of(U" \t");
        std::u32string rest;
        if (space != std::u32string::npos) {
            rest = line.substr(space + 1);
            line.erase(space);
        }
        trimTrailingSpaces(line);
        out.push_back({line, measure(line)});
        line = rest + c;
    }
    trimTrailingSpaces(line);
    // An empty paragraph also gives one line, so blank lines keep their height.
    out.push_back({line, measure(line)});
}

std::vector<Label::Line> Label::layoutLines() const {
    std::vector<Line> lines;
    if (text_.empty()) return lines;
    std::u32string text = Utf8::decode(text_);
    // Cut after decoding, so the limit counts characters and cannot split a UTF-8 sequence.
    if (text.size() > kMaxCharacters) text.resize(kMaxCharacters);
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        // A fresh list for each paragraph lets wrapParagraph tell its first line from a wrapped
        // one.
        std::vector<Line> paragraph;
        wrapParagraph(text.substr(start, end == std::u32string::npos ? end : end - start),
                      paragraph);
        lines.insert(lines.end(), paragraph.begin(), paragraph.end());
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    if (ellipsisWidth_ > 0)
        for (Line& line : lines) cutWithEllipsis(line);
    return lines;
}

void Label::cutWithEllipsis(Line& line) const {
    if (line.width <= ellipsisWidth_) return;
    const std::u32string dots = font_->hasGlyph(U'\u2026') ? U"\u2026" : U"...";
    std::u32string text = line.text;
    // Also drops spaces before the dots. With characters and ellipsis 10 wide and a limit of 40,
    // "ab cdef" shrinks to "ab ", which fits, then to "ab". If nothing fits, the dots stand alone,
    // even when wider than the limit.
    while (!text.empty() && (measure(text + dots) > ellipsisWidth_ || isSpace(text.back())))
        text.pop_back();
    line.text = text + dots;
    line.width = measure(line.text);
}

// ---- rendering ----------------------------------------------------------------------------

void Label::render() {
    font_->setSize(fontSize_);  // the face is shared with labels of other sizes
    std::vector<Line> lines = layoutLines();
    lineCount_ = static_cast<int>(lines.size());
    Font::Metrics m = font_->metrics();
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // With wrapping on, the box keeps the full limit even if the lines are shorter, which gives
    // alignment its room.
    float boxWidth = maxLineWidth_ > 0 ? maxLineWidth_ : std::ceil(widest);
    float boxHeight = static_cast<float>(lineCount_) * static_cast<float>(m.lineHeight);
    // Text past the largest texture is cut off there.
    const auto side = static_cast<float>(kMaxTextureSide);
    setContentSize(lines.empty() ? Size()
                                 : Size(std::min(boxWidth, side), std::min(boxHeight, side)));

    int texWidth = static_cast<int>(std::ceil(getContentSize().width));
    int texHeight = static_cast<int>(std::ceil(getContentSize().height));
    texture_ = Texture::createEmpty(texWidth, texHeight);
    // The content size is already set, so the node measures correctly even without a texture.
    if (!texture_) return;
    std::vector<unsigned char> alpha(static_cast<size_t>(texWidth) * texHeight, 0);
    // Stops at the first line that starts below the texture; one that starts inside is clipped by
    // paintLine.
    for (int i = 0; i < lineCount_ && i * m.lineHeight < texHeight; ++i)
        paintLine(lines[i], i * m.lineHeight + m.ascender, texWidth, alpha, texWidth, texHeight);

    // Premultiplied: every channel carries the coverage.
    auto& px = texture_->mutablePixels();
    const Color4B c = textColor_;
    for (size_t i = 0; i < alpha.size(); ++i) {
        // Coverage 128 with text alpha 128 gives 64, and a red of 200 is then stored as 50. No
        // channel can exceed the alpha.
        unsigned a = alpha[i] * c.a / 255u;
        px[i * 4 + 0] = static_cast<unsigned char>(c.r * a / 255u);
        px[i * 4 + 1] = static_cast<unsigned char>(c.g * a / 255u);
        px[i * 4 + 2] = static_cast<unsigned char>(c.b * a / 255u);
        px[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    texture_->markDirty();
}

void Label::paintLine(const Line& line, int baseline, int boxWidth,
                      std::vector<unsigned char>& alpha, int texWidth, int texHeight) const {
    // A line wider than the box gets no spare room and starts at the left edge. With a box of 101
    // and a line of 60, centring starts at 20 and right alignment at 41.
    float spare = std::max(0.0f, static_cast<float>(boxWidth) - line.width);
    float pen = alignment_ == TextHAlignment::Left     ? 0
                : alignment_ == TextHAlignment::Center ? std::floor(spare / 2)
                                                       : spare;
    for (size_t i = 0; i < line.text.size() && pen < texWidth; ++i) {
        if (i > 0) pen += font_->kerning(line.text[i - 1], line.text[i]);
        char32_t c = line.text[i];
        if (const Font::Glyph* drawn = font_->renderGlyph(c)) {
            const Font::Glyph& glyph = *drawn;
            // Only the glyph's place is rounded; the pen keeps its fractions, so rounding errors
            // do not add up along the line.
            int x0 = static_cast<int>(std::lround(pen)) + glyph.left;
            int y0 = baseline - glyph.top;  // rows counted from the top
            for (int gy = 0; gy < glyph.height; ++gy) {
                int y = y0 + gy;
                if (y < 0 || y >= texHeight) continue;
                for (int gx = 0; gx < glyph.width; ++gx) {
                    int x = x0 + gx;
                    if (x < 0 || x >= texWidth) continue;
                    unsigned char& dst = alpha[static_cast<size_t>(y) * texWidth + x];
                    // Where glyphs overlap the stronger coverage wins; a sum could overflow the
                    // byte.
                    dst = std::max(dst, glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx]);
                }
            }
        }
        // Asked only once the pixels are copied, because the glyph pointer lasts just until the
        // next call of the font.
        pen += font_->advance(c);
    }
}

void Label::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    if (!texture_ || opacity <= 0) return;
    Size cs = getContentSize();
    Quad q;
    q.pos[0] = toWorld.apply({0, 0});
    q.pos[1] = toWorld.apply({cs.width, 0});
    q.pos[2] = toWorld.apply({0, cs.height});
    q.pos[3] = toWorld.apply({cs.width, cs.height});
    // The quad may be a fraction narrower than the texture's whole pixels.
    float u1 = cs.width / static_cast<float>(texture_->pixelsWide());
    float v1 = cs.height / static_cast<float>(texture_->pixelsHigh());
    // The pixel rows run from the top down while the node's y runs up, so the bottom corners take
    // v1 and the top ones 0.
    q.uv[0] = {0, v1};
    q.uv[1] = {u1, v1};
    q.uv[2] = {0, 0};
    q.uv[3] = {u1, 0};
    Color4B tint = getColor();
    // Colour is multiplied by opacity as well, to match the premultiplied pixels.
    q.color = {tint.r / 255.0f * opacity, tint.g / 255.0f * opacity, tint.b / 255.0f * opacity,
               opacity};
    renderer.submitQuads(texture_, &q, 1, BlendFunc{}, ColorMask{});
}

}  // namespace eng
