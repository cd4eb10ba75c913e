// What the UI nodes draw and measure, seen through a renderer that records instead of drawing.
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ProgressTo.h"
#include "engine/ui/ScrollView.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

// Registers an empty w by h texture in the shared cache under a name built from the tag and size,
// so sprites and menu items can be created by name with no file on disk. Equal arguments give the
// same name and reuse the cached texture, so a second call also serves as the expected key in a
// check. Pictures of one size that must stay apart need different tags.
std::string picture(int w, int h, const std::string& tag = "") {
    std::string name = "ui-display-" + tag + std::to_string(w) + "x" + std::to_string(h) + ".png";
    auto& cache = eng::TextureCache::instance();
    if (!cache.find(name)) cache.addTexture(name, eng::Texture::createEmpty(w, h));
    return name;
}

// Walks the tree as the GL renderer does and keeps every quad with the clip it was drawn under.

void expectNear(Vec2 got, Vec2 want, const char* what) {
    // The tolerance is absolute and serves both world units and texture coordinates. On a picture
    // 100 pixels wide one pixel is 0.01 in u, so 1e-4 still catches a shift of a hundredth of a
    // pixel.
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

// ---- progress bars ------------------------------------------------------------------------

TEST(ProgressTimerTest, DrawsOnlyTheFilledPartOfItsPicture) {
    // The midpoint is the spot the filled part grows from, and the rate says which axes shrink
    // with the percentage. An axis with rate 0 keeps its full extent, whatever the midpoint says
    // there. A quarter from the right, midpoint x 1 and rate x 1, is 25 of 100 wide and ends at
    // 250, so it starts at x 225 and u 0.75.
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Rect world;  // the quad, expected
        // v runs downwards from the picture's top row, so an uncut bar has 1 at its bottom edge
        // and 0 at its top. Bottom up at half keeps the lower rows, v 1 to 0.5.
        float u0, u1, vBottom, vTop;
    };
    // A 100x20 bar centred on (200, 100): world x 150..250, y 90..110.
    const std::vector<Case> cases = {
        {"left to right, half", {0, 1}, {1, 0}, 50, {150, 90, 50, 20}, 0, 0.5f, 1, 0},
        {"left to right, full", {0, 1}, {1, 0}, 100, {150, 90, 100, 20}, 0, 1, 1, 0},
        {"left to right, a tenth", {0, 1}, {1, 0}, 10, {150, 90, 10, 20}, 0, 0.1f, 1, 0},
        {"right to left, quarter", {1, 0}, {1, 0}, 25, {225, 90, 25, 20}, 0.75f, 1, 1, 0},
        {"bottom up, half", {0, 0}, {0, 1}, 50, {150, 90, 100, 10}, 0, 1, 1, 0.5f},
        {"centre out, half",
         {0.5f, 0.5f},
         {1, 1},
         50,
         {175, 95, 50, 10},
         0.25f,
         0.75f,
         0.75f,
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = eng::ProgressTimer::create(eng::Sprite::create(picture(100, 20)));
        ASSERT_NE(bar, nullptr);
        bar->setType(eng::ProgressTimer::Type::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        bar->setPosition(200, 100);
        // A fresh recorder for each case, since its lists only grow and the count below expects a
        // single quad.
        RecordingRenderer r;
        // The walk starts with no parent transform, so the bar's own position is already its world
        // position.
        r.drawTree(*bar);
        // A fatal check, because the lines after it index the first recorded quad.
        ASSERT_EQ(r.drawn.size(), 1u);
        const eng::Quad& q = r.drawn[0].quad;
        // Corner 0 is the bottom-left and corner 3 the top-right, in both pos and uv. These two
        // fix an upright rectangle. In the centre-out case they are (175, 95) and (225, 105).
        expectNear(q.pos[0], c.world.origin, "bottom-left");
        expectNear(q.pos[3], {c.world.maxX(), c.world.maxY()}, "top-right");
        expectNear(q.uv[0], {c.u0, c.vBottom}, "bottom-left uv");
        expectNear(q.uv[3], {c.u1, c.vTop}, "top-right uv");
        EXPECT_EQ(r.drawn[0].texture, bar->getSprite()->getTexture());
    }
}

// A new bar starts at 0 percent and must submit no quad at all, not one of zero width. The setter
// clamps to 0..100, and creating a bar without a sprite gives null, which callers have to check.
TEST(ProgressTimerTest, AnEmptyBarDrawsNothingAndPercentagesStayWithinRange) {
    auto bar = eng::ProgressTimer::create(eng::Sprite::create(picture(100, 20)));
    // The bar takes the size of its whole picture, however little of it is filled.
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    EXPECT_EQ(bar->getPercentage(), 0);
    RecordingRenderer r;
    r.drawTree(*bar);
    EXPECT_TRUE(r.drawn.empty());
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(eng::ProgressTimer::create(nullptr), nullptr);
}

TEST(ProgressTimerTest, ASpritePartShowsOnlyFromThatPart) {
    auto sprite = eng::Sprite::create(picture(200, 100, "atlas-"));
    // The rectangle is in pixels counted from the picture's top-left. In the 200x100 picture it
    // covers u 0.5 to 1 and v 0.5 to 1. Half filled from the left leaves u 0.5 to 0.75 with the
    // whole v range, so the fill must be scaled into the part and not into the full texture.
    sprite->setTextureRect({100, 50, 100, 50});  // the lower-right quarter of the picture
    auto bar = eng::ProgressTimer::create(sprite);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    RecordingRenderer r;
    r.drawTree(*bar);
    ASSERT_EQ(r.drawn.size(), 1u);
    expectNear(r.drawn[0].quad.uv[0], {0.5f, 1}, "bottom-left uv");
    expectNear(r.drawn[0].quad.uv[3], {0.75f, 0.5f}, "top-right uv");
}

TEST(ProgressTimerTest, ProgressToRunsThePercentageOverItsDuration) {
    // The director is shared by the whole test program, so it is reset before this scene runs and
    // again at the end, leaving no scene behind for the next test.
    eng::Director::getInstance()->reset();
    auto scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    auto bar = eng::ProgressTimer::create(eng::Sprite::create(picture(100, 20)));
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(eng::ProgressTo::create(1, 80));
    // Thirty ticks are half of the one second duration: 20 + (80 - 20) * 0.5 = 50. Each tick moves
    // the bar by one percent, so the tolerance of 0.01 would show even a single tick lost or
    // counted twice.
    for (int i = 0; i < 30; ++i) eng::Director::getInstance()->tick(1.0 / 60);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    // This brings the total to 70 ticks, ten past the end. The action has to stop on its target
    // and not overshoot it.
    for (int i = 0; i < 40; ++i) eng::Director::getInstance()->tick(1.0 / 60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    eng::Director::getInstance()->reset();
}

// ---- scroll view drawing ------------------------------------------------------------------

TEST(ScrollViewDrawingTest, ChildrenDrawInsideTheViewsClipAndMoveWithTheList) {
    auto root = eng::Node::create();
    auto view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->setContentSize({300, 200});
    // The list is 700 wider than the window, so the offset of -30 set further down lies inside the
    // scrollable range of -700 to 0.
    view->setInnerContainerSize({1000, 200});
    // The scroll bar is a quad of its own and would upset the count of two drawn quads.
    view->setScrollBarEnabled(false);
    view->setPosition(100, 100);
    auto inside = eng::Sprite::create(picture(20, 20));
    inside->setPosition(50, 50);
    // The child is added to the view itself, yet it has to follow the inner container's position.
    view->addChild(inside);
    auto outside = eng::Sprite::create(picture(20, 20));
    outside->setPosition(600, 600);
    root->addChild(view);
    root->addChild(outside);

    view->setInnerContainerPosition({-30, 0});
    RecordingRenderer r;
    r.drawTree(*root);
    ASSERT_EQ(r.drawn.size(), 2u);
    // A single clip is pushed, in world coordinates. The view's position is its bottom-left
    // corner, so the window starts at (100, 100).
    EXPECT_EQ(r.pushedClips, std::vector<Rect>{Rect(100, 100, 300, 200)});
    EXPECT_EQ(r.drawn[0].clip, Rect(100, 100, 300, 200));
    // View corner 100, child 50, scroll -30 and half the sprite's width 10 give x 110. Without the
    // scroll in y it is 100 + 50 - 10 = 140.
    expectNear(r.drawn[0].quad.pos[0], {100 + 50 - 30 - 10, 100 + 50 - 10}, "scrolled child");
    // The sibling is drawn after the view, so a clip the view failed to pop would show up here.
    EXPECT_EQ(r.drawn[1].clip, std::nullopt);
    EXPECT_TRUE(r.clipBalanced());
}

// The view has no children, so any recorded quad is the scroll bar itself. It needs both the
// switch and an inner container taller than the 300 high window.
TEST(ScrollViewDrawingTest, TheScrollBarShowsOnlyWhenEnabledAndThereIsMoreToSee) {
    struct Case {
        const char* name;
        bool enabled;
        Size inner;
        size_t quads;
    };
    const std::vector<Case> cases = {
        {"enabled, long list", true, {200, 800}, 1},
        {"disabled", false, {200, 800}, 0},
        {"list fits the window", true, {200, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = eng::ScrollView::create();
        view->setContentSize({200, 300});
        view->setInnerContainerSize(c.inner);
        view->setScrollBarEnabled(c.enabled);
        RecordingRenderer r;
        r.drawTree(*view);
        ASSERT_EQ(r.drawn.size(), c.quads);
        if (c.quads == 1) {
            // Near the right edge, at the top while the list shows its top.
            EXPECT_GT(r.drawn[0].quad.pos[0].x, 190);
            // The view has no position set, so its top edge is at y 300 and the bar ends 2 below
            // it.
            EXPECT_NEAR(r.drawn[0].quad.pos[3].y, 298, 1e-3);
        }
    }
}

// ---- menu item pictures -------------------------------------------------------------------

TEST(MenuItemImageTest, ShowsTheSelectedPictureWhileSelected) {
    // The two pictures differ in size on purpose of the checks: the smaller one shows whether the
    // selected picture is centred and whether the item's own size follows it.
    auto item = eng::MenuItemImage::create(picture(40, 20, "normal-"), picture(30, 10, "pressed-"));
    ASSERT_NE(item, nullptr);
    item->setPosition(100, 100);  // centred: x 80..120, y 90..110
    // Draws into a new recorder each time and returns a copy of its list, so an earlier result
    // stays valid after the item's state changes.
    auto drawOnce = [&] {
        RecordingRenderer r;
        r.drawTree(*item);
        return r.drawn;
    };
    auto normal = drawOnce();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].texture->key(), picture(40, 20, "normal-"));
    expectNear(normal[0].quad.pos[0], {80, 90}, "normal picture");

    item->selected();
    auto pressed = drawOnce();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].texture->key(), picture(30, 10, "pressed-"));
    // The 30x10 picture centred on (100, 100) covers x 85 to 115 and y 95 to 105. Aligned to the
    // item's corner it would start at (80, 90) instead.
    expectNear(pressed[0].quad.pos[0], {85, 95}, "selected picture, centred on the item");
    // The item keeps the size of its normal picture while it is selected.
    EXPECT_EQ(item->getContentSize(), Size(40, 20));

    item->unselected();
    EXPECT_EQ(drawOnce()[0].texture->key(), picture(40, 20, "normal-"));
}

// ---- labels -------------------------------------------------------------------------------

const char* const kArial = "Arial_Rounded_MT_Bold.ttf";
const char* const kDigital = "fonts/DIGITAL-7.TTF";

// Tests of labels made with the real fonts from the resource folder. The helpers measure the font
// in use instead of assuming its metrics, and look at the alpha of the rendered picture to see
// where the text landed.
class LabelTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. Font names are relative to this folder, so it
    // must be set before any label is made.
    static void SetUpTestSuite() { eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES); }

    // A maximum width of 0 means no wrapping. The null check is not fatal, because a gtest ASSERT
    // cannot be used in a function that returns a value; the caller still receives the pointer.
    static std::shared_ptr<eng::Label> make(const std::string& text, float maxWidth = 0,
                                            eng::TextHAlignment align = eng::TextHAlignment::Left) {
        auto label = eng::Label::createWithTTF(text, kArial, 18, maxWidth, align);
        EXPECT_NE(label, nullptr);
        return label;
    }
    // Holds only for labels from make(), as it measures a one-line label of the same font and
    // size.
    static float lineHeight() { return make("A")->getContentSize().height; }

    // Columns holding ink in rows [top, bottom) of the label's picture (rows counted from the top).
    static std::pair<int, int> inkColumns(const eng::Label& label, int top, int bottom) {
        const auto& t = *label.getTexture();
        // These starting values stand for no ink: the result is then {width, -1}, so a second
        // value of 0 or more means something was drawn. Otherwise both columns are inclusive. The
        // label must have a texture, and the rows must lie within it, as they are not clamped.
        int first = t.pixelsWide(), last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < t.pixelsWide(); ++x)
                if (t.pixels()[(static_cast<size_t>(y) * t.pixelsWide() + x) * 4 + 3] > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
};

TEST_F(LabelTest, BothGameFontsLoadAndAMissingOrBrokenFontGivesNull) {
    EXPECT_NE(eng::Label::createWithTTF("0", kDigital, 30), nullptr);
    EXPECT_NE(eng::Label::createWithTTF("Pancakes", kArial, 18), nullptr);
    EXPECT_EQ(eng::Label::createWithTTF("0", "fonts/no-such-font.ttf", 30), nullptr);
    EXPECT_EQ(eng::Label::createWithTTF("0", "BT_Home.png", 30), nullptr);  // not a font
    // Size 0 is refused as well, even with a font that loads.
    EXPECT_EQ(eng::Label::createWithTTF("0", kArial, 0), nullptr);
}

TEST_F(LabelTest, ContentSizeGrowsWithTheTextAndTheTextureMatchesIt) {
    auto label = make("1");
    float oneWide = label->getContentSize().width;
    float high = label->getContentSize().height;
    EXPECT_GT(oneWide, 0);
    EXPECT_GT(high, 10);
    label->setString("12345");
    // Four times and not five, which leaves slack for glyph spacing and rounding.
    EXPECT_GT(label->getContentSize().width, 4 * oneWide);
    // Height depends on the number of lines and not on the glyphs in them, so it must be exactly
    // the same.
    EXPECT_EQ(label->getContentSize().height, high);
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->describeContent(), "12345");
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->pixelsWide(), static_cast<int>(label->getContentSize().width));
    EXPECT_EQ(label->getTexture()->pixelsHigh(), static_cast<int>(high));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // A bigger size is a bigger box.
    EXPECT_TRUE(label->setFont(kArial, 36));
    // Twice the font size should nearly double the height; 1.8 leaves room for rounding of the
    // metrics.
    EXPECT_GT(label->getContentSize().height, 1.8f * high);
    // A failed change returns false and leaves the label with its earlier font and size.
    EXPECT_FALSE(label->setFont("fonts/no-such-font.ttf", 12));
    EXPECT_EQ(label->getFontSize(), 36);

    label->setString("");
    // An empty label has no texture, so code that reads the texture has to allow for null.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndWrapAtTheMaximumWidth) {
    const float h = lineHeight();
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
        // The bounds are loose enough for the glyph widths to vary: twenty Ws in 4 to 10 lines
        // means 2 to 5 of them on each 60 wide line.
        int minLines, maxLines;  // wrapping depends on the glyphs' widths
    };
    const std::vector<Case> cases = {
        {"one line", "the quick brown fox", 0, 1, 1},
        {"newlines", "one\ntwo\nthree", 0, 3, 3},
        {"empty line kept", "one\n\nthree", 0, 3, 3},
        {"fits, no wrap", "fox", 120, 1, 1},
        {"wraps at spaces", "the quick brown fox jumps over the lazy dog", 120, 3, 6},
        {"a long word splits", "WWWWWWWWWWWWWWWWWWWW", 60, 4, 10},
        {"wraps and breaks", "the quick brown\nfox", 60, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = make(c.text, c.maxWidth);
        EXPECT_GE(label->getLineCount(), c.minLines);
        EXPECT_LE(label->getLineCount(), c.maxLines);
        EXPECT_EQ(label->getContentSize().height, h * label->getLineCount());
        if (c.maxWidth > 0) {
            // With a maximum width the box takes all of it, even for a short text: "fox" in 120 is
            // 120 wide.
            EXPECT_EQ(label->getContentSize().width, c.maxWidth);
        }
    }
    // The unwrapped text is wider than the box it wraps into.
    EXPECT_GT(make("the quick brown fox jumps over the lazy dog")->getContentSize().width, 120);
}

TEST_F(LabelTest, WrappedLinesStayWithinTheWidth) {
    auto label = make("the quick brown fox jumps over the lazy dog", 120);
    auto [first, last] = inkColumns(*label, 0, label->getTexture()->pixelsHigh());
    EXPECT_GE(first, 0);
    EXPECT_LT(last, 120);
    // Every line has ink.
    int h = static_cast<int>(lineHeight());
    // Checks one band of rows per line. A blank band would give -1 as its last ink column.
    for (int line = 0; line < label->getLineCount(); ++line)
        EXPECT_GE(inkColumns(*label, line * h, (line + 1) * h).second, 0) << "line " << line;
}

// A text from outside can be any length: the texture stays within the cap, and the part that
// fits still shows (once a 20 kB name gave a 220,000 px texture and a 21 s frame).
TEST_F(LabelTest, HugeTextsAreCutAtTheTextureCap) {
    // Eight bytes are added at a time, so the loop ends at exactly 20000, after 2500 repeats.
    std::string name;
    while (name.size() < 20000) name += "Pancake ";
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;
    } cases[] = {
        {"one long line", name, 0},
        {"wrapped into many lines", name, 300},
        {"many short lines",
         [] {
             // Here the height is what has to be cut: 3000 lines of a single letter each, with no
             // wrapping.
             std::string lines;
             for (int i = 0; i < 3000; ++i) lines += "x\n";
             return lines;
         }(),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = make(c.text, c.maxWidth);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_LE(label->getTexture()->pixelsWide(), eng::Label::kMaxTextureSide);
        EXPECT_LE(label->getTexture()->pixelsHigh(), eng::Label::kMaxTextureSide);
        EXPECT_LE(label->getContentSize().width, float(eng::Label::kMaxTextureSide));
        EXPECT_LE(label->getContentSize().height, float(eng::Label::kMaxTextureSide));
    }
    auto cut = make(name);
    // The cap alone would also be met by a tiny or blank picture, so this asks for ink in the last
    // 100 columns before the cut.
    EXPECT_GE(inkColumns(*cut, 0, cut->getTexture()->pixelsHigh()).second,
              eng::Label::kMaxTextureSide - 100);  // ink right up to the cut
}

TEST_F(LabelTest, AlignmentPlacesShortLinesLeftCentreOrRight) {
    int h = static_cast<int>(lineHeight());
    // Returns the ink of the first line only, the short "ab", with the width of the whole picture.
    // The longer second line sets that width, which gives the first line room to move.
    auto place = [&](eng::TextHAlignment align) {
        auto label = make("ab\nmuch longer line", 0, align);
        return std::pair{inkColumns(*label, 0, h), label->getTexture()->pixelsWide()};
    };
    auto [left, width] = place(eng::TextHAlignment::Left);
    auto [centre, w2] = place(eng::TextHAlignment::Center);
    auto [right, w3] = place(eng::TextHAlignment::Right);
    EXPECT_EQ(width, w2);
    EXPECT_EQ(width, w3);
    EXPECT_LT(left.first, 4);
    EXPECT_GT(right.second, width - 5);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, width / 2.0, 3);
    // The gaps of 10 on both sides make sure the three placements really differ.
    EXPECT_GT(centre.first, left.first + 10);
    EXPECT_LT(centre.second, right.second - 10);
}

TEST_F(LabelTest, TheTextIsRenderedPremultipliedInItsColour) {
    auto label = make("888");
    label->setTextColor({0, 200, 0, 255});
    EXPECT_EQ(label->getTextColor(), (eng::Color4B{0, 200, 0, 255}));
    // Read after the colour change, which has to render the text again in the new colour.
    const auto& px = label->getTexture()->pixels();
    int ink = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 0) continue;
        ++ink;
        EXPECT_EQ(px[i], 0);
        EXPECT_EQ(px[i + 2], 0);
        // Colour is scaled by coverage. At alpha 128 green is 200 * 128 / 255, about 100.4, and
        // the tolerance of 1 allows for rounding either way.
        EXPECT_NEAR(px[i + 1], 200 * a / 255.0, 1.0);
    }
    // Without this a blank picture would pass, since the loop skips transparent pixels.
    EXPECT_GT(ink, 20);
}

TEST_F(LabelTest, Utf8TextIsDecodedAndBrokenBytesDoNotStopIt) {
    auto accented = make("\xC3\xA9");  // é: one glyph, not two
    auto plain = make("e");
    EXPECT_NEAR(accented->getContentSize().width, plain->getContentSize().width, 1);
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that z cannot complete. The
    // text must come out wider than "az", so the bad bytes take up room and do not end it.
    auto broken = make("a\xFF\xC3z");
    EXPECT_GT(broken->getContentSize().width, make("az")->getContentSize().width);
}

// Glyphs are kept per face and size: labels of one face at two sizes, drawn in turn, each get
// their own.
TEST_F(LabelTest, LabelsOfOneFaceAtTwoSizesDrawnInTurnKeepTheirOwnGlyphs) {
    auto small = eng::Label::createWithTTF("Pancake \xEF\xBF\xBD", kArial, 18);
    auto big = eng::Label::createWithTTF("Pancake \xEF\xBF\xBD", kArial, 40);
    // Made after the big label, so glyphs kept by face alone would come back here at size 40.
    auto smallAgain = eng::Label::createWithTTF("Pancake \xEF\xBF\xBD", kArial, 18);
    ASSERT_TRUE(small && big && smallAgain);
    // 40 / 18 is about 2.2, so a factor of 2 holds with a little slack.
    EXPECT_GT(big->getContentSize().width, small->getContentSize().width * 2);
    EXPECT_GT(big->getContentSize().height, small->getContentSize().height * 2);
    EXPECT_EQ(smallAgain->getContentSize().width, small->getContentSize().width);
    const auto& a = small->getTexture()->pixels();
    const auto& b = smallAgain->getTexture()->pixels();
    // Compared as a bool, so a mismatch does not print both pixel arrays.
    EXPECT_TRUE(a == b);
}

// The texture's alpha channel, to tell two renderings apart.
std::vector<unsigned char> alphaOf(const eng::Label& label) {
    std::vector<unsigned char> alpha;
    const auto& px = label.getTexture()->pixels();
    // Alpha is the fourth byte of each pixel, hence the start at 3. The result also differs in
    // length when the pictures differ in size.
    for (size_t i = 3; i < px.size(); i += 4) alpha.push_back(px[i]);
    return alpha;
}

TEST_F(LabelTest, CharactersTheFontLacksAreDrawnByTheFallbackFonts) {
    struct Case {
        const char* name;
        const char* text;
        char32_t sample;
    } cases[] = {
        {"Chinese", "\u6E38\u620F", U'\u6E38'},
        {"Japanese", "\u30B2\u30FC\u30E0", U'\u30B2'},
        {"Korean", "\uAC8C\uC784", U'\uAC8C'},
        {"emoji", "\U0001F600\U0001F95E", U'\U0001F600'},
    };
    auto font = eng::Font::load(kArial);
    ASSERT_NE(font, nullptr);
    for (const auto& c : cases) {
        // The fallback list is shared by all fonts and still holds the previous case's entries, so
        // it is emptied before the plain rendering is made.
        eng::Font::setFallbackFonts({});
        EXPECT_FALSE(font->hasGlyph(c.sample)) << c.name << ": the rounded font has no such glyph";
        auto boxes = make(c.text);
        eng::Font::setFallbackFonts({"fonts/WenQuanYiMicroHei.ttf", "fonts/SymbolaEmoji.ttf"});
        // The font was loaded before the list was set, so fallbacks have to be looked up at the
        // time of the call and not fixed at loading.
        EXPECT_TRUE(font->hasGlyph(c.sample)) << c.name;
        auto drawn = make(c.text);
        ASSERT_TRUE(drawn->getTexture()) << c.name;
        EXPECT_NE(alphaOf(*drawn),
                  boxes->getTexture() ? alphaOf(*boxes) : std::vector<unsigned char>{})
            << c.name << ": real glyphs, not the missing-glyph boxes";
        EXPECT_GT(drawn->getContentSize().width, 10) << c.name;
    }
    // Leaves no fallbacks behind for later tests.
    eng::Font::setFallbackFonts({});
}

TEST_F(LabelTest, ALineWiderThanTheEllipsisWidthIsCutAndEndsInDots) {
    auto whole = make("Super Pancake Adventure Deluxe Edition");
    float wide = whole->getContentSize().width;
    auto cut = make("Super Pancake Adventure Deluxe Edition");
    cut->setEllipsisWidth(wide / 2);
    // The cut must respect the limit and still use more than half of the room it is given.
    EXPECT_LE(cut->getContentSize().width, wide / 2);
    EXPECT_GT(cut->getContentSize().width, wide / 4);
    EXPECT_EQ(cut->getString(), "Super Pancake Adventure Deluxe Edition")
        << "the text itself stays";
    auto dots = make("...");
    auto [first, last] = inkColumns(*cut, 0, cut->getTexture()->pixelsHigh());
    // The ink has to span more than three dots alone would, so some of the text remains.
    EXPECT_GT(last - first, dots->getContentSize().width) << "letters before the dots";
    auto shortName = make("Pie");
    float before = shortName->getContentSize().width;
    shortName->setEllipsisWidth(wide / 2);
    EXPECT_FLOAT_EQ(shortName->getContentSize().width, before) << "a short name is left alone";
}

TEST_F(LabelTest, DrawsOneQuadOfItsContentSize) {
    auto label = make("Hello");
    label->setPosition(100, 100);
    RecordingRenderer r;
    r.drawTree(*label);
    ASSERT_EQ(r.drawn.size(), 1u);
    Size cs = label->getContentSize();
    // The label's anchor is its middle, so the quad reaches half its size to each side of (100,
    // 100).
    expectNear(r.drawn[0].quad.pos[0], {100 - cs.width / 2, 100 - cs.height / 2}, "bottom-left");
    expectNear(r.drawn[0].quad.pos[3], {100 + cs.width / 2, 100 + cs.height / 2}, "top-right");
    EXPECT_EQ(r.drawn[0].texture, label->getTexture());
    expectNear(r.drawn[0].quad.uv[2], {0, 0}, "top-left uv");
}

}  // namespace
