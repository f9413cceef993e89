#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr int Day = 24 * 60 * 60;

class DailyRewardsJourney : public EngineTest {
protected:
    void TearDown() override { EXPECT_THAT(Game.Errors(), IsEmpty()); }

    std::vector<std::string> Buttons() {
        Game.Do("wait 1");
        std::vector<std::string> names;
        const Json ui = Game.Do("ui");
        for (const Json& name : ui["buttons"].Items()) names.push_back(name.AsString());
        return names;
    }

    /// The home screen is built again after a level and after a long time away.
    void Settle() {
        Game.Do("until home");
        Game.Do("wait 5");
    }

    int Coins() { return Game.State()["coins"].AsInt(); }

    /// Opens the week from its home button, claims that day and closes it again; gives the coins it paid.
    int Claim(int day) {
        const int before = Coins();
        Game.Press("DailyRewardsButton");
        Game.Do("until DailyRewardsPanel");
        const Json ui = Game.Do("ui");
        EXPECT_THAT(ui["problems"].Items(), IsEmpty()) << day;
        Game.Press(fmt::format("day{}", day));
        Game.Press("DailyRewardsPanel/closeButton");
        Game.Do("wait 1");
        return Coins() - before;
    }

    DrivenGame Game{DataFolder()};
};

TEST_F(DailyRewardsJourney, AWeekOfDaysPaysEachDayOnceAndAMissedDayStartsOver) {
    Game.Do("until playing");
    Game.Do("skip 8");
    Settle();
    EXPECT_THAT(Buttons(), Not(Contains("DailyRewardsButton"))) << "before level 10";
    Game.Do("skip 1");
    Settle();
    // Daily rewards open by themselves the first time, for the first day's claim, and then the question about
    // notifications follows.
    const int coins = Coins();
    Game.Press("day1");
    Game.Press("DailyRewardsPanel/closeButton");
    EXPECT_EQ(Coins(), coins) << "the first day pays lives";
    Game.Press("disableButton");
    ASSERT_THAT(Buttons(), Contains("DailyRewardsButton"));
    EXPECT_FALSE(Game.ShowsText("Claim!"));

    const int paid[] = {0, 100, 0, 150, 0, 200, 300};
    for (int day = 2; day <= 7; ++day) {
        Game.Do(fmt::format("away {}", Day));
        Settle();
        EXPECT_THAT(Buttons(), Not(Contains("DailyRewardsPanel/closeButton"))) << "later days open from the button";
        EXPECT_EQ(Claim(day), paid[day - 1]) << "day " << day;
        EXPECT_FALSE(Game.ShowsText("Claim!")) << "day " << day;
    }

    Game.Do(fmt::format("away {}", 2 * Day));
    Settle();
    EXPECT_TRUE(Game.ShowsText("Claim!"));
    Game.Press("DailyRewardsButton");
    Game.Do("until DailyRewardsPanel");
    const int before = Coins();
    Game.Try("tap day2");
    Game.Do("wait 1");
    EXPECT_EQ(Coins(), before) << "after a missed day, only day 1 can be claimed";
    Game.Press("day1");
    Game.Press("DailyRewardsPanel/closeButton");
    EXPECT_FALSE(Game.ShowsText("Claim!"));
}

} // namespace
} // namespace pitfold
