#include "core/data/CountLimits.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "core/time/Time.h"
#include "game/backend/hosted/PlayerDataKeys.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/AnalyticsState.h"
#include "game/ui/home/UIHome.h"
#include "game/util/ITime.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using enum RewardType;

/// What the device's clock does between a grant and the services' answer: a list of starts and grants, with the real
/// time that each takes place at, and the minutes that the player is owed on their clock at the end.
struct ClockRoad {
    enum class Do {
        /// A start that the services answer at once, on the device's clock `device` off the real time.
        Online,
        /// A start offline, on that clock.
        Offline,
        /// A start that reaches the services, on that clock, before they answer; killed once, in the second run.
        Start,
        /// Their answer to that start.
        Answer,
        /// A grant of `amount` minutes on the clock that the game goes by.
        Grant,
        /// Their answer, with their copy handing over `amount` minutes left on their clock.
        HandOver,
        /// The save read back as an older version wrote it, with no record of what a hold held.
        Older,
        /// The save read back with only what the first release kept of the timers: their ends.
        FirstRelease,
    };
    struct Step {
        Do what;
        /// The real time, and how far the device's clock stands off it.
        TimeSpan at;
        TimeSpan device = TimeSpan::Zero();
        double amount = 0;
    };
    const char* name;
    std::vector<Step> steps;
    double left;
};

class GameResourcesTest : public SavedGameTest {
protected:
    /// The timers that a timed reward lengthens, with the reward and the older road's key of each.
    struct GrantedTimer {
        const char* name;
        RewardType reward;
        DateTime PlayerState::* end;
        const char* playerDataKey;
    };
    static constexpr GrantedTimer GrantedTimers[] = {
        {"unlimited lives", UnlimitedLives, &PlayerState::UnlimitedLivesTimer,
         PlayerDataKeys::USER_DATA_TIMER_UNLIMITED_LIVES},
        {"unlimited chrono", UnlimitedBonusChrono, &PlayerState::UnlimitedBonusChronoTimer,
         PlayerDataKeys::USER_DATA_TIMER_UNLIMITED_BONUS_CHRONO},
        {"unlimited lightning", UnlimitedBonusLightning, &PlayerState::UnlimitedBonusLightningTimer,
         PlayerDataKeys::USER_DATA_TIMER_UNLIMITED_BONUS_LIGHTNING},
        {"double items", SpecialItem_x2, &PlayerState::SpecialItemX2Timer,
         PlayerDataKeys::USER_DATA_TIMER_SPECIAL_ITEM_X2},
    };

    /// A way for the state that holds a timer to come back once the clock is right again.
    struct Road {
        const char* name;
        std::function<void(const GrantedTimer&)> bringBack;
    };
    /// From the device's own save, as the services' copy that a sync applies, and as the player data of the older road
    /// up.
    std::vector<Road> RoadsBack() {
        return {
            {"the save read back",
             [](const GrantedTimer&) {
                 Files::Write(SaveFolder() / "PlayerState.save",
                              PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                 OpenSave();
             }},
            {"the services' copy applied",
             [](const GrantedTimer&) {
                 ASSERT_TRUE(PfdSaveGame::Overwrite(Player(),
                                                    PfdSaveGame::CreateSerializer()->Snapshot(Player(), true).Dump()));
             }},
            {"the older road's player data",
             [](const GrantedTimer& timer) {
                 PlayerDataRecords::RestoreProgress(
                     {{timer.playerDataKey, fmt::to_string((Player().*timer.end).ToBinary())}});
             }},
        };
    }

    /// Each case on its own: no timer runs, and nothing that an earlier one kept of the clock is owed to the next.
    static void ForgetTheTimers() {
        for (const GrantedTimer& timer : GrantedTimers)
            Player().*timer.end = DateTime();
        Player().TimersClock = DateTime();
        Player().TimersDeviceClock = DateTime();
        Player().TimersSetBackSeconds = 0;
        Player().TimersRightClock = DateTime();
        Player().TimersBeforeLeap.reset();
        Player().TimersGrantedOnDevice.reset();
        Player().TimersBeforeSetBack.reset();
        Player().TimersHeld.reset();
        Player().TimersShownOnServicesClock.reset();
    }

    /// A lives tick of the game as it plays, on the clock that its time stands on.
    static void Tick() {
        PlayerTimers::FollowTheClock(Player(), ITime::Default->UtcNow(), IApp::Settings().SecondsPerLiveRegen,
                                     PlayerTimers::TheGamesClock());
    }

    /// Plays on the services' clock `time` for longer than a day, their answer coming every ten minutes, and brings the
    /// state back by every road: a timer that was paid once stands where it did.
    void PlaysOnAndComesBackByEveryRoad(const GrantedTimer& timer, PlayfabTime& time) {
        const DateTime end = Player().*timer.end;
        const TimeSpan off = time.UtcNow() - Clock::UtcNow();
        for (int step = 1; step <= 6 * 30; ++step) {
            Clock::Advance(TimeSpan::FromMinutes(10));
            time.UpdateBaseTime(Clock::UtcNow() + off);
            Tick();
        }
        EXPECT_EQ(Player().*timer.end, end) << "moved by " << (Player().*timer.end - end).TotalMinutes() << " min";
        for (const Road& back : RoadsBack()) {
            back.bringBack(timer);
            Tick();
            EXPECT_EQ(Player().*timer.end, end) << back.name;
        }
    }

    /// Each timer by each road, killed before the answer or not: at the answer it has what the player is owed,
    /// nothing is held back, and played on or brought back by any road it runs for that and no more.
    void RunsForWhatIsOwed(const std::vector<ClockRoad>& roads);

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

TEST_F(GameResourcesTest, NoTimerRunsLongerThanItWasGrantedForOnceTheClockIsSetBack) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const struct {
        const char* name;
        std::function<void()> set;
        DateTime PlayerState::* end;
        TimeSpan longest;
    } timers[] = {
        {"unlimited lives", [&] { resources.GrantRewards(UnlimitedLives, 15, "test"); },
         &PlayerState::UnlimitedLivesTimer, TimeSpan::FromMinutes(15)},
        {"unlimited chrono", [&] { resources.GrantRewards(UnlimitedBonusChrono, 30, "test"); },
         &PlayerState::UnlimitedBonusChronoTimer, TimeSpan::FromMinutes(30)},
        {"unlimited lightning", [&] { resources.GrantRewards(UnlimitedBonusLightning, 45, "test"); },
         &PlayerState::UnlimitedBonusLightningTimer, TimeSpan::FromMinutes(45)},
        {"double items", [&] { resources.GrantRewards(SpecialItem_x2, 20, "test"); }, &PlayerState::SpecialItemX2Timer,
         TimeSpan::FromMinutes(20)},
        {"next life", [&] { Player().LivesTimer = Clock::UtcNow().AddSeconds(perLife); }, &PlayerState::LivesTimer,
         TimeSpan::FromSeconds(perLife)},
    };
    const DateTime today = Clock::UtcNow();
    // Where the clock stands when the timer is set, and where it is set to afterwards.
    const struct {
        const char* name;
        DateTime set;
        DateTime after;
    } moves[] = {
        {"back a day", today, today.AddDays(-1)},
        {"a year ahead, then right again", today.AddDays(365), today},
        {"a year ahead, then a day behind", today.AddDays(365), today.AddDays(-1)},
    };
    for (const auto& timer : timers) {
        for (const auto& move : moves) {
            // Each case on its own: what an earlier one moved back is not owed to this one.
            Player().TimersClock = DateTime();
            Player().TimersDeviceClock = DateTime();
            Player().TimersSetBackSeconds = 0;
            Clock::Set(move.set);
            timer.set();
            Clock::Set(move.after);
            Player().RecordData.Clear();
            EXPECT_TRUE(PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife))
                << timer.name << ", " << move.name;
            EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), timer.longest) << timer.name << ", " << move.name;
            EXPECT_TRUE(Player().RecordData.HasData()) << "sent up as it now stands";

            Clock::Advance(timer.longest + TimeSpan::FromSeconds(1));
            EXPECT_LT(Player().*timer.end, Clock::UtcNow()) << timer.name << ", " << move.name;
            EXPECT_FALSE(PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife))
                << "a clock that runs on changes nothing";
        }
    }
}

TEST_F(GameResourcesTest, ATimerRunningFromAnEarlierGrantKeepsWhatItHadLeftWhenTheClockIsSetBack) {
    resources.GrantRewards(UnlimitedLives, 60, "test");
    Clock::Advance(TimeSpan::FromMinutes(40));
    resources.GrantRewards(UnlimitedBonusChrono, 10, "test");
    Clock::Advance(TimeSpan::FromMinutes(5));
    Clock::Set(Clock::UtcNow().AddDays(-1));
    PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), IApp::Settings().SecondsPerLiveRegen);
    EXPECT_EQ(PlayerBonusesHelper::GetUnlimitedLivesTimer(), TimeSpan::FromMinutes(20));
    EXPECT_EQ(PlayerBonusesHelper::GetInfiniteBonusTimer("Chrono"), TimeSpan::FromMinutes(10));

    resources.GrantRewards(UnlimitedLives, 15, "test");
    EXPECT_EQ(PlayerBonusesHelper::GetUnlimitedLivesTimer(), TimeSpan::FromMinutes(35)) << "added to what it has now";
}

TEST_F(GameResourcesTest, NoTimerRunsLongerFromNowThanAGrantTakesItWhateverASaveOrTheServicesHold) {
    const DateTime now = Clock::UtcNow();
    const DateTime latest = now + PlayerTimers::LongestRun();
    for (int grant = 0; grant < 2; ++grant) {
        resources.GrantRewards(UnlimitedLives, std::numeric_limits<int>::max(), "test");
        EXPECT_EQ(Player().UnlimitedLivesTimer, latest) << "grant " << grant;
    }

    const struct {
        const char* member;
        DateTime PlayerState::* end;
    } timers[] = {
        {"UnlimitedLivesTimer", &PlayerState::UnlimitedLivesTimer},
        {"UnlimitedBonusChronoTimer", &PlayerState::UnlimitedBonusChronoTimer},
        {"UnlimitedBonusLightningTimer", &PlayerState::UnlimitedBonusLightningTimer},
        {"SpecialItemX2Timer", &PlayerState::SpecialItemX2Timer},
    };
    const DateTime fair = now.AddDays(10);
    const auto serializer = PfdSaveGame::CreateSerializer();
    for (const auto& timer : timers) {
        for (const DateTime far : {DateTime::Utc(9999, 12, 31, 23, 59, 59), DateTime::Utc(2030, 1, 1)}) {
            SCOPED_TRACE(fmt::format("{} until {}", timer.member, far.ToIso()));
            Player().ResetRecordData();
            Json saved = Json::Parse(serializer->Serialize(Player(), false));
            saved.Set(timer.member, far.ToIso());
            Files::Write(SaveFolder() / "PlayerState.save", saved.Dump());
            OpenSave();
            EXPECT_EQ(Player().*timer.end, latest) << "in the save";
            EXPECT_TRUE(Player().RecordData.HasData()) << "and sent up as it now stands";

            // A copy from the services, as a sync applies it.
            Player().*timer.end = fair;
            saved.Set(timer.member, far.ToIso());
            ASSERT_TRUE(PfdSaveGame::Overwrite(Player(), saved.Dump()));
            EXPECT_EQ(Player().*timer.end, latest) << "from the services";

            saved.Set(timer.member, fair.ToIso());
            ASSERT_TRUE(PfdSaveGame::Overwrite(Player(), saved.Dump()));
            EXPECT_EQ(Player().*timer.end, fair) << "a timer within the longest run stays";
            Player().*timer.end = DateTime::MinValue();
        }
    }

    // The device's note of the timers as the services' clock last showed them, far ahead as a damaged save may hold
    // it, lengthens none once their clock shows them again.
    const DateTime far = DateTime::Utc(9999, 12, 31);
    TimersShownOnTheServicesClock shown{.Clock = now - TimeSpan::FromMinutes(1),
                                        .UnlimitedLivesTimer = far,
                                        .UnlimitedBonusChronoTimer = far,
                                        .UnlimitedBonusLightningTimer = far,
                                        .SpecialItemX2Timer = far,
                                        .UnlimitedLivesTimerMoved = fair,
                                        .UnlimitedBonusChronoTimerMoved = fair,
                                        .UnlimitedBonusLightningTimerMoved = fair,
                                        .SpecialItemX2TimerMoved = fair};
    Player().TimersShownOnServicesClock = shown;
    for (const auto& timer : timers)
        Player().*timer.end = fair;
    PlayerTimers::FollowTheClock(Player(), now, IApp::Settings().SecondsPerLiveRegen,
                                 PlayerTimers::SeenOn::TheServicesClock);
    for (const auto& timer : timers)
        EXPECT_EQ(Player().*timer.end, fair) << timer.member << " lengthened by the note";
}

TEST_F(GameResourcesTest, ATimerGrantedOnAClockAheadRunsOnTheRightClockForWhatItWasGrantedWhicheverRoadBringsItBack) {
    const DateTime right = Clock::UtcNow();
    // A start a year and four days ahead, and then one on the right clock five minutes after the last.
    const DateTime ahead = right.AddDays(369);
    const DateTime back = right + TimeSpan::FromMinutes(5);
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const Road& road : RoadsBack()) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, road.name));
            ForgetTheTimers();
            Clock::Set(ahead);
            resources.GrantRewards(timer.reward, 15, "test");
            ASSERT_EQ(Player().*timer.end, ahead + TimeSpan::FromMinutes(15));
            Clock::Set(back);
            Player().ResetRecordData();
            road.bringBack(timer);
            EXPECT_EQ(Player().*timer.end - back, TimeSpan::FromMinutes(15))
                << "runs for what it was granted, from now";
            EXPECT_TRUE(Player().RecordData.HasData()) << "and goes up as it now stands";
        }
    }
}

TEST_F(GameResourcesTest, ATimerRunningOnTheRightClockRunsOnThereAfterAGrantOnAClockAYearAheadButNeverTwice) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const TimeSpan gift = TimeSpan::FromMinutes(15);
    const DateTime right = Clock::UtcNow();
    // Bought for an hour on the right clock, ten minutes played; then a start a year less a day ahead, which takes the
    // day's gift of unlimited lives, and one back on the right clock five minutes later.
    const DateTime ahead = right.AddDays(364);
    const DateTime back = right + TimeSpan::FromMinutes(15);
    for (const GrantedTimer& timer : GrantedTimers) {
        const bool lives = timer.end == &PlayerState::UnlimitedLivesTimer;
        for (const Road& road : RoadsBack()) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, road.name));
            ForgetTheTimers();
            Clock::Set(right);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            Clock::Advance(TimeSpan::FromMinutes(10));
            follow();
            Clock::Set(ahead);
            follow();
            resources.GrantRewards(UnlimitedLives, 15, "test");
            Clock::Set(back);
            Player().ResetRecordData();
            road.bringBack(timer);
            // The gift's lives run on from the bought ones, as a grant on the right clock would have had them.
            const DateTime over = lives ? end + gift : end;
            EXPECT_EQ(Player().*timer.end, over) << "runs on to its end on the right clock";
            EXPECT_TRUE(Player().RecordData.HasData()) << "and goes up as it now stands";
            if (!lives) EXPECT_EQ(Player().UnlimitedLivesTimer, back + gift) << "beside the gift's lives";

            // Run out there, then a year ahead again with the next day's gift, and back to where the clock first came
            // back: it runs no second time.
            Clock::Set(over + TimeSpan::FromMinutes(1));
            follow();
            Clock::Set(ahead.AddDays(1));
            follow();
            resources.GrantRewards(UnlimitedLives, 15, "test");
            Clock::Set(back);
            follow();
            EXPECT_EQ(std::max(Player().*timer.end - Clock::UtcNow(), TimeSpan::Zero()),
                      lives ? gift : TimeSpan::Zero())
                << "the second gift's lives alone";
        }
    }
}

TEST_F(GameResourcesTest, NoTimerThatRanOutRunsAgainWhateverASaveHoldsOfAClockSetBack) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const DateTime now = Clock::UtcNow();
    const DateTime ranOut = now.AddDays(-30);
    constexpr int64_t Day = 24 * 3600;
    constexpr int64_t Year = 365 * Day;
    // What the save holds of the clock that the timers follow, the set-back kept and the right clock.
    const struct {
        const char* name;
        DateTime kept;
        int64_t setBack;
        DateTime right;
    } saves[] = {
        {"set back 50 years, the right clock a day ago", now.AddDays(-60), 50 * Year, now.AddDays(-1)},
        {"and the kept clock as far back", now.AddDays(-1) - TimeSpan::FromSeconds(50.0 * Year), 50 * Year,
         now.AddDays(-1)},
        {"set back 2 years, the clocks to match", now.AddDays(-1) - TimeSpan::FromSeconds(2.0 * Year), 2 * Year,
         now.AddDays(-1)},
        {"set back 50 years, the right clock before the kept one", now.AddDays(-1), 50 * Year, now.AddDays(-2)},
        {"set back 50 years, the clocks the same", now.AddDays(-1), 50 * Year, now.AddDays(-1)},
        {"set back by less than nothing", now.AddDays(-60), -50 * Year, now.AddDays(-1)},
        {"set back by the most a number holds", now.AddDays(-60), std::numeric_limits<int64_t>::max(),
         now.AddDays(-1)},
    };
    DateTime PlayerState::* const timers[] = {&PlayerState::UnlimitedLivesTimer, &PlayerState::UnlimitedBonusChronoTimer,
                                              &PlayerState::UnlimitedBonusLightningTimer,
                                              &PlayerState::SpecialItemX2Timer};
    const auto serializer = PfdSaveGame::CreateSerializer();
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        for (const auto timer : timers) Player().*timer = ranOut;
        Json saved = Json::Parse(serializer->Serialize(Player(), false));
        saved.Set("TimersGrantedTime", save.kept.ToIso());
        saved.Set("TimersSetBack", save.setBack);
        saved.Set("TimersRightClock", save.right.ToIso());
        Files::Write(SaveFolder() / "PlayerState.save", saved.Dump());
        OpenSave();
        PlayerTimers::FollowTheClock(Player(), now, perLife);
        Clock::Advance(TimeSpan::FromMinutes(5));
        PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife);
        for (const auto timer : timers) EXPECT_LE(Player().*timer, Clock::UtcNow()) << "runs again";
        Clock::Set(now);
    }
}

TEST_F(GameResourcesTest, TimeBoughtAndLivedThroughOnAClockAheadIsNotGivenBackByAFurtherLeapAndTheRightClock) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const DateTime right = Clock::UtcNow();
    const DateTime ahead = right.AddDays(364);
    for (const GrantedTimer& timer : GrantedTimers) {
        SCOPED_TRACE(timer.name);
        ForgetTheTimers();
        Clock::Set(right);
        follow();
        // An hour bought on a clock ahead and lived through there; then the clock leaps two months further, where
        // the day's gift adds a quarter of an hour, and comes back to the right clock.
        Clock::Set(ahead);
        follow();
        resources.GrantRewards(timer.reward, 60, "test");
        Clock::Advance(TimeSpan::FromMinutes(120));
        follow();
        Clock::Set(ahead.AddDays(60));
        follow();
        resources.GrantRewards(timer.reward, 15, "test");
        Clock::Set(right + TimeSpan::FromMinutes(130));
        follow();
        EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(15)) << "the gift alone";
    }
}

TEST_F(GameResourcesTest, ATimerThatRanOutRunsNoSecondTimeOnAClockSetBackToBeforeItsEndWhicheverRoadBringsItBack) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const DateTime bought = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const Road& road : RoadsBack()) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, road.name));
            ForgetTheTimers();
            // Bought for an hour, and seen run out a minute after its end: the moment is one to save.
            Clock::Set(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            Clock::Set(bought + TimeSpan::FromMinutes(61));
            const DateTime seen = PlayerTimers::LatestSeen(Player(), PlayerTimers::TheGamesClock());
            follow();
            EXPECT_TRUE(PlayerTimers::IsClockWorthKeeping(Player(), seen)) << "saved as it runs out";
            const DateTime ranOut = PlayerTimers::LatestSeen(Player(), PlayerTimers::TheGamesClock());
            Clock::Advance(TimeSpan::FromSeconds(1));
            follow();
            EXPECT_FALSE(PlayerTimers::IsClockWorthKeeping(Player(), ranOut)) << "and not again while none runs";

            // Back to half a minute after the purchase, then on to the right clock again.
            Clock::Set(bought + TimeSpan::FromSeconds(30));
            road.bringBack(timer);
            follow();
            EXPECT_LE(Player().*timer.end, Clock::UtcNow()) << "runs again on the clock set back";
            Clock::Advance(TimeSpan::FromMinutes(5));
            follow();
            EXPECT_LE(Player().*timer.end, Clock::UtcNow()) << "runs again as that clock runs on";
            Clock::Set(bought + TimeSpan::FromMinutes(70));
            road.bringBack(timer);
            follow();
            EXPECT_LE(Player().*timer.end, Clock::UtcNow()) << "runs again once the clock is right";
        }
    }
}

TEST_F(GameResourcesTest, ATimerRunningWhenTheClockIsSetBackBehindTheLatestItShowedLosesNothingOnceItIsRight) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const DateTime bought = Clock::UtcNow();
    // Where a clock is set back to, ten minutes after the purchase: behind the latest moment shown but after the
    // purchase, or behind the purchase too; and a traveller's clock after two months away, through which another
    // timer ran out.
    const struct {
        const char* name;
        DateTime to;
        bool away = false;
    } moves[] = {
        {"to half a minute after the purchase", bought + TimeSpan::FromSeconds(30)},
        {"a day back", bought.AddDays(-1)},
        {"two hours back, after two months away", bought - TimeSpan::FromHours(2), true},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& move : moves) {
            for (const Road& road : RoadsBack()) {
                SCOPED_TRACE(fmt::format("{}, {}, {}", timer.name, move.name, road.name));
                ForgetTheTimers();
                Clock::Set(bought);
                if (move.away) {
                    Player().TimersClock = bought.AddDays(-60);
                    Player().*timer.end = bought.AddDays(-59);
                    follow();
                    ASSERT_TRUE(Player().TimersBeforeLeap.has_value());
                }
                resources.GrantRewards(timer.reward, 60, "test");
                const DateTime end = Player().*timer.end;
                Clock::Advance(TimeSpan::FromMinutes(10));
                follow();
                // Five minutes played on the clock set back; the right clock has run on by as much.
                Clock::Set(move.to);
                follow();
                EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(50))
                    << "keeps what it had left at the latest moment shown";
                Clock::Advance(TimeSpan::FromMinutes(5));
                follow();
                Clock::Set(bought + TimeSpan::FromMinutes(15));
                road.bringBack(timer);
                follow();
                EXPECT_EQ(Player().*timer.end, end) << "runs on to its end on the right clock";
                EXPECT_EQ(Player().TimersSetBackSeconds, 0);
            }
        }
    }
}

TEST_F(GameResourcesTest, TimersReadOnTheDevicesOwnClockDaysAheadOfTheOneTheGameThenGoesByAreNotHeldBack) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const DateTime bought = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const Road& road : RoadsBack()) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, road.name));
            ForgetTheTimers();
            Clock::Set(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            Player().SetLives(3);
            const DateTime nextLife = bought + TimeSpan::FromMinutes(20);
            Player().LivesTimer = nextLife;
            const DateTime end = Player().*timer.end;
            Clock::Advance(TimeSpan::FromMinutes(1));
            follow();
            // A start reads them while the clock is still the device's own, five days on; the services' answer then
            // brings the game's clock back to where it stood.
            Clock::Set(bought.AddDays(5));
            road.bringBack(timer);
            Clock::Set(bought + TimeSpan::FromMinutes(2));
            follow();
            EXPECT_EQ(Player().*timer.end, end) << "runs on as it did";
            EXPECT_EQ(Player().LivesTimer, nextLife) << "no life comes early";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0);
        }
    }
}

TEST_F(GameResourcesTest, PlayOnTheDevicesOwnClockDaysAheadOfTheServicesHoldsNoTimerBackOnceTheyAnswer) {
    // The game's time as a start finds it: the device's own until the services first answer.
    const auto services = std::make_shared<PlayfabTime>();
    const std::shared_ptr<ITime> before = std::exchange(ITime::Default, services);
    const DateTime bought = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        SCOPED_TRACE(timer.name);
        ForgetTheTimers();
        Clock::Set(bought);
        services->UpdateBaseTime(bought);
        resources.GrantRewards(timer.reward, 60, "test");
        Player().SetLives(3);
        const DateTime nextLife = bought + TimeSpan::FromMinutes(20);
        Player().LivesTimer = nextLife;
        const DateTime end = Player().*timer.end;
        Clock::Advance(TimeSpan::FromMinutes(1));
        Tick();

        // Played offline on a device whose clock stands five days on, and then the services answer with theirs.
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(bought.AddDays(5));
        Tick();
        ITime::Default = services;
        services->UpdateBaseTime(bought + TimeSpan::FromMinutes(2));
        Tick();
        EXPECT_EQ(Player().*timer.end, end) << "runs on as it did";
        EXPECT_EQ(Player().LivesTimer, nextLife) << "no life comes early";
        EXPECT_EQ(Player().TimersSetBackSeconds, 0);
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, TimeLivedRunsNoSecondTimeOnAStartOfflineWithTheDevicesClockSetBackToAfterTheGrant) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // Lived through on a start that never hears from the services, so on the device's own clock, or on one that
    // they answer each minute.
    for (const bool online : {false, true}) {
        for (const GrantedTimer& timer : GrantedTimers) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, online ? "online" : "offline"));
            ForgetTheTimers();
            const auto time = std::make_shared<PlayfabTime>();
            ITime::Default = time;
            Clock::Set(bought);
            if (online) time->UpdateBaseTime(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            for (int minute = 1; minute <= 50; ++minute) {
                Clock::Set(bought + TimeSpan::FromMinutes(minute));
                if (online) time->UpdateBaseTime(bought + TimeSpan::FromMinutes(minute));
                Tick();
            }
            // Killed there, and started offline on the device's clock set back to a minute after the grant.
            Files::Write(SaveFolder() / "PlayerState.save",
                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
            ITime::Default = std::make_shared<PlayfabTime>();
            Clock::Set(bought + TimeSpan::FromMinutes(1));
            OpenSave();
            Tick();
            EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(10)) << "what it had left";
            Clock::Set(bought + TimeSpan::FromMinutes(55));
            Tick();
            EXPECT_EQ(Player().*timer.end, end) << "runs on to its end once the clock is right";
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, AGrantOnTheDevicesClockAheadBeforeTheServicesAnswerCutsNoTimerRunningOnTheirs) {
    const auto services = std::make_shared<PlayfabTime>();
    const std::shared_ptr<ITime> before = std::exchange(ITime::Default, services);
    const DateTime bought = Clock::UtcNow();
    // How far the device's clock stands ahead at the next start: by days, and by a leap.
    for (const TimeSpan lead : {TimeSpan::FromDays(2), TimeSpan::FromDays(365)}) {
        for (size_t i = 0; i < std::size(GrantedTimers); ++i) {
            const GrantedTimer& running = GrantedTimers[i];
            const GrantedTimer& granted = GrantedTimers[(i + 1) % std::size(GrantedTimers)];
            SCOPED_TRACE(fmt::format("{} running, {} granted, {} days ahead", running.name, granted.name,
                                     lead.TotalDays()));
            ForgetTheTimers();
            ITime::Default = services;
            Clock::Set(bought);
            services->UpdateBaseTime(bought);
            resources.GrantRewards(running.reward, 60, "test");
            const DateTime end = Player().*running.end;
            Clock::Set(bought + TimeSpan::FromMinutes(1));
            Tick();
            // The next start, on the device's clock ahead: a gift is granted before the services answer.
            const auto fresh = std::make_shared<PlayfabTime>();
            ITime::Default = fresh;
            Clock::Set(bought + lead);
            Tick();
            resources.GrantRewards(granted.reward, 15, "test");
            Tick();
            fresh->UpdateBaseTime(bought + TimeSpan::FromMinutes(2));
            Tick();
            EXPECT_EQ(Player().*running.end, end) << "runs on as it did";
            const TimeSpan left = Player().*granted.end - ITime::Default->UtcNow();
            EXPECT_GE(left, TimeSpan::FromMinutes(14)) << "the gift runs on their clock";
            EXPECT_LE(left, TimeSpan::FromMinutes(15)) << "for what it was granted";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0);
            EXPECT_FALSE(Player().TimersBeforeLeap.has_value()) << "nothing is owed for the clock ahead";
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, ATimerGrantedOnTheServicesClockKeepsItsEndThereOnceTheyAnswerADeviceThatStoodAhead) {
    const auto services = std::make_shared<PlayfabTime>();
    const std::shared_ptr<ITime> before = std::exchange(ITime::Default, services);
    const DateTime bought = Clock::UtcNow();
    // How far the device's clock stands ahead at the next start, where the timer still runs on it or has run out,
    // and what a gift granted there before the services answer adds to the same timer.
    const struct {
        TimeSpan lead;
        int gift;
    } starts[] = {
        {TimeSpan::FromMinutes(30), 0},
        {TimeSpan::FromMinutes(30), 15},
        {TimeSpan::FromDays(2), 0},
        {TimeSpan::FromDays(2), 15},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& start : starts) {
            SCOPED_TRACE(fmt::format("{}, {} minutes ahead, {} granted there", timer.name, start.lead.TotalMinutes(),
                                     start.gift));
            ForgetTheTimers();
            ITime::Default = services;
            Clock::Set(bought);
            services->UpdateBaseTime(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            Clock::Set(bought + TimeSpan::FromMinutes(1));
            Tick();
            const auto fresh = std::make_shared<PlayfabTime>();
            ITime::Default = fresh;
            Clock::Set(bought + start.lead);
            Tick();
            if (start.gift != 0) resources.GrantRewards(timer.reward, start.gift, "test");
            Tick();
            // Left there, and started again before the services answer.
            Files::Write(SaveFolder() / "PlayerState.save",
                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
            OpenSave();
            Tick();
            fresh->UpdateBaseTime(bought + TimeSpan::FromMinutes(2));
            Tick();
            EXPECT_EQ(Player().*timer.end, end + TimeSpan::FromMinutes(start.gift))
                << "what was paid on their clock, and what the gift added";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0);
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, AClockSetBackBeforeTheServicesAnswerIsNotSetBackAgainWhenTheyAnswerOnIt) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        SCOPED_TRACE(timer.name);
        ForgetTheTimers();
        // Played before and after the services answered, as a start does, half an hour after the purchase.
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(bought);
        resources.GrantRewards(timer.reward, 60, "test");
        const DateTime end = Player().*timer.end;
        Clock::Set(bought + TimeSpan::FromMinutes(30));
        Tick();
        auto services = std::make_shared<PlayfabTime>();
        ITime::Default = services;
        services->UpdateBaseTime(Clock::UtcNow());
        Tick();
        // The next start, with the clock a day back, and services whose clock reads the same.
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(bought.AddDays(-1));
        Tick();
        services = std::make_shared<PlayfabTime>();
        ITime::Default = services;
        services->UpdateBaseTime(Clock::UtcNow());
        Tick();
        EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(30)) << "what it had left, once";
        // The clock put right.
        Clock::Set(bought + TimeSpan::FromMinutes(40));
        services->UpdateBaseTime(Clock::UtcNow());
        Tick();
        EXPECT_EQ(Player().*timer.end, end) << "runs on to its end";
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, TheDevicesClockMovedAfterTheServicesAnsweredCutsNoTimerOnceTheyAnswerAgain) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // Where the device's clock is moved to as the game plays, a minute after the purchase, and what the timer has
    // left on it: the game's time counts on from the services' last answer on that clock.
    const struct {
        const char* name;
        TimeSpan by;
        TimeSpan left;
    } moves[] = {
        {"two days ahead", TimeSpan::FromDays(2), TimeSpan::Zero()},
        {"an hour back", TimeSpan::FromHours(-1), TimeSpan::FromMinutes(59)},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& move : moves) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, move.name));
            ForgetTheTimers();
            const auto services = std::make_shared<PlayfabTime>();
            ITime::Default = services;
            Clock::Set(bought);
            services->UpdateBaseTime(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            Clock::Advance(TimeSpan::FromMinutes(1));
            Tick();
            Clock::Advance(move.by);
            Tick();
            EXPECT_EQ(std::max(Player().*timer.end - ITime::Default->UtcNow(), TimeSpan::Zero()), move.left);
            // The services answer a minute on.
            services->UpdateBaseTime(bought + TimeSpan::FromMinutes(2));
            Tick();
            EXPECT_EQ(Player().*timer.end, end) << "runs on as it did";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0);
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, AGrantOnADeviceClockMovedSinceTheServicesAnsweredRunsForWhatWasGrantedOnceTheClockIsRight) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // Where the device's clock is moved to as the game plays, and how it comes right: put back by the player, or by
    // the services' next answer, a minute on.
    const TimeSpan moves[] = {TimeSpan::FromDays(1), TimeSpan::FromDays(-1), TimeSpan::FromDays(-7)};
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const TimeSpan move : moves) {
            for (const bool answered : {false, true}) {
                SCOPED_TRACE(fmt::format("{}, moved {} days, {}", timer.name, move.TotalDays(),
                                         answered ? "the services answer" : "the clock put back"));
                ForgetTheTimers();
                const auto services = std::make_shared<PlayfabTime>();
                ITime::Default = services;
                Clock::Set(bought);
                services->UpdateBaseTime(bought);
                Tick();
                Clock::Advance(move);
                Tick();
                resources.GrantRewards(timer.reward, 60, "test");
                Tick();
                EXPECT_EQ(Player().*timer.end - ITime::Default->UtcNow(), TimeSpan::FromMinutes(60))
                    << "what was granted, on the clock moved";
                if (answered) services->UpdateBaseTime(bought + TimeSpan::FromMinutes(1));
                else Clock::Advance(-move);
                Tick();
                const TimeSpan left = Player().*timer.end - ITime::Default->UtcNow();
                EXPECT_GE(left, TimeSpan::FromMinutes(59)) << "left " << left.TotalMinutes() << " min";
                EXPECT_LE(left, TimeSpan::FromMinutes(60)) << "left " << left.TotalMinutes() << " min";
                EXPECT_EQ(Player().TimersSetBackSeconds, 0);
            }
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, ADeviceAsleepAfterTheServicesAnsweredHasNotMovedItsClockAndRunsNoTimeLivedAgain) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime start = Clock::UtcNow();
    // Asleep, the calendar runs on and the count of the time that passed with it; a clock moved runs on alone.
    const struct {
        const char* name;
        std::function<void(TimeSpan)> pass;
        bool moved;
    } ways[] = {
        {"asleep", [](TimeSpan span) { Time::SleepVirtual(span.TotalSeconds()); }, false},
        {"awake", [](TimeSpan span) { Time::AdvanceVirtual(span.TotalSeconds()); }, false},
        {"the clock moved", [](TimeSpan span) { Clock::Advance(span); }, true},
    };
    for (const auto& way : ways) {
        for (const TimeSpan span : {TimeSpan::FromMinutes(11), TimeSpan::FromHours(9)}) {
            SCOPED_TRACE(fmt::format("{} for {} min", way.name, span.TotalMinutes()));
            const auto services = std::make_shared<PlayfabTime>();
            ITime::Default = services;
            Clock::Set(start);
            services->UpdateBaseTime(start);
            way.pass(span);
            EXPECT_EQ(services->HasTheDevicesClockMoved(), way.moved);
        }
    }
    // An hour asleep after the services answered, then a grant, 50 minutes of play, a kill, and a start offline with
    // the device's clock set back to a minute after the grant.
    for (const GrantedTimer& timer : GrantedTimers) {
        SCOPED_TRACE(timer.name);
        ForgetTheTimers();
        const auto services = std::make_shared<PlayfabTime>();
        ITime::Default = services;
        Clock::Set(start);
        services->UpdateBaseTime(start);
        Tick();
        Time::SleepVirtual(3600);
        const DateTime bought = ITime::Default->UtcNow();
        resources.GrantRewards(timer.reward, 60, "test");
        for (int minute = 1; minute <= 50; ++minute) {
            Time::AdvanceVirtual(60);
            Tick();
        }
        Files::Write(SaveFolder() / "PlayerState.save", PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
        ITime::Default = std::make_shared<PlayfabTime>();
        Clock::Set(bought + TimeSpan::FromMinutes(1));
        OpenSave();
        Tick();
        EXPECT_EQ(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(10)) << "what it had left";
    }
    ITime::Default = before;
    Clock::Set(start);
}

TEST_F(GameResourcesTest, WhatGoesUpOnceTheServicesAnswerADeviceThatStoodAheadStandsOnTheirClock) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const TimeSpan lead : {TimeSpan::FromMinutes(30), TimeSpan::FromDays(2)}) {
            SCOPED_TRACE(fmt::format("{}, {} min ahead", timer.name, lead.TotalMinutes()));
            ForgetTheTimers();
            // A gift granted on the device's clock ahead, and the services' answer: what goes up is read at once,
            // before the game has played on their clock.
            const auto fresh = std::make_shared<PlayfabTime>();
            ITime::Default = fresh;
            Clock::Set(bought + lead);
            Tick();
            resources.GrantRewards(timer.reward, 15, "test");
            fresh->UpdateBaseTime(bought);
            PlayerTimers::FollowTheClock(Player(), ITime::Default->UtcNow());
            const Json up = PfdSaveGame::CreateSerializer()->Snapshot(Player(), true);
            PlayerState other;
            ASSERT_TRUE(PfdSaveGame::Overwrite(other, up.Dump()));
            EXPECT_EQ(other.*timer.end - ITime::Default->UtcNow(), TimeSpan::FromMinutes(15))
                << "the gift, on their clock";
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, ATimerThatTheServicesHandOverAtTheirAnswerToADeviceThatStoodAheadRunsAsTheyHandedItOver) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // The timer comes from their copy or from the older road's player data, as another device left it: half an hour
    // on their clock.
    const std::pair<bool, const char*> roads[] = {{true, "their copy"}, {false, "the older road's player data"}};
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const TimeSpan lead : {TimeSpan::FromMinutes(30), TimeSpan::FromDays(2)}) {
            for (const auto& [copy, name] : roads) {
                SCOPED_TRACE(fmt::format("{}, {} min ahead, {}", timer.name, lead.TotalMinutes(), name));
                ForgetTheTimers();
                // A gift granted on the device's clock ahead before the services answer.
                const auto fresh = std::make_shared<PlayfabTime>();
                ITime::Default = fresh;
                Clock::Set(bought + lead);
                Tick();
                resources.GrantRewards(timer.reward, 15, "test");
                Tick();
                fresh->UpdateBaseTime(bought);
                const DateTime theirs = ITime::Default->UtcNow() + TimeSpan::FromMinutes(30);
                if (copy) {
                    PlayerState other;
                    other.*timer.end = theirs;
                    ASSERT_TRUE(PfdSaveGame::Overwrite(Player(),
                                                       PfdSaveGame::CreateSerializer()->Snapshot(other, true).Dump()));
                } else {
                    PlayerDataRecords::RestoreProgress({{timer.playerDataKey, fmt::to_string(theirs.ToBinary())}});
                }
                Tick();
                EXPECT_EQ(Player().*timer.end, theirs)
                    << "left " << (Player().*timer.end - ITime::Default->UtcNow()).TotalMinutes() << " min";
            }
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, TheDevicesLeadTakenBackAtTheServicesAnswerIsSavedSoThatAStartOnItsClockPutRightCutsNothing) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // The state goes to the save only when a tick tells of a change, as the game marks it then; a kill follows.
    const auto tickAndSave = [] {
        if (PlayerTimers::FollowTheClock(Player(), ITime::Default->UtcNow(), IApp::Settings().SecondsPerLiveRegen,
                                         PlayerTimers::TheGamesClock()))
            Files::Write(SaveFolder() / "PlayerState.save",
                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
    };
    // Whether a gift was granted on the device's clock ahead, to another timer, which ran out there before the answer.
    for (size_t i = 0; i < std::size(GrantedTimers); ++i) {
        for (const bool gift : {false, true}) {
            const GrantedTimer& timer = GrantedTimers[i];
            const GrantedTimer& other = GrantedTimers[(i + 1) % std::size(GrantedTimers)];
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, gift ? "a gift ran out on the device's clock" : "no gift"));
            ForgetTheTimers();
            const auto services = std::make_shared<PlayfabTime>();
            ITime::Default = services;
            Clock::Set(bought);
            services->UpdateBaseTime(bought);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            // The next start, on the device's clock two days ahead, saved as it plays; then the services answer.
            const auto fresh = std::make_shared<PlayfabTime>();
            ITime::Default = fresh;
            Clock::Set(bought + TimeSpan::FromDays(2));
            Tick();
            if (gift) resources.GrantRewards(other.reward, 15, "test");
            Clock::Advance(TimeSpan::FromMinutes(20));
            Tick();
            Files::Write(SaveFolder() / "PlayerState.save",
                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
            fresh->UpdateBaseTime(bought + TimeSpan::FromMinutes(2));
            tickAndSave();
            // Killed there, and started offline on the device's clock put right.
            ITime::Default = std::make_shared<PlayfabTime>();
            Clock::Set(bought + TimeSpan::FromMinutes(3));
            OpenSave();
            Tick();
            EXPECT_EQ(Player().*timer.end, end) << "short by " << (end - Player().*timer.end).TotalMinutes() << " min";
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, AGiftThatRanOutOnTheDevicesClockAheadRunsNoMoreOnceTheServicesAnswer) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime bought = Clock::UtcNow();
    // How the device's clock came to stand two days ahead of the services' when the gift was granted there.
    enum class Ahead { AtAStartNeverAnswered, AtAStartAfterAnAnswer, MovedAfterAnAnswer };
    const std::pair<Ahead, const char*> roads[] = {
        {Ahead::AtAStartNeverAnswered, "a start the services never answered before"},
        {Ahead::AtAStartAfterAnAnswer, "a start after one that they answered"},
        {Ahead::MovedAfterAnAnswer, "the clock moved as the game played after their answer"},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& [road, name] : roads) {
            SCOPED_TRACE(fmt::format("{}, {}", timer.name, name));
            ForgetTheTimers();
            auto services = std::make_shared<PlayfabTime>();
            ITime::Default = services;
            Clock::Set(bought);
            if (road != Ahead::AtAStartNeverAnswered) {
                services->UpdateBaseTime(bought);
                Tick();
            }
            if (road != Ahead::MovedAfterAnAnswer) {
                services = std::make_shared<PlayfabTime>();
                ITime::Default = services;
                Clock::Set(bought + TimeSpan::FromDays(2));
            } else {
                Clock::Advance(TimeSpan::FromDays(2));
            }
            Tick();
            resources.GrantRewards(timer.reward, 15, "test");
            for (int minute = 1; minute <= 20; ++minute) {
                Clock::Advance(TimeSpan::FromMinutes(1));
                Tick();
            }
            services->UpdateBaseTime(bought + TimeSpan::FromMinutes(20));
            Tick();
            const TimeSpan left = Player().*timer.end - ITime::Default->UtcNow();
            EXPECT_LE(left, TimeSpan::Zero()) << "runs " << left.TotalMinutes() << " min more on the services' clock";
        }
    }
    ITime::Default = before;
    Clock::Set(bought);
}

TEST_F(GameResourcesTest, AGrantOnTheDevicesClockAheadRunsForWhatWasGrantedOnceTheServicesAnswerWhateverItDidSince) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    // Where the device's clock goes after the grant, from where it stood then, before the services answer; and whether
    // the game is killed there and started again from its save.
    const struct {
        const char* name;
        std::vector<TimeSpan> moves;
        bool killed;
    } afterwards[] = {
        {"set back an hour", {TimeSpan::FromHours(-1)}, false},
        {"set back an hour, killed and started again", {TimeSpan::FromHours(-1)}, true},
        {"set back an hour, then on again", {TimeSpan::FromHours(-1), TimeSpan::Zero()}, false},
        {"set back an hour, twice", {TimeSpan::FromHours(-1), TimeSpan::FromHours(-2)}, false},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const TimeSpan lead : {TimeSpan::FromHours(3), TimeSpan::FromDays(1)}) {
            for (const auto& after : afterwards) {
                SCOPED_TRACE(fmt::format("{}, {} h ahead, {}", timer.name, lead.TotalHours(), after.name));
                ForgetTheTimers();
                auto time = std::make_shared<PlayfabTime>();
                ITime::Default = time;
                Clock::Set(right + lead);
                Tick();
                resources.GrantRewards(timer.reward, 60, "test");
                Tick();
                for (const TimeSpan move : after.moves) {
                    Clock::Set(right + lead + move);
                    Tick();
                }
                if (after.killed) {
                    Files::Write(SaveFolder() / "PlayerState.save",
                                 PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                    time = std::make_shared<PlayfabTime>();
                    ITime::Default = time;
                    OpenSave();
                    Tick();
                }
                time->UpdateBaseTime(right);
                Tick();
                const DateTime end = Player().*timer.end;
                EXPECT_EQ(end - ITime::Default->UtcNow(), TimeSpan::FromMinutes(60))
                    << "left " << (end - ITime::Default->UtcNow()).TotalMinutes() << " min on their clock";
                // Played on their clock, or brought back by any road, it runs for that hour and no more.
                PlaysOnAndComesBackByEveryRoad(timer, *time);
            }
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}

TEST_F(GameResourcesTest, ATimerHeldBackByADeviceClockAheadPutRightRunsOnTheServicesClockForWhatItHasThereAndOnlyOnce) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    // An hour granted on the services' clock, or on the device's own; between, a start offline with the device's
    // clock ahead, and one with it put right or set further back, where a kill may come between the two; then the
    // services answer, two minutes after their grant.
    const struct {
        TimeSpan lead;
        TimeSpan behind;
        bool grantedOnTheirs;
        bool killed;
    } cases[] = {
        {TimeSpan::FromMinutes(30), TimeSpan::Zero(), true, false},
        {TimeSpan::FromHours(2), TimeSpan::Zero(), true, false},
        {TimeSpan::FromDays(1), TimeSpan::Zero(), true, false},
        {TimeSpan::FromDays(1), TimeSpan::Zero(), true, true},
        {TimeSpan::FromDays(1), TimeSpan::Zero(), false, false},
        {TimeSpan::FromHours(2), TimeSpan::FromDays(1), false, false},
        {TimeSpan::FromDays(1), TimeSpan::FromDays(7), false, false},
        {TimeSpan::FromDays(1), TimeSpan::FromDays(7), false, true},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(fmt::format("{}, {} h ahead, then {} h behind, granted on {}{}", timer.name,
                                     c.lead.TotalHours(), c.behind.TotalHours(),
                                     c.grantedOnTheirs ? "theirs" : "the device's", c.killed ? ", killed" : ""));
            ForgetTheTimers();
            auto time = std::make_shared<PlayfabTime>();
            ITime::Default = time;
            Clock::Set(right);
            if (c.grantedOnTheirs) {
                time->UpdateBaseTime(right);
                resources.GrantRewards(timer.reward, 60, "test");
                Clock::Advance(TimeSpan::FromMinutes(1));
                Tick();
            }
            ITime::Default = std::make_shared<PlayfabTime>();
            Clock::Set(right + TimeSpan::FromMinutes(1) + c.lead);
            Tick();
            if (c.killed)
                Files::Write(SaveFolder() / "PlayerState.save",
                             PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
            time = std::make_shared<PlayfabTime>();
            ITime::Default = time;
            Clock::Set(right + TimeSpan::FromMinutes(2) - c.behind);
            if (c.killed) OpenSave();
            Tick();
            if (!c.grantedOnTheirs) resources.GrantRewards(timer.reward, 60, "test");
            Tick();
            time->UpdateBaseTime(right + TimeSpan::FromMinutes(2));
            Tick();
            const DateTime end = Player().*timer.end;
            const TimeSpan left = end - ITime::Default->UtcNow();
            EXPECT_EQ(left, TimeSpan::FromMinutes(c.grantedOnTheirs ? 58 : 60))
                << "left " << left.TotalMinutes() << " min on their clock";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0) << "nothing is held back on the right clock";
            // Played on their clock for longer than the device's clock stood off theirs, or brought back by any road,
            // it runs for what it had and no more.
            PlaysOnAndComesBackByEveryRoad(timer, *time);
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}

TEST_F(GameResourcesTest, ATimerHeldBackOfflineRunsForWhatWasGrantedOnceTheServicesAnswerWhereverTheDeviceClockStands) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    const TimeSpan backs[] = {TimeSpan::FromHours(1), TimeSpan::FromDays(1), TimeSpan::FromDays(7)};
    // The device's clock at the start that reaches the services again: right, a minute fast, or well ahead, which
    // lets go on that clock of what the start offline held back.
    const TimeSpan leads[] = {TimeSpan::Zero(), TimeSpan::FromMinutes(1), TimeSpan::FromHours(2),
                              TimeSpan::FromDays(1)};
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const TimeSpan back : backs) {
            for (const TimeSpan lead : leads) {
                // Set back from the services' clock, or from a day ahead of it where an earlier start offline stood;
                // the start online may be killed before they answer, and started again.
                for (const bool aheadFirst : {false, true}) {
                    for (const bool killed : {false, true}) {
                        SCOPED_TRACE(fmt::format("{}, back {} h{}, then {} h ahead{}", timer.name, back.TotalHours(),
                                                 aheadFirst ? " from a day ahead" : "", lead.TotalHours(),
                                                 killed ? ", killed before the answer" : ""));
                        ForgetTheTimers();
                        auto time = std::make_shared<PlayfabTime>();
                        ITime::Default = time;
                        Clock::Set(right);
                        time->UpdateBaseTime(right);
                        resources.GrantRewards(timer.reward, 60, "test");
                        const DateTime granted = Player().*timer.end;
                        Clock::Advance(TimeSpan::FromMinutes(1));
                        Tick();
                        if (aheadFirst) {
                            ITime::Default = std::make_shared<PlayfabTime>();
                            Clock::Set(right + TimeSpan::FromMinutes(1) + TimeSpan::FromDays(1));
                            Tick();
                        }
                        // A start offline with the clock set back, played for a minute.
                        ITime::Default = std::make_shared<PlayfabTime>();
                        Clock::Set(right + TimeSpan::FromMinutes(2) - back);
                        Tick();
                        Clock::Advance(TimeSpan::FromMinutes(1));
                        Tick();
                        ASSERT_NE(Player().TimersSetBackSeconds, 0);
                        // The start online, on the device's clock until the services answer.
                        time = std::make_shared<PlayfabTime>();
                        ITime::Default = time;
                        Clock::Set(right + TimeSpan::FromMinutes(3) + lead);
                        Tick();
                        if (killed) {
                            Files::Write(SaveFolder() / "PlayerState.save",
                                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                            OpenSave();
                            time = std::make_shared<PlayfabTime>();
                            ITime::Default = time;
                            Tick();
                        }
                        time->UpdateBaseTime(right + TimeSpan::FromMinutes(3));
                        Tick();
                        EXPECT_EQ(Player().*timer.end, granted)
                            << "moved by " << (Player().*timer.end - granted).TotalMinutes() << " min";
                        EXPECT_EQ(Player().TimersSetBackSeconds, 0) << "nothing is held back on the right clock";
                        EXPECT_FALSE(Player().TimersBeforeSetBack.has_value());
                        PlaysOnAndComesBackByEveryRoad(timer, *time);
                    }
                }
            }
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}

void GameResourcesTest::RunsForWhatIsOwed(const std::vector<ClockRoad>& roads) {
    using enum ClockRoad::Do;
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const ClockRoad& road : roads) {
            for (const bool killed : {false, true}) {
                SCOPED_TRACE(fmt::format("{}: {}{}", timer.name, road.name, killed ? ", killed at a start" : ""));
                ForgetTheTimers();
                std::shared_ptr<PlayfabTime> time;
                TimeSpan real;
                for (const ClockRoad::Step& step : road.steps) {
                    real = step.at;
                    switch (step.what) {
                    case Online:
                    case Offline:
                    case Start:
                        time = std::make_shared<PlayfabTime>();
                        ITime::Default = time;
                        Clock::Set(right + step.at + step.device);
                        if (step.what == Online) time->UpdateBaseTime(right + step.at);
                        if (step.what == Start && killed) {
                            Tick();
                            Files::Write(SaveFolder() / "PlayerState.save",
                                         PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                            OpenSave();
                            time = std::make_shared<PlayfabTime>();
                            ITime::Default = time;
                        }
                        break;
                    case Answer:
                        time->UpdateBaseTime(right + step.at);
                        break;
                    case Grant:
                        resources.GrantRewards(timer.reward, int(step.amount), "test");
                        break;
                    case Older:
                        Player().TimersHeld.reset();
                        Player().TimersShownOnServicesClock.reset();
                        Files::Write(SaveFolder() / "PlayerState.save",
                                     PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                        OpenSave();
                        break;
                    case FirstRelease: {
                        PlayerState& p = Player();
                        p.TimersClock = DateTime();
                        p.TimersDeviceClock = DateTime();
                        p.TimersSetBackSeconds = 0;
                        p.TimersRightClock = DateTime();
                        p.TimersBeforeLeap.reset();
                        p.TimersGrantedOnDevice.reset();
                        p.TimersBeforeSetBack.reset();
                        p.TimersHeld.reset();
                        p.TimersShownOnServicesClock.reset();
                        Files::Write(SaveFolder() / "PlayerState.save",
                                     PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                        OpenSave();
                        break;
                    }
                    case HandOver: {
                        time->UpdateBaseTime(right + step.at);
                        PlayerState copy;
                        copy.*timer.end = right + step.at + TimeSpan::FromMinutes(step.amount);
                        ASSERT_TRUE(PfdSaveGame::Overwrite(
                            Player(), PfdSaveGame::CreateSerializer()->Snapshot(copy, true).Dump()));
                        break;
                    }
                    }
                    Tick();
                }
                ASSERT_TRUE(time && time->IsTheBackendsTime());
                ASSERT_EQ(ITime::Default->UtcNow(), right + real);
                const TimeSpan left = Player().*timer.end - ITime::Default->UtcNow();
                // Where nothing is owed, a timer that ran out is out, whenever it ended.
                if (road.left == 0) EXPECT_LE(left, TimeSpan::Zero()) << "left " << left.TotalMinutes() << " min";
                else EXPECT_EQ(left, TimeSpan::FromMinutes(road.left)) << "left " << left.TotalMinutes() << " min";
                EXPECT_EQ(Player().TimersSetBackSeconds, 0) << "nothing is held back on the right clock";
                PlaysOnAndComesBackByEveryRoad(timer, *time);
            }
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}


TEST_F(GameResourcesTest, WhatWasGrantedRunsOnceOnTheServicesClockWhateverTheDevicesClockDidBeforeTheyAnswered) {
    using enum ClockRoad::Do;
    const auto minutes = [](double m) { return TimeSpan::FromMinutes(m); };
    const TimeSpan day = TimeSpan::FromDays(1);
    const TimeSpan hour = TimeSpan::FromHours(1);
    const TimeSpan twoHours = TimeSpan::FromHours(2);
    const TimeSpan month = TimeSpan::FromDays(30);
    const TimeSpan year = TimeSpan::FromDays(365);
    const double away = 60 * 24 * 40;
    RunsForWhatIsOwed({
        {"granted on theirs, a day ahead offline, set back to the right time and granted there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Grant, minutes(2), {}, 60}, {Start, minutes(3)}, {Answer, minutes(3)}},
         117},
        {"granted on theirs, a day ahead offline and set back there, granted, answered a day ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Grant, minutes(2), {}, 60}, {Start, minutes(3), day}, {Answer, minutes(3), day}},
         117},
        // An hour on their clock, another on the device's a day ahead: the two hours run once, and no lag is paid on
        // top, whether the clock is set back to the right time or behind it before the answer.
        {"granted on theirs, on it a minute later, granted a day ahead offline, right at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(1)}, {Offline, minutes(1), day},
          {Grant, minutes(1), day, 60}, {Start, minutes(2)}, {Answer, minutes(2)}},
         118},
        {"granted on theirs, on it a minute later, granted a day ahead offline, an hour behind at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(1)}, {Offline, minutes(1), day},
          {Grant, minutes(1), day, 60}, {Start, minutes(2), -hour}, {Answer, minutes(2), -hour}},
         118},
        {"granted on theirs, on it a minute later, granted a day ahead offline, a day behind at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(1)}, {Offline, minutes(1), day},
          {Grant, minutes(1), day, 60}, {Start, minutes(2), -day}, {Answer, minutes(2), -day}},
         118},
        {"granted on theirs, granted a day ahead offline, set back an hour behind before the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Grant, minutes(1), day, 60},
          {Start, minutes(2), -TimeSpan::FromHours(1)}, {Answer, minutes(2), -TimeSpan::FromHours(1)}},
         118},
        {"granted on theirs, granted a day ahead offline, set back a day behind before the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Grant, minutes(1), day, 60},
          {Start, minutes(2), -day}, {Answer, minutes(2), -day}},
         118},
        {"granted on theirs, behind their latest a day later offline, then handed over at their answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(61)}, {Offline, day, -day},
          {Start, day + minutes(1), -day}, {HandOver, day + minutes(1), -day, 30}},
         30},
        {"granted on theirs, behind their latest, granted there, then handed over at their answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(61)}, {Offline, day, -day},
          {Grant, day, -day, 60}, {Start, day + minutes(1), -day}, {HandOver, day + minutes(1), -day, 30}},
         30},
        {"a start three minutes fast, granted on theirs, a day back offline, then two hours ahead",
         {{Start, minutes(0), minutes(3)}, {Answer, minutes(0), minutes(3)}, {Grant, minutes(0), minutes(3), 15},
          {Offline, minutes(1), -day}, {Start, minutes(2), TimeSpan::FromHours(2)},
          {Answer, minutes(2), TimeSpan::FromHours(2)}},
         13},
        {"granted on theirs, a day back offline on a clock that ran two minutes fast there, then two hours ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 15}, {Offline, minutes(1), -day},
          {Offline, minutes(1), -day + minutes(2)}, {Start, minutes(2), TimeSpan::FromHours(2)},
          {Answer, minutes(2), TimeSpan::FromHours(2)}},
         13},
        {"granted on theirs, a day back offline, then two hours ahead, and their copy of it handed over",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 15}, {Offline, minutes(1), -day},
          {Offline, minutes(1), -day + minutes(2)}, {Start, minutes(2), TimeSpan::FromHours(2)},
          {HandOver, minutes(2), TimeSpan::FromHours(2), 13}},
         13},
        {"a day ahead offline, set back to the right time and granted there, then two hours ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2)}, {Grant, minutes(2), {}, 15},
          {Start, minutes(3), TimeSpan::FromHours(2)}, {Answer, minutes(3), TimeSpan::FromHours(2)}},
         14},
        {"a day ahead offline, set back to the right time, two hours ahead offline and granted there, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Offline, minutes(3), TimeSpan::FromHours(2)}, {Grant, minutes(3), TimeSpan::FromHours(2), 15},
          {Start, minutes(4), TimeSpan::FromHours(2)}, {Answer, minutes(4), TimeSpan::FromHours(2)}},
         14},
        {"granted on theirs, a day ahead offline, set back to the right time and granted there, then two hours ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Grant, minutes(2), {}, 15}, {Start, minutes(3), TimeSpan::FromHours(2)},
          {Answer, minutes(3), TimeSpan::FromHours(2)}},
         72},
        {"a start three minutes fast, granted on theirs, a day back offline, then right",
         {{Start, minutes(0), minutes(3)}, {Answer, minutes(0), minutes(3)}, {Grant, minutes(0), minutes(3), 15},
          {Offline, minutes(1), -day}, {Start, minutes(2)}, {Answer, minutes(2)}},
         13},
        {"granted on theirs, a day ahead, set back an hour behind, a day ahead again, set back again",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), -TimeSpan::FromHours(1)}, {Start, minutes(3), day}, {Offline, minutes(4)},
          {Start, minutes(5)}, {Answer, minutes(5)}},
         55},
        {"granted on theirs, a day ahead, set back, a day ahead again and granted there, set back again",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), -TimeSpan::FromHours(1)}, {Start, minutes(3), day}, {Grant, minutes(3), day, 60},
          {Offline, minutes(4)}, {Start, minutes(5)}, {Answer, minutes(5)}},
         115},
        {"granted on theirs, a day ahead, set back, a day ahead again, set back again, answered a day ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), -TimeSpan::FromHours(1)}, {Start, minutes(3), day}, {Offline, minutes(4)},
          {Start, minutes(5), day}, {Answer, minutes(5), day}},
         55},
        {"three set-backs",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2), -hour},
          {Offline, minutes(3), day}, {Offline, minutes(4), -hour}, {Offline, minutes(5), day}, {Offline, minutes(6)},
          {Start, minutes(7)}, {Answer, minutes(7)}},
         53},
        {"three set-backs gift",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 15}, {Offline, minutes(1), day}, {Offline, minutes(2), -hour},
          {Offline, minutes(3), day}, {Offline, minutes(4), -hour}, {Offline, minutes(5), day}, {Offline, minutes(6)},
          {Start, minutes(7)}, {Answer, minutes(7)}},
         8},
        {"three set-backs grants between",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Grant, minutes(1), day, 15},
          {Offline, minutes(2), -hour}, {Offline, minutes(3), day}, {Offline, minutes(4), -hour},
          {Grant, minutes(4), -hour, 15}, {Offline, minutes(5), day}, {Offline, minutes(6)}, {Start, minutes(7)},
          {Answer, minutes(7)}},
         83},
        {"month ahead and back",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), month}, {Offline, minutes(2)},
          {Start, minutes(3)}, {Answer, minutes(3)}},
         57},
        {"month ahead granted there and back",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), month},
          {Grant, minutes(1), month, 60}, {Offline, minutes(2)}, {Start, minutes(3)}, {Answer, minutes(3)}},
         117},
        {"month ahead and back, answered a month ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), month}, {Offline, minutes(2)},
          {Start, minutes(3), month}, {Answer, minutes(3), month}},
         57},
        {"set back to two hours ahead, gift there, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Start, minutes(3), twoHours}, {Answer, minutes(3), twoHours}},
         14},
        {"granted on theirs, set back to two hours ahead, gift there, answered there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Start, minutes(3), twoHours},
          {Answer, minutes(3), twoHours}},
         72},
        {"handed over while held, then right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Start, minutes(2), -day},
          {HandOver, minutes(2), -day, 118}, {Online, minutes(3)}},
         117},
        {"handed over while held, then right offline, then answered",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Start, minutes(2), -day},
          {HandOver, minutes(2), -day, 118}, {Offline, minutes(3)}, {Start, minutes(4)}, {Answer, minutes(4)}},
         116},
        {"gift handed over while held a day back, then right",
         {{Online, minutes(0)}, {Offline, minutes(1), -day}, {Start, minutes(2), -day},
          {HandOver, minutes(2), -day, 15}, {Offline, minutes(3)}, {Start, minutes(4)}, {Answer, minutes(4)}},
         13},
        {"older save while held back",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Older, minutes(1), -day},
          {Offline, minutes(2)}, {Start, minutes(3)}, {Answer, minutes(3)}},
         57},
        {"older save while held from a lead, granted there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Grant, minutes(2), {}, 60}, {Older, minutes(2)}, {Start, minutes(3)}, {Answer, minutes(3)}},
         117},
        {"granted set back, then ahead a day, set back again granted, answered",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Grant, minutes(1), -day, 15},
          {Offline, minutes(2), day}, {Offline, minutes(3), -hour}, {Grant, minutes(3), -hour, 15},
          {Start, minutes(4)}, {Answer, minutes(4)}},
         86},
        {"granted on theirs, back a day, ahead a day, back an hour",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Offline, minutes(2), day},
          {Offline, minutes(3), -hour}, {Start, minutes(4)}, {Answer, minutes(4)}},
         56},
        {"granted on theirs, back a day granted, ahead a day",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Grant, minutes(1), -day, 15},
          {Offline, minutes(2), day}, {Start, minutes(3)}, {Answer, minutes(3)}},
         72},
        {"granted on theirs, back a day, ahead a day, back an hour granted",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Offline, minutes(2), day},
          {Offline, minutes(3), -hour}, {Grant, minutes(3), -hour, 15}, {Start, minutes(4)}, {Answer, minutes(4)}},
         71},
        {"granted on theirs, back a day, ahead a day, answered ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Offline, minutes(2), day},
          {Start, minutes(3), day}, {Answer, minutes(3), day}},
         57},
        {"granted on theirs, back a day, ahead a day, answered right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Offline, minutes(2), day},
          {Start, minutes(3)}, {Answer, minutes(3)}},
         57},
        {"granted on theirs, back a day, right, back an hour",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Offline, minutes(2)},
          {Offline, minutes(3), -hour}, {Start, minutes(4)}, {Answer, minutes(4)}},
         56},
        {"a day ahead offline, set back to the right time, on it half an hour later and granted there, then two hours "
         "ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2)}, {Offline, minutes(30)},
          {Grant, minutes(30), {}, 15}, {Start, minutes(31), twoHours}, {Answer, minutes(31), twoHours}},
         14},
        {"set back to two hours ahead, gift there, answered there ten minutes later",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         5},
        // 14 are owed, but the second start sets the clock back from where the gift was claimed, and a clock set back
        // shows no time passing in between: the gift keeps the 15 it had there. Held so that no more is added.
        {"set back to two hours ahead, gift there, answered right a minute later",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Start, minutes(3)}, {Answer, minutes(3)}},
         15},
        {"granted on theirs, back a day granted, right, then an hour behind at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Grant, minutes(1), -day, 15},
          {Offline, minutes(2)}, {Start, minutes(3), -hour}, {Answer, minutes(3), -hour}},
         72},
        {"granted on theirs, back a day granted, a minute behind, then ten minutes behind at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day}, {Grant, minutes(1), -day, 15},
          {Offline, minutes(2), -minutes(1)}, {Start, minutes(30), -minutes(10)}, {Answer, minutes(30), -minutes(10)}},
         45},
        {"granted on theirs, ahead a day, back an hour",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(2), day},
          {Offline, minutes(3), -hour}, {Start, minutes(4)}, {Answer, minutes(4)}},
         56},
        // A gift on a clock set back to two hours ahead, which moved on after it: the lead that the clock has at the
        // answer is the one that the gift was claimed on, so long as it is no more than that clock can have stood
        // ahead by then.
        {"set back to two hours ahead, gift there, moved on there, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Start, minutes(12), twoHours},
          {Answer, minutes(12), twoHours}},
         5},
        {"set back to two hours ahead, gift there, moved on there, granted again, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Grant, minutes(10), twoHours, 15},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         20},
        // Answered with the clock less far ahead than where it moved on from: it stood at least that far ahead at the
        // gift, and no less is taken off (5 are owed; the two minutes between are not known to have passed).
        {"set back to two hours ahead, gift there, moved on there, answered an hour ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Start, minutes(12), hour},
          {Answer, minutes(12), hour}},
         7},
        {"an hour offline a day ahead, set back to two hours ahead, gift there, moved on, answered right",
         {{Online, minutes(0)}, {Offline, minutes(60), day}, {Offline, minutes(61), twoHours},
          {Grant, minutes(61), twoHours, 15}, {Offline, minutes(70), twoHours}, {Start, minutes(71)},
          {Answer, minutes(71)}},
         6},
        // A lead at the answer past the most that the clock can have stood ahead by at the gift came with a move
        // ahead since, by as much as nothing tells. It is cut to that most, and part or all of the gift goes with it
        // (5 are owed; 6 where it was set back an hour behind first), though no more than the time since the
        // services' clock last showed the timers, before which nothing was claimed: taking off only the least lead
        // instead would pay the whole gift again to a player who moves the clock further ahead before each answer.
        // With no moment on the services' clock nothing bounds the lead, and the lead at the answer is taken whole.
        {"set back to two hours ahead, gift there, moved on there, answered a day ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Start, minutes(12), hour * 20},
          {Answer, minutes(12), hour * 20}},
         3},
        {"an hour offline a day ahead, set back to two hours ahead, gift there, moved on, answered a day ahead",
         {{Online, minutes(0)}, {Offline, minutes(60), day}, {Offline, minutes(61), twoHours},
          {Grant, minutes(61), twoHours, 15}, {Offline, minutes(70), twoHours}, {Start, minutes(71), hour * 20},
          {Answer, minutes(71), hour * 20}},
         0},
        {"set back to two hours ahead, gift there, three hours ahead at the answer",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), hour * 3}, {Start, minutes(12), hour * 3},
          {Answer, minutes(12), hour * 3}},
         3},
        {"set back an hour behind, then two hours ahead, gift there, moved on, answered a day ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), -hour},
          {Offline, minutes(3), twoHours}, {Grant, minutes(3), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12), hour * 20}, {Answer, minutes(12), hour * 20}},
         3},
        {"never on the services' clock, set back to two hours ahead, gift there, moved on, answered a day ahead",
         {{Offline, minutes(1), day}, {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15},
          {Offline, minutes(10), twoHours}, {Start, minutes(12), hour * 20}, {Answer, minutes(12), hour * 20}},
         0},
        // With nothing to bound the lead, the clock that stayed where it was set takes the lead it had (5 are owed).
        {"never on the services' clock, set back to two hours ahead, gift there, moved on, answered there",
         {{Offline, minutes(1), day}, {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15},
          {Offline, minutes(10), twoHours}, {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         5},
        // A grant on a clock held ahead, with the game closed and answered once the clock was moved further ahead,
        // pays nothing again: what it had run on the held clock stays run, a minute or two short at most where part
        // of it is still owed (64 and 10 are owed of the two three-hour grants, 62 and 8 are left).
        {"set back to two hours ahead, gift there, answered later twenty hours ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Start, minutes(100), hour * 20},
          {Answer, minutes(100), hour * 20}},
         0},
        {"set back to two hours ahead, three hours there, answered later twenty hours ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 180}, {Start, minutes(118), hour * 20},
          {Answer, minutes(118), hour * 20}},
         62},
        {"three days ahead, set back to a day ahead, gift there, answered later two days ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day * 3}, {Offline, minutes(2), day},
          {Grant, minutes(2), day, 15}, {Start, minutes(600), day * 2}, {Answer, minutes(600), day * 2}},
         0},
        {"three days ahead, set back to a day ahead, three hours there, answered later two days ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day * 3}, {Offline, minutes(2), day},
          {Grant, minutes(2), day, 180}, {Start, minutes(172), day * 2}, {Answer, minutes(172), day * 2}},
         8},
        // A clock moved back and forth before the answer pays no gift a second time: one that ran out on the clock
        // held ahead stays out when that clock is set back again, and what the services' clock showed before, with
        // what was claimed since, is the most that any road gives (the gift claimed an hour behind was held at what
        // it had left when the clock was set back a day; 15 are owed of it, none of the hour before).
        {"set back to two hours ahead, gift there, twelve hours ahead, right again, answered a day ahead",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(12), hour * 12}, {Offline, minutes(22)},
          {Start, minutes(32), day}, {Answer, minutes(32), day}},
         0},
        {"granted on theirs, an hour behind later, gift there, a day behind at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(100), -hour},
          {Grant, minutes(100), -hour, 15}, {Start, minutes(200), -day}, {Answer, minutes(200), -day}},
         15},
        {"granted on theirs, a day ahead, right, a day behind, twenty hours ahead, a day behind, answered a day ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 180}, {Offline, minutes(1), day}, {Offline, minutes(3)},
          {Offline, minutes(3), -day}, {Offline, minutes(103), hour * 20}, {Offline, minutes(163), -day},
          {Start, minutes(170), day}, {Answer, minutes(170), day}},
         10},
        {"set back an hour behind, gift there, moved on there, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), -hour},
          {Grant, minutes(2), -hour, 15}, {Offline, minutes(10), -hour}, {Start, minutes(12), -hour},
          {Answer, minutes(12), -hour}},
         5},
        {"set back to two hours ahead, gift there, moved on there, older save, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Older, minutes(10), twoHours},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         5},
        {"a gift a day ahead, set back to two hours ahead, gift there, moved on, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Grant, minutes(1), day, 15},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         20},
        {"two set-backs, a gift on each",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(3), hour}, {Grant, minutes(3), hour, 15},
          {Start, minutes(4), hour}, {Answer, minutes(4), hour}},
         29},
        {"two set-backs, a gift on each, moved on between",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {Offline, minutes(11), hour},
          {Grant, minutes(11), hour, 15}, {Offline, minutes(20), hour}, {Start, minutes(21), hour},
          {Answer, minutes(21), hour}},
         12},
        // The clock that moves ahead offline runs the gift through that time, as it does with nothing held, but what
        // was claimed since the services' clock last showed the timers runs at least from that moment: of the first
        // gift, the 2 minutes before it are gone (20 are owed).
        {"set back to the right time, gift there, two hours ahead and granted again, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2)}, {Grant, minutes(2), {}, 15},
          {Offline, minutes(10), twoHours}, {Grant, minutes(10), twoHours, 15}, {Start, minutes(12), twoHours},
          {Answer, minutes(12), twoHours}},
         18},
        // An hour on their clock that had run out on the clock set back still runs on theirs: the gift there adds to
        // it, whether the clock moved on after it and whatever it shows at the answer.
        {"granted on theirs, set back to two hours ahead, gift there, answered right a minute later",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Start, minutes(3)},
          {Answer, minutes(3)}},
         72},
        {"granted on theirs, set back to two hours ahead, gift there, moved on a minute later, answered right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(4), twoHours},
          {Start, minutes(5)}, {Answer, minutes(5)}},
         70},
        {"granted on theirs, set back to two hours ahead, gift there, moved on, answered right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12)}, {Answer, minutes(12)}},
         63},
        {"granted on theirs, set back to two hours ahead, gift there, moved on, answered there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         63},
        {"granted on theirs, set back to two hours ahead, gift there, moved on, answered an hour behind",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12), -hour}, {Answer, minutes(12), -hour}},
         63},
        {"granted on theirs, a day behind, then two hours ahead, gift there, moved on, answered right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day},
          {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours},
          {Start, minutes(12)}, {Answer, minutes(12)}},
         63},
        {"granted on theirs, set back to two hours ahead, moved on there, answered right",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {Offline, minutes(2), twoHours}, {Offline, minutes(10), twoHours}, {Start, minutes(12)},
          {Answer, minutes(12)}},
         48},
        {"granted on theirs, set back to the right time, gift there, moved on, answered two hours ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day}, {Offline, minutes(2)},
          {Grant, minutes(2), {}, 15}, {Offline, minutes(10)}, {Start, minutes(12), twoHours},
          {Answer, minutes(12), twoHours}},
         63},
        // An hour granted on the services' clock still runs there, whatever the device's clock made of it offline: a
        // clock set back a day and then moved ahead by more than the hour in a minute runs it out on the device, and
        // the clock set back again keeps it out, but their answer finds the end that they showed still to come (56
        // and 71 were left of none and 11 before). Where real time ran it out, it stays out.
        {"granted on theirs, a day behind, ninety minutes on in a minute, back an hour, right at the answer",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(1), -day},
          {Offline, minutes(2), -day + minutes(90)},
          {Offline, minutes(3), -day + minutes(30)},
          {Start, minutes(4)},
          {Answer, minutes(4)}},
         56},
        {"granted on theirs, a day behind, ninety minutes on in a minute, back an hour, answered there",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(1), -day},
          {Offline, minutes(2), -day + minutes(90)},
          {Offline, minutes(3), -day + minutes(30)},
          {Start, minutes(4), -day + minutes(30)},
          {Answer, minutes(4), -day + minutes(30)}},
         56},
        {"granted on theirs, a day behind and a gift there, two hours on in a minute, back, right at the answer",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(1), -day},
          {Grant, minutes(1), -day, 15},
          {Offline, minutes(2), -day + minutes(120)},
          {Offline, minutes(3), -day + minutes(30)},
          {Start, minutes(4)},
          {Answer, minutes(4)}},
         71},
        {"granted on theirs, a day behind, ninety minutes on in a minute, back an hour, answered a day ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day},
          {Offline, minutes(2), -day + minutes(90)}, {Offline, minutes(3), -day + minutes(30)},
          {Start, minutes(4), day}, {Answer, minutes(4), day}},
         56},
        {"granted on theirs, a day behind, ninety minutes on in a minute and back twice, right at the answer",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day},
          {Offline, minutes(2), -day + minutes(90)}, {Offline, minutes(3), -day + minutes(30)},
          {Offline, minutes(4), -day + minutes(100)}, {Offline, minutes(5), -day + minutes(10)}, {Start, minutes(6)},
          {Answer, minutes(6)}},
         54},
        {"granted on theirs, on it half an hour later, a day behind, ninety minutes on in a minute, back",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Online, minutes(30)}, {Offline, minutes(31), -day},
          {Offline, minutes(32), -day + minutes(90)}, {Offline, minutes(33), -day}, {Start, minutes(34)},
          {Answer, minutes(34)}},
         26},
        {"granted on theirs, a day behind and a gift there, two hours on in a minute, back, answered a day ahead",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day},
          {Grant, minutes(1), -day, 15}, {Offline, minutes(2), -day + minutes(120)},
          {Offline, minutes(3), -day + minutes(30)}, {Start, minutes(4), day}, {Answer, minutes(4), day}},
         71},
        {"granted on theirs, a day behind, ninety minutes on in a minute, back an hour and a gift there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), -day},
          {Offline, minutes(2), -day + minutes(90)}, {Offline, minutes(3), -day + minutes(30)},
          {Grant, minutes(3), -day + minutes(30), 15}, {Start, minutes(4)}, {Answer, minutes(4)}},
         71},
        {"granted on theirs, a day behind, ninety minutes there, back an hour, right at the answer",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(1), -day},
          {Offline, minutes(91), -day},
          {Offline, minutes(92), -day - hour},
          {Start, minutes(93)},
          {Answer, minutes(93)}},
         0},
        {"granted on theirs, a year ahead offline, right at the answer",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(1), year},
          {Offline, minutes(2)},
          {Start, minutes(3)},
          {Answer, minutes(3)}},
         57},
        {"granted on theirs, forty days away offline, a gift then",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(away)},
          {Grant, minutes(away), {}, 15},
          {Start, minutes(away + 5)},
          {Answer, minutes(away + 5)}},
         10},
        {"granted on theirs, a gift offline on the right clock",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(30)},
          {Grant, minutes(30), {}, 15},
          {Start, minutes(40)},
          {Answer, minutes(40)}},
         35},
        {"granted on theirs, a gift offline, an older save",
         {{Online, minutes(0)},
          {Grant, minutes(0), {}, 60},
          {Offline, minutes(10)},
          {Grant, minutes(10), {}, 15},
          {Older, minutes(10)},
          {Start, minutes(20)},
          {Answer, minutes(20)}},
         55},
        {"never on the services' clock, a gift offline",
         {{Offline, minutes(0)}, {Grant, minutes(0), {}, 30}, {Start, minutes(10)}, {Answer, minutes(10)}},
         20},
        {"two gifts offline on the right clock, the first run out",
         {{Online, minutes(0)},
          {Offline, minutes(10)},
          {Grant, minutes(10), {}, 15},
          {Offline, minutes(20)},
          {Grant, minutes(20), {}, 15},
          {Start, minutes(25)},
          {Answer, minutes(25)}},
         15},
        {"a clock two hours ahead throughout, a gift offline",
         {{Online, minutes(0), twoHours},
          {Offline, minutes(10), twoHours},
          {Grant, minutes(10), twoHours, 60},
          {Start, minutes(20), twoHours},
          {Answer, minutes(20), twoHours}},
         50},
        {"a clock an hour behind throughout, a gift offline",
         {{Online, minutes(0), -hour},
          {Offline, minutes(10), -hour},
          {Grant, minutes(10), -hour, 60},
          {Start, minutes(20), -hour},
          {Answer, minutes(20), -hour}},
         50},
        {"a clock a day ahead throughout, a gift offline",
         {{Online, minutes(0), day},
          {Offline, minutes(10), day},
          {Grant, minutes(10), day, 60},
          {Start, minutes(20), day},
          {Answer, minutes(20), day}},
         50},
        {"a clock a day behind throughout, a gift offline",
         {{Online, minutes(0), -day},
          {Offline, minutes(10), -day},
          {Grant, minutes(10), -day, 60},
          {Start, minutes(20), -day},
          {Answer, minutes(20), -day}},
         50},
        {"a gift a year ahead, a year ahead again after the right clock, answered there",
         {{Online, minutes(0)},
          {Offline, minutes(1), year},
          {Grant, minutes(1), year, 30},
          {Offline, minutes(2)},
          {Offline, minutes(3), year},
          {Start, minutes(4), year},
          {Answer, minutes(4), year}},
         27},
        // A minute either way that the device cannot tell. Set back from a gift a day or a year ahead to the right
        // time, the clock keeps what the gift had at its latest moment, so the minute that passed before the
        // set-back is given again (28 are owed). A gift on a clock that then ran it out and went back and forth runs
        // from the services' last moment, the earliest that it can have been claimed, and the minute between that
        // moment and the gift goes (11 and 26 are owed).
        {"a gift a day ahead, right at the answer",
         {{Online, minutes(0)},
          {Offline, minutes(1), day},
          {Grant, minutes(1), day, 30},
          {Offline, minutes(2)},
          {Start, minutes(3)},
          {Answer, minutes(3)}},
         29},
        {"a gift a year ahead, right at the answer",
         {{Online, minutes(0)},
          {Offline, minutes(1), year},
          {Grant, minutes(1), year, 30},
          {Offline, minutes(2)},
          {Start, minutes(3)},
          {Answer, minutes(3)}},
         29},
        {"a gift a day behind, an hour on and back twice",
         {{Online, minutes(0)},
          {Offline, minutes(1), -day},
          {Grant, minutes(1), -day, 15},
          {Offline, minutes(2), -day + hour},
          {Offline, minutes(3), -day},
          {Offline, minutes(4), -day + hour},
          {Offline, minutes(4.5), -day},
          {Start, minutes(5)},
          {Answer, minutes(5)}},
         10},
        {"a gift a day ahead, a day back and forth twice",
         {{Online, minutes(0)},
          {Offline, minutes(1), day},
          {Grant, minutes(1), day, 30},
          {Offline, minutes(2), -day},
          {Offline, minutes(3), day},
          {Offline, minutes(4), -day},
          {Start, minutes(5)},
          {Answer, minutes(5)}},
         25},
        // A save from the first release kept only the ends of the timers, and nothing of a hold: read while a clock
        // set back to two hours ahead is held, the gift there keeps the lead, as that release gave it.
        {"first release's save, granted on theirs, a day ahead, set back to the right time and granted there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {FirstRelease, minutes(0)}, {Offline, minutes(1), day},
          {Offline, minutes(2)}, {Grant, minutes(2), {}, 15}, {Start, minutes(3)}, {Answer, minutes(3)}},
         72},
        {"first release's save written a day ahead, set back to two hours ahead, gift there, answered there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {Offline, minutes(1), day},
          {FirstRelease, minutes(1), day}, {Offline, minutes(2), twoHours}, {Grant, minutes(2), twoHours, 15},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         63},
        {"first release's save, granted on theirs, a day behind and granted there",
         {{Online, minutes(0)}, {Grant, minutes(0), {}, 60}, {FirstRelease, minutes(0)}, {Offline, minutes(1), -day},
          {Grant, minutes(1), -day, 15}, {Start, minutes(2)}, {Answer, minutes(2)}},
         73},
        {"first release's save read while held two hours ahead after a gift, moved on, answered there",
         {{Online, minutes(0)}, {Offline, minutes(1), day}, {Offline, minutes(2), twoHours},
          {Grant, minutes(2), twoHours, 15}, {Offline, minutes(10), twoHours}, {FirstRelease, minutes(10), twoHours},
          {Start, minutes(12), twoHours}, {Answer, minutes(12), twoHours}},
         125},
    });
}

TEST_F(GameResourcesTest, AGrantOnTheDevicesClockBehindOnATimerRunOutOnTheServicesClockRunsFromTheGrantOnTheirs) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    // A timer granted on the services' clock, some time before, for so long that it still runs on the device's clock
    // behind theirs, which stands after their latest moment; there it is lengthened by an hour, ten minutes are
    // played, and the services answer. It may have run out on their clock by the grant, or still run there.
    const struct {
        TimeSpan answered;
        int first;
        TimeSpan lag;
    } cases[] = {
        {TimeSpan::FromHours(3), 120, TimeSpan::FromHours(2)},
        {TimeSpan::FromHours(3), 150, TimeSpan::FromHours(1)},
        {TimeSpan::FromDays(1), 23 * 60, TimeSpan::FromHours(2)},
        {TimeSpan::FromHours(3), 240, TimeSpan::FromHours(2)},
        {TimeSpan::FromHours(3), 30, TimeSpan::FromHours(2)},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& c : cases) {
            for (const bool killed : {false, true}) {
                SCOPED_TRACE(fmt::format("{}, {} min granted {} h before, {} h behind{}", timer.name, c.first,
                                         c.answered.TotalHours(), c.lag.TotalHours(), killed ? ", killed" : ""));
                ForgetTheTimers();
                auto time = std::make_shared<PlayfabTime>();
                ITime::Default = time;
                Clock::Set(right - c.answered);
                time->UpdateBaseTime(Clock::UtcNow());
                resources.GrantRewards(timer.reward, c.first, "test");
                Tick();
                const DateTime first = Player().*timer.end;
                time = std::make_shared<PlayfabTime>();
                ITime::Default = time;
                Clock::Set(right - c.lag);
                Tick();
                resources.GrantRewards(timer.reward, 60, "test");
                for (int minute = 1; minute <= 10; ++minute) {
                    Clock::Advance(TimeSpan::FromMinutes(1));
                    Tick();
                }
                if (killed) {
                    Files::Write(SaveFolder() / "PlayerState.save",
                                 PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                    time = std::make_shared<PlayfabTime>();
                    ITime::Default = time;
                    OpenSave();
                    Tick();
                }
                time->UpdateBaseTime(Clock::UtcNow() + c.lag);
                Tick();
                const DateTime end = Player().*timer.end;
                const DateTime want = std::max(first, right) + TimeSpan::FromMinutes(60);
                EXPECT_EQ(end, want) << "off by " << (end - want).TotalMinutes() << " min on their clock";
                EXPECT_EQ(Player().TimersSetBackSeconds, 0);
                // Played on their clock, or brought back by any road, it runs for that and no more.
                PlaysOnAndComesBackByEveryRoad(timer, *time);
            }
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}

TEST_F(GameResourcesTest, AGrantOnTheDevicesClockBehindBeforeTheServicesEverAnsweredRunsForWhatWasGrantedOnTheirs) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    // How the state comes to the services' clock: their answer as the game plays on, a start after a kill whose save
    // is read before they answer, and the form that goes up to them at their answer, before the game plays on it; or
    // a timer that they hand over with their answer, from their copy or the older road's player data, half an hour
    // on their clock, which no grant here made.
    enum class Way { PlayedOn, SaveReadAtAStart, WhatGoesUp, TheirCopy, TheOlderRoad };
    const std::pair<Way, const char*> ways[] = {
        {Way::PlayedOn, "played on"},
        {Way::SaveReadAtAStart, "the save read at a start"},
        {Way::WhatGoesUp, "what goes up"},
        {Way::TheirCopy, "their copy applied at their answer"},
        {Way::TheOlderRoad, "the older road's player data at their answer"},
    };
    // When the services last answered, on a start that granted the same timer and played it out: never, three weeks
    // before, or a day before, so that a clock a day or a week behind stands behind the latest that theirs showed, and
    // holds the timers back.
    const std::optional<TimeSpan> answers[] = {std::nullopt, TimeSpan::FromDays(21), TimeSpan::FromDays(1)};
    for (const std::optional<TimeSpan> answered : answers) {
        for (const TimeSpan lag : {TimeSpan::FromHours(1), TimeSpan::FromDays(1), TimeSpan::FromDays(7)}) {
            for (const GrantedTimer& timer : GrantedTimers) {
                for (const auto& [way, name] : ways) {
                    const bool handedOver = way == Way::TheirCopy || way == Way::TheOlderRoad;
                    SCOPED_TRACE(fmt::format("{}, {} h behind, {}, answered {} days before", timer.name,
                                             lag.TotalHours(), name, answered ? answered->TotalDays() : -1));
                    ForgetTheTimers();
                    if (answered) {
                        const auto services = std::make_shared<PlayfabTime>();
                        ITime::Default = services;
                        Clock::Set(right - *answered);
                        services->UpdateBaseTime(Clock::UtcNow());
                        resources.GrantRewards(timer.reward, 60, "test");
                        Tick();
                        Clock::Advance(TimeSpan::FromMinutes(61));
                        services->UpdateBaseTime(Clock::UtcNow());
                        Tick();
                    }
                    // A start offline, on the device's clock behind; the grant, and ten minutes of play.
                    auto time = std::make_shared<PlayfabTime>();
                    ITime::Default = time;
                    Clock::Set(right - lag);
                    Tick();
                    resources.GrantRewards(timer.reward, 60, "test");
                    for (int minute = 1; minute <= 10; ++minute) {
                        Clock::Advance(TimeSpan::FromMinutes(1));
                        Tick();
                    }
                    if (way == Way::SaveReadAtAStart) {
                        // Killed, and started five minutes later on the same clock.
                        Files::Write(SaveFolder() / "PlayerState.save",
                                     PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
                        Clock::Advance(TimeSpan::FromMinutes(5));
                        time = std::make_shared<PlayfabTime>();
                        ITime::Default = time;
                        OpenSave();
                        Tick();
                    }
                    // What the grant has left once the minutes played on the device's clock are lived, or what they
                    // handed over.
                    const TimeSpan left = handedOver                     ? TimeSpan::FromMinutes(30)
                                          : way == Way::SaveReadAtAStart ? TimeSpan::FromMinutes(45)
                                                                         : TimeSpan::FromMinutes(50);
                    time->UpdateBaseTime(Clock::UtcNow() + lag);
                    const DateTime now = ITime::Default->UtcNow();
                    const DateTime theirs = now + TimeSpan::FromMinutes(30);
                    if (way == Way::TheirCopy) {
                        PlayerState copy;
                        copy.*timer.end = theirs;
                        ASSERT_TRUE(PfdSaveGame::Overwrite(
                            Player(), PfdSaveGame::CreateSerializer()->Snapshot(copy, true).Dump()));
                    } else if (way == Way::TheOlderRoad) {
                        PlayerDataRecords::RestoreProgress({{timer.playerDataKey, fmt::to_string(theirs.ToBinary())}});
                    }
                    DateTime end;
                    if (way == Way::WhatGoesUp) {
                        PlayerTimers::FollowTheClock(Player(), now);
                        PlayerState other;
                        ASSERT_TRUE(PfdSaveGame::Overwrite(
                            other, PfdSaveGame::CreateSerializer()->Snapshot(Player(), true).Dump()));
                        end = other.*timer.end;
                    } else {
                        Tick();
                        end = Player().*timer.end;
                    }
                    EXPECT_EQ(end - now, left) << "left " << (end - now).TotalMinutes() << " min on their clock";
                    // Played on there, nothing more is carried over.
                    Clock::Advance(TimeSpan::FromMinutes(1));
                    Tick();
                    EXPECT_EQ(Player().*timer.end - ITime::Default->UtcNow(), left - TimeSpan::FromMinutes(1));
                    EXPECT_EQ(Player().TimersSetBackSeconds, 0);
                    // Brought back on their clock by any road, it carries nothing over a second time.
                    const DateTime carried = Player().*timer.end;
                    for (const Road& back : RoadsBack()) {
                        back.bringBack(timer);
                        Tick();
                        EXPECT_EQ(Player().*timer.end, carried) << back.name;
                    }
                }
            }
        }
    }
    ITime::Default = before;
    Clock::Set(right);
}

TEST_F(GameResourcesTest, ATimerRunningOnTheRightClockBeforeALeapRunsOnThereWhateverTheClockAheadDidMeanwhile) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    const DateTime right = Clock::UtcNow();
    const DateTime ahead = right.AddDays(365);
    // What the clock does once it has leapt a year ahead, before it is put right.
    const struct {
        const char* name;
        std::vector<DateTime> clocks;
    } moves[] = {
        {"leaps two months further", {ahead.AddDays(60)}},
        {"is set back an hour", {ahead - TimeSpan::FromHours(1)}},
        {"is set back an hour, then leaps two months further",
         {ahead - TimeSpan::FromHours(1), ahead.AddDays(60)}},
        {"leaps two months further, then is set back a day", {ahead.AddDays(60), ahead.AddDays(59)}},
    };
    for (const GrantedTimer& timer : GrantedTimers) {
        for (const auto& move : moves) {
            SCOPED_TRACE(fmt::format("{}, the clock ahead {}", timer.name, move.name));
            ForgetTheTimers();
            // An hour bought on the right clock and ten minutes played; then the clock a year ahead.
            Clock::Set(right);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            Clock::Advance(TimeSpan::FromMinutes(10));
            follow();
            Clock::Set(ahead);
            follow();
            for (const DateTime clock : move.clocks) {
                Clock::Set(clock);
                follow();
            }
            Clock::Set(right + TimeSpan::FromMinutes(11));
            follow();
            EXPECT_EQ(Player().*timer.end, end) << "runs on to its end on the right clock";
            EXPECT_EQ(Player().TimersSetBackSeconds, 0);
            EXPECT_FALSE(Player().TimersBeforeLeap.has_value()) << "given back once";
        }
    }
}

TEST_F(GameResourcesTest, ATimerRunningWhenTheClockIsSetBackRunsOnToItsEndOnceTheClockIsRightAgain) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const struct {
        const char* name;
        RewardType reward;
        DateTime PlayerState::* end;
    } timers[] = {
        {"unlimited lives", UnlimitedLives, &PlayerState::UnlimitedLivesTimer},
        {"unlimited chrono", UnlimitedBonusChrono, &PlayerState::UnlimitedBonusChronoTimer},
        {"unlimited lightning", UnlimitedBonusLightning, &PlayerState::UnlimitedBonusLightningTimer},
        {"double items", SpecialItem_x2, &PlayerState::SpecialItemX2Timer},
    };
    // The wrong clocks that a start sees, in turn, between the grant on the right clock and the right clock again.
    const struct {
        const char* name;
        std::vector<int> days;
    } moves[] = {
        {"back a day", {-1}},
        {"back a week", {-7}},
        {"back a week, then a day", {-7, -1}},
        {"back a day, twice", {-1, 0, -1}},
        {"a year ahead", {365}},
        {"a year ahead, then a day back", {365, -1}},
        {"back twenty years", {-20 * 365}},
    };
    const DateTime today = Clock::UtcNow();
    const auto follow = [&] { PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife); };
    for (const auto& timer : timers) {
        for (const auto& move : moves) {
            Player().*timer.end = DateTime();
            Player().TimersClock = DateTime();
            Player().TimersDeviceClock = DateTime();
            Player().TimersSetBackSeconds = 0;
            Player().TimersRightClock = DateTime();
            Clock::Set(today);
            resources.GrantRewards(timer.reward, 60, "test");
            const DateTime end = Player().*timer.end;
            // Each wrong clock plays five minutes; the right one has moved on by as much, and five minutes between.
            TimeSpan played = TimeSpan::FromMinutes(5);
            for (const int days : move.days) {
                Clock::Set(today.AddDays(days) + played);
                follow();
                if (days < 0)
                    EXPECT_LE(Player().*timer.end - Clock::UtcNow(), TimeSpan::FromMinutes(60))
                        << timer.name << ", " << move.name << ": runs no longer than it was granted for";
                Clock::Advance(TimeSpan::FromMinutes(5));
                follow();
                played += TimeSpan::FromMinutes(10);
            }
            Clock::Set(today + played);
            follow();
            EXPECT_EQ(Player().*timer.end, end) << timer.name << ", " << move.name;
            EXPECT_EQ(Player().TimersSetBackSeconds, 0) << timer.name << ", " << move.name;
            Clock::Advance(TimeSpan::FromMinutes(5));
            follow();
            EXPECT_EQ(Player().*timer.end, end) << timer.name << ", " << move.name << ": and stays there";
        }
    }
}

TEST_F(GameResourcesTest, TheWaitForTheNextLifeRunsOnFromWhereItStoodOnceAClockSetBackIsRightAgain) {
    const int perLife = IApp::Settings().SecondsPerLiveRegen;
    const DateTime today = Clock::UtcNow();
    for (const int days : {-1, -7, -20 * 365}) {
        Player().TimersSetBackSeconds = 0;
        Player().TimersRightClock = DateTime();
        Player().TimersClock = DateTime();
        Player().TimersDeviceClock = DateTime();
        PlayerTimers::NoteGranted(Player(), today);
        const DateTime next = today + TimeSpan::FromMinutes(20);
        Player().LivesTimer = next;
        Clock::Set(today.AddDays(days) + TimeSpan::FromMinutes(5));
        PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife);
        EXPECT_LE(Player().LivesTimer - Clock::UtcNow(), TimeSpan::FromSeconds(perLife)) << days << " days";
        Clock::Set(today + TimeSpan::FromMinutes(10));
        PlayerTimers::FollowTheClock(Player(), Clock::UtcNow(), perLife);
        EXPECT_EQ(Player().LivesTimer, next) << days << " days: neither over early nor later";
    }
    Clock::Set(today);
}

TEST_F(GameResourcesTest, WhatHasNoHandlerChangesNothing) {
    resources.GiveBoosterReward("NoSuchBooster", 1, "test");
    EXPECT_TRUE(TakeErrors().empty());
    resources.GrantRewards(Star, 1, "test");
    resources.ConsumeGameResource(UnlimitedLives, 1, "test");
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_FALSE(Player().RecordData.HasData());
}

/// The wait for the next life, held back by a clock a day behind, is given back once the clock is right, and with it
/// the game's own moves of it on the clock set back; one that the services' copy hands over meanwhile stands on the
/// right clock, and keeps what it has left there.
TEST_F(GameResourcesTest, TheNextLifesWaitHeldBackRunsOnFromWhereItStoodOrWasHandedOver) {
    const std::shared_ptr<ITime> before = ITime::Default;
    const DateTime right = Clock::UtcNow();
    const TimeSpan day = TimeSpan::FromDays(1);
    enum class Way { Kept, MovedHere, HandedOver };
    for (const Way way : {Way::Kept, Way::MovedHere, Way::HandedOver}) {
        const bool handOver = way == Way::HandedOver;
        SCOPED_TRACE(handOver ? "handed over" : way == Way::MovedHere ? "moved on the clock set back" : "kept");
        ForgetTheTimers();
        auto time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        Clock::Set(right);
        time->UpdateBaseTime(right);
        Player().SetLives(3);
        Player().LivesTimer = right + TimeSpan::FromMinutes(20);
        Tick();
        time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        Clock::Set(right + TimeSpan::FromMinutes(1) - day);
        Tick();
        EXPECT_NE(Player().TimersSetBackSeconds, 0);
        time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        Clock::Set(right + TimeSpan::FromMinutes(2) - day);
        Tick();
        if (way == Way::MovedHere)
            PlayerTimers::MoveTheLivesWait(Player(), Player().LivesTimer + TimeSpan::FromMinutes(10));
        if (handOver) {
            time->UpdateBaseTime(right + TimeSpan::FromMinutes(2));
            PlayerState copy;
            copy.SetLives(3);
            copy.LivesTimer = right + TimeSpan::FromMinutes(7);
            ASSERT_TRUE(
                PfdSaveGame::Overwrite(Player(), PfdSaveGame::CreateSerializer()->Snapshot(copy, true).Dump()));
            Tick();
            EXPECT_EQ(Player().LivesTimer - ITime::Default->UtcNow(), TimeSpan::FromMinutes(5)) << "at the answer";
        }
        time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        Clock::Set(right + TimeSpan::FromMinutes(3));
        time->UpdateBaseTime(right + TimeSpan::FromMinutes(3));
        Tick();
        EXPECT_EQ(Player().TimersSetBackSeconds, 0);
        EXPECT_EQ(Player().LivesTimer - ITime::Default->UtcNow(),
                  TimeSpan::FromMinutes(handOver ? 4 : way == Way::MovedHere ? 27 : 17))
            << "lives " << Player().Lives();
    }
    ITime::Default = before;
    Clock::Set(right);
}

} // namespace
} // namespace pitfold
