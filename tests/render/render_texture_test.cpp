/*
 * Draws small scenes into render textures and checks what they hold, read back as pixels, shown on
 * the harness's screen or saved to a file. A drawing is recorded between begin() and one of the
 * end calls: end() draws it, while the others may skip it, put it off or split it into bands of
 * rows over several frames. The band and held-drawing tests lean on that timing, so the point
 * where they move a sprite, draw a frame or read pixels is part of the check. Reads come back top
 * row first, and picture() turns them into the y-up coordinates of screen frames.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/GLRenderer.h"
#include "render/support/RenderHarness.h"

namespace {

namespace fs = std::filesystem;
using eng::Color4B;
using eng::Color4F;
using eng::RenderTexture;
using render_test::describe;
using render_test::near;
using render_test::Pixels;
using render_test::solidTexture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4F kOpaqueRed{1, 0, 0, 1};
// What is there is multiplied by one minus the eraser's alpha and nothing of the eraser's own
// colour is added.
constexpr eng::BlendFunc kEraserBlend{eng::BlendFunc::kZero, eng::BlendFunc::kOneMinusSrcAlpha};
// Without this mask the blend above would scale red, green and blue as well, and the erased places
// would turn dark instead of transparent.
constexpr eng::ColorMask kAlphaOnly{false, false, false, true};

// Pixel rectangles, bottom-left origin, max exclusive.
struct Box {
    int x0, y0, x1, y1;
    // Half-open, so a box matches a sprite's pixels exactly: 20 wide and centred on 70 is x 60 to
    // 79, and 80 is already outside.
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
// A solid eraser 20x20 centred on (70,40), and a half-strength one 10x10 centred on (25,65).
constexpr Box kHardHole{60, 30, 80, 50};
constexpr Box kSoftHole{20, 60, 30, 70};

// The strength is the alpha of a white square. On an opaque picture 255 leaves alpha 0, and 128
// leaves 255 * (1 - 128/255) = 127.
std::shared_ptr<eng::Sprite> eraser(int size, unsigned char strength, eng::Vec2 at) {
    auto s = eng::Sprite::createWithTexture(solidTexture(size, size, {255, 255, 255, strength}));
    s->setPosition(at);
    s->setBlendFunc(kEraserBlend);
    s->setColorMask(kAlphaOnly);
    return s;
}

// There is no clear between begin() and end(), so the holes are cut into what the texture already
// holds. The box constants above describe these two erasers: change a size or place here and they
// must follow.
void eraseBothHoles(RenderTexture& rt) {
    auto hard = eraser(20, 255, {70, 40});
    auto soft = eraser(10, 128, {25, 65});
    rt.begin();
    rt.visit(*hard);
    rt.visit(*soft);
    rt.end();
}

// Reads the texture back in the form of a screen frame, with y counted from the bottom, so that
// the two can be compared by the same coordinates.
Pixels picture(const RenderTexture& rt) {
    auto t = rt.getTexture();
    return render_test::textureRows(t->pixelsWide(), t->pixelsHigh(), rt.readPixels());
}

class RenderTextureTest : public render_test::RenderTest {};

// Reading back and showing are checked apart, since a picture upside down in one of them could
// still look right in the other.
TEST_F(RenderTextureTest, ShowsWhatWasDrawnRightSideUp) {
    auto rt = RenderTexture::create(40, 40);
    rt->clear({0, 0, 0, 0});
    auto picture40 = render_test::paintedTexture(40, 40, [](int, int y) {
        return y >= 20 ? kRed : kGreen;  // red on top
    });
    auto drawn = eng::Sprite::createWithTexture(picture40);
    drawn->setPosition(20, 20);
    rt->draw(*drawn);

    // Byte 0 is the red and byte 1 the green of the first pixel, so 255 and 0 mean the red upper
    // half comes first. The green half would give 0 and 255.
    auto held = rt->readPixels();
    ASSERT_EQ(held.size(), 40u * 40u * 4u);
    EXPECT_EQ(held[0], 255) << "the first row held is the top one";
    EXPECT_EQ(held[1], 0);

    rt->setPosition(80, 60);
    scene->addChild(rt);
    Pixels frame = harness->draw(*scene);
    // The texture is 40 high and centred on y 60, so it covers 40 to 79: y 75 is in its upper half
    // and y 45 in its lower.
    EXPECT_TRUE(near(frame.at(80, 75), kRed)) << describe(frame.at(80, 75));
    EXPECT_TRUE(near(frame.at(80, 45), kGreen)) << describe(frame.at(80, 45));
}

// A texture of a part of the screen, shown where that part is, matches the screen pixel for pixel.
TEST_F(RenderTextureTest, APartOfTheScreenDrawnFromItsOriginMatchesTheScreen) {
    // Neighbouring pixels differ, by 3 in red along x and by 5 in green along y, both wrapping at
    // 256. A picture shifted by a single pixel therefore fails the exact comparison below.
    auto painted = render_test::paintedTexture(160, 120, [](int x, int y) {
        return Color4B{static_cast<unsigned char>(x * 3 % 256), static_cast<unsigned char>(y * 5),
                       static_cast<unsigned char>((x * y) % 256), 255};
    });
    auto backdrop = eng::Sprite::createWithTexture(painted);
    backdrop->setPosition(80, 60);
    scene->addChild(backdrop);
    Pixels screen = harness->draw(*scene);

    const Box part{50, 30, 110, 70};
    auto rt = RenderTexture::create(part.x1 - part.x0, part.y1 - part.y0);
    rt->clear({0, 0, 0, 1});
    // The scene point (50,30) lands on the texture's bottom-left corner, so screen pixel (x, y) is
    // held at (x - 50, y - 30).
    rt->setSourceOrigin({float(part.x0), float(part.y0)});
    rt->draw(*backdrop);
    Pixels held = picture(*rt);
    // Each wrong pixel is counted, but just the first three are described, so that a shifted
    // picture does not flood the log.
    int wrong = 0;
    for (int y = part.y0; y < part.y1; ++y)
        for (int x = part.x0; x < part.x1; ++x)
            if (!near(held.at(x - part.x0, y - part.y0), screen.at(x, y), 0) && ++wrong <= 3)
                ADD_FAILURE() << "at (" << x << "," << y << ") "
                              << describe(held.at(x - part.x0, y - part.y0)) << " on screen "
                              << describe(screen.at(x, y));
    EXPECT_EQ(wrong, 0);

    // Shown over a black screen at the part's centre, the frame is the same as before there.
    backdrop->setVisible(false);
    rt->setPosition((part.x0 + part.x1) / 2.0f, (part.y0 + part.y1) / 2.0f);
    scene->addChild(rt);
    Pixels shown = harness->draw(*scene);
    for (int y = part.y0; y < part.y1; y += 7)
        for (int x = part.x0; x < part.x1; x += 7)
            EXPECT_TRUE(near(shown.at(x, y), screen.at(x, y), 0)) << x << "," << y;
    // Just outside the part the screen is black, which shows that the backdrop is really hidden
    // and that the matching pixels came from the texture.
    EXPECT_TRUE(near(shown.at(part.x0 - 2, part.y0 - 2), {0, 0, 0, 255}, 0));
}

TEST_F(RenderTextureTest, EraserClearsAlphaInItsShapeAndChangesNothingElse) {
    auto rt = RenderTexture::create(100, 80);
    rt->clear({0.8f, 0.4f, 0.2f, 1});
    auto content = eng::Sprite::createWithTexture(solidTexture(30, 30, kBlue));
    // Covers x 50 to 79 and y 30 to 59, so the hard hole is cut into blue and the soft one into
    // the clear colour. Both colours must outlive the loss of alpha.
    content->setPosition(65, 45);  // under part of the hard hole
    rt->draw(*content);
    Pixels before = picture(*rt);

    eraseBothHoles(*rt);
    Pixels after = picture(*rt);

    int wrong = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            Color4B was = before.at(x, y), is = after.at(x, y);
            Color4B expected = was;
            // The expected picture is the one from before with just its alpha replaced inside the
            // holes, so a change of colour anywhere fails too. The soft hole may be off by 1 for
            // rounding; elsewhere the match is exact.
            if (kHardHole.contains(x, y)) expected.a = 0;
            if (kSoftHole.contains(x, y)) expected.a = 127;
            if (!near(is, expected, kSoftHole.contains(x, y) ? 1 : 0) && ++wrong <= 5) {
                ADD_FAILURE() << "at (" << x << "," << y << ") " << describe(is) << " expected "
                              << describe(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The texture is as large as the screen and centred on it, so a probe's place is the same in both,
// and the erasers' centres can be used as they are.
struct ShownProbe {
    const char* where;
    int x, y;
    Color4B expected;
};

struct ShownCase {
    const char* name;
    Color4F clear;
    Color4B content;  // drawn over the whole texture first, unless transparent
    bool erase;
    std::vector<ShownProbe> probes;
};

// Over a blue background: the hole shows the blue, half an eraser mixes half and half, and a
// transparent texture's own half-transparent drawing is neither darkened nor brightened.
TEST_F(RenderTextureTest, ShownOverAPictureTheHoleRevealsItWithoutFringe) {
    // The soft hole leaves red at alpha 127 over blue, about half of each. White at alpha 128 over
    // blue gives red and green 255 * 128/255 = 128 and keeps blue at 255. If alpha were applied
    // twice, red and green would fall to about 64 and blue to about 191.
    const std::vector<ShownCase> cases = {
        {"cleared opaque, erased",
         kOpaqueRed,
         {0, 0, 0, 0},
         true,
         {{"hard hole", 70, 40, kBlue},
          {"soft hole", 25, 65, {128, 0, 128, 255}},
          {"elsewhere", 120, 100, kRed}}},
        {"cleared transparent, half-white drawn",
         {0, 0, 0, 0},
         {255, 255, 255, 128},
         false,
         {{"anywhere", 120, 100, {128, 128, 255, 255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that the texture shown by the one before does not lie
        // beneath this one.
        scene = eng::Scene::create();
        auto beneath = eng::Sprite::createWithTexture(solidTexture(160, 120, kBlue));
        beneath->setPosition(80, 60);
        scene->addChild(beneath);
        auto rt = RenderTexture::create(160, 120);
        rt->clear(c.clear);
        if (c.content.a > 0) {
            auto content = eng::Sprite::createWithTexture(solidTexture(160, 120, c.content));
            content->setPosition(80, 60);
            rt->draw(*content);
        }
        if (c.erase) eraseBothHoles(*rt);
        rt->setPosition(80, 60);
        scene->addChild(rt);
        Pixels frame = harness->draw(*scene);
        for (const auto& probe : c.probes) {
            Color4B got = frame.at(probe.x, probe.y);
            EXPECT_TRUE(near(got, probe.expected, 3))
                << probe.where << ": " << describe(got) << " expected " << describe(probe.expected);
        }
    }
}

eng::Color4B at(const RenderTexture& rt, int x, int y) {
    return picture(rt).at(x, y);
}

// A picture made ahead is kept while what it shows holds: the same drawing of unchanged pictures
// is not drawn again, and anything that changes what lands on it is.
TEST_F(RenderTextureTest, ADrawingHeldAlreadyIsNotDrawnAgainUntilWhatItShowsChanges) {
    auto rt = RenderTexture::create(40, 40);
    auto redPicture = solidTexture(10, 10, kRed);
    auto red = eng::Sprite::createWithTexture(redPicture);
    red->setPosition(10, 10);
    auto fallen = eng::Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    fallen->setPosition(-30, 20);  // wholly outside the picture
    // Leaves the drawing open on purpose: the loop below closes it with one of two end calls, and
    // that call decides whether anything is drawn.
    auto drawing = [&] {
        rt->begin();
        rt->clear({0, 0, 0, 0});
        rt->visit(*red);
        rt->visit(*fallen);
    };
    // The steps build on each other: each starts from the positions and the held picture the ones
    // before it left, so they cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool settling;  // endWhenSettled, else endUnlessHeld
        bool drawn;
    };
    // endWhenSettled() draws once the same drawing is asked for twice running and is not held yet.
    // Red at 12 and then at 14 differs from the request before it and waits; asked for at 14
    // again, it is drawn. endUnlessHeld() does not wait: it draws unless the drawing is held. The
    // last step draws a sprite that lies wholly outside, yet even that ends the hold.
    const Step steps[] = {
        {"first look: not settled yet", [] {}, true, false},
        {"the same twice: drawn", [] {}, true, true},
        {"held", [] {}, true, false},
        {"held, at the tap", [] {}, false, false},
        {"moved outside the picture only", [&] { fallen->setPosition(-40, 20); }, false, false},
        {"moving: waits", [&] { red->setPosition(12, 10); }, true, false},
        {"moved again: waits", [&] { red->setPosition(14, 10); }, true, false},
        {"rests", [] {}, true, true},
        {"a picture it reads changed",
         [&] {
             // The sprite keeps the same texture object and just the pixels in it turn white, so
             // comparing which textures are used would not reveal this change.
             std::fill(redPicture->mutablePixels().begin(), redPicture->mutablePixels().end(), 255);
             redPicture->markDirty();
         },
         false, true},
        {"drawn into since", [&] { rt->draw(*fallen); }, false, true},
    };
    for (const Step& step : steps) {
        step.change();
        drawing();
        bool drawn = step.settling ? rt->endWhenSettled() : rt->endUnlessHeld();
        EXPECT_EQ(drawn, step.drawn) << step.what;
    }
    // Red now sits at (14,10) and covers x 9 to 18, so (10,10) shows its texture, white since the
    // pixels were changed. Nothing lands at (30,30), which stays clear.
    EXPECT_EQ(at(*rt, 10, 10), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(*rt, 30, 30).a, 0);
}

// A picture drawn a band of rows a frame holds the scene as it was at its end, whatever moved
// since, pixel for pixel as if drawn at once; what reads it first has the rows it reads drawn.
TEST_F(RenderTextureTest, APictureDrawnInBandsHoldsTheSceneAsItWasAtItsEnd) {
    // Partly transparent and, below, turned by 10 degrees: a row blended twice or a band out of
    // place would change the pixels. The largest values, 35 * 7 = 245 and 29 * 8 = 232, fit a
    // byte.
    auto painted = render_test::paintedTexture(36, 30, [](int x, int y) {
        return Color4B{static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 8), 90,
                       static_cast<unsigned char>(128 + x)};
    });
    auto sprite = eng::Sprite::createWithTexture(painted);
    sprite->setPosition(21, 17);
    sprite->setRotation(10);
    // With 0 rows a frame the picture is drawn in one go, which gives the reference; any other
    // number is the height of a band.
    auto draw = [&](RenderTexture& rt, int rowsAFrame) {
        rt.begin();
        rt.clear({0, 0, 1, 0.5f});
        rt.visit(*sprite);
        return rt.endUnlessHeld(rowsAFrame);
    };
    auto atOnce = RenderTexture::create(40, 40);
    draw(*atOnce, 0);
    std::vector<unsigned char> expected = atOnce->readPixels();

    auto banded = RenderTexture::create(40, 40);
    ASSERT_TRUE(draw(*banded, 7));
    sprite->setPosition(5, 5);  // after the end: not in the picture
    std::vector<unsigned char> top(7 * 40 * 4);
    // The reads grow from 7 rows to 14 to the whole, in that order, because a read has the rows it
    // needs drawn. Reading everything first would finish the picture and leave the bands untested.
    ASSERT_TRUE(banded->readPixelRows(0, 7, top.data()));
    EXPECT_TRUE(std::equal(top.begin(), top.end(), expected.begin())) << "the first band";
    harness->draw(*scene);  // a frame draws the next band
    std::vector<unsigned char> twoBands(14 * 40 * 4);
    ASSERT_TRUE(banded->readPixelRows(0, 14, twoBands.data()));
    EXPECT_TRUE(std::equal(twoBands.begin(), twoBands.end(), expected.begin()));
    // This read comes with 26 of the 40 rows not yet asked for, long after the sprite moved, and
    // they must still show it at its old place.
    EXPECT_EQ(banded->readPixels(), expected);
}

// A frame draws one band of a picture at most, the frame it ends in included; one ended for the
// next frame draws none in its own. Either way the picture is the scene as it was at its end.
TEST_F(RenderTextureTest, APictureInBandsDrawsOneBandAFrameFromTheFrameItAsksFor) {
    auto sprite = eng::Sprite::createWithTexture(solidTexture(30, 30, kRed));
    sprite->setPosition(20, 20);
    auto draw = [&](RenderTexture& rt, bool fromNextFrame) {
        rt.begin();
        rt.clear({0, 0, 1, 1});
        rt.visit(*sprite);
        return fromNextFrame ? rt.endUnlessHeldFromNextFrame(10) : rt.endUnlessHeld(10);
    };
    auto atOnce = RenderTexture::create(40, 40);
    atOnce->beginWithClear(0, 0, 1, 1);
    atOnce->visit(*sprite);
    atOnce->end();
    std::vector<unsigned char> expected = atOnce->readPixels();

    unsigned screen = harness->surface().framebuffer();
    struct Case {
        const char* name;
        bool fromNextFrame;
        // 40 rows at 10 a frame make four bands, hence four ones. The closing 0 shows that drawing
        // stops, and the leading 0 of the second case that the frame of the end call was left
        // alone.
        std::vector<int> texturePasses;  // of the frame it is ended in, then of each after
    } cases[] = {
        {"from this frame", false, {1, 1, 1, 1, 0}},
        {"from the next frame", true, {0, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto banded = RenderTexture::create(40, 40);
        harness->draw(*scene);  // its storage made in a frame of its own
        ASSERT_TRUE(draw(*banded, c.fromNextFrame)) << c.name;
        sprite->setPosition(5, 5);  // after the end: not in the picture
        std::vector<int> passes;
        // The first harness draw here completes the frame in which the picture was ended, so its
        // count is the first number of the list.
        for (size_t i = 0; i < c.texturePasses.size(); ++i) {
            harness->draw(*scene);
            const auto& targets = harness->renderer().lastFrameTargets();
            // The frame's targets include the screen itself; what remains after leaving it out are
            // the passes into textures.
            passes.push_back(static_cast<int>(std::count_if(
                targets.begin(), targets.end(), [screen](unsigned t) { return t != screen; })));
        }
        EXPECT_EQ(passes, c.texturePasses) << c.name;
        EXPECT_EQ(banded->readPixels(), expected) << c.name;
        // Put back for the next case, which must record the same scene that the reference was made
        // from.
        sprite->setPosition(20, 20);
    }
}

// A picture drawn in bands from a drawn picture shows that one whole and as it was at its end:
// one still going in bands is finished first, and one drawn into after waits for its last band.
TEST_F(RenderTextureTest, APictureInBandsFromADrawnPictureShowsItAsItWas) {
    // At the centre of a 40 x 40 copy it covers the copy exactly, so each row of the copy shows
    // the same row of the source.
    auto source = RenderTexture::create(40, 40);
    source->setPosition(20, 20);
    auto fill = [&](Color4F color) {
        source->begin();
        source->clear(color);
        return source->endUnlessHeld(10);
    };
    // `after` runs when the copy has been ended but has no band drawn yet, the moment when a
    // change to the source could leak into it. Reading the copy then has its bands drawn.
    auto copied = [&](const std::function<void()>& after) {
        auto copy = RenderTexture::create(40, 40);
        copy->begin();
        copy->clear({0, 0, 0, 1});
        copy->visit(*source);
        EXPECT_TRUE(copy->endUnlessHeldFromNextFrame(10));
        after();
        return picture(*copy);
    };
    struct Case {
        const char* name;
        std::function<void()> after;
    } cases[] = {
        {"the source still in bands", [] {}},
        {"the source drawn into after",
         [&] {
             source->clear({0, 1, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        // Blue lies beneath the red fill, so a row of the source whose band was not finished in
        // time would show up blue in the copy.
        source->clear({0, 0, 1, 1});
        ASSERT_TRUE(fill(kOpaqueRed)) << c.name;  // a band of it drawn, three to come
        Pixels p = copied(c.after);
        // One row from each of the four bands of 10, counted from the bottom.
        for (int y : {2, 15, 25, 37})
            EXPECT_TRUE(near(p.at(20, y), kRed))
                << c.name << ", row " << y << " " << describe(p.at(20, y));
    }
}

// Rows read a part at a time are those of the whole picture, top row first.
TEST_F(RenderTextureTest, RowsReadInPartsAreThoseOfTheWholePicture) {
    auto rt = RenderTexture::create(30, 20);
    rt->clear({0, 0, 0, 0});
    auto painted = render_test::paintedTexture(30, 20, [](int x, int y) {
        return Color4B{static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 12), 0,
                       255};
    });
    auto sprite = eng::Sprite::createWithTexture(painted);
    sprite->setPosition(15, 10);
    rt->draw(*sprite);
    std::vector<unsigned char> whole = rt->readPixels(), parts(whole.size());
    ASSERT_TRUE(rt->readPixelRows(0, 7, parts.data()));
    // The second part starts 7 rows in, at byte 7 * 30 * 4 = 840. Together 7 and 13 make up the 20
    // rows.
    ASSERT_TRUE(rt->readPixelRows(7, 13, parts.data() + 7 * 30 * 4));
    EXPECT_EQ(parts, whole);
    // Rows 15 to 20 are one more than the last row, 19: a range that does not fit is refused.
    EXPECT_FALSE(rt->readPixelRows(15, 6, parts.data())) << "past the last row";
}

// Gives each test a fresh temporary folder as the writable directory, which is where saveToFile()
// puts a bare file name.
class SavedPictureTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "pancake-render-XXXXXX").string();
        // mkdtemp() fills in the X's in the string it is given, so the pattern has to be a
        // modifiable string and not a literal.
        dir = mkdtemp(pattern.data());
        eng::FileUtils::instance().setWritableDir(dir);
    }
    void TearDown() override {
        // FileUtils is one shared instance, so the folder is taken out of it before being deleted;
        // later tests would otherwise inherit a path that is gone.
        eng::FileUtils::instance().setWritableDir("");
        fs::remove_all(dir);
        RenderTest::TearDown();
    }
    eng::Image load(const std::string& name) {
        eng::Image image;
        // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(image.initWithFile(dir + "/" + name)) << name;
        return image;
    }
    // The image's rows run from the top, so y is turned over: in a 160 x 120 image (120,100) is
    // row 19, byte (19 * 160 + 120) * 4 = 12640. Nothing is range-checked, so the point must lie
    // inside the image.
    static Color4B pixel(const eng::Image& image, int x, int yFromBottom) {
        size_t i = (static_cast<size_t>(image.height() - 1 - yFromBottom) * image.width() + x) * 4;
        const auto& p = image.rgba();
        return {p[i], p[i + 1], p[i + 2], p[i + 3]};
    }
    std::string dir;
};

TEST_F(SavedPictureTest, JpegHasTheVisibleSizeNoAlphaAndReplacesTheOldFile) {
    auto rt = RenderTexture::create(160, 120);
    rt->clear({0, 0, 1, 1});
    ASSERT_TRUE(rt->saveToFile("RenderedImage.jpg", false));
    // Another colour under the same file name: if the first save were still there, the pixel
    // checked below would be blue. The holes give this picture transparent places, which the file
    // must hold as opaque.
    rt->clear({0, 0.8f, 0, 1});
    eraseBothHoles(*rt);
    ASSERT_TRUE(rt->saveToFile("RenderedImage.jpg", false));

    eng::Image image = load("RenderedImage.jpg");
    ASSERT_EQ(image.width(), 160);
    ASSERT_EQ(image.height(), 120);
    for (size_t i = 3; i < image.rgba().size(); i += 4) ASSERT_EQ(image.rgba()[i], 255);
    // The green is 0.8 * 255 = 204, probed away from both holes; the tolerance of 8 is for JPEG's
    // lossy compression.
    EXPECT_TRUE(near(pixel(image, 120, 100), {0, 204, 0, 255}, 8))
        << describe(pixel(image, 120, 100));
}

TEST_F(SavedPictureTest, PngKeepsAlphaWithStraightColours) {
    auto opaque = RenderTexture::create(100, 80);
    opaque->clear(kOpaqueRed);
    eraseBothHoles(*opaque);
    ASSERT_TRUE(opaque->saveToFile("eaten.png", true));
    eng::Image eaten = load("eaten.png");
    ASSERT_EQ(eaten.width(), 100);
    EXPECT_EQ(pixel(eaten, 70, 40).a, 0);
    // Red stays 255 beside alpha 127. Colours saved already multiplied by alpha would read 127
    // here.
    EXPECT_TRUE(near(pixel(eaten, 25, 65), {255, 0, 0, 127}, 1)) << describe(pixel(eaten, 25, 65));
    EXPECT_EQ(pixel(eaten, 90, 10), kRed);

    auto clear = RenderTexture::create(20, 20);
    clear->clear({0, 0, 0, 0});
    // Covers x 0 to 9, the left half. Drawn onto full transparency it must come back as pure white
    // at alpha 128, not as a grey mixed with the clear colour's black; x 15 stays empty.
    auto halfWhite = eng::Sprite::createWithTexture(solidTexture(10, 20, {255, 255, 255, 128}));
    halfWhite->setPosition(5, 10);
    clear->draw(*halfWhite);
    ASSERT_TRUE(clear->saveToFile("half.png", true));
    eng::Image half = load("half.png");
    EXPECT_TRUE(near(pixel(half, 2, 10), {255, 255, 255, 128}, 1)) << describe(pixel(half, 2, 10));
    EXPECT_EQ(pixel(half, 15, 10).a, 0);
}

}  // namespace

namespace {

// Without GL (the --no-gl runs) nothing draws, but the picture of its clear colour is still saved.
TEST(RenderTextureWithoutGL, SavesItsClearColourAtItsSize) {
    // A plain TEST without the rendering fixture, since it needs a process in which no renderer is
    // active.
    ASSERT_EQ(eng::GLRenderer::active(), nullptr);
    std::string pattern = (fs::temp_directory_path() / "pancake-nogl-XXXXXX").string();
    std::string dir = mkdtemp(pattern.data());
    eng::FileUtils::instance().setWritableDir(dir);
    auto rt = RenderTexture::create(30, 20);
    rt->clear({0, 0, 1, 1});
    // With nothing to draw it, this red must leave no trace: the saved file is expected to be the
    // blue of the clear.
    rt->draw(*eng::Sprite::createWithTexture(solidTexture(30, 20, kRed)));
    bool saved = rt->saveToFile("RenderedImage.jpg", false);
    // The directory is restored and the folder deleted before the results are asserted, because a
    // failing ASSERT leaves the test at once and would skip the clean-up.
    eng::FileUtils::instance().setWritableDir("");
    eng::Image image;
    bool loaded = image.initWithFile(dir + "/RenderedImage.jpg");
    fs::remove_all(dir);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(image.width(), 30);
    EXPECT_EQ(image.height(), 20);
    // Blue within JPEG's small errors: red close to 0 and blue close to 255 in the first pixel.
    EXPECT_LT(image.rgba()[0], 8);
    EXPECT_GT(image.rgba()[2], 247);
}

}  // namespace
