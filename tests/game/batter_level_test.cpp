#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "scenes/cooking/Pancake_Level1.h"
#include "support/Harness.h"

// The batter level played through the game harness on a 768 x 1024 screen (sx = sy = smin = 1,
// so design points are screen points).
namespace {

constexpr double kFrame = 1.0 / 60;
const eng::Vec2 kBowl{236, 453};      // the hidden drop area on the bowl's rim
const eng::Vec2 kAway{420, 800};      // over the wall, far from the bowl
const eng::Vec2 kToolRest{593, 346};  // where every ingredient waits to be taken

Pancake_Level1* level() {
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Pancake_Level1*>(scene->getChildren().at(0).get());
}

// Any node of the level, seen or not.
eng::Sprite* sprite(const std::string& name) {
    auto* l = level();
    return l ? dynamic_cast<eng::Sprite*>(l->findDescendantByName(name)) : nullptr;
}

std::string picture(const std::string& name) {
    auto* s = sprite(name);
    return s ? s->getFileName() : std::string("<no " + name + ">");
}

void expectAt(const std::string& name, eng::Vec2 p, const char* when) {
    auto* s = sprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_NEAR(s->getPositionX(), p.x, 0.01) << name << " " << when;
    EXPECT_NEAR(s->getPositionY(), p.y, 0.01) << name << " " << when;
}

class BatterLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        h.start();
        h.enter("onPancake_Level1");
        h->advance(0.5);  // the flour has come in and the hint hand points at it
    }

    eng::Vec2 centre(const std::string& name) {
        eng::Vec2 p;
        EXPECT_TRUE(h->centreOf(name, p)) << name;
        return p;
    }
    // Times (clock) at which an effect started, and whether it looped.
    std::vector<double> plays(const std::string& file, bool* looped = nullptr) {
        std::vector<double> t;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "play" && e.field("file") == file) {
                t.push_back(e.t);
                if (looped) *looped = e.field("loop") == "true";
            }
        return t;
    }
    std::vector<double> stopsAll() {
        std::vector<double> t;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "stop-all") t.push_back(e.t);
        return t;
    }
    int buttonSounds() { return h.soundCount("effect", "play", "button.mp3"); }

    // Takes the tool and lets it meet the drop area in one move; returns the clock of the drop.
    double dropOnBowl(const std::string& name) {
        h->down(centre(name));
        h->move(kBowl, kFrame);
        double dropped = h->clock();
        h->up();
        return dropped;
    }
    // Pours a tool and waits until the next one is there and touches are back.
    void pour(const std::string& name) {
        dropOnBowl(name);
        h->advance(8.5);
    }
    void pourAll() {
        for (const char* tool :
             {"flourContainer", "milkContainer", "sugarBowl", "bakingPowderContainer"})
            pour(tool);
    }
    void crackBothEggs() {
        dropOnBowl("plateEgg1");
        h->advance(3.5);
        dropOnBowl("plateEgg2");
        h->advance(5.5);  // the mixer comes down after the second egg
    }
    // Moves the held finger to and fro across the stir area for `seconds`.
    void stir(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 0.5) {
            bool right = static_cast<int>(done / 0.5) % 2 == 0;
            h->move(right ? eng::Vec2{330, 470} : eng::Vec2{190, 470}, 0.5);
        }
    }

    Harness h;
};

TEST_F(BatterLevel, PlayedByDragsFromTheFirstToolToTheStoveLevel) {
    struct Pour {
        const char* tool;
        std::vector<const char*> layers;
    } pours[] = {{"flourContainer", {"bowlFlour"}},
                 {"milkContainer", {"bowlMilkLower", "bowlMilk"}},
                 {"sugarBowl", {"bowlSugar"}},
                 {"bakingPowderContainer", {"bowlBakingPowder"}}};
    for (const auto& p : pours) {
        expectAt(p.tool, kToolRest, "waiting");
        pour(p.tool);
        for (const char* layer : p.layers) EXPECT_EQ(sprite(layer)->getOpacity(), 255) << layer;
        expectAt(p.tool, {1393, 346}, "after its pour");
        EXPECT_EQ(h->find("nextButton"), nullptr);
    }
    expectAt("eggPlate", kToolRest, "waiting");
    crackBothEggs();
    EXPECT_EQ(plays("crack_egg.mp3").size(), 2u);
    expectAt("mixer", {260, 464}, "down in the bowl");
    EXPECT_EQ(h->find("nextButton"), nullptr);

    h->down(centre("mixer"));
    stir(15.5);  // six advances, three seconds apart
    h->up();
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_6.png");
    EXPECT_EQ(h->find("nextButton"), nullptr);  // the bowl is still rising
    h->advance(2.1);
    auto* next = dynamic_cast<eng::MenuItemImage*>(h->find("nextButton"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    expectAt("bowlBack", {384, 512}, "risen to the middle");
    EXPECT_NEAR(sprite("bowlFront")->getScale(), 1.2, 1e-4);
    expectAt("mixer", {1028, 576}, "gone");
    bool ribbons = false;  // they fall from the wall's top edge
    for (const auto& c : sprite("background")->getChildren())
        ribbons |=
            c->describeContent() == "ribbon_fall.plist" && c->getPosition() == eng::Vec2(384, 1024);
    EXPECT_TRUE(ribbons);

    int buttons = buttonSounds();
    ASSERT_TRUE(h->tap("nextButton"));
    h->advance(0.1);
    h->tap("nextButton");  // during the press: the button is already off
    EXPECT_EQ(buttonSounds(), buttons + 1);
    h->advance(0.3);
    EXPECT_EQ(AlertIndexEx, 199);
    EXPECT_EQ(loadingScreenTag, 12);
    h->advance(1);
    EXPECT_EQ(h->sceneName(), "Pancake_Level2");
}

}  // namespace
