/*
 * Exercises the Platform singleton from the outside and judges it by return values, callbacks and
 * the events it sends to the Observer. The fixture's sink copies each event into a list, which
 * tests read by event name and field position. Platform outlives each test, so anything installed
 * on it, such as a listener, a message box shower, a host service or the browser switch, has to be
 * taken off again before the next test. The browser tests put their own xdg-open script first or
 * alone on PATH, so a launch really happens without opening a browser.
 */
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Observer.h"

namespace {

using eng::HostValue;
using eng::Platform;

// One report, copied so that it outlives the sink call. text() throws when the field is missing or
// does not hold a string, so a report of the wrong shape fails the test instead of passing as
// something else.
struct Event {
    std::string name;
    eng::ObservedFields fields;
    std::string text(size_t i) const { return std::get<std::string>(fields.at(i).second); }
};

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not stay installed longer than the fixture
        // lives; TearDown removes it.
        eng::Observer::setSink([this](const std::string& ev, const eng::ObservedFields& fields) {
            events.push_back({ev, fields});
        });
    }
    void TearDown() override {
        eng::Observer::setSink(nullptr);
        // Without this the singleton would keep the host of one test and answer static calls in
        // the next.
        platform.setHostCallService(nullptr);
    }
    std::vector<Event> events;
    Platform& platform = Platform::instance();
};

TEST_F(PlatformTest, OpensOnlyWebAndStoreAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched in any letter case, something must follow the "://", and a leading
    // space is not trimmed away but makes the address refused.
    const Case cases[] = {
        {"https://example.test/privacy", true},
        {"http://example.test/", true},
        {"HTTPS://example.test/", true},
        {"market://details?id=com.example.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"ftp://example.test/", false},
        {"https://", false},
        {" https://example.test/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that events[0] can only come from this address.
        events.clear();
        EXPECT_EQ(platform.openURL(c.url), c.opens) << c.url;
        // The emptiness test comes first because a refused address may leave no event to index.
        bool reported = !events.empty() && events[0].name == "url" && events[0].text(0) == c.url;
        EXPECT_EQ(reported, c.opens) << c.url;
    }
}

TEST_F(PlatformTest, TheBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X's in place, so it needs a writable string rather than a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "pancake-open-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string seen = dir + "/argv.txt";
    {
        std::ofstream fake(dir + "/xdg-open");
        // printf repeats its format for each argument, so the script writes the argument count and
        // then every argument, each followed by '|'. One argument gives "1|address|", while an
        // address split in two would start with "2|". The output gets its final name only by mv,
        // so the wait below cannot see a half-written file.
        fake << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$FAKE_OPEN_OUT.part\"\n"
             << "mv \"$FAKE_OPEN_OUT.part\" \"$FAKE_OPEN_OUT\"\n";
    }
    fs::permissions(dir + "/xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The directory goes in front of the old PATH instead of replacing it, because the script
    // still has to find mv.
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    setenv("FAKE_OPEN_OUT", seen.c_str(), 1);

    // A shell would run the command substitution (and make the file x) and split at the ';'.
    const std::string url = "https://example.test/a?q=$(touch${IFS}x)&r='1';echo`true`";
    std::vector<Platform::UrlOutcome> outcomes;
    platform.setOpenUrlListener(
        [&](const std::string&, Platform::UrlOutcome o) { outcomes.push_back(o); });
    platform.setOpenUrlLaunchesBrowser(true);
    EXPECT_TRUE(platform.openURL(url));
    EXPECT_FALSE(platform.openURL("file:///etc/passwd"));
    platform.setOpenUrlLaunchesBrowser(false);
    platform.setOpenUrlListener(nullptr);
    setenv("PATH", oldPath.c_str(), 1);
    // Two addresses were tried but one outcome is expected: a refused address does not reach the
    // listener at all.
    EXPECT_EQ(outcomes, std::vector<Platform::UrlOutcome>{Platform::UrlOutcome::Opened});

    // openURL may return before the script has finished, so its output is polled for. After ten
    // seconds the loop gives up, and the comparison below then fails on an empty string.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::stringstream argv;
    argv << std::ifstream(seen).rdbuf();
    EXPECT_EQ(argv.str(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists("x"));
    fs::remove_all(dir);
}

// Only web addresses that are whole go to the browser, and only when it is asked for; a
// missing browser is told apart from an address that was only recorded.
TEST_F(PlatformTest, TheBrowserGetsOnlyWholeWebAddresses) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pancake-open-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    {
        std::ofstream fake(dir + "/xdg-open");
        fake << "#!/bin/sh\nexit 0\n";
    }
    fs::permissions(dir + "/xdg-open", fs::perms::owner_all);
    const std::string emptyDir = dir + "/empty";
    fs::create_directory(emptyDir);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    using Outcome = Platform::UrlOutcome;
    // path refers to dir or emptyDir, which both outlive the table. outcome and accepted are
    // separate because an address that was only recorded still counts as accepted; in this table
    // only NoBrowser makes openURL return false.
    struct Case {
        const char* url;
        bool launches;
        const std::string& path;
        Outcome outcome;
        bool accepted;
    } const cases[] = {
        {"https://example.test/privacy", false, dir, Outcome::Recorded, true},
        {"https://example.test/privacy", true, dir, Outcome::Opened, true},
        {"HTTP://example.test/", true, dir, Outcome::Opened, true},
        {"market://details?id=com.example.game", true, dir, Outcome::Recorded, true},
        {"https://example.test/a b", true, dir, Outcome::Recorded, true},
        {"https://example.test/\nsecond", true, dir, Outcome::Recorded, true},
        {"https://example.test/\t", true, dir, Outcome::Recorded, true},
        {"https://example.test/\x7f", true, dir, Outcome::Recorded, true},
        {"https://example.test/privacy", true, emptyDir, Outcome::NoBrowser, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.launches ? " with the browser" : ""));
        std::vector<std::pair<std::string, Outcome>> heard;
        platform.setOpenUrlListener([&](const std::string& url, Outcome o) {
            heard.push_back({url, o});
        });
        platform.setOpenUrlLaunchesBrowser(c.launches);
        // PATH is replaced as a whole here, so an xdg-open installed on the machine cannot be
        // found and emptyDir really means no browser. The script needs no other program, since
        // exit is built into the shell. PATH is put back before the ASSERT below, which may leave
        // the test early.
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(platform.openURL(c.url), c.accepted);
        setenv("PATH", oldPath.c_str(), 1);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, c.url);
        EXPECT_EQ(heard[0].second, c.outcome);
    }
    platform.setOpenUrlLaunchesBrowser(false);
    platform.setOpenUrlListener(nullptr);
    fs::remove_all(dir);
}

TEST_F(PlatformTest, LogFormatsLikePrintf) {
    platform.log("Move: X= %f  and  Y=%f", 1.5, -2.0);
    platform.log("onHttpRequestCompleted - Response code: %lu", 404UL);
    // A long argument shows that the formatted text is not cut to some fixed buffer size.
    platform.log("%s", std::string(3000, 'x').c_str());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "log");
    EXPECT_EQ(events[0].text(0), "Move: X= 1.500000  and  Y=-2.000000");
    EXPECT_EQ(events[1].text(0), "onHttpRequestCompleted - Response code: 404");
    EXPECT_EQ(events[2].text(0).size(), 3000u);
}

TEST_F(PlatformTest, MessageBoxIsReportedAndHandedToTheShowerWhenThereIsOne) {
    // The call takes the message first and the title second, but the event holds the title in
    // field 0 and the message in field 1. With an empty message, "No Ad to show" is therefore
    // field 0.
    platform.messageBox("", "No Ad to show");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "msgbox");
    EXPECT_EQ(events[0].text(0), "No Ad to show");
    EXPECT_EQ(events[0].text(1), "");

    std::vector<std::string> shown;
    platform.setMessageBoxShower([&](const std::string& msg, const std::string& title) {
        shown.push_back(title + "|" + msg);
    });
    platform.messageBox("Please check your internet connection and try again",
                        "No connection to store");
    platform.setMessageBoxShower(nullptr);
    platform.messageBox("", "No Ad to show");
    EXPECT_EQ(shown,
              std::vector<std::string>{
                  "No connection to store|Please check your internet connection and try again"});
    // Recorded whether shown or not.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].text(0), "No connection to store");
}

TEST_F(PlatformTest, RandomIsReproducibleWithASeedAndUsesAll32Bits) {
    // Seeds afresh before each run of 1000 numbers, so two runs with the same seed must match from
    // the first number on.
    auto draw = [&](uint32_t seed) {
        platform.seedRandom(seed);
        std::vector<uint32_t> values(1000);
        for (auto& v : values) v = platform.random32();
        return values;
    };
    auto first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
    // A generator that yields only 31 bits, as rand() does on many systems, would never set the
    // top bit. Among 1000 full 32-bit numbers it is practically certain to appear.
    bool topBitSeen = false;
    for (uint32_t v : first) topBitSeen = topBitSeen || (v & 0x80000000u);
    EXPECT_TRUE(topBitSeen);
}

// A host that has exactly one static method.
class OneMethodHost : public eng::HostCallService {
  public:
    // Class path, method and signature must all match. A mismatch returns false before anything is
    // recorded, so calls holds accepted calls only.
    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const std::vector<HostValue>& args,
                    HostValue* result) override {
        if (classPath != "org/example/AppActivity" || method != "isConnected" ||
            signature != "()Z") {
            return false;
        }
        calls.push_back(args);
        // The result pointer is optional, as a caller may not care about the returned value.
        if (result) *result = true;
        return true;
    }
    std::vector<std::vector<HostValue>> calls;
};

TEST_F(PlatformTest, StaticCallsReachTheHostOrDoNothing) {
    // Starts out as monostate, and must still be that after a call with no host to answer it.
    HostValue result;
    EXPECT_FALSE(
        platform.callStaticMethod("org/example/AppActivity", "isConnected", "()Z", {}, &result));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result));

    // The test keeps its own share of the host, to count the calls that got through after Platform
    // has been given it.
    auto host = std::make_shared<OneMethodHost>();
    platform.setHostCallService(host);
    EXPECT_TRUE(
        platform.callStaticMethod("org/example/AppActivity", "isConnected", "()Z", {}, &result));
    EXPECT_EQ(result, HostValue(true));
    // The right method with another return type in its signature is a different method to the
    // host, and is refused.
    EXPECT_FALSE(platform.callStaticMethod("org/example/AppActivity", "isConnected", "()V", {}));
    EXPECT_FALSE(platform.callStaticMethod("org/example/AppActivity", "showAd", "()V", {}));
    EXPECT_EQ(host->calls.size(), 1u);
}

}  // namespace
