#include "core/data/CountLimits.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/AnalyticsState.h"
#include "game/ui/home/UIHome.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using enum RewardType;

class GameResourcesTest : public SavedGameTest {
protected:
    IGameResourcesManager& resources = *IGameResourcesManager::Instance;
};

TEST_F(GameResourcesTest, AChestGrantsAllItHoldsAndIsSavedSoonAfter) {
    const RewardSettings inner{RewardContainer, 1, ContainerStyle::Rare, {{Bonus_Magnet, 2}, {FreeLife, 3}}};
    resources.GrantRewards({RewardContainer, 1, ContainerStyle::Epic, {{Coin, 100}, inner}}, "test");
    EXPECT_EQ(UIHome::PendingCoins, 100);

    RunSeconds(0.6);
    OpenSave();
    EXPECT_EQ(Player().Coins(), 100);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 2);
    EXPECT_EQ(PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size(), 3u);
}

TEST_F(GameResourcesTest, CoinsStopAtZeroAndTheirBoundsAndLivesAtTheMaximum) {
    resources.GrantRewards(Coin, 30, "test");
    resources.ConsumeGameResource(Coin, 50, "test");
    EXPECT_EQ(Player().Coins(), 0);
    UIHome::PendingCoins = 0;
    resources.GrantRewards(Coin, INT_MAX, "test");
    resources.GrantRewards(Coin, 5, "test");
    EXPECT_EQ(Player().Coins(), CountLimits::MaxCount) << "as far as a saved state may hold, and no further";
    EXPECT_EQ(UIHome::PendingCoins, CountLimits::MaxCount) << "only what was added flies in";
    UIHome::PendingCoins = 0;

    Player().SetLives(4);
    resources.GrantRewards(LifeRefill, 3, "test");
    EXPECT_EQ(Player().Lives(), 5);
    Player().SetLives(8);
    resources.ClampMaxLives();
    EXPECT_EQ(Player().Lives(), 5);
    EXPECT_EQ(UIHome::PendingLives, 0);
}

TEST_F(GameResourcesTest, ASpendBelowZeroGivesNothingAndARewardBelowZeroTakesNothing) {
    resources.GrantRewards(Coin, 30, "test");
    Player().SetLives(2);
    resources.ConsumeGameResource(Coin, -1000, "shop");
    resources.ConsumeGameResource(Life, -3, "refill");
    resources.ConsumeBoosterReward("Magnet", -2, "shop");
    EXPECT_EQ(Player().Coins(), 30);
    EXPECT_EQ(Player().Lives(), 2);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 0);
    EXPECT_EQ(TakeErrors().size(), 3u);

    // As a remote value may say, for a win, a chest or an event's prize.
    resources.GrantRewards(Coin, INT_MIN, "in-game");
    resources.GrantRewards(LifeRefill, -1, "chest");
    resources.GiveBoosterReward("Magnet", -2, "event");
    EXPECT_EQ(Player().Coins(), 30);
    EXPECT_EQ(Player().Lives(), 2);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 0);
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(GameResourcesTest, TimeIsAddedToARunningTimerAndRestartsOneThatRanOut) {
    Player().UnlimitedLivesTimer = Clock::UtcNow().AddDays(-1);
    resources.GrantRewards(UnlimitedLives, 30, "test");
    Clock::Advance(TimeSpan::FromMinutes(10));
    resources.GrantRewards(UnlimitedLives, 30, "test");
    EXPECT_EQ(PlayerBonusesHelper::GetUnlimitedLivesTimer(), TimeSpan::FromMinutes(50));
    EXPECT_EQ(Player().GetItemInventoryCount(UnlimitedLives, Clock::UtcNow().AddSeconds(30)), 50);
}

TEST_F(GameResourcesTest, UnlimitedBoostersEndWithTheirTimer) {
    resources.GrantRewards(UnlimitedBonus, 60, "test");
    const AnalyticsState& analytics = PfdSaveGame::Get<AnalyticsState>();
    EXPECT_TRUE(PlayerBonusesHelper::HasInfiniteBonus("Chrono"));
    EXPECT_FALSE(PlayerBonusesHelper::HasInfiniteBonus("Magnet"));

    Clock::Advance(TimeSpan::FromMinutes(61));
    EXPECT_FALSE(PlayerBonusesHelper::HasInfiniteBonus("Chrono"));
    EXPECT_EQ(analytics.UnlimitedBonusChronoAnalyticsCount, 0);
    EXPECT_EQ(analytics.UnlimitedBonusLightningAnalyticsCount, 10000);
}

TEST_F(GameResourcesTest, WhatHasNoHandlerChangesNothing) {
    resources.GiveBoosterReward("NoSuchBooster", 1, "test");
    EXPECT_TRUE(TakeErrors().empty());
    resources.GrantRewards(Star, 1, "test");
    resources.ConsumeGameResource(UnlimitedLives, 1, "test");
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_FALSE(Player().RecordData.HasData());
}

} // namespace
} // namespace pitfold
