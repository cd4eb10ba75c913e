// What the game writes as JSON for tools (the scene dump, the trace) reads back as JSON with the
// same texts, whatever a feed put into them.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "app/Trace.h"
#include "engine/JsonReader.h"
#include "engine/ui/Label.h"
#include "support/Harness.h"

namespace {

// `what` only labels a failure in the test log; `text` is the payload that must come back byte for
// byte.
struct Awkward {
    const char* what;
    std::string text;
};

const Awkward kAwkwardTexts[] = {
    {"line break and tab", "Waffle\nMorning\t2"},
    {"a control byte", std::string("Jam\x01Tart")},
    {"carriage return", "Crepe\rDay"},
    {"quotes and backslashes", "say \"hi\" \\ bye"},
    {"every control byte",
     [] {
         std::string s;
         // Runs from 1 to 0x1F, 31 bytes. Zero is left out because the tests rebuild the text from
         // GetString(), and a C string would end at the first zero byte.
         for (char c = 1; c < 0x20; ++c) s += c;
         return s;
     }()},
    {"UTF-8 passes through", "Kr\xC3\xAApe \xE2\x9C\xA8"},
    {"longer than a line buffer", std::string(600, 'x') + "\n"},
};

// Searches depth first, a node before its children, and returns the first match or null. The
// pointer leads into the parsed document and must not outlive it. A node may lack a name, but one
// that doesn't match needs a children array: RapidJSON asserts on a missing member.
const rapidjson::Value* childNamed(const rapidjson::Value& node, const std::string& name) {
    if (node.HasMember("name") && node["name"].GetString() == name) return &node;
    for (const auto& child : node["children"].GetArray())
        if (const auto* found = childNamed(child, name)) return found;
    return nullptr;
}

TEST(JsonOutput, TheSceneDumpReadsBackWithItsNamesAndTexts) {
    Harness h;
    h.start();
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    ASSERT_NE(scene, nullptr);
    for (const auto& c : kAwkwardTexts) {
        SCOPED_TRACE(c.what);
        auto label = eng::Label::createWithTTF(c.text, "Arial_Rounded_MT_Bold.ttf", 24);
        ASSERT_NE(label, nullptr);
        // The name carries the awkward text too, so the lookup below succeeds only if names
        // survive the dump as well as texts do.
        label->setName("feedName " + c.text);
        scene->addChild(label);

        std::string dump = h->dumpJson();
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(eng::JsonReader::parse(dump.data(), dump.size(), doc, &error)) << error;
        const rapidjson::Value* node = childNamed(doc, "feedName " + c.text);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::string((*node)["picture"].GetString()), c.text);
        label->removeFromParent();
    }
}

TEST(JsonOutput, TraceLinesReadBackWithTheirTexts) {
    for (const auto& c : kAwkwardTexts) {
        SCOPED_TRACE(c.what);
        Trace::Event e{1.5, "log", {{"text", c.text}}};
        std::string line = Trace::toJsonLine(e);
        // A raw line break would split one event over two lines, so the one in "Waffle\nMorning"
        // has to come out escaped.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(eng::JsonReader::parse(line.data(), line.size(), doc, &error)) << error;
        EXPECT_EQ(std::string(doc["text"].GetString()), c.text);
    }
}

}  // namespace
