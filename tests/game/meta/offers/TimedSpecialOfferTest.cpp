#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAreArray;

class TimedSpecialOfferTest : public SavedGameTest {
protected:
    TimedSpecialOfferTest() {
        IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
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

} // namespace
} // namespace pitfold
