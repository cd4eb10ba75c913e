/*
 * Tests resource files against their manifest entries and returns the faults as readable lines, an
 * empty list meaning that the entry passed. check makes sure the file exists and picks a checker
 * by extension. A checker gives up at once when a later test would mean nothing, as with a picture
 * that doesn't decode, and otherwise gathers its findings so that one run shows them together.
 * Emitters, skeletons and atlases also lead to the files they depend on: a texture, an atlas, page
 * pictures. The methods are const and share only the resources directory, so entries can be
 * checked in any order.
 */
#include "AssetChecks.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "Atlas.h"
#include "Mp3Scanner.h"
#include "Plist.h"
#include "PngReader.h"
#include "Skeleton.h"

namespace assetcheck {

namespace fs = std::filesystem;

namespace {

// Keeps the dot and the case: "fonts/DIGITAL-7.TTF" gives ".TTF", which is why check lists both
// spellings. A name without a dot gives an empty string and ends up as an unknown kind of file.
std::string extension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// Cuts only the last extension and keeps any directory, so skeleton looks for the atlas beside the
// JSON file.
std::string stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The casts drop the fraction, as to_string on a double would print 384 as 384.000000.
std::string sizeText(double w, double h) {
    return std::to_string(static_cast<long>(w)) + "x" + std::to_string(static_cast<long>(h));
}

// Keys every emitter needs, and the keys of each emitter mode.
const std::vector<std::string> kEmitterKeys{"emitterType",
                                            "duration",
                                            "maxParticles",
                                            "particleLifespan",
                                            "particleLifespanVariance",
                                            "angle",
                                            "angleVariance",
                                            "sourcePositionVariancex",
                                            "sourcePositionVariancey",
                                            "startParticleSize",
                                            "startParticleSizeVariance",
                                            "finishParticleSize",
                                            "rotationStart",
                                            "rotationEnd",
                                            "blendFuncSource",
                                            "blendFuncDestination"};
const std::vector<std::string> kGravityKeys{
    "speed",    "speedVariance",      "gravityx",
    "gravityy", "radialAcceleration", "tangentialAcceleration"};
const std::vector<std::string> kRadiusKeys{"maxRadius", "minRadius", "rotatePerSecond"};
// particle joins each of these with each channel, as in startColorRed, which makes 16 numbers that
// must lie in 0..1.
const std::vector<std::string> kColourKeys{"startColor", "startColorVariance", "finishColor",
                                           "finishColorVariance"};
const std::vector<std::string> kChannels{"Red", "Green", "Blue", "Alpha"};
// GL blend factors: ZERO, ONE, SRC_COLOR .. SRC_ALPHA_SATURATE
const std::set<int> kBlendFactors{0,     1,     0x300, 0x301, 0x302, 0x303,
                                  0x304, 0x305, 0x306, 0x307, 0x308};

// Characters the game draws with each font; other fonts must at least have the digits.
const std::map<std::string, std::u32string> kFontCharacters{
    {"fonts/DIGITAL-7.TTF", U"0123456789"},
    {"Arial_Rounded_MT_Bold.ttf",
     U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !&-:'"},
    // The label fallbacks: names in Chinese, Japanese and Korean, and emoji.
    {"fonts/WenQuanYiMicroHei.ttf", U"中文游戏日本語のゲームひらがなカタカナ한국어게임"},
    {"fonts/SymbolaEmoji.ttf", U"😀😍🍎🍓🥞🎮🚗❤★☺✨"},
};

// Pads to at least four hex digits: "A" gives U+0041, while an emoji such as U+1F3AE takes five.
// This names a character in the report even where it can't be displayed.
std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Animations a skeleton must have, with the time its screen gives it.
struct AnimationNeed {
    std::string animation;
    double minSeconds;
    double maxSeconds;
};
// The title screen plays this animation once, without looping. Under 9 s it would stand still for
// more than the last second of loading, and over 10 s it would be cut off when the layer goes.
const std::map<std::string, AnimationNeed> kSkeletonAnimations{
    {"food_loading_screen.json", {"loading_ani", 9.0, 10.0}},  // the loading screen lasts 10 s
};

}  // namespace

AssetChecks::AssetChecks(std::string resourcesDir) : resourcesDir_(std::move(resourcesDir)) {}

// Names may include a directory, as "fonts/DIGITAL-7.TTF" does, and are joined to the resources
// directory.
std::string AssetChecks::path(const std::string& name) const {
    return (fs::path(resourcesDir_) / name).string();
}

bool AssetChecks::exists(const std::string& name) const {
    return fs::is_regular_file(path(name));
}

Problems AssetChecks::check(const ManifestEntry& entry) const {
    // Comes first because the checkers count on the file being there; file_size in text, for one,
    // throws on a missing file. A directory with that name counts as missing too.
    if (!exists(entry.name)) return {entry.name + " is missing from " + resourcesDir_};
    const std::string ext = extension(entry.name);
    if (ext == ".png") return picture(entry);
    if (ext == ".mp3") return sound(entry);
    if (ext == ".plist") return particle(entry);
    if (ext == ".json") return skeleton(entry);
    if (ext == ".atlas") return atlas(entry);
    if (ext == ".ttf" || ext == ".TTF") return font(entry);
    if (ext == ".txt") return text(entry);
    // An unknown extension is a fault and is not skipped, so a new kind of file needs its own
    // checker here.
    return {entry.name + " has a kind of file the game does not load"};
}

Problems AssetChecks::picture(const ManifestEntry& entry) const {
    const PngInfo png = PngReader::decode(path(entry.name));
    if (!png.ok) return {entry.name + " does not decode: " + png.error};
    // The size is compared only if the manifest gives one; without it, decoding is the whole test.
    if (entry.size && (png.width != entry.size->width || png.height != entry.size->height))
        return {entry.name + " is " + sizeText(png.width, png.height) + ", the manifest says " +
                sizeText(entry.size->width, entry.size->height)};
    return {};
}

Problems AssetChecks::sound(const ManifestEntry& entry) const {
    const Mp3Info mp3 = Mp3Scanner::scanFile(path(entry.name));
    if (!mp3.ok) return {entry.name + " is not a valid MP3: " + mp3.error};
    Problems problems;
    // Both limits are inclusive, so a sound of exactly the minimum or maximum length passes.
    if (entry.seconds && (mp3.seconds < entry.seconds->min || mp3.seconds > entry.seconds->max))
        problems.push_back(entry.name + " plays " + std::to_string(mp3.seconds) +
                           " s, the manifest allows " + std::to_string(entry.seconds->min) + ".." +
                           std::to_string(entry.seconds->max) + " s");
    // MP3 encoders add a little silence at both ends. The tag tells a player how much to trim, and
    // without it a looping sound has a gap at each turn.
    if (entry.loop && !mp3.hasEncoderTag)
        problems.push_back(entry.name + " loops but has no encoder delay/padding tag");
    return problems;
}

Problems AssetChecks::particle(const ManifestEntry& entry) const {
    const Plist plist = Plist::load(path(entry.name));
    if (!plist.error.empty()) return {entry.name + ": " + plist.error};
    Problems problems;
    // Reports a missing number but doesn't stop, so one run lists all the absent keys.
    auto need = [&](const std::string& key) {
        if (!plist.number(key)) problems.push_back(entry.name + " lacks the number " + key);
    };
    for (const auto& key : kEmitterKeys) need(key);
    for (const auto& prefix : kColourKeys)
        for (const auto& channel : kChannels) {
            need(prefix + channel);
            const auto value = plist.number(prefix + channel);
            // Tests the range only if the number is there, so a missing channel is reported once,
            // by need.
            if (value && (*value < 0 || *value > 1))
                problems.push_back(entry.name + ": " + prefix + channel + " is outside 0..1");
        }
    // The fallbacks from here on are values that fail their own test. An emitter without
    // emitterType becomes -1 and gets two lines: the missing number and the unknown mode. The keys
    // of a mode are asked for only once the mode is known.
    const double type = plist.number("emitterType").value_or(-1);
    if (type == 0) {
        for (const auto& key : kGravityKeys) need(key);
    } else if (type == 1) {
        for (const auto& key : kRadiusKeys) need(key);
    } else {
        problems.push_back(entry.name + ": emitterType is neither 0 (gravity) nor 1 (radius)");
    }
    const double duration = plist.number("duration").value_or(0);
    // Written as a negation so that a NaN, for which both comparisons are false, is reported as
    // well.
    if (!(duration == -1 || duration > 0))
        problems.push_back(entry.name + ": duration must be -1 (continuous) or > 0 (one-shot)");
    if (plist.number("maxParticles").value_or(0) < 1)
        problems.push_back(entry.name + ": maxParticles must be at least 1");
    if (plist.number("particleLifespan").value_or(0) <= 0)
        problems.push_back(entry.name + ": particleLifespan must be > 0");
    for (const char* key : {"blendFuncSource", "blendFuncDestination"}) {
        const auto factor = plist.number(key);
        // The list stores the factors as GL numbers: 770 is 0x302 and passes, while 2 isn't in the
        // set and is reported. A missing factor was already reported through kEmitterKeys.
        if (factor && !kBlendFactors.contains(static_cast<int>(*factor)))
            problems.push_back(entry.name + ": " + key + " is not a GL blend factor");
    }
    // The three tests build on each other, so at most one line comes out of them: a name, then a
    // file of that name, then a picture that decodes.
    const auto texture = plist.text("textureFileName");
    if (!texture) {
        problems.push_back(entry.name + " names no textureFileName");
    } else if (!exists(*texture)) {
        problems.push_back(entry.name + " names the texture " + *texture + ", which is missing");
    } else if (const PngInfo png = PngReader::decode(path(*texture)); !png.ok) {
        problems.push_back(entry.name + ": its texture " + *texture + " does not decode");
    }
    return problems;
}

Problems AssetChecks::skeleton(const ManifestEntry& entry) const {
    const Skeleton skeleton = Skeleton::load(path(entry.name));
    Problems problems;
    for (const auto& p : skeleton.problems) problems.push_back(entry.name + ": " + p);
    if (skeleton.width <= 0 || skeleton.height <= 0)
        problems.push_back(entry.name + " has no skeleton width and height");
    // The atlas is found by name alone: food_loading_screen.json needs food_loading_screen.atlas.
    // Renaming one means renaming the other.
    const std::string atlasName = stem(entry.name) + ".atlas";
    const Atlas atlas = Atlas::load(path(atlasName));
    // With an unreadable atlas the attachments aren't looked up, as each could then be reported
    // for the same single cause.
    if (!atlas.problems.empty()) {
        problems.push_back(entry.name + ": its atlas " + atlasName + " does not read");
    } else {
        for (const auto& attachment : skeleton.attachments)
            if (!atlas.region(attachment.name))
                problems.push_back(entry.name + ": attachment " + attachment.name + " of slot " +
                                   attachment.slot + " has no region in " + atlasName);
    }
    // Only skeletons listed in kSkeletonAnimations have to contain a certain animation; the others
    // pass this step.
    if (const auto need = kSkeletonAnimations.find(entry.name); need != kSkeletonAnimations.end()) {
        const auto animation = skeleton.animations.find(need->second.animation);
        if (animation == skeleton.animations.end()) {
            problems.push_back(entry.name + " has no animation " + need->second.animation);
        } else if (animation->second.duration < need->second.minSeconds ||
                   animation->second.duration > need->second.maxSeconds) {
            problems.push_back(entry.name + ": " + need->second.animation + " lasts " +
                               std::to_string(animation->second.duration) + " s");
        }
    }
    return problems;
}

Problems AssetChecks::atlas(const ManifestEntry& entry) const {
    const Atlas atlas = Atlas::load(path(entry.name));
    Problems problems;
    for (const auto& p : atlas.problems) problems.push_back(entry.name + ": " + p);
    for (const auto& page : atlas.pages) {
        const PngInfo png = PngReader::decode(path(page.file));
        if (!png.ok) {
            problems.push_back(entry.name + ": page " + page.file +
                               " does not decode: " + png.error);
        } else if (static_cast<int>(png.width) != page.width ||
                   static_cast<int>(png.height) != page.height) {
            problems.push_back(entry.name + ": page " + page.file + " is " +
                               sizeText(png.width, png.height) + ", the atlas says " +
                               sizeText(page.width, page.height));
        }
    }
    for (const auto& r : atlas.regions) {
        const AtlasPage& page = atlas.pages[r.page];
        // A region may touch the edge: on a page 1024 wide, x 1000 with width 24 passes and width
        // 25 doesn't. Regions without area are reported too.
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > page.width ||
            r.y + r.height > page.height)
            problems.push_back(entry.name + ": region " + r.name + " lies outside its page");
    }
    return problems;
}

Problems AssetChecks::font(const ManifestEntry& entry) const {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {"FreeType does not start"};
    Problems problems;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path(entry.name).c_str(), 0, &face) != 0) {
        problems.push_back(entry.name + " does not open with FreeType");
    } else {
        // A font is looked up by its full manifest name, directory included. One that isn't listed
        // is tested with the ten digits.
        const auto wanted = kFontCharacters.find(entry.name);
        const std::u32string characters =
            wanted == kFontCharacters.end() ? U"0123456789" : wanted->second;
        // FreeType needs a size before it can load glyphs from an outline font. A width of 0 means
        // the same as the height, here 30 pixels.
        FT_Set_Pixel_Sizes(face, 0, 30);
        for (const char32_t c : characters) {
            const FT_UInt glyph = FT_Get_Char_Index(face, c);
            // Index 0 is the font's "missing character" glyph. Rendering as well as looking up
            // also catches a glyph that is listed but can't be drawn.
            if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
                problems.push_back(entry.name + " cannot draw " + codePoint(c));
        }
        // Only a face that was opened is released, and before the library it belongs to.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return problems;
}

Problems AssetChecks::text(const ManifestEntry& entry) const {
    if (fs::file_size(path(entry.name)) == 0) return {entry.name + " is empty"};
    return {};
}

}  // namespace assetcheck
