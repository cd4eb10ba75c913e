// Touch behaviour of menus, buttons and scroll views, driven through the director's input queue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"

namespace {

using eng::Button;
using eng::Director;
using eng::Menu;
using eng::MenuItem;
using eng::MenuItemImage;
using eng::ScrollView;
using eng::Size;
using eng::TouchPhase;
using eng::Vec2;

// A blank picture of the given size, known to the texture cache by a made-up name.
std::string picture(int w, int h) {
    // The name is derived from the size, so equal sizes share one texture: picture(40, 20) is
    // "ui-test-40x20.png" on each call. Tests can therefore also compare a control's image name
    // with another picture() call.
    std::string name = "ui-test-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    auto& cache = eng::TextureCache::instance();
    if (!cache.find(name)) cache.addTexture(name, eng::Texture::createEmpty(w, h));
    return name;
}

class UiControlsTest : public ::testing::Test {
  protected:
    // Tests with case tables call this again inside one test body to get a fresh scene, so it
    // resets the director and the counters itself and does not count on a newly built fixture.
    void SetUp() override {
        Director::getInstance()->reset();
        belowBegan = belowEnded = calls = 0;
        lastCalled = nullptr;
        scene = eng::Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Stands for the scene's own all-at-once listener, under every control.
        below = eng::EventListenerTouchAllAtOnce::create();
        below->onTouchesBegan = [this](const auto&) { ++belowBegan; };
        below->onTouchesEnded = [this](const auto&) { ++belowEnded; };
        eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(below, scene.get());
    }
    void TearDown() override { Director::getInstance()->reset(); }

    static void tick() { Director::getInstance()->tick(1.0 / 60); }
    static void advance(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.1 s gives 6.5, cut to 6 frames. Without
        // it a product just under 6 would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) tick();
    }
    static void touch(TouchPhase phase, Vec2 at) {
        // The touch is only queued here and takes effect in the tick that follows, so each phase
        // gets a frame of its own. The finger id is always 0: these tests use a single finger.
        Director::getInstance()->queueTouch(phase, 0, at);
        tick();
    }
    static void down(Vec2 at) { touch(TouchPhase::Began, at); }
    static void up(Vec2 at) { touch(TouchPhase::Ended, at); }
    static void tap(Vec2 at) {
        down(at);
        up(at);
    }
    // Moves from `from` to `to` in `steps` frames, the finger still down.
    static void slide(Vec2 from, Vec2 to, int steps = 10) {
        // Starts at 1 because the finger is already at `from`; the last step has factor 1 and
        // lands exactly on `to`. From x 100 to 300 in 10 steps the finger moves 20 px a frame.
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::Moved, from + (to - from) * (float(i) / steps));
    }
    static void drag(Vec2 from, Vec2 to) {
        down(from);
        slide(from, to);
        up(to);
    }

    // A menu with one 40x20 item at (100, 100) that counts its calls.
    std::shared_ptr<MenuItemImage> addMenuWithItem() {
        item = MenuItemImage::create(picture(40, 20), picture(40, 20), [this](MenuItem* it) {
            ++calls;
            lastCalled = it;
        });
        // Items are placed by their centre, so this one covers x 80..120 and y 90..110.
        item->setPosition(100, 100);
        menu = Menu::create({item});
        scene->addChild(menu);
        return item;
    }

  public:  // the case tables reach these
    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> below;
    int belowBegan = 0, belowEnded = 0;
    std::shared_ptr<Menu> menu;
    std::shared_ptr<MenuItemImage> item;
    int calls = 0;
    MenuItem* lastCalled = nullptr;
};

// ---- menus --------------------------------------------------------------------------------

TEST_F(UiControlsTest, MenuDefaultsToTheWholeScreenAtTheOrigin) {
    auto m = Menu::create();
    EXPECT_EQ(m->getPosition(), Vec2(0, 0));
    EXPECT_EQ(m->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(m->getContentSize(), Size(768, 1024));
}

TEST_F(UiControlsTest, TapOnAnItemCallsItBackAndHidesTheTouchFromListenersBelow) {
    addMenuWithItem();
    // Off the centre but still within x 80..120 and y 90..110.
    tap({115, 105});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastCalled, item.get());
    EXPECT_FALSE(item->isSelected());  // unselected before the call
    EXPECT_EQ(belowBegan, 0);
    EXPECT_EQ(belowEnded, 0);
}

TEST_F(UiControlsTest, TouchesTheMenuCannotTakeGoOnToTheListenersBelow) {
    struct Case {
        const char* name;
        std::function<void(UiControlsTest&)> arrange;
        Vec2 at;
    };
    // The first case taps at x 130, past the item's right edge at 120. The others tap its centre,
    // so only the changed state can make the menu refuse the touch.
    const std::vector<Case> cases = {
        {"outside the item", [](UiControlsTest&) {}, {130, 100}},
        {"disabled item", [](UiControlsTest& t) { t.item->setEnabled(false); }, {100, 100}},
        {"hidden item", [](UiControlsTest& t) { t.item->setVisible(false); }, {100, 100}},
        {"disabled menu", [](UiControlsTest& t) { t.menu->setEnabled(false); }, {100, 100}},
        {"hidden menu", [](UiControlsTest& t) { t.menu->setVisible(false); }, {100, 100}},
        {"hidden parent",
         [](UiControlsTest& t) {
             auto holder = eng::Node::create();
             // The fixture's own pointer keeps the menu alive while it has no parent, between this
             // call and the addChild below.
             t.menu->removeFromParent();
             holder->addChild(t.menu);
             t.scene->addChild(holder);
             holder->setVisible(false);
         },
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the menu or the item, so it starts from a new scene with zeroed
        // counters.
        SetUp();
        addMenuWithItem();
        c.arrange(*this);
        tap(c.at);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(belowBegan, 1);
        EXPECT_EQ(belowEnded, 1);
    }
}

TEST_F(UiControlsTest, AnInvisibleButOpaqueZeroItemStillTakesTaps) {
    // Opacity plays no part in hit testing; only visibility does, as the hidden cases above show.
    addMenuWithItem()->setOpacity(0);
    tap({100, 100});
    EXPECT_EQ(calls, 1);
}

TEST_F(UiControlsTest, ItemsAreHitInTheMenusOwnScaledSpace) {
    addMenuWithItem();
    item->setPosition(50, 50);
    item->setScale(1.5f);  // 60x30 around (50, 50) in the menu: x 20..80, y 35..65
    menu->setPosition(100, 50);
    menu->setScale(2);  // world x 140..260, y 120..180
    struct Case {
        Vec2 at;
        int calls;
    };
    // A touch is taken back into menu space by subtracting the position and halving. (250, 170)
    // becomes (75, 60), inside; (265, 170) becomes x 82.5, past 80; (200, 115) becomes y 32.5,
    // below 35. (50, 50) would hit only if the item's position were mistaken for a world position.
    const std::vector<Case> cases = {
        {{250, 170}, 1}, {{141, 121}, 1}, {{265, 170}, 0}, {{200, 115}, 0}, {{50, 50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.at.x << "," << c.at.y << ")");
        calls = 0;
        tap(c.at);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(UiControlsTest, TheTopmostEnabledItemTakesTheTap) {
    addMenuWithItem();
    int upperCalls = 0;
    auto upper = MenuItemImage::create(picture(40, 20), "", [&](MenuItem*) { ++upperCalls; });
    // Covers x 90..130 against 80..120 for the first item, so the taps at x 105 fall on both and
    // the higher z order decides.
    upper->setPosition(110, 100);
    menu->addChild(upper, 1);
    tap({105, 100});
    EXPECT_EQ(upperCalls, 1);
    EXPECT_EQ(calls, 0);

    // A disabled item is passed over and does not block the one beneath it.
    upper->setEnabled(false);
    tap({105, 100});
    EXPECT_EQ(upperCalls, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiControlsTest, MovingOffThePressedItemUnselectsItAndOnlyAReleaseOnItCalls) {
    addMenuWithItem();
    auto other = MenuItemImage::create(picture(40, 20), "", [this](MenuItem*) { ++calls; });
    other->setPosition(100, 200);
    menu->addChild(other);

    down({100, 100});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item.get());
    slide({100, 100}, {300, 100});
    // The item is let go as soon as the finger leaves it, before any release.
    EXPECT_FALSE(item->isSelected());
    up({300, 100});
    EXPECT_EQ(calls, 0);

    // Off and back on.
    down({100, 100});
    slide({100, 100}, {300, 100});
    slide({300, 100}, {105, 100});
    EXPECT_TRUE(item->isSelected());
    up({105, 100});
    EXPECT_EQ(calls, 1);

    // A press that ends on another item calls neither.
    down({100, 100});
    slide({100, 100}, {100, 200});
    // The press belongs to the item it began on, so another item under the finger is not even
    // highlighted.
    EXPECT_FALSE(other->isSelected());
    up({100, 200});
    // The count runs on through the test: the 1 comes from the press that went off and back on.
    EXPECT_EQ(calls, 1);
}

TEST_F(UiControlsTest, DisablingTheMenuMidPressLetsTheItemGo) {
    addMenuWithItem();
    down({100, 100});
    menu->setEnabled(false);
    // Checked before the release: disabling drops the selection at once, so the release that
    // follows finds nothing to call.
    EXPECT_FALSE(item->isSelected());
    up({100, 100});
    EXPECT_EQ(calls, 0);
}

TEST_F(UiControlsTest, ChangingTheNormalImageChangesTheItemsSize) {
    addMenuWithItem();
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_TRUE(item->setNormalImage(picture(80, 60)));
    EXPECT_EQ(item->getContentSize(), Size(80, 60));
    EXPECT_EQ(item->getNormalImage(), picture(80, 60));
    // At 80x60 around (100, 100) the item covers x 60..140 and y 70..130.
    tap({135, 125});  // inside the bigger picture, outside the old one
    EXPECT_EQ(calls, 1);

    // A picture that cannot be found is refused and the item keeps its old picture and size;
    // create() gives null for the same reason.
    EXPECT_FALSE(item->setNormalImage("no-such-picture.png"));
    EXPECT_EQ(item->getContentSize(), Size(80, 60));
    EXPECT_EQ(MenuItemImage::create("no-such-picture.png", ""), nullptr);
}

TEST_F(UiControlsTest, AnItemThatRemovesItsMenuFromItsCallbackIsSafe) {
    addMenuWithItem();
    // Drops the scene's and the fixture's hold on the menu and the item while the menu is still
    // handling the release. Both have to stay valid until the callback has returned.
    item->setCallback([this](MenuItem*) {
        ++calls;
        menu->removeFromParent();
        menu.reset();
        item.reset();
    });
    tap({100, 100});
    EXPECT_EQ(calls, 1);
    tap({100, 100});
    EXPECT_EQ(calls, 1);
    // Only the second tap gets through to the scene's listener; the first was swallowed by the
    // menu that then went away.
    EXPECT_EQ(belowBegan, 1);
}

// ---- buttons ------------------------------------------------------------------------------

class ButtonTest : public UiControlsTest {
  protected:
    // Builds on the base set-up, which has to run first because the button is added to its new
    // scene. Being virtual, it also runs when a case loop calls SetUp(), so each case gets an
    // untouched button.
    void SetUp() override {
        UiControlsTest::SetUp();
        clicks = 0;
        button = Button::create(picture(60, 40));
        button->setPosition(200, 200);  // x 170..230, y 180..220
        button->addClickEventListener([this](Button*) { ++clicks; });
        scene->addChild(button);
    }
    std::shared_ptr<Button> button;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOnIt) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, moved through the rest, up at the last
        int clicks;
    };
    const std::vector<Case> cases = {
        {"tap", {{200, 200}}, 1},
        {"slide within", {{175, 185}, {225, 215}}, 1},
        {"slide off", {{200, 200}, {300, 200}}, 0},
        {"off and back", {{200, 200}, {300, 200}, {210, 205}}, 1},
        {"began beside it", {{240, 200}, {200, 200}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        down(c.path.front());
        // A path with a single point skips this loop and is a plain tap. In the last case the
        // press starts at x 240, past the right edge at 230, so releasing on the button is not
        // enough for a click.
        for (size_t i = 1; i < c.path.size(); ++i) slide(c.path[i - 1], c.path[i], 3);
        up(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, SwallowsItsTouchesAndPassesOthersOn) {
    tap({200, 200});
    EXPECT_EQ(belowBegan, 0);
    tap({100, 100});
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(ButtonTest, GrowsByItsZoomWhilePressed) {
    button->setScale(2);
    // The zoom is relative to the button's own scale: 2 grows by a tenth of itself to 2.2, not to
    // 2.1.
    button->setZoomScale(0.1f);
    down({200, 200});
    // Six frames, enough for the change of scale to finish before it is compared.
    advance(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 2.2f);
    EXPECT_TRUE(button->isHighlighted());
    slide({200, 200}, {400, 200}, 2);  // off: back to rest while still held
    advance(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    slide({400, 200}, {200, 200}, 2);
    advance(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 2.2f);
    up({200, 200});
    advance(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WithoutZoomItKeepsItsScale) {
    // No zoom is set here, so the press must leave the scale at 1.5 instead of returning it to 1.
    button->setScale(1.5f);
    down({200, 200});
    advance(0.1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.5f);
    up({200, 200});
}

TEST_F(ButtonTest, ADisabledOrTouchlessButtonIgnoresTheFinger) {
    const std::vector<std::pair<const char*, std::function<void(Button&)>>> cases = {
        {"disabled", [](Button& b) { b.setEnabled(false); }},
        {"touch off", [](Button& b) { b.setTouchEnabled(false); }},
        {"hidden", [](Button& b) { b.setVisible(false); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        // The previous case left its button disabled, untouchable or hidden, so a new one is
        // needed.
        SetUp();
        arrange(*button);
        tap({200, 200});
        EXPECT_EQ(clicks, 0);
        // A button that ignores the finger must not swallow it either.
        EXPECT_EQ(belowBegan, 1);
    }
}

TEST_F(ButtonTest, DisabledWhilePressedItDoesNotClick) {
    down({200, 200});
    // The press has already been accepted, so the release must look at the state again and not
    // only at where the finger is.
    button->setEnabled(false);
    up({200, 200});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ANewPictureChangesItsSizeAndHitArea) {
    EXPECT_TRUE(button->loadTextureNormal(picture(100, 100)));
    EXPECT_EQ(button->getContentSize(), Size(100, 100));
    // The new picture covers 150..250 both ways; the old hit area ended at x 230 and y 220.
    tap({245, 245});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->loadTextureNormal("no-such-picture.png"));
    EXPECT_EQ(button->getContentSize(), Size(100, 100));
    EXPECT_EQ(Button::create("no-such-picture.png"), nullptr);
}

TEST_F(ButtonTest, ATurnedButtonIsHitOnItsPictureNotItsBox) {
    // Turned back by 45 degrees, the first tap's offset (28, 18) from the centre has a part of
    // 32.5 along one picture axis, more than either half size of 30 and 20. The second tap's
    // offset (0, 25) gives 17.7 along both axes, which is inside.
    button->setRotation(45);
    // The corner of the upright box is outside the turned picture.
    tap({228, 218});
    EXPECT_EQ(clicks, 0);
    tap({200, 225});  // above the upright box, inside the turned picture
    EXPECT_EQ(clicks, 1);
}

// ---- scroll views -------------------------------------------------------------------------

// A horizontal view at (100, 100) showing 300x200 of a 1000x200 list, with a button at (50, 100)
// of the list (world (150, 200)) and one far along at (900, 100).
class ScrollViewTest : public UiControlsTest {
  protected:
    void SetUp() override {
        UiControlsTest::SetUp();
        clicks = farClicks = 0;
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setContentSize({300, 200});
        view->setInnerContainerSize({1000, 200});
        view->setPosition(100, 100);
        view->setScrollBarEnabled(false);
        button = Button::create(picture(80, 80));
        // Children are placed in list coordinates. World x is 100 plus list x plus the container's
        // x, so this button starts at 150 and the far one at 1000.
        button->setPosition(50, 100);
        button->addClickEventListener([this](Button*) { ++clicks; });
        view->addChild(button);
        far = Button::create(picture(80, 80));
        far->setPosition(900, 100);
        far->addClickEventListener([this](Button*) { ++farClicks; });
        view->addChild(far);
        scene->addChild(view);
    }
    // 0 shows the start of the list; the value falls as the list moves left, down to 300 - 1000 =
    // -700 at its end.
    float innerX() const { return view->getInnerContainerPosition().x; }

    std::shared_ptr<ScrollView> view;
    std::shared_ptr<Button> button, far;
    int clicks = 0, farClicks = 0;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    // addChild() on the view hands the node to the inner container, and getChildren() reports the
    // container's children, so callers need not know about the extra level.
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildren().size(), 2u);
    EXPECT_EQ(view->getInnerContainerSize(), Size(1000, 200));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ATapClicksTheChildButtonAndDoesNotScroll) {
    tap({150, 200});
    EXPECT_EQ(clicks, 1);
    // The press and release are at the same point, so the button must get its click although the
    // view is watching the touch as well.
    EXPECT_EQ(innerX(), 0);
    EXPECT_EQ(belowBegan, 0);  // the view swallows what happens inside it
}

TEST_F(ScrollViewTest, ADragScrollsAndTheButtonItBeganOnDoesNotClick) {
    // The button moves with the finger, so the release lands on it again: only the cancelled
    // press keeps it from clicking.
    drag({180, 200}, {120, 200});
    // The button covered x 110..190 and now covers 50..130, so the finger ends on it at 120.
    EXPECT_EQ(innerX(), -60);
    EXPECT_EQ(clicks, 0);
    // The finger may leave the window and the view still follows it.
    drag({350, 200}, {30, 200});
    // Offsets add up over drags: -60 from the first and -320 from this one.
    EXPECT_EQ(innerX(), -380);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(farClicks, 0);
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(ScrollViewTest, SmallWobblesAndCrossMovesStayTaps) {
    struct Case {
        const char* name;
        Vec2 to;
    };
    // Both paths end on the button, which covers x 110..190 and y 160..240. 8 px is too short to
    // start a scroll, and a move across the view's direction does not count towards one.
    const std::vector<Case> cases = {{"8 px along", {158, 200}}, {"30 px across", {150, 230}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        drag({150, 200}, c.to);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(innerX(), 0);
    }
}

TEST_F(ScrollViewTest, WithoutBounceTheListStopsAtItsEnds) {
    // Pulls the start of the list to the right, where there is nothing more to show.
    drag({200, 150}, {350, 150});
    EXPECT_EQ(innerX(), 0);
    // Each drag asks for 270 px, so three ask for 810 and the last one is cut short at the limit
    // of 700.
    drag({380, 150}, {110, 150});
    drag({380, 150}, {110, 150});
    drag({380, 150}, {110, 150});
    EXPECT_EQ(innerX(), -700);  // 1000 wide list, 300 wide window
    // The far button now shows at world (100 + 900 - 700, 200).
    tap({300, 200});
    EXPECT_EQ(farClicks, 1);
}

TEST_F(ScrollViewTest, WithBounceItOverscrollsAndSpringsBack) {
    view->setBounceEnabled(true);
    down({200, 150});
    slide({200, 150}, {300, 150});
    EXPECT_GT(innerX(), 0);
    EXPECT_LT(innerX(), 100);  // pulled past the end it moves slower than the finger
    up({300, 150});
    // Remembered at the release, so the check after six frames can tell a list on its way back
    // from one that stands still or has jumped to the end.
    float released = innerX();
    advance(0.1);
    EXPECT_GT(innerX(), 0);
    EXPECT_LT(innerX(), released);
    advance(0.25);
    // The spring must land exactly on the end and not just near it, 21 frames after the release.
    EXPECT_EQ(innerX(), 0);

    // Within the ends it follows the finger and stays put.
    drag({300, 150}, {200, 150});
    // Half a second after the release the list must not have glided on.
    advance(0.5);
    EXPECT_EQ(innerX(), -100);
}

TEST_F(ScrollViewTest, ControlsOutsideTheWindowCannotBeTouched) {
    tap({1000, 200});  // where the far button is, clipped away
    EXPECT_EQ(farClicks, 0);
    // The window ends at x 400, so neither the button nor the view claims this touch and it goes
    // on to the scene.
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(ScrollViewTest, ADisabledViewTakesNoTouchesForItselfOrItsChildren) {
    view->setEnabled(false);
    tap({150, 200});
    drag({300, 200}, {150, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(innerX(), 0);
    // One from the tap and one from the start of the drag.
    EXPECT_EQ(belowBegan, 2);
}

TEST_F(ScrollViewTest, WithTouchOffItDoesNotScrollButItsButtonsWork) {
    view->setTouchEnabled(false);
    // Starts at x 300, clear of the button, so only the view itself could react.
    drag({300, 200}, {150, 200});
    EXPECT_EQ(innerX(), 0);
    tap({150, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ADragAlsoCancelsAMenuItemInsideTheView) {
    auto inner = MenuItemImage::create(picture(80, 80), "", [this](MenuItem*) { ++calls; });
    inner->setPosition(150, 100);  // world (250, 200)
    auto list = Menu::create({inner});
    view->addChild(list);
    // The list moves 100 px with the finger, so the release at x 150 lands on the item again; only
    // the cancelled press keeps it from being called.
    drag({250, 200}, {150, 200});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(innerX(), -100);
    tap({150, 200});  // the item has moved under the finger
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollViewTest, AVerticalListStartsAtItsTopAndDragsUpToShowMore) {
    auto list = ScrollView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContentSize({200, 300});
    list->setInnerContainerSize({200, 800});
    list->setPosition(500, 100);
    scene->addChild(list);
    // World y grows upwards, so showing the top of an 800 high list in a 300 high window takes an
    // offset of 300 - 800 = -500.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -500));  // top edge at the window's top
    drag({600, 200}, {650, 350});                                 // across moves are ignored
    // The finger rose by 150, taking -500 to -350; its 50 px sideways left x at 0.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -350));
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -500));
    list->jumpToBottom();
    // At 0 the list's bottom edge meets the window's.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TheInnerContainerIsNeverSmallerThanTheWindow) {
    view->setInnerContainerSize({100, 50});
    // Both sides are raised to the window's, 100 to 300 and 50 to 200. With equal sizes there is
    // no room to scroll, so the drag below changes nothing.
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 200));
    drag({350, 150}, {150, 150});
    EXPECT_EQ(innerX(), 0);
}

TEST_F(ScrollViewTest, AScaledViewScrollsInItsOwnUnits) {
    view->setScale(2);  // about its bottom-left corner: the window covers world x 100..700
    drag({400, 200}, {200, 200});
    // The finger moved 200 world px, which at scale 2 is 100 of the view's own units.
    EXPECT_EQ(innerX(), -100);
}

}  // namespace
