/*
 * These tests feed hand-made SDL events to a surface and check what the game side gets out of
 * them. A test pushes events onto SDL's queue, the surface's pumpEvents reads them, and a director
 * tick follows where the scene's listeners or the message box are involved. The listeners write
 * each touch and key release to one list of strings, so a single comparison checks kind, id, place
 * and order. Message boxes, lifecycle callbacks and quitting are checked through the surface and
 * the director instead. The surface is shared by the tests of a suite, so callbacks put on it have
 * to be taken off again.
 */
#include "engine/window/SdlGLSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/window/MessageBoxPopup.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::SdlGLSurface;
using eng::Size;

// Both sides have to be positive and the whole text has to be used up: "768x1024 " fails for its
// trailing space alone, and "0x1024" for its zero width.
TEST(SurfaceSizeTest, ParsesWidthByHeight) {
    const struct {
        const char* text;
        std::optional<Size> size;
    } cases[] = {
        {"768x1024", Size(768, 1024)}, {"1x1", Size(1, 1)},         {"0x1024", std::nullopt},
        {"-768x1024", std::nullopt},   {"768", std::nullopt},       {"768x", std::nullopt},
        {"768x1024x2", std::nullopt},  {"768x1024 ", std::nullopt}, {"wide", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlGLSurface::parseSize(c.text), c.size) << c.text;
}

// Adds a touch listener and a key listener to the fresh scene of each test and runs it. The push
// helpers only queue events; nothing reaches the log until the surface is pumped.
class SurfaceEventsTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the scene is used.
        if (IsSkipped()) return;
        auto listener = eng::EventListenerTouchAllAtOnce::create();
        // Makes one callback per phase. The inner lambda copies the `phase` pointer, which stays
        // valid because it points to a string literal.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& touches) {
                // One line per touch, such as "began 0 10,100": phase, id, then the location with
                // its fractions cut off.
                for (auto* t : touches) {
                    seen.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                                   std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                                   std::to_string(static_cast<int>(t->getLocation().y)));
                }
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener,
                                                                                scene.get());
        auto keys = eng::EventListenerKeyboard::create();
        // Other keys are logged too, so a key that should have been ignored shows up as an extra
        // entry.
        keys->onKeyReleased = [this](eng::KeyCode k) {
            seen.push_back(k == eng::KeyCode::Back ? "back released" : "other key released");
        };
        eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, scene.get());
        eng::Director::getInstance()->runWithScene(scene);
    }

    // Takes window coordinates, with y counted down from the top. The zeroed event leaves `which`
    // at 0, so it does not look like a mouse event SDL made from a touch.
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y down from the top. The
    // default device is an arbitrary id; what matters is that it differs from SDL_MOUSE_TOUCHID.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y,
                           SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void pushKeyUp(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // Empties SDL's queue through the surface first, then runs one frame, so the tick comes after
    // all the queued input.
    void deliver() {
        harness->surface().pumpEvents();
        eng::Director::getInstance()->tick(1.0 / 60);
    }

    // Starts empty in each test, since gtest builds a new fixture object every time.
    std::vector<std::string> seen;
};

// Only the left button makes a touch, and motion counts only while it is held: six events go in
// and three entries come out. The release at window y 0 becomes 120, the full height.
TEST_F(SurfaceEventsTest, LeftButtonIsFingerZeroWithTheOriginAtTheBottom) {
    pushMotion(5, 5);  // not held: no touch
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushMotion(30, 40);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 0);
    pushMotion(60, 60);
    deliver();
    // The surface is 160x120: window y 20 is 100 up from the bottom.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 0 10,100", "moved 0 30,80", "ended 0 50,120"}));
}

// Ids are handed out from the lowest free one: 1001 gets 0 and 2002 gets 1, and once 2002 is
// lifted 5005 gets 1 again. Positions are scaled and flipped, so (0.75, 0.25) becomes 0.75 * 160 =
// 120 and (1 - 0.25) * 120 = 90.
TEST_F(SurfaceEventsTest, FingersKeepTheirOwnIdsAndTheMouseSdlMakesOfThemIsIgnored) {
    pushFinger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    // What SDL makes up from that finger: already seen as a finger.
    SDL_Event fake{};
    // Built by hand because pushButton does not set `which`, the field that marks a mouse event as
    // made from a touch.
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&fake);
    pushFinger(SDL_FINGERDOWN, 2002, 0.75f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // the mouse as a touch
    pushFinger(SDL_FINGERUP, 2002, 0.75f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 4004, 0.5f, 0.5f);  // never went down
    pushFinger(SDL_FINGERDOWN, 5005, 1.0f, 1.0f);    // the free id again
    pushFinger(SDL_FINGERUP, 1001, 0.5f, 0.75f);
    pushFinger(SDL_FINGERUP, 5005, 1.0f, 1.0f);
    deliver();
    // The surface is 160x120, in screen pixels with the origin at the bottom.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 40,60", "began 1 120,90", "moved 0 80,60",
                                              "ended 1 120,60", "began 1 160,0", "ended 0 80,30",
                                              "ended 1 160,0"}));
}

// The mouse and the fingers share one set of ids. The held button has 0, so the finger gets 1 and
// keeps it after the button is released.
TEST_F(SurfaceEventsTest, AFingerBesideTheHeldMouseIsNotFingerZero) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushFinger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    pushFinger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    deliver();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 10,100", "began 1 80,60", "ended 0 10,100",
                                              "ended 1 80,60"}));
}

// Follows two queued boxes through a stray tap, a press that slides off OK, the back key and a
// proper tap on OK. The log is compared only at the end, so any input leaking to the game in
// between would show there.
TEST_F(SurfaceEventsTest, AMessageBoxTakesThePointerAndBackKeyUntilClosedAndTheNextWaits) {
    auto& surface = harness->surface();
    surface.setMessageBoxFont(std::string(PANCAKE_RESOURCES) + "/Arial_Rounded_MT_Bold.ttf");
    // Window positions of a point in visible pixels (160x120, y up).
    auto tapAt = [](eng::Vec2 p) {
        // Turns a point with y up back into window coordinates with y down: {30, 30} is pushed at
        // window y 90 and logged as 30,30 again.
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(p.x), 120 - int(p.y));
        pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, int(p.x), 120 - int(p.y));
    };
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);  // the game holds finger 0
    // Pumped before the box is shown, so that this press belongs to the game. Left in the queue,
    // it would be read with the box already up.
    harness->surface().pumpEvents();
    // The second call neither replaces the first box nor stacks on it: the title checked below is
    // still the first one.
    surface.showMessageBox("No Ad to show", "");
    surface.showMessageBox("No connection to store",
                           "Please check your internet connection and try again");
    ASSERT_NE(surface.messageBox(), nullptr);
    EXPECT_EQ(surface.messageBox()->title(), "No Ad to show");
    eng::Rect ok = surface.messageBox()->okButtonArea();
    eng::Rect panel = surface.messageBox()->panelArea();

    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);  // already let go
    tapAt({5, 5});                                           // beside the box
    // A press on OK is not enough to close the box; the release has to land on the button as well.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(ok.midX()), 120 - int(ok.midY()));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1);  // slid off OK: still up
    deliver();
    ASSERT_NE(surface.messageBox(), nullptr);
    EXPECT_EQ(surface.messageBox()->title(), "No Ad to show");

    pushKeyUp(SDLK_ESCAPE);  // closes the first; the game hears no back key
    deliver();
    ASSERT_NE(surface.messageBox(), nullptr);
    EXPECT_EQ(surface.messageBox()->message(),
              "Please check your internet connection and try again");
    // It is drawn over the frame: the dimmed game around a light panel with its button.
    auto frame = harness->tick(1.0 / 60);
    // Read again because a different box is up now, with a message the first one did not have.
    ok = surface.messageBox()->okButtonArea();
    panel = surface.messageBox()->panelArea();
    // Sampled just inside the edges, away from the middle of the button and of the panel where
    // text would be.
    eng::Color4B button = frame.at(int(ok.minX()) + 1, int(ok.midY()));
    eng::Color4B card = frame.at(int(panel.minX()) + 1, int(panel.maxY()) - 1);
    eng::Color4B dimmed = frame.at(2, 2);
    // The colour checks are loose bounds, not exact values. Channels are widened to int in the
    // sums, so adding 100 or subtracting 300 cannot wrap around.
    EXPECT_GT(button.r, button.b + 100) << render_test::describe(button);
    EXPECT_GT(card.b, 200) << render_test::describe(card);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, card.r + card.g + card.b - 300)
        << render_test::describe(dimmed);

    tapAt(ok.center());
    deliver();
    EXPECT_EQ(surface.messageBox(), nullptr);
    tapAt({30, 30});  // the game has the pointer back
    deliver();
    // Just the first press with its end and the last tap: nothing from the taps on or beside the
    // boxes, and no "back released".
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 10,100", "ended 0 10,100", "began 0 30,30",
                                              "ended 0 30,30"}));
    // The director is one shared instance that outlives this test, so its overlay is cleared here.
    eng::Director::getInstance()->setOverlay(nullptr);
}

class MessageBoxLayout : public render_test::RenderTest {};

// The box is laid out in points of a 768x1024 screen times the smaller of the two scales, so it
// fits a screen of either shape; its OK button is 220 x 78 of those points.
TEST_F(MessageBoxLayout, SizedByTheSmallerScaleAndWholeOnTheScreen) {
    // For 160x120 the scales are 160/768 = 0.208 and 120/1024 = 0.117; the smaller gives 220 *
    // 0.117 = 25.78 and 78 * 0.117 = 9.14. For 480x800 the width's 0.625 is smaller than 0.781 and
    // gives 137.5 by 48.75.
    const struct {
        eng::Size visible;
        float okWidth, okHeight;
    } cases[] = {
        {{160, 120}, 25.78f, 9.14f},  // landscape: the height's scale
        {{2048, 1536}, 330, 117},
        {{480, 800}, 137.5f, 48.75f},  // portrait: the width's scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.visible.width)) + "x" +
                     std::to_string(int(c.visible.height)));
        // The visible size is passed in directly, so shapes other than the harness's own 160x120
        // can be laid out without another surface.
        auto box = eng::MessageBoxPopup::create(
            "No connection to store", "Please check your internet connection and try again",
            std::string(PANCAKE_RESOURCES) + "/Arial_Rounded_MT_Bold.ttf", c.visible);
        ASSERT_NE(box, nullptr);
        eng::Rect ok = box->okButtonArea(), panel = box->panelArea();
        EXPECT_NEAR(ok.size.width, c.okWidth, 0.05f);
        EXPECT_NEAR(ok.size.height, c.okHeight, 0.05f);
        EXPECT_GE(panel.minX(), 0);
        EXPECT_GE(panel.minY(), 0);
        EXPECT_LE(panel.maxX(), c.visible.width);
        EXPECT_LE(panel.maxY(), c.visible.height);
        // Two opposite corners are enough: if both are inside the panel, the whole button is.
        EXPECT_TRUE(panel.containsPoint(ok.origin) && panel.containsPoint({ok.maxX(), ok.maxY()}));
    }
}

// Four keys are released and exactly three entries are expected, so the letter key must not arrive
// even as "other key released".
TEST_F(SurfaceEventsTest, BackKeysAreReleasedBackAndOthersAreIgnored) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_BACKSPACE, SDLK_a}) pushKeyUp(key);
    deliver();
    EXPECT_EQ(seen, std::vector<std::string>(3, "back released"));
}

// The surface has to remember whether it is in the background: the second minimise and the restore
// that comes first make no call.
TEST_F(SurfaceEventsTest, MinimisingAndRestoringCallTheLifecycleOnceEach) {
    std::vector<std::string> calls;
    harness->surface().setLifecycleCallbacks([&] { calls.push_back("background"); },
                                             [&] { calls.push_back("foreground"); });
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // not in the background: nothing
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    harness->surface().pumpEvents();
    // The callbacks hold a reference to the local `calls` while the surface lives on after this
    // test, so they are removed before it goes.
    harness->surface().setLifecycleCallbacks(nullptr, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
}

// A phone's SDL reports going away before the GL context goes (the loop stops and render targets
// are read back then) and coming back once the context is there again.
TEST_F(SurfaceEventsTest, AppEventsCallTheLifecycleWhileTheContextIsThere) {
    // Of the four events only WILLENTERBACKGROUND and DIDENTERFOREGROUND make a call. The other
    // two come when the context is already gone or not yet back, and are expected to stay silent.
    const struct {
        const char* name;
        std::vector<Uint32> events;
        std::vector<std::string> calls;
    } cases[] = {
        {"will go", {SDL_APP_WILLENTERBACKGROUND}, {"background"}},
        {"gone already", {SDL_APP_DIDENTERBACKGROUND}, {}},
        {"a whole pause",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
          SDL_APP_DIDENTERFOREGROUND},
         {"background", "foreground"}},
        {"not back yet",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND},
         {"background"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        harness->surface().setLifecycleCallbacks([&] { calls.push_back("background"); },
                                                 [&] { calls.push_back("foreground"); });
        for (Uint32 type : c.events) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        }
        harness->surface().pumpEvents();
        // Back in the foreground for the next case.
        SDL_Event back{};
        // The "will go" and "not back yet" cases end in the background, where the next case's
        // background event would not count as a change.
        back.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&back);
        // Swapped before the pump so that this return is not recorded; otherwise "will go" would
        // end with an extra "foreground".
        harness->surface().setLifecycleCallbacks([] {}, [] {});
        harness->surface().pumpEvents();
        harness->surface().setLifecycleCallbacks(nullptr, nullptr);
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

// Pumping alone has to end the director; no tick is run in between.
TEST_F(SurfaceEventsTest, QuitEndsTheDirector) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    harness->surface().pumpEvents();
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

}  // namespace
