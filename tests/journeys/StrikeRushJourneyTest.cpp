#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A weekend of strike rushes, from Friday 6 March 2026, by a player who reaches level 30 on its first morning. Five
/// opponents leave the player among the places that win prizes; the season pass keeps out of the way.
class StrikeRushJourney : public EngineTest {
protected:
    DrivenGame& StartAt(std::string clock, std::vector<std::string> extra = {}) {
        Game.reset();
        // A home visit opens one popup by itself, and those of the tournament and the races would come first; so would
        // the daily rewards' first day, with the question about notifications.
        std::vector<std::string> options{"--clock",  std::move(clock),
                                         "--remote", "STRIKE_RUSH_OPPONENTS_COUNT=5",
                                         "--remote", "SEASON_PASS_ENABLED=false",
                                         "--remote", "STAR_TOURNAMENT_ENABLED=false",
                                         "--remote", "RACE_SOLO_ENABLED=false",
                                         "--remote", "CLASSIC_RACE_ENABLED=false",
                                         "--remote", "DAILY_REWARD_ENABLED=false"};
        if (ManagerOff) options.insert(options.end(), {"--remote", "POPUP_MANAGER_ENABLED=false"});
        options.insert(options.end(), extra.begin(), extra.end());
        return Game.emplace(DataFolder(), std::move(options));
    }

    static std::vector<std::string> Names(const Json& list) {
        std::vector<std::string> names;
        for (const Json& name : list.Items())
            names.push_back(name.AsString());
        return names;
    }

    /// With the pop-up manager switched off, which shows each popup the moment that its feature asks.
    bool ManagerOff = false;

    /// Waits for that screen, closing what the other events open on the way, as a player who has come for this one.
    void UntilScreen(const std::string& screen) {
        for (int step = 0; step < 40; ++step) {
            const Json ui = Game->Do("ui");
            const std::vector<std::string> screens = Names(ui["screens"]);
            if (std::ranges::find(screens, screen) != screens.end()) return Game->Do("wait 1"), void();
            for (const std::string& button : Names(ui["buttons"]))
                if (!screens.empty() && (button == "closeButton" || button == "disableButton")) {
                    Game->Do("tap " + button);
                    break;
                }
            Game->Do("wait 1");
        }
        FAIL() << screen << " did not come";
    }

    Json Rush() const {
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(folder / "StrikeRushState.save"))["CurrentStrikeRush"];
    }

    /// With the pop-up manager off, at level 30 on Friday morning, where the rush's invitation shows.
    DrivenGame& AtLevel30OnFridayMorning() {
        ManagerOff = true;
        DrivenGame& game = StartAt("2026-03-06T09:00:00Z");
        game.Do("until playing");
        game.Do("skip 29");
        UntilScreen("StrikeRushOnboarding");
        return game;
    }

    /// Wins one more level, and gives what it scored.
    int Win() {
        EXPECT_EQ(Game->Do("advance 1")["attempts"].Items().back()["phase"], "won");
        return Rush()["LastPointsAdded"].AsInt();
    }

    bool HasBadge() {
        const std::vector<std::string> buttons = Names(Game->Do("ui")["buttons"]);
        return std::ranges::find(buttons, "StrikeRushButton") != buttons.end();
    }

    std::optional<DrivenGame> Game;
};

TEST_F(StrikeRushJourney, AWeekendOfRushesScoresStreaksUpTheLadderAndClaimsWhatFridayWon) {
    DrivenGame& friday = AtLevel30OnFridayMorning();
    EXPECT_TRUE(friday.ShowsText("A new rush has started. Keep your streak alive!"));
    friday.Press("joinButton");
    // The invitation came with home's first checks, which the level's start waits for rather than drops.
    EXPECT_TRUE(friday.Try("until StartGame 5")["ok"].AsBool()) << "joining leads to the level's start";
    std::vector<int> scored;
    for (int win = 0; win < 3; ++win)
        scored.push_back(Win());
    EXPECT_THAT(friday.Errors(), IsEmpty());
    friday.Quit();

    DrivenGame& later = StartAt("2026-03-06T11:00:00Z");
    later.Do("until home");
    for (int win = 0; win < 3; ++win)
        scored.push_back(Win());
    EXPECT_THAT(scored, testing::ElementsAre(1, 5, 10, 20, 100, 100));
    EXPECT_EQ(Rush()["Points"].AsInt(), 236);
    EXPECT_TRUE(Rush()["IsEnrolled"].AsBool());

    later.Do("start");
    later.Press("pauseButton");
    later.Press("GamePause/quitButton");
    later.Do("until GameQuitConfirm");
    later.Do("wait 1");
    EXPECT_TRUE(later.ShowsText("x100")) << "the multiplier at stake";
    later.Press("GameQuitConfirm/quitButton");
    later.Do("until home");
    EXPECT_EQ(Rush()["MultiplierIndex"].AsInt(), 0) << "a quit starts the ladder again";
    // The pack's break level scores nothing; the next win scores the first step.
    const int points = Rush()["Points"].AsInt();
    for (int level = 0; level < 3 && Rush()["Points"].AsInt() == points; ++level)
        Win();
    EXPECT_EQ(Rush()["LastPointsAdded"].AsInt(), 1);
    EXPECT_EQ(Rush()["Points"].AsInt(), points + 1);
    const std::vector<Json> progress = later.TakeEvents("live_ops_event_progress");
    int ours = 0;
    for (const Json& event : progress)
        if (event["event_name"] == "Strike Rush") {
            ++ours;
            EXPECT_EQ(event["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
        }
    EXPECT_GE(ours, 1);
    EXPECT_THAT(later.Errors(), IsEmpty());
    later.Quit();

    // Saturday: Friday's rush is over with its place's prize to claim, and its results open first.
    DrivenGame& saturday = StartAt("2026-03-07T09:00:00Z");
    saturday.Do("until home");
    UntilScreen("StrikeRush");
    EXPECT_TRUE(saturday.ShowsText("The rush is over"));
    // The rules come up once over the screen, until they have been read to the end.
    if (saturday.Try("until StrikeRushInfo 3")["ok"].AsBool()) saturday.Press("StrikeRushInfo/continueButton");
    saturday.Press("StrikeRush/claimButton");
    UntilScreen("StrikeRushUnclaimedLeaderboard");
    saturday.Press("StrikeRushUnclaimedLeaderboard/claimButton");
    saturday.Do("wait 5");
    EXPECT_TRUE(Rush()["LeaderboardRewardsClaimed"].AsBool());
    EXPECT_THAT(saturday.Errors(), IsEmpty());
    saturday.Quit();

    DrivenGame& saturdayAgain = StartAt("2026-03-07T10:00:00Z");
    saturdayAgain.Do("until home");
    UntilScreen("StrikeRushOnboarding");
    EXPECT_EQ(Rush()["StartDate"].AsString(), "2026-03-07T08:00:00Z") << "Saturday's own rush";
    EXPECT_FALSE(Rush()["IsEnrolled"].AsBool());
    saturdayAgain.Quit();

    // Saturday's was never joined, so Sunday's begins at once, and on Monday there is none.
    StartAt("2026-03-08T09:00:00Z").Do("until home");
    UntilScreen("StrikeRushOnboarding");
    EXPECT_EQ(Rush()["StartDate"].AsString(), "2026-03-08T08:00:00Z");
    Game->Quit();
    StartAt("2026-03-09T09:00:00Z").Do("until home");
    Game->Do("wait 3");
    EXPECT_FALSE(HasBadge());
    EXPECT_THAT(Game->Errors(), IsEmpty());
}

// The month journeys hold each event's records to its window by what the driver adds to them.
TEST_F(StrikeRushJourney, EachRecordTellsTheTimeOfTheGamesClockAndTheRushsRecordsWhenItEnds) {
    DrivenGame& game = AtLevel30OnFridayMorning();
    game.Press("joinButton");
    Win();
    const Json answer = game.Do("events");
    EXPECT_EQ(answer["dropped"].AsInt(), 0);
    const DateTime end = DateTime::Parse(Rush()["EndDate"].AsString());
    int stamped = 0;
    for (const Json& record : answer["events"].Items()) {
        const DateTime utc = DateTime::Parse(record["utc"].AsString());
        EXPECT_GE(utc, DateTime::Utc(2026, 3, 6, 9));
        EXPECT_LT(utc, DateTime::Utc(2026, 3, 6, 10));
        const std::string name = record["name"].AsString();
        if (record["data"]["event_name"] != "Strike Rush" ||
            (name != "live_ops_event_started" && name != "live_ops_event_progress"))
            continue;
        EXPECT_EQ(DateTime::Parse(record["ends"].AsString()), end) << name;
        ++stamped;
    }
    EXPECT_GE(stamped, 2) << "the rush's start and the progress of its first win";
}

TEST_F(StrikeRushJourney, WithTheGamesOwnDefaultsAloneThereIsNoRush) {
    // Withdrawn, the services' switch leaves the game's own default.
    DrivenGame& game = StartAt("2026-03-06T09:00:00Z", {"--remote", "STRIKE_RUSH_ENABLED=null"});
    game.Do("until playing");
    game.Do("skip 29");
    game.Do("wait 5");
    EXPECT_FALSE(HasBadge());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(StrikeRushJourney, ATestersPanelEndsTheRushOnItsOwnClockAndResetsItWithAReload) {
    DrivenGame& game = StartAt("2026-03-06T09:00:00Z", {"--environment", "development"});
    game.Do("until playing");
    game.Do("skip 29");
    UntilScreen("StrikeRushOnboarding");
    game.Press("joinButton");
    EXPECT_EQ(Win(), 1);
    const auto openRush = [&] {
        for (int step = 0; step < 20 && !HasBadge(); ++step) {
            game.Try("tap closeButton");
            game.Do("wait 1");
        }
        game.Press("StrikeRushButton");
        UntilScreen("StrikeRush");
        if (game.Try("until StrikeRushInfo 2")["ok"].AsBool()) game.Press("StrikeRushInfo/continueButton");
    };

    openRush();
    game.Press("endEventButton");
    EXPECT_TRUE(game.ShowsText("Over"));
    game.Press("StrikeRush/closeButton");
    game.Do("until home");
    game.Do("wait 5");
    // From a little past nine to a second past the end, at eight the next morning.
    EXPECT_NEAR(Rush()["DebugTimeOffsetSeconds"].AsDouble(), 23 * 3600 + 1, 900);
    EXPECT_TRUE(Rush()["HasViewedFinishedEvent"].AsBool()) << "its end was heard through its timer";

    openRush();
    game.Press("resetButton");
    game.Do("until home");
    game.Do("wait 5");
    EXPECT_EQ(Rush()["Points"].AsInt(), 0) << "a new rush of the same day, on the real clock";
    EXPECT_FALSE(Rush()["IsEnrolled"].AsBool());
    EXPECT_EQ(Rush()["StartDate"].AsString(), "2026-03-06T08:00:00Z");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
