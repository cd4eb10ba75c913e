// The checks themselves: each one must reject the broken file it exists to catch.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "AssetChecks.h"
#include "Manifest.h"
#include "Mp3Scanner.h"
#include "SourceLiterals.h"

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// Gives a test its own scratch directory as the resources root and removes it afterwards. The
// suites below are aliases of this fixture, so their tests write the files they need and then run
// checks() on them.
class TempResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random suffix keeps test processes that run at the same time out of each other's
        // directories.
        dir_ =
            fs::temp_directory_path() / ("asset_checks_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a check opens the file. Writing an existing name replaces its content.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Writes a plain RGBA picture through libpng's simplified API. The ASSERT inside leaves only
    // this helper on failure; the calling test goes on.
    void writePng(const std::string& name, unsigned width, unsigned height) const {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGBA;
        // PNG_IMAGE_SIZE reads width, height and format from image, so those must be set first. A
        // 40x30 picture takes 40 * 30 * 4 = 4800 bytes.
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image), 0x80);
        ASSERT_TRUE(
            png_image_write_to_file(&image, (dir_ / name).c_str(), 0, pixels.data(), 0, nullptr));
    }
    // Builds a new AssetChecks at each call, so a test can rewrite a file between two checks
    // without reusing an earlier instance.
    AssetChecks checks() const { return AssetChecks(dir_.string()); }

    fs::path dir_;
};

// Sets the name alone. sized, timed and looped each add one demand to it, so a problem they
// provoke can be traced to that demand.
ManifestEntry entry(const std::string& name) {
    ManifestEntry e;
    e.name = name;
    return e;
}

ManifestEntry sized(const std::string& name, unsigned width, unsigned height) {
    ManifestEntry e = entry(name);
    e.size = PictureSize{width, height};
    return e;
}

ManifestEntry timed(const std::string& name, double min, double max) {
    ManifestEntry e = entry(name);
    e.seconds = SecondsRange{min, max};
    return e;
}

ManifestEntry looped(const std::string& name) {
    ManifestEntry e = entry(name);
    e.loop = true;
    return e;
}

// ---------------------------------------------------------------- manifest

TEST(ManifestParse, ReadsColumnsAndRejectsBadLines) {
    // Of the eight lines, one is a comment, three are good and four are bad. A bad line must add a
    // problem without stopping the parse or leaving an entry behind, and a repeated name keeps its
    // first entry.
    const Manifest m = Manifest::parse(
        "# comment\n"
        "a.png\t-\t12x34\n"
        "b.mp3\tloop\t1.5-2s\n"
        "fonts/c.TTF\t-\t-\n"
        "a.png\t-\t-\n"          // repeated name
        "d.png\tsometimes\t-\n"  // unknown flag
        "e.mp3\t-\t2-1s\n"       // range upside down
        "f.png 12x34\n");        // no tabs
    // ASSERT rather than EXPECT, because the lines below index the entries.
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[0].size->width, 12u);
    EXPECT_EQ(m.entries[0].size->height, 34u);
    EXPECT_TRUE(m.entries[1].loop);
    EXPECT_DOUBLE_EQ(m.entries[1].seconds->min, 1.5);
    EXPECT_DOUBLE_EQ(m.entries[1].seconds->max, 2.0);
    // A dash in the last column leaves both the size and the length unset.
    EXPECT_FALSE(m.entries[2].size || m.entries[2].seconds);
    EXPECT_EQ(m.problems.size(), 4u) << ::testing::PrintToString(m.problems);
}

// ---------------------------------------------------------------- pictures

using PictureCheck = TempResources;

TEST_F(PictureCheck, NeedsTheManifestSizeAndAWholeFile) {
    writePng("p.png", 40, 30);
    EXPECT_TRUE(checks().check(sized("p.png", 40, 30)).empty());
    // Width and height are swapped, which leaves the pixel count equal, so the two sides must be
    // compared separately.
    EXPECT_EQ(checks().check(sized("p.png", 30, 40)).size(), 1u);
    const std::string whole = read("p.png");
    // The last chunk of a PNG, IEND, takes 12 bytes, so cutting 20 also damages the chunk before
    // it. The header stays intact and still states a size: only reading the file to its end shows
    // the loss.
    write("cut.png", whole.substr(0, whole.size() - 20));
    EXPECT_EQ(checks().check(entry("cut.png")).size(), 1u);
    EXPECT_EQ(checks().check(entry("absent.png")).size(), 1u);
}

// ---------------------------------------------------------------- sounds

// MPEG-1 layer III, 128 kbps, 44.1 kHz, mono: 417-byte frames of 1152 samples.
std::string frame() {
    // The length follows from the header: 144 * 128000 / 44100 = 417.96, rounded down as the
    // padding bit is clear. The scanner finds the next frame by this length, so the string must be
    // exactly this long.
    std::string f(417, '\0');
    f[0] = '\xFF', f[1] = '\xFB', f[2] = '\x90', f[3] = '\xC0';
    return f;
}

std::string frames(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += frame();
    return s;
}

// An encoder header frame ("Info" + LAME tag) declaring the delay and padding.
std::string infoFrame(int delay, int padding) {
    // The tag replaces the payload of an ordinary frame, so the length stays 417 and the frames
    // appended after it still line up.
    std::string f = frame();
    // The tag comes after the 4 header bytes and the side information, which takes 17 bytes in a
    // mono MPEG-1 frame.
    const std::size_t tag = 4 + 17;
    std::memcpy(&f[tag], "Info", 4);
    f[tag + 7] = 0x0F;  // frames, bytes, seek table and quality present
    // Skips the tag name and flags (8), frame count (4), byte count (4), seek table (100) and
    // quality (4), giving offset 141. These fields are present because the flags above announce
    // all four.
    const std::size_t lame = tag + 8 + 4 + 4 + 100 + 4;
    std::memcpy(&f[lame], "LAME3.100", 9);
    // Delay and padding are 12 bits each, packed into three bytes, so neither may exceed 4095. For
    // 576 (0x240) and 1000 (0x3E8) the bytes are 24 03 E8.
    f[lame + 21] = static_cast<char>(delay >> 4);
    f[lame + 22] = static_cast<char>((delay & 0x0F) << 4 | padding >> 8);
    f[lame + 23] = static_cast<char>(padding & 0xFF);
    return f;
}

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Mp3Scan, CountsFramesAndRejectsWhatIsNotAWholeStream) {
    // The explicit length 10 is needed because the header contains zero bytes, at which a plain C
    // string would end. Its last byte gives the size of the body, the five x characters.
    const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "xxxxx";
    struct Case {
        const char* what;
        std::string data;
        bool ok;
        double seconds;
    };
    // The encoder header frame holds no sound: with it, 11 frames are stored but 10 count, and
    // delay and padding come off as well, giving (11520 - 1576) / 44100 = 0.2255 s. For the same
    // reason a header frame alone is rejected. An ID3v1 tag is 128 bytes, hence "TAG" and 125
    // spaces.
    const Case cases[] = {
        {"plain frames", frames(100), true, 100 * 1152 / 44100.0},
        {"after an ID3v2 tag", id3 + frames(10), true, 10 * 1152 / 44100.0},
        {"with a trailing ID3v1 tag", frames(10) + "TAG" + std::string(125, ' '), true,
         10 * 1152 / 44100.0},
        {"encoder delay and padding", infoFrame(576, 1000) + frames(10), true,
         (10 * 1152 - 576 - 1000) / 44100.0},
        {"last frame cut short", frames(10).substr(0, 417 * 10 - 100), false, 0},
        {"junk between frames", frames(3) + "junk" + frames(3), false, 0},
        {"not MP3 at all", std::string(2000, 'R'), false, 0},
        {"empty", "", false, 0},
        {"encoder header only", infoFrame(0, 0), false, 0},
    };
    for (const auto& c : cases) {
        const Mp3Info info = Mp3Scanner::scan(bytes(c.data));
        EXPECT_EQ(info.ok, c.ok) << c.what << ": " << info.error;
        // The seconds of rejected streams are placeholders and are not compared.
        if (c.ok) {
            EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.what;
        }
    }
}

using SoundCheck = TempResources;

TEST_F(SoundCheck, LengthMustFitTheManifestRange) {
    write("s.mp3", frames(40));  // 1.045 s
    EXPECT_TRUE(checks().check(timed("s.mp3", 1.0, 1.2)).empty());
    // One range lies below the real length and the next above it, so both limits are tested.
    EXPECT_EQ(checks().check(timed("s.mp3", 0.1, 0.41)).size(), 1u);
    EXPECT_EQ(checks().check(timed("s.mp3", 60, 90)).size(), 1u);
    // a loop needs the encoder's tag so the player can drop the padding at the seam
    EXPECT_EQ(checks().check(looped("s.mp3")).size(), 1u);
    // The same 40 frames now follow a tagged header frame. The looped entry sets no length range,
    // so the tag is what turns the result from one problem to none.
    write("t.mp3", infoFrame(576, 600) + frames(40));
    EXPECT_TRUE(checks().check(looped("t.mp3")).empty());
}

// ---------------------------------------------------------------- particles

std::string plist(const std::map<std::string, std::string>& values) {
    // The values must be complete XML elements such as "<real>0</real>". They go in unescaped,
    // which lets a test write a wrong type or a malformed number.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : values) xml += "<key>" + key + "</key>" + value;
    return xml + "</dict></plist>";
}

// A complete gravity-mode emitter, held as a map so that a test can change or erase one key before
// plist() writes it out. It leaves out the radius keys and names dot.png, which the test must
// create itself.
std::map<std::string, std::string> gravityEmitter() {
    std::map<std::string, std::string> v;
    for (const char* key :
         {"particleLifespanVariance", "angle", "angleVariance", "sourcePositionVariancex",
          "sourcePositionVariancey", "startParticleSize", "startParticleSizeVariance",
          "finishParticleSize", "rotationStart", "rotationEnd", "speed", "speedVariance",
          "gravityx", "gravityy", "radialAcceleration", "tangentialAcceleration"})
        v[key] = "<real>0</real>";
    for (const char* prefix :
         {"startColor", "startColorVariance", "finishColor", "finishColorVariance"})
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"})
            v[std::string(prefix) + channel] = "<real>0.5</real>";
    v["emitterType"] = "<integer>0</integer>";
    // Minus one is the one negative duration the tests expect to pass; 0 and -2 are among the
    // faults below.
    v["duration"] = "<real>-1</real>";
    v["maxParticles"] = "<integer>20</integer>";
    v["particleLifespan"] = "<real>1.5</real>";
    v["blendFuncSource"] = "<integer>770</integer>";
    v["blendFuncDestination"] = "<integer>771</integer>";
    v["textureFileName"] = "<string>dot.png</string>";
    return v;
}

using ParticleCheck = TempResources;

TEST_F(ParticleCheck, AcceptsACompleteEmitterAndNamesEachFault) {
    // Without this picture the texture check would fail for each emitter, and the fault loop would
    // pass without proving anything.
    writePng("dot.png", 8, 8);
    write("good.plist", plist(gravityEmitter()));
    EXPECT_TRUE(checks().check(entry("good.plist")).empty())
        << ::testing::PrintToString(checks().check(entry("good.plist")));

    struct Fault {
        const char* key;
        const char* value;  // nullptr removes the key
    };
    // The faults cover a missing key, numbers outside their range, a texture that does not exist,
    // a string where a number belongs, and a real element whose text is no number.
    const Fault faults[] = {
        {"gravityy", nullptr},
        {"duration", "<real>0</real>"},
        {"duration", "<real>-2</real>"},
        {"maxParticles", "<integer>0</integer>"},
        {"particleLifespan", "<real>0</real>"},
        {"emitterType", "<integer>2</integer>"},
        {"blendFuncSource", "<integer>7</integer>"},
        {"startColorRed", "<real>1.5</real>"},
        {"textureFileName", "<string>missing.png</string>"},
        {"angle", "<string>up</string>"},
        {"speed", "<real>fast</real>"},
    };
    for (const auto& fault : faults) {
        // Starts from a fresh good emitter each time, so that faults do not pile up and the
        // changed key alone must cause the rejection.
        auto values = gravityEmitter();
        if (fault.value)
            values[fault.key] = fault.value;
        else
            values.erase(fault.key);
        write("bad.plist", plist(values));
        EXPECT_FALSE(checks().check(entry("bad.plist")).empty())
            << fault.key << " = " << (fault.value ? fault.value : "(none)");
    }
}

TEST_F(ParticleCheck, RadiusModeNeedsItsOwnKeys) {
    writePng("dot.png", 8, 8);
    auto values = gravityEmitter();
    values["emitterType"] = "<integer>1</integer>";
    write("r.plist", plist(values));
    // The gravity keys are still present and must not count as problems, either here or once the
    // radius keys are added.
    EXPECT_EQ(checks().check(entry("r.plist")).size(),
              3u);  // maxRadius, minRadius, rotatePerSecond
    for (const char* key : {"maxRadius", "minRadius", "rotatePerSecond"})
        values[key] = "<real>50</real>";
    write("r.plist", plist(values));
    EXPECT_TRUE(checks().check(entry("r.plist")).empty());
}

// ---------------------------------------------------------------- skeleton and atlas

const char* kAtlas =
    "\nsk.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "cake\n  rotate: false\n  xy: 2, 2\n  size: 40, 20\n  orig: 40, 20\n  offset: 0, 0\n"
    "  index: -1\n";

// bones and keys are comma-separated JSON objects without the enclosing brackets. attachment names
// the skin's entry only; the slot goes on asking for "cake", so another name breaks both the slot
// and the link to the atlas region.
std::string skeletonJson(const std::string& bones, const std::string& attachment,
                         const std::string& keys) {
    return R"({"skeleton":{"width":100,"height":80},"bones":[)" + bones +
           R"(],"slots":[{"name":"s1","bone":"b1","attachment":"cake"}],)"
           R"("skins":{"default":{"s1":{")" +
           attachment +
           R"(":{"x":0,"y":0,"width":40,"height":20}}}},)"
           R"("animations":{"spin":{"bones":{"b1":{"rotate":[)" +
           keys + "]}}}}}";
}

const std::string kBones = R"({"name":"root"},{"name":"b1","parent":"root","x":0,"y":0})";
const std::string kKeys = R"({"time":0,"angle":0},{"time":0.5,"angle":15})";

using SkeletonCheck = TempResources;

TEST_F(SkeletonCheck, AttachmentsNeedRegionsAndTimelinesNeedOrder) {
    // The atlas names sk.png as its page and states 64x32, so the picture must exist in that size
    // before the good case can pass.
    writePng("sk.png", 64, 32);
    write("sk.atlas", kAtlas);
    write("sk.json", skeletonJson(kBones, "cake", kKeys));
    EXPECT_TRUE(checks().check(entry("sk.json")).empty())
        << ::testing::PrintToString(checks().check(entry("sk.json")));
    EXPECT_TRUE(checks().check(entry("sk.atlas")).empty());

    // After the first, the cases are: a parent bone that is not defined, key times that run
    // backwards, a rotate key without its angle, and text that lost its first ten characters and
    // is no longer JSON.
    const std::string broken[] = {
        skeletonJson(kBones, "pie", kKeys),  // no region, and the slot's attachment is gone
        skeletonJson(R"({"name":"root"},{"name":"b1","parent":"b0"})", "cake", kKeys),
        skeletonJson(kBones, "cake", R"({"time":0.5,"angle":0},{"time":0.2,"angle":15})"),
        skeletonJson(kBones, "cake", R"({"time":0})"),
        skeletonJson(kBones, "cake", kKeys).substr(10),
    };
    for (const auto& json : broken) {
        write("sk.json", json);
        EXPECT_FALSE(checks().check(entry("sk.json")).empty()) << json;
    }
}

TEST_F(SkeletonCheck, AtlasRegionsStayInsideAPageOfTheStatedSize) {
    writePng("sk.png", 64, 32);
    std::string outside = kAtlas;
    // The region is 40 wide, so moving it from x = 2 to x = 30 puts its right edge at 70, past the
    // page width of 64. The 8 is the length of the text replaced.
    outside.replace(outside.find("xy: 2, 2"), 8, "xy: 30, 2");
    write("out.atlas", outside);
    EXPECT_EQ(checks().check(entry("out.atlas")).size(), 1u);
    // Replaces the page shared by both atlases, so it has to follow the check of out.atlas. The
    // unchanged atlas still states a width of 64 and has a region reaching x = 42.
    writePng("sk.png", 32, 32);
    write("sk.atlas", kAtlas);
    EXPECT_FALSE(checks().check(entry("sk.atlas")).empty());
}

TEST_F(SkeletonCheck, LoadingScreenNeedsItsNamedAnimationOfTheScreenLength) {
    writePng("sk.png", 64, 32);
    write("food_loading_screen.atlas", std::string(kAtlas));
    // The same skeleton passes as sk.json above, so the file name is what brings in the extra
    // demand.
    write("food_loading_screen.json", skeletonJson(kBones, "cake", kKeys));
    // its only animation is "spin": the loading screen plays "loading_ani"
    EXPECT_EQ(checks().check(entry("food_loading_screen.json")).size(), 1u);
}

// ---------------------------------------------------------------- fonts and sources

using FontCheck = TempResources;

TEST_F(FontCheck, RejectsAFileThatIsNoFont) {
    // The file has plenty of bytes, so testing for an empty or absent file would not reject it;
    // the content has to be examined.
    write("fake.ttf", std::string(4000, 'x'));
    EXPECT_FALSE(checks().check(entry("fake.ttf")).empty());
}

TEST(SourceLiteralScan, FindsQuotedAssetNamesAndExpandsFamilies) {
    // The font name sits in a comment and is still expected, since the scan does not tell comments
    // from code. "notes.txt" is left out because its extension is not listed.
    const auto found = SourceLiterals::scanText(
        "auto a = \"bg.png\"; play(\"item go woosh.mp3\");\n"
        "load(\"milk (2).plist\"); // \"fonts/DIGITAL-7.TTF\"\n"
        "log(\"not an asset\"); url(\"notes.txt\");\n"
        "format(\"fW_%d.plist\", n);\n",
        "x.cpp");
    std::vector<std::string> texts;
    for (const auto& f : found) texts.push_back(f.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"bg.png", "item go woosh.mp3", "milk (2).plist",
                                               "fonts/DIGITAL-7.TTF", "fW_%d.plist"}));
    EXPECT_EQ(found[2].line, 2);

    // The pattern becomes screen3_syrup_thumb[0-9]+\.png, and regex_match needs it to cover the
    // whole name.
    const std::regex family(SourceLiterals::familyPattern("screen3_syrup_thumb%d.png"));
    EXPECT_TRUE(std::regex_match("screen3_syrup_thumb12.png", family));
    EXPECT_FALSE(std::regex_match("screen3_syrup_thumbX.png", family));
    EXPECT_FALSE(std::regex_match("screen3_syrup_thumb1Xpng", family));  // the dot is literal
    // Both literals lack %d and return at the first test of familyPattern, so "%s.png" does not
    // reach the branch for other conversions.
    EXPECT_EQ(SourceLiterals::familyPattern("bg.png"), "");
    EXPECT_EQ(SourceLiterals::familyPattern("%s.png"), "");
}

}  // namespace
}  // namespace assetcheck
