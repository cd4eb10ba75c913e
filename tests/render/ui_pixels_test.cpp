// Pixels of the UI nodes where the pixels are the behaviour: a bar's fill, a scroll view's clip,
// a label's ink.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::expectPixels;
using render_test::Probe;
using render_test::solidTexture;

// The colour expected wherever a test's nodes draw nothing.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

class UiPixelsTest : public render_test::RenderTest {};

// Probes sit just inside and just outside the filled part, so a fill from the wrong side, or one
// that shrinks in height, fails.
TEST_F(UiPixelsTest, AHalfFullBarDrawsItsLeftHalf) {
    auto bar =
        eng::ProgressTimer::create(eng::Sprite::createWithTexture(solidTexture(100, 20, kRed)));
    // Midpoint x 0 anchors the fill at the left edge, and the change rate lets only the width
    // follow the percentage: 50% of 100 pixels is 50, at full height.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(80, 60);  // x 30..130, y 50..70; filled 30..80
    scene->addChild(bar);
    expectPixels(harness->draw(*scene), {{30, 50, kRed},
                                         {79, 69, kRed},
                                         {81, 60, kBlack},
                                         {129, 60, kBlack},
                                         {29, 60, kBlack},
                                         {50, 71, kBlack}});
}

TEST_F(UiPixelsTest, AScrollViewShowsItsListOnlyInsideItsWindow) {
    auto view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->setContentSize({80, 60});
    view->setInnerContainerSize({400, 60});
    // A scroll bar could draw over the window's pixels that are probed below.
    view->setScrollBarEnabled(false);
    view->setPosition(40, 30);  // the window: x 40..120, y 30..90
    // Far larger than the window on every side.
    auto big = eng::Sprite::createWithTexture(solidTexture(300, 200, kRed));
    // Centred at 80,60 on the screen, the picture spans x -70..230 and y -40..160. It would cover
    // the whole 160x120 frame, so any black pixel comes from the clip.
    big->setPosition(40, 30);
    view->addChild(big);
    scene->addChild(view);
    // The window's far edges are exclusive: 40 + 80 = 120, so x 119 is the last red column and 120
    // is already black.
    expectPixels(harness->draw(*scene), {{40, 30, kRed},
                                         {119, 89, kRed},
                                         {80, 60, kRed},
                                         {39, 60, kBlack},
                                         {120, 60, kBlack},
                                         {80, 29, kBlack},
                                         {80, 90, kBlack}});
}

TEST_F(UiPixelsTest, ALabelDrawsInkInItsColourWithinItsBox) {
    // The font is named by a path relative to the resource folder, so this has to come before the
    // label is made.
    eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES);
    auto label = eng::Label::createWithTTF("888", "fonts/DIGITAL-7.TTF", 30);
    ASSERT_NE(label, nullptr);
    label->setTextColor({0, 255, 0, 255});
    label->setPosition(80, 60);
    scene->addChild(label);
    auto frame = harness->draw(*scene);
    eng::Rect box = label->getBoundingBox();
    int ink = 0, strayInk = 0, wrongColour = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            Color4B c = frame.at(x, y);
            // Fainter green is passed over as the soft edge of a glyph, and so counts neither as
            // ink nor as stray.
            if (c.g < 40) continue;
            // Tests the middle of the pixel, so one on the box's border counts by where its centre
            // lies.
            bool inside = box.containsPoint({x + 0.5f, y + 0.5f});
            ++(inside ? ink : strayInk);
            // Blending green over black changes only the green channel, so red or blue above this
            // small tolerance means a wrong text colour.
            if (c.r > 2 || c.b > 2) ++wrongColour;
        }
    }
    EXPECT_GT(ink, 100);  // three segment eights
    EXPECT_EQ(strayInk, 0);
    EXPECT_EQ(wrongColour, 0);
}

}  // namespace
