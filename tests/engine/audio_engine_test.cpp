/*
 * Drives the shared AudioEngine instance through its public calls and checks two things: the
 * playing and paused state it answers with, and the "sound" events it passes to Observer. The
 * fixture puts placeholder files in a temporary directory, resets the engine and installs a sink
 * that turns each such event into a Sound in call order. Most tests stay in silent mode, so they
 * need no sound card and wait for nothing. The last one leaves silent mode and lets SDL mix real
 * files, with the process environment changed for that time.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Observer.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioEngine;

// One "sound" event flattened into plain fields. A field the event lacks keeps its default, so a
// volume of -1 means none was reported, which 0 could not tell.
struct Sound {
    std::string kind, action, file;
    bool loop = false, missing = false;
    double volume = -1;
    int id = 0;
};

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a
        // modifiable string. Each test gets a directory of its own.
        std::string pattern = (fs::temp_directory_path() / "pancake-audio-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        // Silent mode only looks at whether the file is there.
        for (const char* name : {"tune.mp3", "other tune.mp3", "tap.mp3", "whoosh.mp3"})
            std::ofstream(dir + "/" + name) << "not decoded when silent";
        eng::FileUtils::instance().setResourceDir(dir);
        // The engine outlives each test, so playback and volumes are reset here. This comes before
        // the sink is installed: volume changes are reported too, and would otherwise shift the
        // positions that EveryCallIsObserved relies on.
        audio.end();
        audio.setSilent(true);
        audio.setEffectsVolume(1);
        audio.setBackgroundMusicVolume(1);
        eng::Observer::setSink([this](const std::string& ev, const eng::ObservedFields& fields) {
            if (ev == "sound") sounds.push_back(toSound(fields));
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it goes first; the end() below then has no
        // way to write into sounds.
        eng::Observer::setSink(nullptr);
        audio.end();
        eng::FileUtils::instance().setResourceDir("");
        fs::remove_all(dir);
    }
    // Keys not listed here are ignored. std::get throws when a field holds another type, so the
    // types count as well: volume must arrive as a double and id as an int.
    static Sound toSound(const eng::ObservedFields& fields) {
        Sound s;
        for (auto& [key, value] : fields) {
            if (key == "kind") s.kind = std::get<std::string>(value);
            if (key == "action") s.action = std::get<std::string>(value);
            if (key == "file") s.file = std::get<std::string>(value);
            if (key == "loop") s.loop = std::get<bool>(value);
            if (key == "missing") s.missing = std::get<bool>(value);
            if (key == "volume") s.volume = std::get<double>(value);
            if (key == "id") s.id = std::get<int>(value);
        }
        return s;
    }
    AudioEngine& audio = AudioEngine::instance();
    std::string dir;
    std::vector<Sound> sounds;
};

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // nothing started: nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("tune.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Pauses don't add up: after two in a row a single resume is enough.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Playing again while paused starts over, playing.
    audio.pauseBackgroundMusic();
    audio.playBackgroundMusic("other tune.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Unlike a pause, a stop leaves nothing that a resume could bring back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // A missing tune plays nothing, is not playing, but is still reported.
    audio.playBackgroundMusic("no such tune.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().file, "no such tune.mp3");
    EXPECT_TRUE(sounds.back().missing);
}

TEST_F(AudioEngineTest, EffectsHaveIdsAndAPauseAndStopState) {
    unsigned tap = audio.playEffect("tap.mp3");
    unsigned loop = audio.playEffect("whoosh.mp3", true);
    // The value returned for a missing file must differ from both live ids, or asking about it
    // would answer for another effect.
    unsigned missing = audio.playEffect("nothing here.mp3");
    EXPECT_NE(tap, 0u);
    EXPECT_NE(tap, loop);
    EXPECT_NE(missing, loop);
    EXPECT_NE(missing, tap);
    EXPECT_TRUE(audio.isEffectPlaying(tap));
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(audio.isEffectPlaying(missing));

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(tap));
    EXPECT_TRUE(audio.isEffectPaused(loop));
    unsigned later = audio.playEffect("tap.mp3");  // effects after a pause play normally
    EXPECT_FALSE(audio.isEffectPaused(later));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(loop));

    // Pausing by id touches that effect alone; tap, resumed above, goes on playing.
    audio.pauseEffect(loop);
    EXPECT_TRUE(audio.isEffectPaused(loop));
    EXPECT_FALSE(audio.isEffectPaused(tap));
    audio.resumeEffect(loop);
    EXPECT_FALSE(audio.isEffectPaused(loop));

    audio.stopEffect(tap);
    EXPECT_FALSE(audio.isEffectPlaying(tap));
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(audio.isEffectPlaying(later));
    audio.stopEffect(tap);  // already stopped: harmless
}

TEST_F(AudioEngineTest, MoreEffectsThanChannelsRecycleTheOldest) {
    std::vector<unsigned> ids;
    // The effects loop, so none of them frees its channel by ending. With N channels the calls at
    // index N to N + 4 find all of them taken and push out ids 0 to 4. A replaced id must read as
    // not playing although its channel is busy again.
    for (int i = 0; i < AudioEngine::kMaxChannels + 5; ++i)
        ids.push_back(audio.playEffect("tap.mp3", true));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(audio.isEffectPlaying(ids[i])) << i;
    for (size_t i = 5; i < ids.size(); ++i) EXPECT_TRUE(audio.isEffectPlaying(ids[i])) << i;
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinZeroToOne) {
    // Values outside the range are clamped, not refused: 1.5 becomes 1 and -2 becomes 0, while
    // 0.25 and both limits pass unchanged.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-2, 0}, {0, 0}, {1, 1}};
    for (auto [set, expected] : cases) {
        audio.setEffectsVolume(set);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), expected) << set;
        audio.setBackgroundMusicVolume(set);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), expected) << set;
    }
}

TEST_F(AudioEngineTest, EveryCallIsObserved) {
    audio.playBackgroundMusic("tune.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.setBackgroundMusicVolume(0.5f);
    audio.stopBackgroundMusic();
    unsigned id = audio.playEffect("tap.mp3");
    audio.playEffect("whoosh.mp3", true);
    audio.stopEffect(id);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    // With the volume at 0 and the file missing, the play call below still has to be reported.
    audio.setEffectsVolume(0);
    audio.playEffect("gone.mp3");

    struct Expected {
        const char* kind;
        const char* action;
        const char* file;
        bool loop;
    };
    // Same order as the calls above. Stopping by id still reports "tap.mp3", so the engine has to
    // remember which file an id belongs to.
    const Expected expected[] = {
        {"music", "play", "tune.mp3", true},    {"music", "pause", "", false},
        {"music", "resume", "", false},         {"music", "volume", "", false},
        {"music", "stop", "", false},           {"effect", "play", "tap.mp3", false},
        {"effect", "play", "whoosh.mp3", true}, {"effect", "stop", "tap.mp3", false},
        {"effect", "pause-all", "", false},     {"effect", "resume-all", "", false},
        {"effect", "stop-all", "", false},      {"effect", "volume", "", false},
        {"effect", "play", "gone.mp3", false},
    };
    // The loop indexes expected with the positions of sounds, so a differing count must end the
    // test here.
    ASSERT_EQ(sounds.size(), std::size(expected));
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].kind, expected[i].kind) << i;
        EXPECT_EQ(sounds[i].action, expected[i].action) << i;
        EXPECT_EQ(sounds[i].file, expected[i].file) << i;
        EXPECT_EQ(sounds[i].loop, expected[i].loop) << i;
    }
    EXPECT_DOUBLE_EQ(sounds[3].volume, 0.5);
    EXPECT_EQ(sounds[5].id, static_cast<int>(id));
    EXPECT_EQ(sounds[7].id, static_cast<int>(id));
    EXPECT_FALSE(sounds[5].missing);
    EXPECT_TRUE(sounds.back().missing);
}

// The mixer itself, with SDL's disk driver standing in for a sound card (it writes the mixed
// sound to a file in real time): real files load, a short effect ends by itself.
TEST_F(AudioEngineTest, RealMixerPlaysTheGameSounds) {
    std::string raw = dir + "/mixed.raw";
    // A later setenv may invalidate the pointer from getenv, so the text is copied. After that the
    // pointer only tells whether the variable was set at all.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string driverBefore = before ? before : "";
    // SDL reads these variables when it opens the audio device, so they are set before silent mode
    // is left.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES);
    audio.setSilent(false);
    unsigned id = audio.playEffect("button.mp3");
    // Read only after the first effect: if the engine is silent by then, the test takes it that no
    // device could be opened.
    bool opened = !audio.isSilent();
    if (opened) {
        EXPECT_TRUE(audio.isEffectPlaying(id));
        audio.playBackgroundMusic("background4_pancake.mp3", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        // The wait ends when the effect does, or after five seconds, so a stuck effect fails the
        // check below and doesn't hang the run.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (audio.isEffectPlaying(id) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(audio.isEffectPlaying(id));
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // looping
    }
    // The engine is shut down before the size of its output file is read and before the
    // environment is put back.
    audio.end();
    if (before)
        setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    // GTEST_SKIP returns from the test, so it has to come after the environment is restored.
    if (!opened) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_GT(fs::file_size(raw), 0u);
}

}  // namespace
