// The desktop host's notes: what a player would notice the host doing (a picture saved, an
// address it would open) is said in a short note over the game that fades by itself, takes no
// touch and is recorded in the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "game/AdmobHelper.h"
#include "game/Settings.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/HostOverlay.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> notesInTrace(Harness& h) {
    std::vector<std::string> texts;
    for (const auto& e : h->trace().eventsOf("note")) texts.push_back(e.field("text"));
    return texts;
}

TEST(HostNotes, EachHostActionAPlayerWouldNoticeHasItsNote) {
    Harness h;
    h.start();
    const std::string dir = h->dataDir();
    const std::string shared = (fs::path(dir) / "shared-pictures").string();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string note;
    } const cases[] = {
        {"sharing before any picture", [] { AdmobHelper::ShareImageJNI(); },
         "No picture to save yet"},
        {"sharing the dish",
         [&] {
             std::ofstream(fs::path(dir) / "RenderedImage.jpg") << "a picture";
             AdmobHelper::ShareImageJNI();
         },
         "Picture saved: " + shared + "/dish-1.jpg"},
        {"sharing it again", [] { AdmobHelper::ShareImageJNI(); },
         "Picture saved: " + shared + "/dish-2.jpg"},
        {"the rate button's store page",
         [] { AdmobHelper::showMoreApps(Settings::kStoreDetailsPage); },
         "Would open the store page: " + Settings::kStoreDetailsPage},
        {"the store's own scheme",
         [] { AdmobHelper::showMoreApps("market://details?id=com.ambervale.pizzachef"); },
         "Would open the store page: market://details?id=com.ambervale.pizzachef"},
        {"a social page (the game opens it itself)",
         [] { eng::Platform::instance().openURL(Settings::kSocialLinks[0]); },
         "Would open " + Settings::kSocialLinks[0]},
    };
    int serial = h->host().note().serial;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        DesktopHost::Note note = h->host().note();
        EXPECT_EQ(note.serial, ++serial);
        EXPECT_EQ(note.text, c.note);
        ASSERT_FALSE(notesInTrace(h).empty());
        EXPECT_EQ(notesInTrace(h).back(), c.note);
    }
    EXPECT_TRUE(fs::exists(shared + "/dish-2.jpg"));
    // Refused addresses and the host's quiet calls say nothing.
    AdmobHelper::showMoreApps("javascript:alert(1)");
    AdmobHelper::loadAdmob();
    AdmobHelper::hideAd();
    EXPECT_EQ(h->host().note().serial, serial);
}

// The note shows over the game, fades by itself and lets every touch through to the game.
TEST(HostNotes, TheNoteFadesByItselfAndTakesNoTouch) {
    Harness h;
    h.start();
    h->showHostOverlay();
    h.enter("onDecoration");
    h->advance(1.5);  // the category buttons slide in
    auto* overlay = eng::Director::getInstance()->getOverlay();
    ASSERT_NE(overlay, nullptr);
    auto* note = overlay->getChildByName("hostNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    AdmobHelper::showMoreApps(Settings::kPublisherSearchPage);
    h->frame();
    ASSERT_TRUE(note->isVisible());
    auto* text = dynamic_cast<eng::Label*>(note->getChildByName("hostNoteText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Would open the store page: " + Settings::kPublisherSearchPage);
    eng::Rect box = note->getChildByName("hostNoteBackdrop")->getWorldBoundingBox();
    eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= vs.width && box.maxY() <= vs.height);

    // The menu toggle lies under the note; a tap on it still folds the menu out.
    eng::Node* toggle = h->find("menuToggle");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(box.intersectsRect(toggle->getWorldBoundingBox()));
    ASSERT_TRUE(h->tap("menuToggle")) << h->lastTapProblem();
    h->advance(0.3);
    EXPECT_TRUE(h.isShown("homeButton"));

    h->advance(HostOverlay::kNoteSeconds - 0.4);
    EXPECT_EQ(note->getOpacity(), 255);
    h->advance(HostOverlay::kNoteFade / 2);
    EXPECT_GT(note->getOpacity(), 0);
    EXPECT_LT(note->getOpacity(), 255);
    EXPECT_TRUE(note->isVisible());
    h->advance(HostOverlay::kNoteFade / 2 + 0.1);
    EXPECT_FALSE(note->isVisible());

    // A new note shows in full again, with its own text.
    eng::Platform::instance().openURL(Settings::kSocialLinks[1]);
    h->frame();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->getOpacity(), 255);
    EXPECT_EQ(text->getString(), "Would open " + Settings::kSocialLinks[1]);
}

}  // namespace
