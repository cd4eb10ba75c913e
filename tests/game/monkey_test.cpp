#include <gtest/gtest.h>

#include <random>

#include "engine/Director.h"
#include "game/GameState.h"
#include "support/Harness.h"

namespace {

// A small child let loose on each screen: taps, drags, held fingers and back keys at random
// places and moments. The game must keep running a scene, whatever it is by then.
void playRandomly(Harness& h, std::mt19937& random, double seconds) {
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024), pause(0.05f, 0.8f);
    std::uniform_int_distribution<int> what(0, 24);
    double until = h->clock() + seconds;
    while (h->clock() < until && !eng::Director::getInstance()->isEnded()) {
        eng::Vec2 a(x(random), y(random)), b(x(random), y(random));
        switch (what(random)) {
            case 0:
                h->key();
                break;
            case 1:
            case 2:
                h->drag(a, b, pause(random));
                break;
            case 3:
                h->down(a);
                h->advance(pause(random) * 3);
                h->up();
                break;
            default:
                h->tap(a);
                break;
        }
        h->advance(pause(random));
        ASSERT_NE(eng::Director::getInstance()->getCurrentScene(), nullptr);
    }
}

TEST(RandomPlay, NoScreenBreaksUnderRandomTouches) {
    const char* screens[] = {"onSplash", "onPancake_Level1", "onPancake_Level2", "onDecoration",
                             "onLastScreen"};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        for (const char* screen : screens) {
            GameOptions o;
            o.seed = seed;
            Harness h(o);
            h.start(14.1);
            std::mt19937 random(seed * 7919u);
            h.enter(screen);
            playRandomly(h, random, 60);
            if (eng::Director::getInstance()->isEnded()) continue;  // left through the exit alert
            EXPECT_FALSE(h->sceneName().empty()) << screen << " seed " << seed;
        }
    }
}

}  // namespace
