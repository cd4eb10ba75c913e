#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Font;
class Texture;

enum class TextHAlignment { Left, Center, Right };

// Text in a TrueType font, drawn from a texture it renders itself (again whenever the text, font,
// size, colour, alignment or line width changes). The text is UTF-8; '\n' starts a new line, and
// with a maximum line width longer lines wrap at spaces (a word longer than the width is split).
// Content size: the widest line (or the maximum line width, when set) by the lines' height.
// Anchor (0.5, 0.5).
class Label : public Node {
  public:
    // Longer texts are cut: a label's texture is at most kMaxTextureSide pixels a side and shows
    // at most kMaxCharacters characters, whatever text it is given.
    static constexpr int kMaxTextureSide = 2048;
    static constexpr size_t kMaxCharacters = 2048;

    // Null, logged, when the font cannot be loaded or does not take the size.
    static std::shared_ptr<Label> createWithTTF(const std::string& text,
                                                const std::string& fontFile, float fontSize,
                                                float maxLineWidth = 0,
                                                TextHAlignment alignment = TextHAlignment::Left);
    Label();
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     float maxLineWidth, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Straight (not premultiplied) colour; white by default.
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    // 0: no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Lines wider than this are cut and end in an ellipsis (0: never cut).
    void setEllipsisWidth(float width);
    float getEllipsisWidth() const { return ellipsisWidth_; }
    // False (the old font kept) when the font cannot be loaded or does not take the size.
    bool setFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    int getLineCount() const { return lineCount_; }
    // Null while there is nothing to show.
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }

    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return text_; }

  private:
    struct Line {
        std::u32string text;
        float width = 0;
    };
    std::vector<Line> layoutLines() const;
    float measure(const std::u32string& text) const;
    void wrapParagraph(const std::u32string& paragraph, std::vector<Line>& out) const;
    void cutWithEllipsis(Line& line) const;
    void render();
    void paintLine(const Line& line, int baseline, int boxWidth, std::vector<unsigned char>& alpha,
                   int texWidth, int texHeight) const;

    std::shared_ptr<Font> font_;
    std::string fontFile_;
    float fontSize_ = 0;
    std::string text_;
    Color4B textColor_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    float maxLineWidth_ = 0;
    float ellipsisWidth_ = 0;
    int lineCount_ = 0;
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
