/*
 * Checks that the beginner offer's daily popup opens once per calendar day, even when the clock
 * has been moved. A test writes the last showing into the saved StoreState, sets Clock, then asks
 * the manager whether the popup opens. Later steps of a pass build on earlier ones, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "core/time/Clock.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

// Switches the offer on for a test, and on teardown switches it off and undoes the changes to the
// shared time source and Clock.
class BeginnerOfferTest : public SavedGameTest {
protected:
    // std::exchange installs the new DeviceTime and returns the former one, which the destructor
    // puts back.
    BeginnerOfferTest() : _time(std::exchange(ITime::Default, std::make_shared<DeviceTime>())) {
        Player().SetLevel(40);
        Manager().SetIsOfferActive(true);
    }
    ~BeginnerOfferTest() override {
        Manager().SetIsOfferActive(false);
        ITime::Default = _time;
        Clock::Reset();
    }

    static IAPBeginnerOfferManager& Manager() { return IAPBeginnerOfferManager::Instance(); }

private:
    std::shared_ptr<ITime> _time;
};

TEST_F(BeginnerOfferTest, TheDailyPopupOpensOnceOnEachCalendarDay) {
    struct Case {
        const char* What;
        DateTime LastShown;
        bool Opens;
    };
    const DateTime now = DateTime::Utc(2027, 3, 14, 18);
    // Late yesterday is only 18 hours 1 minute before now, so elapsed time cannot decide; 13 March
    // 2024 and 14 March 2027 are both day 73 of their year, so neither can the day number alone.
    const Case cases[] = {
        {"never shown", DateTime::MinValue(), true},
        {"shown this morning", DateTime::Utc(2027, 3, 14, 1), false},
        {"shown late yesterday", DateTime::Utc(2027, 3, 13, 23, 59), true},
        {"shown on this date a year ago", DateTime::Utc(2026, 3, 14, 18), true},
        {"shown on this day of the year in a leap year", DateTime::Utc(2024, 3, 13, 9), true},
    };
    Clock::Set(now);
    for (const Case& test : cases) {
        PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShown = test.LastShown;
        EXPECT_EQ(Manager().TryOpenDailyPopUpForBO(), test.Opens) << test.What;
    }
}

TEST_F(BeginnerOfferTest, AfterAClockThatRanAheadIsPutRightTheDailyPopupOpensAgainOnTheNextDay) {
    for (const int daysAhead : {2, 365}) {
        const DateTime now = DateTime::Utc(2027, 3, 14, 18);
        PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShown = now.AddDays(daysAhead);
        Clock::Set(now);
        EXPECT_FALSE(Manager().TryOpenDailyPopUpForBO()) << daysAhead << ": shown today, as the clock now stands";
        Clock::Set(now.AddDays(1));
        EXPECT_TRUE(Manager().TryOpenDailyPopUpForBO()) << daysAhead << ": the next day";
        Clock::Set(now.AddDays(daysAhead));
        // The stamp first written bore this very day and must not block it: with 2, 14 March
        // refuses, then 15 and 16 March both open.
        EXPECT_TRUE(Manager().TryOpenDailyPopUpForBO()) << daysAhead << ": on the day that the clock ran ahead to";
        // Keeps a mark left by the pass for 2 out of the pass for 365.
        PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShownAhead.reset();
    }
}

TEST_F(BeginnerOfferTest, AStartWithTheClockSetBackLetsTheDailyPopupOpenNoSecondTimeThatDay) {
    const DateTime shown = DateTime::Utc(2027, 3, 14, 10);
    for (const int daysBack : {1, 7, 63}) {
        PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShown = shown;
        Clock::Set(shown.AddDays(-daysBack));
        EXPECT_FALSE(Manager().TryOpenDailyPopUpForBO()) << daysBack << " days back";
        Clock::Set(shown.AddHours(2));
        EXPECT_FALSE(Manager().TryOpenDailyPopUpForBO()) << daysBack << " days back, then on the right clock";
        // Asks again at the same time, since a refusal must not free the day for the next visit.
        EXPECT_FALSE(Manager().TryOpenDailyPopUpForBO()) << daysBack << " days back, a later visit";
        Clock::Set(shown.AddDays(1));
        EXPECT_TRUE(Manager().TryOpenDailyPopUpForBO()) << daysBack << " days back, the next day";
    }
}

} // namespace
} // namespace pitfold
