#include <regex>

#include <gmock/gmock.h>

#include "engine/ui/text/Strings.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr int Day = 24 * 60 * 60;
/// What each day of the week pays in coins; the others pay lives or boosters.
constexpr int PaidCoins[] = {0, 100, 0, 150, 0, 200, 300};

/// The morning of the first of January's days that the journeys play, the fourth, onwards.
std::string Morning(int day) {
    return fmt::format("2027-01-{:02}T08:30:00Z", 3 + day);
}

class DailyRewardsJourney : public EngineTest {
protected:
    void TearDown() override {
        if (Game) EXPECT_THAT(Game->Errors(), IsEmpty());
    }

    /// Starts the game, or closes it and starts it again, at that time on the same device.
    void Launch(const std::string& clock) {
        if (Game) Game->Quit();
        Game.emplace(DataFolder(), std::vector<std::string>{"--clock", clock});
    }

    std::vector<std::string> Buttons() {
        Game->Do("wait 1");
        std::vector<std::string> names;
        const Json ui = Game->Do("ui");
        for (const Json& name : ui["buttons"].Items())
            names.push_back(name.AsString());
        return names;
    }

    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        const Json ui = Game->Do("ui");
        for (const Json& name : ui["screens"].Items())
            names.push_back(name.AsString());
        return names;
    }

    /// The home screen is built again after a level and after a long time away.
    void Settle() {
        Game->Do("until home");
        Game->Do("wait 5");
    }

    int Coins() { return Game->State()["coins"].AsInt(); }

    /// Plays to level 10, where the week opens by itself for the first time; the question about notifications follows.
    void ReachTheDailyRewards() {
        Game->Do("until playing");
        Game->Do("skip 8");
        Settle();
        // Before level 10 the button says when the week opens, and a tap on it says so in full and opens nothing.
        EXPECT_TRUE(Game->ShowsText(Strings::Format("meta_unlock_level", 10))) << "before level 10";
        Game->Press("DailyRewardsButton/locked");
        Game->Do("wait 0.5");
        EXPECT_TRUE(Game->ShowsText("Daily Rewards opens at level 10.")) << "before level 10";
        EXPECT_THAT(Screens(), Not(Contains("DailyRewardsPanel"))) << "before level 10";
        Game->Do("touch 270 880");
        Game->Do("wait 1");
        Game->Do("skip 1");
        Settle();
    }

    /// On the first morning: plays to the week, which opens by itself, claims its first day and turns the question
    /// about notifications down. False if the week did not open.
    bool TakeTheFirstDay() {
        Launch(Morning(1));
        ReachTheDailyRewards();
        if (!OpensByItself()) return false;
        Game->Press("day1");
        Game->Press("DailyRewardsPanel/closeButton");
        Game->Press("disableButton");
        return true;
    }

    /// Claims that day in the week that shows, and closes it; gives the coins it paid.
    int ClaimInThePanel(int day) {
        const int before = Coins();
        const Json ui = Game->Do("ui");
        EXPECT_THAT(ui["problems"].Items(), IsEmpty()) << day;
        Game->Press(fmt::format("day{}", day));
        Game->Press("DailyRewardsPanel/closeButton");
        Game->Do("wait 1");
        return Coins() - before;
    }

    /// Whether the week has opened by itself on the way home, as it should on each day with a gift.
    bool OpensByItself() {
        Game->Try("until DailyRewardsPanel 10");
        const std::vector<std::string> screens = Screens();
        return std::ranges::find(screens, "DailyRewardsPanel") != screens.end();
    }

    /// The minutes of each countdown shown as minutes and seconds, as the lives' one is.
    std::vector<int> MinutesCountedDown() {
        static const std::regex countdown("([0-9]+):[0-5][0-9]");
        std::vector<int> minutes;
        const Json ui = Game->Do("ui");
        for (const Json& text : ui["texts"].Items()) {
            std::smatch match;
            const std::string shown = text.AsString();
            if (std::regex_match(shown, match, countdown)) minutes.push_back(std::stoi(match[1]));
        }
        return minutes;
    }

    std::optional<DrivenGame> Game;
};

/// Whether the player keeps the game and puts it away for the night, or closes it each evening.
class EachMorning : public DailyRewardsJourney, public testing::WithParamInterface<bool> {
protected:
    bool ClosesEachEvening() const { return GetParam(); }

    void NextMorning(int day) {
        if (ClosesEachEvening()) {
            Launch(Morning(day));
        } else {
            Game->Do(fmt::format("away {}", Day));
        }
        Settle();
    }
};

TEST_P(EachMorning, TheGiftOpensByItselfAndPaysTheWeekDayByDay) {
    Launch(Morning(1));
    ReachTheDailyRewards();
    ASSERT_TRUE(OpensByItself()) << "day 1";
    const int coins = Coins();
    Game->Press("day1");
    Game->Press("DailyRewardsPanel/closeButton");
    EXPECT_EQ(Coins(), coins) << "the first day pays lives";
    Game->Press("disableButton");
    ASSERT_THAT(Buttons(), Contains("DailyRewardsButton"));
    EXPECT_FALSE(Game->ShowsText("Claim!"));

    for (int day = 2; day <= 7; ++day) {
        NextMorning(day);
        ASSERT_TRUE(OpensByItself()) << "day " << day;
        EXPECT_EQ(ClaimInThePanel(day), PaidCoins[day - 1]) << "day " << day;
        EXPECT_FALSE(Game->ShowsText("Claim!")) << "day " << day;
    }

    NextMorning(8);
    ASSERT_TRUE(OpensByItself()) << "the morning after the seventh day";
    EXPECT_EQ(ClaimInThePanel(1), 0) << "a new week starts with the first day's lives";
}

INSTANTIATE_TEST_SUITE_P(DailyRewardsJourney, EachMorning, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ClosingTheGameEachEvening" : "KeepingTheGameOpen";
                         });

// The game scene that starts again after a long time away keeps the last level's win. Where that win led to a level
// that unlocks a booster, the booster's lesson, shown already, must not take the next morning's visit.
TEST_F(DailyRewardsJourney, TheGameKeptOpenOverNightAfterABoostersLessonOpensTheGiftInTheMorning) {
    constexpr int BoostersLevel = 13;
    ASSERT_TRUE(TakeTheFirstDay());
    Game->Do(fmt::format("skip {}", BoostersLevel - 1 - Game->State()["level"].AsInt()));
    Settle();
    ASSERT_TRUE(Game->CloseOthersUntil("playButton"));
    Game->Do("events");
    Game->Do("advance 1");
    Settle();
    ASSERT_TRUE(Game->CloseOthersUntil(""));
    ASSERT_EQ(Game->State()["level"].AsInt(), BoostersLevel);
    ASSERT_NE(Game->Do("events").Dump().find("\"Starter\""), std::string::npos) << "the booster's lesson and its gift";

    Game->Do(fmt::format("away {}", Day));
    Settle();
    ASSERT_TRUE(OpensByItself());
    EXPECT_EQ(ClaimInThePanel(2), PaidCoins[1]);
}

// From level 31 a Sub Race opens each morning, whose result of the day before takes the first visit of the next, and
// each new level brings introductions. A player who comes each morning for one level gets the day's gift on each day
// all the same, and the week's seventh day pays its chest.
TEST_F(DailyRewardsJourney, OneLevelAMorningAmongRaceResultsAndIntroductionsPaysEachDayOfTheWeekInTurn) {
    ASSERT_TRUE(TakeTheFirstDay());
    Game->Do(fmt::format("skip {}", 31 - Game->State()["level"].AsInt()));
    Settle();
    const std::vector<std::vector<std::string>> paid = {{"coins"},          {"chrono"}, {"coins"},
                                                        {"lightning"},      {"coins"},  {"compass", "magnet", "coins"},
                                                        {"lives_unlimited"}};
    int results = 0;
    for (int day = 2; day <= 8; ++day) {
        Game->Do(fmt::format("away {}", Day));
        Settle();
        Game->Do("events");
        Game->Do("advance 1");
        Game->Do("wait 10");
        std::vector<std::string> gift;
        const Json events = Game->Do("events");
        for (const Json& event : events["events"].Items()) {
            const Json& data = event["data"];
            if (event["name"] == "resource_flow" && data["item_type"] == "DailyRewards")
                gift.push_back(data["item_id"].AsString());
            if (event["name"] == "pop_up_open" && data["popup_name"] == "submarine_race_end") ++results;
        }
        EXPECT_EQ(gift, paid[size_t(day - 2)]) << "day " << day;
    }
    EXPECT_GE(results, 5) << "the race's result came on most mornings";
}

TEST_F(DailyRewardsJourney, AMissedDayStartsTheWeekOverAtTheFirstDay) {
    ASSERT_TRUE(TakeTheFirstDay());
    Game->Do(fmt::format("away {}", Day));
    Settle();
    ASSERT_TRUE(OpensByItself());
    EXPECT_EQ(ClaimInThePanel(2), PaidCoins[1]);

    Game->Do(fmt::format("away {}", 2 * Day));
    Settle();
    ASSERT_TRUE(OpensByItself()) << "the first day of the new week";
    const int before = Coins();
    Game->Try("tap day3");
    Game->Do("wait 1");
    EXPECT_EQ(Coins(), before) << "after a missed day, only day 1 can be claimed";
    Game->Press("day1");
    Game->Press("DailyRewardsPanel/closeButton");
    EXPECT_FALSE(Game->ShowsText("Claim!"));
}

TEST_F(DailyRewardsJourney, AClockSetBackNeitherPaysADayTwiceNorTakesTheStreakAway) {
    ASSERT_TRUE(TakeTheFirstDay());
    Launch(Morning(2));
    Settle();
    ASSERT_TRUE(OpensByItself());
    EXPECT_EQ(ClaimInThePanel(2), PaidCoins[1]);

    // Back a day, the second day stays claimed and nothing is offered; back on the day of that claim nothing is
    // either, and the next morning goes on with the week.
    Launch("2027-01-04T20:00:00Z");
    Settle();
    EXPECT_FALSE(OpensByItself()) << "a day back";
    EXPECT_FALSE(Game->ShowsText("Claim!"));
    Launch("2027-01-05T20:00:00Z");
    Settle();
    EXPECT_FALSE(OpensByItself()) << "the evening of the second day, after a start a day back";
    EXPECT_FALSE(Game->ShowsText("Claim!"));
    Launch(Morning(3));
    Settle();
    ASSERT_TRUE(OpensByItself()) << "the third day";
    EXPECT_EQ(ClaimInThePanel(3), 0) << "the third day's booster";

    // A year ahead the days between went unclaimed, and the week starts over with a quarter hour of unlimited lives.
    // That claim is kept once the clock is right again: nothing opens before its day, and the lives run a quarter
    // hour at most.
    Launch("2028-01-07T09:00:00Z");
    Settle();
    ASSERT_TRUE(OpensByItself()) << "a year ahead";
    EXPECT_EQ(ClaimInThePanel(1), 0);
    Launch(Morning(4));
    Settle();
    EXPECT_FALSE(OpensByItself()) << "back from a year ahead";
    EXPECT_FALSE(Game->ShowsText("Claim!"));
    EXPECT_THAT(MinutesCountedDown(), testing::Contains(testing::Le(15)));
    EXPECT_THAT(MinutesCountedDown(), testing::Each(testing::Le(15)));
    Launch(Morning(5));
    Settle();
    EXPECT_FALSE(OpensByItself()) << "the day after";
}

} // namespace
} // namespace pitfold
