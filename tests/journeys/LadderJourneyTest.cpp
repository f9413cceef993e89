#include <gmock/gmock.h>

#include <fstream>

#include "server/Operator.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr int Hour = 60 * 60;

class LadderJourney : public EngineTest {
protected:
    void TearDown() override { EXPECT_THAT((Again ? *Again : Game).Errors(), IsEmpty()); }

    std::vector<std::string> Buttons() {
        std::vector<std::string> names;
        const Json ui = Game.Do("ui");
        for (const Json& name : ui["buttons"].Items())
            names.push_back(name.AsString());
        return names;
    }

    void Settle() {
        Game.Do("until home");
        Game.Do("wait 8");
    }

    /// The daily rewards' first day, and the question about notifications, which the first homes of a player ask.
    void AnswerTheFirstHomePopups() {
        Game.Press("day1");
        Game.Press("DailyRewardsPanel/closeButton");
        Game.Press("disableButton");
    }

    /// Wednesday, 10:00 UTC.
    DrivenGame Game{DataFolder(), {"--clock", "2027-01-06T10:00:00Z"}};
    /// The same player, started again.
    std::optional<DrivenGame> Again;
};

TEST_F(LadderJourney, OpensAtLevelElevenFillsFromWonLevelsAndTurnsOverOnFriday) {
    Game.Do("until playing");
    Game.Do("skip 9");
    Settle();
    AnswerTheFirstHomePopups();
    EXPECT_TRUE(Game.ShowsText("Unlocks at level 11"));
    Game.Do("skip 1");
    Settle();
    ASSERT_THAT(Buttons(), Contains("LadderButton"));
    EXPECT_TRUE(Game.ShowsText("0/3"));
    EXPECT_TRUE(Game.ShowsText("1d 21h")) << "the early ladder ends on Friday at 08:00";

    Game.Press("LadderButton");
    Game.Do("until LadderPanel");
    const Json panel = Game.Do("ui");
    EXPECT_THAT(panel["problems"].Items(), IsEmpty());
    EXPECT_TRUE(Game.ShowsText("Find 3 blue gems"));
    Game.Press("LadderPanel/closeButton");

    // The first level of the hunt lays a gem in front of the hole, and the bot plays through it.
    Game.Do("advance 2");
    Settle();
    const Json home = Game.Do("ui");
    EXPECT_THAT(home["problems"].Items(), IsEmpty());
    EXPECT_EQ(Game.State()["phase"].AsString(), "home");

    Game.Do(fmt::format("away {}", 46 * Hour));
    Settle();
    EXPECT_TRUE(Game.ShowsText("2d 23h")) << "the late ladder runs to Monday at 08:00";
    EXPECT_TRUE(Game.ShowsText("0/3")) << "a new ladder starts from its first step";

    // Each ladder has one id, made from its end, from its start report through its progress to its end report.
    std::vector<std::pair<std::string, std::string>> reports;
    const Json events = Game.Do("events");
    for (const Json& event : events["events"].Items()) {
        const std::string name = event["name"].AsString();
        if (name.starts_with("live_ops_event_") && event["data"]["event_name"].AsString() == "TreasureHunt")
            reports.emplace_back(name.substr(15), event["data"]["event_id"].AsString());
    }
    ASSERT_FALSE(reports.empty());
    const auto ladders =
        std::vector<std::pair<std::string, std::string>>{{"started", "treasure_hunt_2027-01-08_attempt_1"},
                                                         {"ended", "treasure_hunt_2027-01-08_attempt_1"},
                                                         {"started", "treasure_hunt_2027-01-11_attempt_2"}};
    std::vector<std::pair<std::string, std::string>> bounds;
    for (const auto& report : reports) {
        if (report.first != "progress")
            bounds.push_back(report);
        else
            EXPECT_EQ(report.second, "treasure_hunt_2027-01-08_attempt_1") << "progress of the first ladder";
    }
    EXPECT_EQ(bounds, ladders);
}

TEST_F(LadderJourney, TheWinThatOpensTheHuntBringsItsBubbleAndHoldsNoPlay) {
    Game.Do("until playing");
    Game.Do("skip 9");
    Settle();
    AnswerTheFirstHomePopups();
    // The bubble waits for a tap on the ladder's button, which this player never gives.
    Game.Do("watchdog 10");
    Game.Do("start");
    ASSERT_EQ(Game.Do("play")["phase"].AsString(), "won");
    for (int step = 0; step < 12 && Game.State()["phase"].AsString() != "home"; ++step) {
        Game.Try("tap tapToContinue");
        Game.Do("wait 1");
    }
    Game.Do("until playButton 30");
    Game.Do("wait 5");
    EXPECT_TRUE(Game.ShowsText("Treasure is hidden in your levels now. Tap to see the rewards!"));
    Game.Do("start");
    EXPECT_EQ(Game.State()["phase"].AsString(), "playing");
    EXPECT_EQ(Game.State()["level"].AsInt(), 11);
}

TEST_F(LadderJourney, ShowsItsLockedBadgeOnTheFirstHomeAfterAStart) {
    Game.Do("until playing");
    Game.Do("skip 3");
    Settle();
    Game.Quit();

    DrivenGame& again = Again.emplace(DataFolder(), std::vector<std::string>{"--clock", "2027-01-06T10:05:00Z"});
    again.Do("until home");
    again.Do("wait 3");
    EXPECT_TRUE(again.ShowsText("Unlocks at level 11"));
    // The locked look takes the tap, and says what opens there.
    again.Press("LadderButton/locked");
    again.Do("wait 0.5");
    EXPECT_TRUE(again.ShowsText("Treasure Hunt opens at level 11."));
}

/// Its run ends with the error that it is about.
class UnreadableLadderJourney : public LadderJourney {
protected:
    void TearDown() override {}
};

/// A layout of the steps that cannot be read leaves the ladder off for the run, with no button on the home screen.
TEST_F(UnreadableLadderJourney, LeavesNoLadderButtonOnTheHomeScreen) {
    Game.Do("until playing");
    Game.Do("skip 10");
    Settle();
    AnswerTheFirstHomePopups();
    Game.Do("wait 3");
    ASSERT_THAT(Buttons(), Contains("LadderButton"));
    Game.Quit();

    server::Operator(DataFolder() / "services").SetRemoteValue("SPECIAL_ITEMS_LADDER_INFOS", Json("{"));
    DrivenGame& again = Again.emplace(DataFolder(), std::vector<std::string>{"--clock", "2027-01-06T10:05:00Z"});
    // The values reach the game as it logs in; the scene of the next level is the first one built on them.
    again.Do("until home");
    again.Do("skip 1");
    again.Do("until home");
    again.Do("wait 8");
    const Json ui = again.Do("ui");
    EXPECT_THAT(ui["buttons"].Items(), Not(Contains(Json("LadderButton"))));
    EXPECT_FALSE(again.ShowsText("0/3"));
    const std::vector<std::string> errors = again.Errors();
    ASSERT_FALSE(errors.empty()) << "the layout that cannot be read is reported";
    EXPECT_THAT(errors.front(), HasSubstr("ladder layouts"));
}

/// The ladder's saved record, rewritten as a level that brought `collected` items would have left it.
void SetCollected(const std::filesystem::path& folder, int collected) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename() != "LadderEventState.save") continue;
        std::ifstream in(entry.path());
        Json record = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}), "ladder");
        in.close();
        record.Set("CollectedSpecialItems", collected);
        std::ofstream(entry.path()) << record.Dump();
        return;
    }
    FAIL() << "no ladder record in " << folder;
}

TEST_F(LadderJourney, TwelveItemsPayFifteenMinutesOfLivesThenTwoHundredCoinsAndLeaveFourOfTen) {
    Game.Do("until playing");
    Game.Do("skip 10");
    Settle();
    AnswerTheFirstHomePopups();
    ASSERT_TRUE(Game.ShowsText("0/3"));
    const int coins = Game.State()["coins"].AsInt();
    Game.Quit();
    SetCollected(DataFolder(), 12);

    DrivenGame& again = Again.emplace(DataFolder(), std::vector<std::string>{"--clock", "2027-01-06T10:05:00Z"});
    again.Do("until claimButton");
    EXPECT_TRUE(again.ShowsText("15 min"));
    again.Press("claimButton");
    again.Do("wait 1");
    again.Do("until claimButton");
    EXPECT_TRUE(again.ShowsText("200"));
    again.Press("claimButton");
    again.Do("wait 6");
    EXPECT_TRUE(again.ShowsText("4/10"));
    EXPECT_EQ(again.State()["coins"].AsInt() - coins, 200);
}

TEST_F(LadderJourney, ItemsPouringIntoTheBarWhenTheGameClosesAreStillThereAtTheNextStart) {
    Game.Do("until playing");
    Game.Do("skip 10");
    Settle();
    AnswerTheFirstHomePopups();
    ASSERT_TRUE(Game.ShowsText("0/3"));
    Game.Quit();
    SetCollected(DataFolder(), 2);

    const std::vector<std::string> later{"--clock", "2027-01-06T10:05:00Z"};
    DrivenGame& pouring = Again.emplace(DataFolder(), later);
    pouring.Do("until home");
    bool halfway = false;
    for (int step = 0; step < 200 && !halfway; ++step) {
        pouring.Do("wait 0.05");
        halfway = pouring.ShowsText("1/3");
    }
    ASSERT_TRUE(halfway) << "the bar fills from 0/3 to 2/3 at home";
    pouring.Quit();
    Again.reset();

    DrivenGame& again = Again.emplace(DataFolder(), later);
    again.Do("until home");
    again.Do("wait 8");
    EXPECT_TRUE(again.ShowsText("2/3"));
}

} // namespace
} // namespace pitfold
