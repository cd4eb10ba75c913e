#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

// What differs between the scenes in the behaviour they all share, as data.

enum class SoundVariant {
    Title,     // mutes only the music; turning on restarts it from the start
    Gameplay,  // mutes music and effects; turning on resumes
    Photo,     // like Gameplay, without the button bounce and the restart check
};

enum class BannerHostCall { Hide, Show };
enum class Interstitial { None, Admob, ChartBoost };

struct BannerRow {
    BannerHostCall hostCall;
    bool adManage;
    Interstitial interstitial;
};

// The common menu bar of the cooking and decoration scenes.
struct MenuBarLayout {
    float y;            // design y of the bar
    float nextY;        // design y of the next button
    float nextYInSmin;  // plus this many smin (the stove level lifts it by its own height)
    float rockStep;     // seconds per step of the more-games button's rocking
    int menuZ;
};

// A celebration particle kind of one scene.
struct ParticleKind {
    int kind;
    const char* plist = nullptr;  // nullptr: a random firework "fW_%d.plist"
    bool onBackground = false;    // ribbons fall from the background's top edge
    eng::Vec2 backgroundPoint{};  // in the background's own coordinates
    bool globalZOne = false;
    bool praiseAfter = false;       // then the praise voice
    bool enableNextButton = false;  // first show and enable the next button
};

// Kind 4 of every level: ribbons falling from top, a point of the background's top edge.
inline ParticleKind ribbonFall(eng::Vec2 top) {
    return {.kind = 4,
            .plist = "ribbon_fall.plist",
            .onBackground = true,
            .backgroundPoint = top,
            .globalZOne = true};
}

// DelaySound(n) plays the effect of the first row numbered n; a row without an effect stops all
// effects.
struct DelaySoundRow {
    int n;
    const char* effect;
    bool loop = false;
};
using DelaySoundTable = std::vector<DelaySoundRow>;

// What a scene says about itself, as data: its banner, its menu bar (the cooking and decoration
// scenes'), its delayed sounds and its celebrations.
struct SceneTables {
    BannerRow banner;
    MenuBarLayout menuBar{};
    DelaySoundTable delaySounds{};
    std::vector<ParticleKind> particleKinds{};
};

inline const std::vector<std::string> kPraiseVoices = {
    "awesome.mp3",  "fabuslous.mp3",  "fantastic.mp3",    "have_so_much_funn.mp3", "impressive.mp3",
    "nicework.mp3", "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3",
};
