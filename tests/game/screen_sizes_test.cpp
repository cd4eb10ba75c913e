// The whole road from the batter to the photo, played by touch alone on phones and tablets held
// either way: every tool reaches its target, every step ends and the next screen opens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "support/Harness.h"

namespace {

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

std::string nameOf(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class Road : public ::testing::TestWithParam<Screen> {
  protected:
    Road() : h(sized()) {}
    static GameOptions sized() {
        GameOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    void SetUp() override { h.start(); }

    // A point of the screen's own design area, placed as the screen places its props.
    eng::Vec2 at(float x, float y) { return h->designPoint(x, y); }
    eng::Vec2 centre(const std::string& name) {
        eng::Vec2 p;
        EXPECT_TRUE(h->centreOf(name, p)) << name << " is not on screen";
        return p;
    }
    bool shown(const std::string& name) { return h.isShown(name); }
    // Any node of the running scene, shown or not.
    eng::Node* node(const std::string& name) {
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        return scene ? scene->findDescendantByName(name) : nullptr;
    }
    // A tap on a node a finger can reach: on the screen, and nothing else takes the touch first.
    void tapOnScreen(const std::string& name) { EXPECT_TRUE(h->tap(name)) << h->lastTapProblem(); }
    void nextScreen(const std::string& scene) {
        ASSERT_TRUE(shown("nextButton"));
        tapOnScreen("nextButton");
        h->advance(2);
        ASSERT_EQ(h->sceneName(), scene);
        h->advance(1);
    }

    void playBatter() {
        h.enter("onPancake_Level1");
        h->advance(0.5);
        for (const char* tool :
             {"flourContainer", "milkContainer", "sugarBowl", "bakingPowderContainer"}) {
            h->drag(centre(tool), centre("dropArea"), 0.5);
            h->advance(8.4);
            EXPECT_FALSE(node(tool)->getBoundingBox().intersectsRect(
                eng::Rect({0, 0}, eng::Director::getInstance()->getVisibleSize())))
                << tool << " has not poured and left";
        }
        h->drag(centre("plateEgg1"), centre("dropArea"), 0.5);
        h->advance(3.6);
        h->drag(centre("plateEgg2"), centre("dropArea"), 0.5);
        h->advance(5.5);
        // Stirring: back and forth across the bowl until the batter is smooth.
        h->down(centre("mixer"));
        for (int i = 0; i < 34; ++i) h->move(i % 2 ? at(190, 470) : at(330, 470), 0.5);
        h->up();
        h->advance(2.2);
        nextScreen("Pancake_Level2");
    }

    void playStove() {
        tapOnScreen("onOffButton");
        for (int i = 0; i < 4; ++i) tapOnScreen("increaseButton");
        h->advance(0.7);
        h->drag(centre("butter"), at(400, 470), 0.5);
        h->advance(4);
        ASSERT_TRUE(shown("panButter")) << "the butter never reached the pan";
        for (int i = 0; i < 2; ++i) tapOnScreen("increaseButton");
        h->advance(1.2);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("pancake " + std::to_string(n));
            h->drag(centre("spoon"), at(660, 490), 0.2);
            h->advance(1);
            h->drag(centre("spoon"), at(300, 500), 1);
            h->advance(7.1);
            h->drag(centre("panSpatula"), at(408, 481), 0.5);
            h->advance(2.2);
            h->down(centre("panSpatula"));
            h->move(at(408, 481), 0.5);
            h->move(at(740, 400), 1);
            h->up();
            ASSERT_TRUE(shown("platePancake" + std::to_string(n)));
            if (n < 4) h->advance(2.7);
        }
        for (int i = 0; i < 5; ++i) tapOnScreen("decreaseButton");
        tapOnScreen("onOffButton");
        h->advance(4);
        nextScreen("Decoration");
    }

    void playDecoration() {
        const char* const buttons[] = {"syrupButton", "candyButton", "fruitButton", "snacksButton",
                                       "juiceButton"};
        for (int c = 1; c <= 5; ++c) {
            tapOnScreen(buttons[c - 1]);
            if (c == 1) h->advance(1.1);  // the grid comes down
            tapOnScreen("item" + std::to_string(c * 100 + 2));
            h->advance(1.6);
        }
        h->advance(2);
        tapOnScreen("nextButton");
        h->advance(4.8);
        // Ten bites over the pancakes, which scale with the plate.
        eng::Vec2 plate = centre("plate");
        float smin = node("plate")->getScaleX();
        for (int i = 0; i < 10; ++i)
            h->tap(plate + eng::Vec2(-100 + 50 * (i % 5), -60 + 80 * (i / 5)) * smin);
        h->down(centre("glassFront"));
        h->advance(1.2);
        h->up();
        h->advance(0.6);
        ASSERT_TRUE(shown("nextButton")) << "no camera after ten bites and the drink";
        tapOnScreen("nextButton");
        h->advance(1.2);
        EXPECT_EQ(h->sceneName(), "LastScreen");
    }

    Harness h;
};

TEST_P(Road, PlayedByTouchFromTheBatterToThePhoto) {
    playBatter();
    if (HasFatalFailure()) return;
    playStove();
    if (HasFatalFailure()) return;
    playDecoration();
}

INSTANTIATE_TEST_SUITE_P(Screens, Road,
                         ::testing::Values(Screen{480, 800}, Screen{768, 1024}, Screen{1080, 1920},
                                           Screen{1536, 2048}, Screen{2048, 1536},
                                           Screen{1024, 768}, Screen{720, 1680}),
                         nameOf);

}  // namespace
