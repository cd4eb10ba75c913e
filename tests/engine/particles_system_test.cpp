/*
 * Drives ParticleSystemQuad with emitter files generated for the tests and compares particle
 * counts, positions, drawn quads and textures with values worked out by hand. A set of default
 * keys, changed per test, is written as a property list, loaded, and attached to a scene that run
 * steps frame by frame. With the default 60 particles of 1 s life an emitter adds 60 a second, and
 * several expected counts rest on that. The random generator is seeded before each test, so
 * results repeat.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include "support/RecordingRenderer.h"
#include "support/ResourceFolderScene.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Observer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/particles/ParticleTextures.h"

namespace {

namespace fs = std::filesystem;
using eng::ParticleSystemQuad;
using eng::Vec2;

// A plist with a quiet default emitter; tests override the keys they care about.
using Keys = std::map<std::string, std::string>;

// Values are ready-made XML fragments copied without escaping, so callers pass the type tag too.
// An override replaces the default of the same key or adds a new one; the map puts the keys out in
// sorted order.
std::string plistText(const Keys& overrides) {
    Keys keys = {
        {"emitterType", "<integer>0</integer>"},
        {"duration", "<real>-1</real>"},
        {"maxParticles", "<integer>60</integer>"},
        {"particleLifespan", "<real>1</real>"},
        {"speed", "<real>0</real>"},
        {"startParticleSize", "<real>10</real>"},
        {"finishParticleSize", "<real>-1</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorRed", "<real>1</real>"},
        {"finishColorAlpha", "<real>1</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>771</integer>"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    for (auto& [k, v] : overrides) keys[k] = v;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : keys) out << "  <key>" << k << "</key>\n  " << v << "\n";
    out << "</dict>\n</plist>\n";
    return out.str();
}

std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit digits; missing bytes count
        // as 0 and the digits they would fill become '='. The single byte 77 gives digits 19 and
        // 16, so the result is TQ==.
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

std::vector<unsigned char> gzip(const std::vector<unsigned char>& raw) {
    z_stream zs{};
    // 15 is the window size, and the added 16 makes zlib write a gzip header and trailer instead
    // of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH can complete the
    // stream, and `total_out` is then the final length.
    std::vector<unsigned char> out(deflateBound(&zs, raw.size()) + 32);
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

class ParticleSystemTest : public ResourceFolderScene {
  protected:
    void SetUp() override {
        ResourceFolderScene::SetUp();
        ParticleSystemQuad::seedRandom(7);
    }
    // Each call overwrites the same fixture.plist. On success the scene and the caller both own
    // the system; a failed load is recorded and returns null. ASSERT can't be used here, as the
    // function returns a value.
    std::shared_ptr<ParticleSystemQuad> emitter(const Keys& keys) {
        auto system = ParticleSystemQuad::create(write("fixture.plist", plistText(keys)));
        EXPECT_NE(system, nullptr);
        if (system) scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, OneShotEmitterStopsAfterItsDurationAndLeavesWhenEmpty) {
    // 60 particles living 1 s: one particle a frame for 0.5 s.
    auto system = emitter({{"duration", "<real>0.5</real>"}});
    system->setAutoRemoveOnFinish(true);
    // The weak pointer shows at the end whether the system was really destroyed. `raw` is valid
    // only while the scene holds the system, so it is not used after the last run.
    std::weak_ptr<ParticleSystemQuad> alive = system;
    ParticleSystemQuad* raw = system.get();
    system.reset();  // the scene owns it now

    run(0.25);
    EXPECT_EQ(raw->getParticleCount(), 15);
    EXPECT_TRUE(raw->isActive());
    run(0.35);
    EXPECT_FALSE(raw->isActive());
    int atStop = raw->getParticleCount();
    EXPECT_NEAR(atStop, 30, 1);
    // At 1.1 s the particles born in the first 0.1 s are dead, which leaves about 24 of 30.
    run(0.5);
    EXPECT_LT(raw->getParticleCount(), atStop);  // no new ones, the first ones dying
    EXPECT_GT(raw->getParticleCount(), 0);
    EXPECT_EQ(raw->getParent(), scene.get());
    run(0.5);  // the last one, born at 0.5 s, is gone at 1.5 s
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_TRUE(alive.expired());
}

TEST_F(ParticleSystemTest, FinishedEmitterStaysWithoutAutoRemove) {
    auto system = emitter({{"duration", "<real>0.2</real>"}});
    run(2);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene.get());
    // The restart begins a new duration: 0.1 s at 60 a second gives 6 particles, with none left
    // over from before.
    system->resetSystem();
    run(0.1);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 6);
}

// A negative duration emits without end, so automatic removal has to wait for stopSystem. Lives
// vary by 0.2 s around 1 s, so 1.5 s after the stop is enough to empty the pool and detach the
// system.
TEST_F(ParticleSystemTest, ContinuousEmitterKeepsItsPoolFull) {
    auto system = emitter(
        {{"duration", "<real>-1</real>"}, {"particleLifespanVariance", "<real>0.2</real>"}});
    system->setAutoRemoveOnFinish(true);
    run(6);
    EXPECT_TRUE(system->isActive());
    EXPECT_GE(system->getParticleCount(), 45);
    EXPECT_LE(system->getParticleCount(), 60);
    system->stopSystem();
    run(1.5);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
}

// From (0, 0) at speed 100, one second gives 100 - 50 / 2 = 75 against gravity and 100 - 100 / 2 =
// 50 when pulled back. Tangential acceleration stays at right angles to the line from the centre,
// so it turns with the particle, and the result falls short of the straight (100, 50).
TEST_F(ParticleSystemTest, GravityModeAcceleratesParticles) {
    // One particle, born in the first frame, followed for a second of frame steps.
    struct Case {
        const char* what;
        Keys keys;
        Vec2 expected;
    };
    const Case cases[] = {
        {"thrown up against gravity",
         {{"angle", "<real>90</real>"},
          {"speed", "<real>100</real>"},
          {"gravityy", "<real>-50</real>"}},
         {0, 100 - 25}},
        {"pulled back to the centre",
         {{"angle", "<real>0</real>"},
          {"speed", "<real>100</real>"},
          {"radialAcceleration", "<real>-100</real>"}},
         {100 - 50, 0}},
        {"pushed round the centre",
         {{"angle", "<real>0</real>"},
          {"speed", "<real>100</real>"},
          {"tangentialAcceleration", "<real>100</real>"}},
         {92.2f, 48.2f}},  // a ½·a·t² sideways drift, turning the path
    };
    for (const Case& c : cases) {
        Keys keys = c.keys;
        keys["maxParticles"] = "<integer>1</integer>";
        keys["particleLifespan"] = "<real>10</real>";
        auto system = emitter(keys);
        // One particle with a 10 s life would give a rate of only 0.1 a second, too slow for this
        // run. At 60 a second it appears at once, and the limit of one particle prevents more.
        system->setEmissionRate(60);
        run(1);
        ASSERT_EQ(system->getParticleCount(), 1) << c.what;
        Vec2 p = system->getParticlePosition(0);
        EXPECT_NEAR(p.x, c.expected.x, 1.5) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1.5) << c.what;
        system->removeFromParent();
    }
}

// In this mode the radius sets a particle's distance from the emitter. Positions are read relative
// to the emitter, so its place at (300, 200) does not affect the length of 80.
TEST_F(ParticleSystemTest, RadiusModeMovesParticlesOnCircles) {
    auto system = emitter({{"emitterType", "<integer>1</integer>"},
                           {"maxParticles", "<integer>30</integer>"},
                           {"particleLifespan", "<real>2</real>"},
                           {"angleVariance", "<real>180</real>"},
                           {"maxRadius", "<real>80</real>"},
                           {"minRadius", "<real>80</real>"},
                           {"rotatePerSecond", "<real>90</real>"}});
    system->setPosition(300, 200);
    run(0.5);
    ASSERT_GT(system->getParticleCount(), 3);
    // Particle 0 can be compared across the two runs because the 2 s life outlasts them, so no
    // death disturbs the order of the pool.
    Vec2 before = system->getParticlePosition(0);
    for (int i = 0; i < system->getParticleCount(); ++i) {
        EXPECT_NEAR(system->getParticlePosition(i).length(), 80, 1e-2) << i;
    }
    run(0.5);
    Vec2 after = system->getParticlePosition(0);
    EXPECT_NEAR(after.length(), 80, 1e-2);
    // A quarter turn a second: half a second is 45 degrees along the circle.
    float turned = std::acos((before.x * after.x + before.y * after.y) / (80.0f * 80.0f));
    // The dot product over the radius squared is the cosine of the angle, about 0.707 for 45
    // degrees. acos gives the amount of turning but not its direction.
    EXPECT_NEAR(turned, 3.14159f / 4, 1e-2);

    // Shrinking radius: from 80 to 20 over the two-second life.
    auto shrinking = emitter({{"emitterType", "<integer>1</integer>"},
                              {"maxParticles", "<integer>1</integer>"},
                              {"particleLifespan", "<real>2</real>"},
                              {"maxRadius", "<real>80</real>"},
                              {"minRadius", "<real>20</real>"}});
    shrinking->setEmissionRate(60);
    run(1);
    ASSERT_EQ(shrinking->getParticleCount(), 1);
    // This is halfway through its life: 80 - (80 - 20) * 1 / 2 = 50.
    EXPECT_NEAR(shrinking->getParticlePosition(0).length(), 50, 0.1);
}

// Both emitters move from (100, 100) to (150, 80) after the birth, and speed is 0. The free
// particle stays at (100, 100) in the parent, which is (-50, 20) from the emitter. No frame runs
// after the move, so the getter itself must take the new place into account.
TEST_F(ParticleSystemTest, FreeParticlesStayInTheParentRelativeOnesFollowTheEmitter) {
    Keys oneStill = {{"maxParticles", "<integer>1</integer>"},
                     {"particleLifespan", "<real>5</real>"}};
    auto free = emitter(oneStill);
    auto relative = emitter(oneStill);
    relative->setPositionType(ParticleSystemQuad::PositionType::Relative);
    free->setEmissionRate(60);
    relative->setEmissionRate(60);
    free->setPosition(100, 100);
    relative->setPosition(100, 100);
    run(0.5);
    free->setPosition(150, 80);
    relative->setPosition(150, 80);
    EXPECT_NEAR(free->getParticlePosition(0).x, -50, 1e-3);
    EXPECT_NEAR(free->getParticlePosition(0).y, 20, 1e-3);
    EXPECT_NEAR(relative->getParticlePosition(0).length(), 0, 1e-3);
}

TEST_F(ParticleSystemTest, DrawsAllParticlesInOneBatchOfPremultipliedQuads) {
    auto system = emitter({{"startParticleSize", "<real>20</real>"},
                           {"startColorRed", "<real>1</real>"},
                           {"startColorGreen", "<real>0.5</real>"},
                           {"startColorAlpha", "<real>0.5</real>"},
                           {"finishColorRed", "<real>1</real>"},
                           {"finishColorGreen", "<real>0.5</real>"},
                           {"finishColorAlpha", "<real>0.5</real>"}});
    system->setPosition(40, 60);
    run(0.2);
    RecordingRenderer renderer;
    system->draw(renderer, system->getNodeToWorldTransform(), 0.5f);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& batch = renderer.batches[0];
    EXPECT_EQ(static_cast<int>(batch.quads.size()), system->getParticleCount());
    // The file asks for 770, but the colours are already multiplied by alpha; a source factor of
    // alpha would apply it a second time.
    EXPECT_EQ(batch.blend.src, eng::BlendFunc::kOne);  // source alpha on a premultiplied texture
    EXPECT_EQ(batch.blend.dst, eng::BlendFunc::kOneMinusSrcAlpha);
    const eng::Quad& q = batch.quads[0];
    // Corners 0 and 3 are opposite, so their distance is the diagonal, 20 * 1.414 = 28.28, and
    // their midpoint is the particle's centre. The size must still be 20 although the default
    // finishParticleSize is -1.
    EXPECT_NEAR(q.pos[0].distance(q.pos[3]), 20 * std::sqrt(2.0f), 1e-3);
    Vec2 centre = (q.pos[0] + q.pos[3]) / 2;
    EXPECT_NEAR(centre.x, 40, 1e-3);  // speed 0: still at the emitter
    EXPECT_NEAR(centre.y, 60, 1e-3);
    EXPECT_NEAR(q.color.a, 0.25f, 1e-5);  // alpha 0.5 at opacity 0.5
    // Colours are multiplied by the combined alpha of 0.25: red 1 * 0.25, green 0.5 * 0.25 =
    // 0.125.
    EXPECT_NEAR(q.color.r, 0.25f, 1e-5);
    EXPECT_NEAR(q.color.g, 0.125f, 1e-5);

    RecordingRenderer none;
    system->stopSystem();
    // 1.1 s is longer than the 1 s life, so nothing is left, and an empty system must not produce
    // a batch.
    run(1.1);
    system->draw(none, system->getNodeToWorldTransform(), 1);
    EXPECT_TRUE(none.batches.empty());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    Keys spread = {{"angleVariance", "<real>180</real>"},
                   {"speed", "<real>50</real>"},
                   {"speedVariance", "<real>40</real>"}};
    ParticleSystemQuad::seedRandom(42);
    auto first = emitter(spread);
    run(0.3);
    Vec2 a = first->getParticlePosition(3);
    // The first system leaves the scene before the second run, where it could otherwise go on
    // using up numbers from the same random sequence.
    first->removeFromParent();
    ParticleSystemQuad::seedRandom(42);
    auto second = emitter(spread);
    run(0.3);
    EXPECT_EQ(second->getParticlePosition(3), a);
}

TEST_F(ParticleSystemTest, DamagedOrMissingFilesGiveNullAndALog) {
    std::string good = plistText({});
    const std::pair<const char*, std::string> cases[] = {
        {"not xml", "this is not a property list"},
        {"cut off", good.substr(0, good.size() / 2)},
        {"no dict", "<plist version=\"1.0\"><array/></plist>"},
        {"number that is not", plistText({{"speed", "<real>fast</real>"}})},
        {"no particle count", "<plist><dict><key>speed</key><real>1</real></dict></plist>"},
        {"unknown emitter type", plistText({{"emitterType", "<integer>7</integer>"}})},
        {"key without value", "<plist><dict><key>maxParticles</key></dict></plist>"},
    };
    for (auto& [what, text] : cases) {
        // The log is emptied for each case because exactly one message per failure is demanded.
        logs.clear();
        EXPECT_EQ(ParticleSystemQuad::create(write("bad.plist", text)), nullptr) << what;
        EXPECT_EQ(logs.size(), 1u) << what;
    }
    logs.clear();
    EXPECT_EQ(ParticleSystemQuad::create("nowhere.plist"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("nowhere.plist"), std::string::npos);
}

TEST_F(ParticleSystemTest, TexturesComeFromTheFileTheEmbeddedPictureOrASoftDot) {
    const unsigned char pixels[] = {255, 0,   0,   255, 0,  0,  255, 128, 0,  255, 0,  255,
                                    255, 255, 255, 0,   10, 20, 30,  255, 40, 50,  60, 255};
    ASSERT_TRUE(eng::Image::savePNG(dir + "/png.tmp", 3, 2, pixels));
    std::ifstream in(dir + "/png.tmp", std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    std::string embedded = "<string>" + base64(gzip(png)) + "</string>";

    // The named file is missing: the embedded picture is used, premultiplied like any texture.
    auto fromData = ParticleSystemQuad::create(
        write("embedded.plist", plistText({{"textureFileName", "<string>absent.png</string>"},
                                           {"textureImageData", embedded}})));
    ASSERT_NE(fromData, nullptr);
    ASSERT_EQ(fromData->getTexture()->pixelsWide(), 3);
    EXPECT_EQ(fromData->getTexture()->pixelsHigh(), 2);
    const auto& tex = fromData->getTexture()->pixels();
    // Bytes 4 to 7 are the second pixel, saved as 0, 0, 255 with alpha 128; multiplied by alpha,
    // blue becomes 255 * 128 / 255 = 128.
    EXPECT_EQ(std::vector<unsigned char>(tex.begin() + 4, tex.begin() + 8),
              (std::vector<unsigned char>{0, 0, 128, 128}));

    // The file exists: it wins over the embedded data.
    const unsigned char one[] = {0, 255, 0, 255};
    ASSERT_TRUE(eng::Image::savePNG(dir + "/present.png", 1, 1, one));
    auto fromFile = ParticleSystemQuad::create(
        write("file.plist", plistText({{"textureFileName", "<string>present.png</string>"},
                                       {"textureImageData", embedded}})));
    ASSERT_NE(fromFile, nullptr);
    // A width of 1 shows that present.png was used, as the embedded picture is 3 wide.
    EXPECT_EQ(fromFile->getTexture()->pixelsWide(), 1);

    // Damaged data and no file: the emitter still works, with the built-in dot.
    for (const char* data :
         {"<string>@@not base64@@</string>", "<string>aGVsbG8gd29ybGQ=</string>"}) {
        auto dotted = ParticleSystemQuad::create(
            write("damaged.plist", plistText({{"textureFileName", "<string>absent.png</string>"},
                                              {"textureImageData", data}})));
        ASSERT_NE(dotted, nullptr) << data;
        EXPECT_EQ(dotted->getTexture(), eng::ParticleTextures::softDot()) << data;
    }
    auto plain = ParticleSystemQuad::create(write("plain.plist", plistText({})));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture()->pixelsWide(), 32);
}

TEST_F(ParticleSystemTest, GameEmitterFilesLoad) {
    eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES);
    int found = 0;
    for (auto& entry : fs::directory_iterator(PANCAKE_RESOURCES)) {
        if (entry.path().extension() != ".plist") continue;
        ++found;
        std::string name = entry.path().filename().string();
        auto system = ParticleSystemQuad::create(name);
        ASSERT_NE(system, nullptr) << name;
        EXPECT_GT(system->getTotalParticles(), 0) << name;
        EXPECT_GT(system->getEmissionRate(), 0) << name;
        // The soft dot is the fallback when neither the named file nor the embedded data gives a
        // picture, so meeting it here means that the emitter's own texture was not loaded.
        EXPECT_NE(system->getTexture(), eng::ParticleTextures::softDot())
            << name << " has no picture";
    }
    // With no file found the loop checks nothing, so the test reports itself as skipped rather
    // than passed.
    if (found == 0) GTEST_SKIP() << "no emitter files in the resources yet";
}

}  // namespace
