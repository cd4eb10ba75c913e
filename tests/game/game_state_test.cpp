// The game state belongs to the run: a fresh run starts from the defaults, a run in a kept
// process goes on from what the last run left. Pop-ups open through PopUps::open, which writes
// their kind and puts them where the scenes and the other pop-ups look for them.

#include <gtest/gtest.h>

#include "alerts/PopUps.h"
#include "game/GameState.h"
#include "scenes/common/GameScene.h"
#include "support/Harness.h"

namespace {

GameOptions keptProcess() {
    GameOptions options;
    options.freshProcessState = false;
    return options;
}

TEST(GameStateRuns, AFreshRunStartsFromTheDefaultsAKeptRunFromWhatTheLastOneLeft) {
    {
        Harness first;
        first.start();
        EXPECT_EQ(&GameState::live(), &first->state());
        first->state().banners.BannerNo = 3;
        first->state().host.requestVideoItemIndex = 7;
        first->state().popUp.AlertIndexEx = PopUps::kExit;
    }
    {
        Harness kept(keptProcess());
        EXPECT_EQ(&GameState::live(), &kept->state());
        EXPECT_EQ(kept->state().banners.BannerNo, 3);
        EXPECT_EQ(kept->state().host.requestVideoItemIndex, 7);
        EXPECT_EQ(kept->state().popUp.AlertIndexEx, PopUps::kExit);
    }
    Harness fresh;
    EXPECT_EQ(fresh->state().banners.BannerNo, 1);
    EXPECT_EQ(fresh->state().host.requestVideoItemIndex, 1);
    EXPECT_EQ(fresh->state().popUp.AlertIndexEx, 0);
    EXPECT_EQ(fresh->state().feed.isWebPosterLoaded, FeedCache::kPosterIdle);
    EXPECT_TRUE(fresh->state().nav.isSplash);
}

TEST(PopUps, EachOpensWithItsKindInItsPlace) {
    using PopUps::PopUp;
    struct Case {
        PopUp popUp;
        int alertIndexEx, alertIndex, alertIndexMoreGame;
        int loadingScreenTag, adTypeIndex;
        int z, tag;
        bool holdsScene;  // offline, over the title screen
    };
    const Case cases[] = {
        {PopUp::SocialLinks, 4, 0, 0, 0, 0, 105, -1, true},
        {PopUp::Exit, 51, 0, 0, 0, 0, 101, -1, true},
        {PopUp::VideoOffer, 52, 0, 0, 0, 0, 101, -1, true},
        {PopUp::LoadingToStove, 199, 0, 0, 12, 1, 101, 101, true},
        {PopUp::LoadingToDecoration, 199, 0, 0, 13, 1, 101, 101, true},
        // Offline the title poster has nothing to show and the list closes at once; the cached
        // poster, with nothing cached, holds the scene until it has gone.
        {PopUp::TitlePoster, 0, 201, 0, 0, 0, 102, 102, false},
        {PopUp::CachedPoster, 0, 0, 0, 0, 0, 102, 102, true},
        {PopUp::MoreGames, 0, 0, 0, 0, 0, 101, 1001, false},
        {PopUp::MoreGamesPreloader, 0, 0, 0, 0, 0, 101, 1001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.popUp));
        Harness h;
        h.start();
        auto* title = screenLayer<GameScene>();
        ASSERT_NE(title, nullptr);
        ASSERT_FALSE(title->popUpOpen());
        auto layer = PopUps::open(*title, h->state(), c.popUp);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent(), title);
        EXPECT_EQ(layer->getLocalZOrder(), c.z);
        EXPECT_EQ(layer->getTag(), c.tag);
        const PopUpProtocol& protocol = h->state().popUp;
        EXPECT_EQ(protocol.AlertIndexEx, c.alertIndexEx);
        EXPECT_EQ(protocol.AlertIndex, c.alertIndex);
        EXPECT_EQ(protocol.AlertIndex_MoreGame, c.alertIndexMoreGame);
        EXPECT_EQ(protocol.loadingScreenTag, c.loadingScreenTag);
        EXPECT_EQ(protocol.adTypeIndex, c.adTypeIndex);
        EXPECT_EQ(title->popUpOpen(), c.holdsScene);
    }
}

}  // namespace
