// The grown-ups' gate in a real window: the mouse is the finger and Escape the back key. It needs
// a display (CI runs it under xvfb-run); without one it skips.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "alerts/ParentalGate.h"
#include "app/GameSession.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/window/SdlGLSurface.h"
#include "hosts/desktop/DesktopHost.h"
#include "render/support/RenderHarness.h"

namespace {

class GateWindow : public ::testing::Test {
  protected:
    static constexpr int kWidth = 480, kHeight = 640;

    void SetUp() override {
        if (!render_test::hasDisplay()) GTEST_SKIP() << "no display";
        std::string why;
        surface = render_test::openWindow(kWidth, kHeight, &why);
        ASSERT_TRUE(surface) << why;
        GameOptions game;
        game.view = surface;
        game.width = kWidth;
        game.height = kHeight;
        game.parentalGate = true;
        session = std::make_unique<GameSession>(game);
        ASSERT_TRUE(session->start());
        run(14.6);  // the title is awake and its buttons have landed
    }
    void TearDown() override { session.reset(); }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += GameSession::kFrame) {
            surface->pumpEvents();
            session->frame();
        }
    }
    // A left click on the centre of the named node, in window pixels (y down).
    void click(const std::string& name) {
        eng::Node* node = session->find(name);
        ASSERT_NE(node, nullptr) << name;
        eng::Vec2 at = node->getWorldBoundingBox().center();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(kHeight - at.y);
            SDL_PushEvent(&e);
            run(2 * GameSession::kFrame);
        }
    }
    void escape() {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        run(0.1);
    }
    ParentalGate* gate() {
        for (const auto& child : eng::Director::getInstance()->getCurrentScene()->getChildren())
            if (auto* g = dynamic_cast<ParentalGate*>(child.get())) return g;
        return nullptr;
    }

    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<GameSession> session;
};

TEST_F(GateWindow, ClicksAnswerItAndEscapeClosesIt) {
    click("rateButton");
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(session->host().callCount("showMoreApps"), 0);
    escape();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(session->find("ringAlertExtra"), nullptr) << "Escape went to the gate only";

    run(0.5);
    click("rateButton");
    ASSERT_NE(gate(), nullptr);
    for (char digit : std::to_string(gate()->answer())) click(std::string("gateKey") + digit);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(session->host().callCount("showMoreApps"), 1);
}

}  // namespace
