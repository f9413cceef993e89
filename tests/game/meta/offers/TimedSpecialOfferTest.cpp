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
                                                                    DateTime::Utc(2026, 12, 26, 6)), 1);
    EXPECT_THAT(Offered(DateTime::Utc(2027, 1, 2), {false}), ElementsAreArray({5}));
}

} // namespace
} // namespace pitfold
