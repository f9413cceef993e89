#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "sdk/remote/Config.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAreArray;

class TimedSpecialOfferTest : public SavedGameTest {
protected:
    /// `remote`: the remote values that the offer's parameters are read from once, as a start reads them.
    explicit TimedSpecialOfferTest(std::string_view remote = {}) {
        IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
        if (!remote.empty()) Config::DvrDatabase.Update(Json::Parse(remote));
        Manager().Initialize();
    }
    ~TimedSpecialOfferTest() override { IIAPCatalogService::Instance.reset(); }

    static IAPTimedSpecialOfferManager& Manager() { return IAPTimedSpecialOfferManager::Instance(); }
    static TimedSpecialOfferStorage& Storage() { return PfdSaveGame::Get<StoreState>().TimedSpecialOffer; }

    /// The level offered in each of these weeks' windows, buying it in the weeks marked.
    static std::vector<int> Offered(DateTime firstSaturday, std::vector<bool> buys) {
        std::vector<int> levels;
        for (size_t week = 0; week < buys.size(); ++week) {
            Clock::Set(firstSaturday.AddDays(7.0 * double(week)).AddHours(10));
            Manager().IsEventAvailableChanged.Raise(true);
            levels.push_back(Storage().PreviousLevel);
            if (!buys[week]) continue;
            Manager().GetCurrentOfferSKU();
            Manager().OnPurchaseComplete(true);
        }
        return levels;
    }
};

TEST_F(TimedSpecialOfferTest, TheWeeksLevelFallsWithoutAPurchaseAndClimbsAfterOne) {
    struct Case {
        const char* What;
        int PurchasesBefore;
        std::vector<bool> Buys;
        std::vector<int> Levels;
    };
    const Case cases[] = {
        {"a payer who never buys", 1, {false, false, false, false}, {3, 2, 1, 1}},
        {"a payer who buys the first week", 1, {true, false, false, false}, {3, 4, 3, 3}},
        {"a non-payer who never buys", 0, {false, false, false}, {1, 1, 1}},
        {"a buyer of the top level", 1, {true, true, true, false}, {3, 4, 5, 5}},
    };
    for (const Case& test : cases) {
        PfdSaveGame::Get<StoreState>().TimedSpecialOffer = {};
        PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased = test.PurchasesBefore;
        EXPECT_THAT(Offered(DateTime::Utc(2027, 1, 9), test.Buys), ElementsAreArray(test.Levels)) << test.What;
    }
}

TEST_F(TimedSpecialOfferTest, ALevelBoughtInDecemberClimbsInTheFirstWeekOfJanuary) {
    PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased = 1;
    Storage() = {.PreviousLevel = 4, .CurrentLevel = 4, .HighestPurchasedLevel = 4, .CurrentPayerStatus = 2};
    Storage().LastPurchaseDate = DateTime::Utc(2026, 12, 26, 6);
    Storage().FirstShowedOfferDate = DateTime::Utc(2026, 12, 1);
    EXPECT_EQ(IAPTimedSpecialOfferManager::GetDateDifferenceInWeeks(DateTime::Utc(2027, 1, 2, 6),
                                                                    DateTime::Utc(2026, 12, 26, 6)),
              1);
    EXPECT_THAT(Offered(DateTime::Utc(2027, 1, 2), {false}), ElementsAreArray({5}));
}

TEST_F(TimedSpecialOfferTest, TheOfferSellsOnceAWindowWhateverTheYearsItsDaysFallIn) {
    struct Case {
        const char* What;
        DateTime LastPurchase;
        DateTime Now;
        bool Sells;
    };
    const Case cases[] = {
        // 1 January 2028 is a Saturday that belongs to the last week of 2027, as 30 December 2028 is in the last of
        // 2028.
        {"bought in the window that opened the year, now in the one that ends it", DateTime::Utc(2028, 1, 1, 6),
         DateTime::Utc(2028, 12, 30, 10), true},
        {"bought on the window's Saturday, now on its Monday in the next year", DateTime::Utc(2028, 12, 30, 6),
         DateTime::Utc(2029, 1, 1, 7), false},
        {"bought in the same window of the same year", DateTime::Utc(2027, 1, 9, 6), DateTime::Utc(2027, 1, 10, 12),
         false},
        {"bought a week before", DateTime::Utc(2027, 1, 2, 6), DateTime::Utc(2027, 1, 9, 10), true},
        {"never bought", DateTime::MinValue(), DateTime::Utc(2027, 1, 9, 10), true},
    };
    for (const Case& test : cases) {
        Storage().LastPurchaseDate = test.LastPurchase;
        Clock::Set(test.Now);
        EXPECT_EQ(Manager().CheckPurchasingAvailability(), test.Sells) << test.What;
    }
}

TEST_F(TimedSpecialOfferTest, AClockSetBackAndForthSellsTheOfferOnceForEachRealWindow) {
    // The Sunday of a window of the shipped schedule, which runs from Saturday 08:00 for two days.
    const DateTime week = DateTime::Utc(2027, 3, 7, 10);
    struct Step {
        /// Where the clock stands at this start, from `week`'s window.
        TimeSpan Clock;
        bool Sells;
        /// The player buys it there, when it sells.
        bool Buys = true;
        /// The services answered this start, so that the game's clock is theirs: it stands right, in a real week.
        bool Answered = false;
    };
    struct Case {
        const char* What;
        std::vector<Step> Steps;
    };
    const TimeSpan day = TimeSpan::FromDays(1), aWeek = TimeSpan::FromDays(7), year = TimeSpan::FromDays(364),
                   months = TimeSpan::FromDays(63);
    const Case cases[] = {
        {"back a day, then forward again", {{{}, true}, {-day, false}, {{}, false}, {aWeek, true}}},
        {"back a week, then forward again", {{{}, true}, {-aWeek, false}, {{}, false}, {-aWeek, false}, {aWeek, true}}},
        {"bought, then ahead a year and back again",
         {{{}, true}, {year, true}, {{}, false}, {year, false}, {aWeek, true}}},
        {"bought a year ahead first, then back on the right clock",
         {{year, true}, {{}, true}, {{}, false}, {aWeek, true}, {year, false}}},
        {"a week ahead bought, then back: the real week holds the purchase",
         {{aWeek, true}, {{}, false}, {aWeek, false}, {aWeek + aWeek, true}}},
        {"not bought on the clock set back, then forward", {{{}, true, false}, {-aWeek, true, false}, {{}, true}}},
        // Past the month rule, which is for windows bought on a clock that may have run ahead.
        {"bought on the services' clock, then back two months, a year, and forward again",
         {{{}, true, true, true}, {-months, false}, {-year, false}, {{}, false}, {aWeek, true}}},
        {"bought a year ahead, then on the services' clock, then back two months",
         {{year, true}, {{}, true, true, true}, {-months, false}, {aWeek, true}}},
        // The week that the services' clock shows holds back none of the real ones before it, once they answer
        // rightly, on their clock or after it; it stays bought.
        {"the services answer a year ahead once, the player buys there, then they answer rightly",
         {{year, true, true, true}, {{}, true, false, true}, {aWeek, true, false}, {year, false, false, true}}},
        // Nor does an answer a year behind let the real week go for good: back on the services' right clock, a clock
        // set back two months is still behind a week bought.
        {"bought on the services' clock, they answer a year behind once, then rightly, then back two months",
         {{{}, true, true, true}, {-year, true, false, true}, {{}, false, false, true}, {-months, false}, {aWeek, true}}},
    };
    const std::shared_ptr<ITime> time = ITime::Default;
    for (const Case& test : cases) {
        PfdSaveGame::Get<StoreState>().TimedSpecialOffer = {};
        for (size_t step = 0; step < test.Steps.size(); ++step) {
            // Each step is a start of its own, on the save that the one before left.
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            OpenSave();
            const Step& at = test.Steps[step];
            Clock::Set(week + at.Clock);
            const auto clock = std::make_shared<PlayfabTime>();
            if (at.Answered) clock->UpdateBaseTime(Clock::UtcNow());
            ITime::Default = clock;
            const bool sells = Manager().CheckPurchasingAvailability();
            EXPECT_EQ(sells, at.Sells) << test.What << ", start " << step << " at " << Clock::UtcNow().ToIso();
            if (!sells || !at.Buys) continue;
            Manager().IsEventAvailableChanged.Raise(true);
            Manager().GetCurrentOfferSKU();
            Manager().OnPurchaseComplete(true);
        }
    }
    ITime::Default = time;
}

TEST_F(TimedSpecialOfferTest, AClockMovedForAStartOrTwoLeavesTheWeeksOfferAsItWasSetUp) {
    const DateTime saturday = DateTime::Utc(2027, 3, 6, 10);
    const auto start = [](DateTime at) {
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(at);
        Manager().IsEventAvailableChanged.Raise(true);
    };
    const TimeSpan week = TimeSpan::FromDays(7), year = TimeSpan::FromDays(364);
    struct Road {
        const char* What;
        /// The starts on a moved clock, from `saturday`.
        std::vector<TimeSpan> Moves;
        /// Whether the clock is put right in the same window; else only in the next week's.
        bool BackThatWeek;
        /// The window left is kept as an earlier build kept it, alone.
        bool KeptByAnEarlierBuild = false;
    };
    const Road roads[] = {
        {"back a week", {-week}, true},
        {"ahead a year", {year}, true},
        {"back a week, then ahead a year", {-week, year}, true},
        {"ahead a year, then back a week", {year, -week}, true},
        {"ahead a year, put right only the next week", {year}, false},
        {"back a week, put right only the next week", {-week}, false},
        {"back a week, the window left kept by an earlier build", {-week}, true, true},
    };
    for (const Road& road : roads) {
        Storage() = {};
        PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased = 0;
        start(saturday);
        const TimedSpecialOfferStorage standing = Storage();
        // A pack bought in the shop after this week's offer showed, which raises next week's level.
        PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased = 1;
        for (const TimeSpan moved : road.Moves)
            start(saturday + moved);
        if (road.KeptByAnEarlierBuild) {
            TimedSpecialOfferStorage& offer = Storage();
            const auto left = std::ranges::find_if(offer.ShownWindows, [&](const TimedSpecialOfferShown& kept) {
                return kept.Window != offer.LastOfferDate;
            });
            ASSERT_NE(left, offer.ShownWindows.end()) << road.What;
            offer.ShownBeforeAMove = *left;
            offer.ShownWindows.clear();
        }
        if (road.BackThatWeek) {
            start(saturday.AddHours(2));
            EXPECT_EQ(Storage().OffersBoughtAmount, standing.OffersBoughtAmount) << road.What;
            EXPECT_EQ(Storage().HasPayedBeforeOffer, standing.HasPayedBeforeOffer) << road.What;
            EXPECT_EQ(Storage().PreviousLevel, standing.PreviousLevel) << road.What;
        }
        start(saturday + week);
        EXPECT_EQ(Storage().PreviousLevel, standing.PreviousLevel + 1) << road.What << ": the next week's level";
    }
}

/// The offer on a window of a week, from each Saturday 08:00 to the next.
class TimedSpecialOfferWeekLongTest : public TimedSpecialOfferTest {
protected:
    TimedSpecialOfferWeekLongTest()
        : TimedSpecialOfferTest(R"({"TIMED_SPECIAL_OFFER_CONFIG": {"Enabled": true, "LevelAppearance": 1,
              "StartDateAndDuration": "6_8_168", "WeekAppearance": "1_1_1_1_1_1_1_1_1_1_1_1_1_1_1",
              "SpecialOfferPayerBaseLevel": 3, "SpecialOfferNonPayerBaseLevel": 1}})") {}
};

TEST_F(TimedSpecialOfferWeekLongTest, AWindowOfAWeekSellsInTheSameWeeksAsTheServicesCountThem) {
    // As the services' store refuses and takes the same steps: the week turns two hours before the window's start.
    const DateTime saturday = DateTime::Utc(2027, 3, 6, 8);
    const std::pair<TimeSpan, bool> steps[] = {
        {TimeSpan::FromHours(2), true},
        {TimeSpan::FromDays(6), false},
        {TimeSpan::FromDays(7) - TimeSpan::FromHours(1), true},
        {TimeSpan::FromDays(7) + TimeSpan::FromHours(2), false},
    };
    for (const auto& [at, sells] : steps) {
        Clock::Set(saturday + at);
        ASSERT_EQ(Manager().CheckPurchasingAvailability(), sells) << Clock::UtcNow().ToIso();
        if (!sells) continue;
        Manager().IsEventAvailableChanged.Raise(true);
        Manager().GetCurrentOfferSKU();
        Manager().OnPurchaseComplete(true);
    }
}

/// The offer as a player's remote values may turn it on: each Monday from 08:00 for two days, past level 45, its popup
/// once in 24 hours.
class TimedSpecialOfferPopupTest : public TimedSpecialOfferTest {
protected:
    TimedSpecialOfferPopupTest()
        : TimedSpecialOfferTest(R"({"TIMED_SPECIAL_OFFER_CONFIG": {"Enabled": true, "LevelAppearance": 45,
              "StartDateAndDuration": "1_8_48", "WeekAppearance": "1_1_1_1_1_1_1_1_1_1_1_1_1_1_1",
              "SpecialOfferAutoDisplayPopupHours": 24}})"),
          _time(std::exchange(ITime::Default, std::make_shared<DeviceTime>())) {}
    ~TimedSpecialOfferPopupTest() override {
        ITime::Default = _time;
        Clock::Reset();
    }

    /// Opens the offer's window at `now` to a player past its level.
    static void OpenTheWindow(DateTime now) {
        Clock::Set(now);
        Manager().CheckConditions(60);
        Manager().CheckDailyAvailability(now);
        ASSERT_TRUE(Manager().IsEventAvailable());
    }

    /// What a shown popup stamps, as the clock stands.
    static void ShowThePopup() { Storage().DailyPopUpAutoOpenedTime = Clock::UtcNow(); }

private:
    std::shared_ptr<ITime> _time;
};

TEST_F(TimedSpecialOfferPopupTest, AStartOfAPlayerPastTheOffersLevelOpensItsWindowWithNoLevelWon) {
    const DateTime monday = DateTime::Utc(2027, 3, 15, 10);
    for (const auto& [level, opens] : {std::pair{60, true}, {44, true}, {43, false}}) {
        // The level that an earlier run left: this start sees no level change.
        Player().LevelChanged.Clear();
        Player().SetLevel(level);
        Clock::Set(monday);
        Manager().ConfigureAfterConfigParametersAreCached();
        Manager().CheckDailyAvailability(monday);
        EXPECT_EQ(Manager().IsEventAvailable(), opens) << "level " << level;
    }
}

TEST_F(TimedSpecialOfferPopupTest, AStartWithTheClockMovedLetsTheDailyPopupOpenNoSecondTimeThatDay) {
    struct Case {
        const char* What;
        TimeSpan Moved;
        /// A start on the moved clock finds a new day there, and shows the popup on it.
        bool OpensThere;
    };
    const Case cases[] = {
        {"back a day", TimeSpan::FromDays(-1), false},
        {"back a week", TimeSpan::FromDays(-7), false},
        {"back two months", TimeSpan::FromDays(-63), false},
        {"ahead a year", TimeSpan::FromDays(365), true},
    };
    // A Monday, two hours into the window.
    const DateTime shown = DateTime::Utc(2027, 3, 15, 10);
    for (const Case& test : cases) {
        Storage() = {};
        ASSERT_NO_FATAL_FAILURE(OpenTheWindow(shown));
        ASSERT_TRUE(Manager().TryOpenDailyPopUpForTSO()) << test.What << ": the first show";
        ShowThePopup();

        Clock::Set(shown + test.Moved);
        EXPECT_EQ(Manager().TryOpenDailyPopUpForTSO(), test.OpensThere) << test.What << ": on the moved clock";
        if (test.OpensThere) ShowThePopup();

        const DateTime back = shown.AddHours(2);
        for (const DateTime later : {back, back.AddHours(12)}) {
            Clock::Set(later);
            EXPECT_FALSE(Manager().TryOpenDailyPopUpForTSO())
                << test.What << ", then on the right clock at " << later.ToIso();
        }
        Clock::Set(back.AddHours(25));
        EXPECT_TRUE(Manager().TryOpenDailyPopUpForTSO()) << test.What << ", then a day after the right clock came back";
    }
}

} // namespace
} // namespace pitfold
