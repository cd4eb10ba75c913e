// Every button of every screen lies wholly on the screen and clear of the banner strip, on
// phones and tablets held either way: a child must see and reach all of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "game/GameState.h"
#include "support/Harness.h"

namespace {

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

struct Screen {
    const char* operation;  // how the navigator opens it
    const char* scene;
    double settle;  // seconds until its buttons have come in
    bool hasMenuBar;
    // Pictures that the scene's own touch handler treats as buttons.
    std::vector<std::string> pictureButtons;
};
const Screen kScreens[] = {
    {"onSplash", "Splash", 15, false, {"playButton"}},
    {"onPancake_Level1", "Pancake_Level1", 2, true, {}},
    {"onPancake_Level2",
     "Pancake_Level2",
     2,
     true,
     {"onOffButton", "increaseButton", "decreaseButton"}},
    {"onDecoration", "Decoration", 2, true, {}},
    {"onLastScreen", "LastScreen", 2, false, {}},
};

bool isButton(const eng::Node& n) {
    return dynamic_cast<const eng::Button*>(&n) || dynamic_cast<const eng::MenuItem*>(&n);
}

// Inside a scrolling list a thumbnail may stand beyond the list's window; the list shows it when
// it is scrolled there.
bool inScrollingList(const eng::Node& n) {
    for (const eng::Node* p = n.getParent(); p; p = p->getParent())
        if (dynamic_cast<const eng::ScrollView*>(p)) return true;
    return false;
}

bool underHiddenParent(const eng::Node& n) {
    for (const eng::Node* p = n.getParent(); p; p = p->getParent())
        if (!p->isVisible()) return true;
    return false;
}

// Buttons that show now or wait hidden where they will show (the next button, the folded menu).
void collectButtons(eng::Node& n, std::vector<eng::Node*>& out) {
    if (n.getName() == "myAds") return;  // the banner strip is the place to keep clear
    if (isButton(n) && !underHiddenParent(n) && !inScrollingList(n)) out.push_back(&n);
    for (auto* child : n.sortedChildren()) collectButtons(*child, out);
}

std::string describe(const eng::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f..%.1f] x [%.1f..%.1f]", r.minX(), r.maxX(), r.minY(),
                  r.maxY());
    return text;
}

class ButtonLayout : public ::testing::TestWithParam<Shape> {
  protected:
    ButtonLayout() : h(sized()) {}
    static GameOptions sized() {
        GameOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }

    eng::Rect bannerStrip() {
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        auto* block = scene ? scene->findDescendantByName("bannerBlock") : nullptr;
        return block ? block->getWorldBoundingBox() : eng::Rect();
    }

    void expectButtonsWhole(const Screen& screen, const std::string& when) {
        SCOPED_TRACE(when);
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        ASSERT_NE(scene, nullptr);
        std::vector<eng::Node*> buttons;
        collectButtons(*scene, buttons);
        ASSERT_FALSE(buttons.empty());
        for (const auto& name : screen.pictureButtons) {
            eng::Node* picture = h->find(name);
            ASSERT_NE(picture, nullptr) << name << " is not shown";
            buttons.push_back(picture);
        }
        eng::Size vs = eng::Director::getInstance()->getVisibleSize();
        // Scenes without banners (AdManage) keep the strip free for nothing.
        bool banner = !GameState::live().banners.AdManage;
        eng::Rect strip = bannerStrip();
        if (banner) {
            ASSERT_GT(strip.size.height, 0) << "no banner block in the scene";
        }
        for (eng::Node* b : buttons) {
            eng::Rect box = b->getWorldBoundingBox();
            std::string name =
                b->getName().empty() ? "tag " + std::to_string(b->getTag()) : b->getName();
            EXPECT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= vs.width &&
                        box.maxY() <= vs.height)
                << name << " " << describe(box) << " is not wholly on the screen";
            if (banner) {
                EXPECT_FALSE(box.intersectsRect(strip))
                    << name << " " << describe(box) << " reaches into the banner "
                    << describe(strip);
            }
        }
    }

    Harness h;
};

TEST_P(ButtonLayout, EveryScreensButtonsAreWholeAndClearOfTheBanner) {
    h.start();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.scene);
        h.enter(screen.operation);
        h->advance(screen.settle);
        ASSERT_EQ(h->sceneName(), screen.scene);
        expectButtonsWhole(screen, "as it opens");
        if (screen.hasMenuBar) {
            ASSERT_TRUE(h->tap("menuToggle")) << h->lastTapProblem();
            h->advance(0.5);
            expectButtonsWhole(screen, "with the menu folded out");
            ASSERT_TRUE(h->tap("menuToggle")) << h->lastTapProblem();
            h->advance(0.5);
            h->key();
            h->advance(0.5);
            ASSERT_TRUE(h.isShown("ringAlertExtra"));
            expectButtonsWhole(screen, "with the exit alert open");
            ASSERT_TRUE(h->tap("closeButton")) << h->lastTapProblem();
            h->advance(0.5);
        }
    }
}

// The six sizes a child meets most, and the shapes where the layouts change their ways: a
// square, and 5:4 and 4:3 held sideways.
INSTANTIATE_TEST_SUITE_P(Shapes, ButtonLayout,
                         ::testing::Values(Shape{480, 800}, Shape{768, 1024}, Shape{1024, 768},
                                           Shape{1080, 1920}, Shape{2048, 1536}, Shape{720, 1680},
                                           Shape{1024, 1024}, Shape{1280, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
