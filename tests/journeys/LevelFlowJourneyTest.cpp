#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/ui/Image.h"
#include "game/ui/level/UIGameOver.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A new player, from the first level on. Every screen that is looked at must be free of layout problems.
class LevelFlowJourney : public testing::Test {
protected:
    LevelFlowJourney() { Game.Do("until playing"); }
    void TearDown() override { EXPECT_THAT(Game.Errors(), IsEmpty()); }

    int Number(std::string_view name) { return Game.State()[name].AsInt(); }

    void LookAt(const std::string& what, int withinSeconds = 60) {
        Game.Do(fmt::format("until {} {}", what, withinSeconds));
        Game.Do("wait 1");
        EXPECT_THAT(Game.Do("ui")["problems"].Items(), IsEmpty()) << what;
    }

    /// Starts the timer, and hardly moves.
    void Nudge() {
        Game.Do("wait 3");
        Game.Do("stick 0 -0.3");
        Game.Do("wait 0.1");
        Game.Do("stick 0 0");
    }

    void RunOutOfTime() {
        Nudge();
        LookAt("play_on", 400);
    }

    void AskToQuit() {
        Game.Press("pauseButton");
        Game.Press("GamePause/quitButton");
        LookAt("GameQuitConfirm");
    }

    void StartFromHome() {
        Game.Press("playButton");
        if (!Game.Try("until playing 5")["ok"].AsBool()) Game.Press("StartGame/playButton");
        Game.Do("until playing");
    }

private:
    TempFolder _folder;

protected:
    DrivenGame Game{_folder.Path()};
};

TEST_F(LevelFlowJourney, ThreeLevelsRunWithoutHomeAndThenALifeIsStakedOnEach) {
    for (int level = 1; level <= 3; ++level) {
        Game.Do("until playing");
        ASSERT_EQ(Number("level"), level);
        int coinsBefore = Number("coins");
        ASSERT_EQ(Game.Do("play")["phase"], "won");
        LookAt("continueButton");
        EXPECT_TRUE(Game.ShowsText(fmt::format("x {}", Number("coins") - coinsBefore))) << level;
        Game.Press("continueButton");
        Game.Do("until loading");
    }
    LookAt("home");
    EXPECT_EQ(Number("level"), 4);
    EXPECT_EQ(Number("lives"), 5);
    int coins = Number("coins");

    Game.Do("advance 0");
    StartFromHome();
    EXPECT_EQ(Number("lives"), 4);
    Game.Do("advance 1");
    EXPECT_EQ(Number("lives"), 5);
    EXPECT_EQ(Number("coins"), coins + 10);
}

TEST_F(LevelFlowJourney, TheFirstHintsComeOneAtATimeAndNoBarOfLockedBoostersShows) {
    Game.Do("wait 3");
    EXPECT_FALSE(Game.ShowsText("Level 4"));
    Game.Do("stick 0 -0.5");
    for (int step = 0; step < 40; ++step) {
        Game.Do("wait 0.05");
        const bool both = Game.ShowsText("Drag to move the hole") && Game.ShowsText("Swallow all the banana slices!");
        EXPECT_FALSE(both) << step;
    }
    Game.Do("stick 0 0");
    EXPECT_TRUE(Game.ShowsText("Swallow all the banana slices!"));
}

TEST_F(LevelFlowJourney, TheTimerWaitsForTheFirstMoveAndStopsWhilePaused) {
    Game.Do("wait 10");
    EXPECT_TRUE(Game.ShowsText("3:00"));
    Nudge();
    Game.Do("wait 55");
    int left = Number("timeLeft");
    EXPECT_NEAR(left, 125, 1);
    EXPECT_TRUE(Game.ShowsText(fmt::format("2:0{}", left - 120)));

    Game.Do("tap pauseButton");
    LookAt("GamePause");
    left = Number("timeLeft");
    Game.Press("settingsButton");
    Game.Press("Settings/closeButton");
    LookAt("GamePause");
    Game.Press("quitButton");
    LookAt("GameQuitConfirm");
    Game.Do("wait 20");
    EXPECT_EQ(Number("timeLeft"), left);
    Game.Press("continueButton");
    Game.Do("wait 5");
    EXPECT_NEAR(Number("timeLeft"), left - 5, 1);
}

TEST_F(LevelFlowJourney, APausedLevelIsDrawnOnlyOnceASecondAndLetsTheWindowRestEvenWithItsBarOfGrowthPastHalf) {
    // Past half, the bar throbs in play.
    const auto growth = [&] { return Game.State()["hole"]["growth"].AsDouble(); };
    for (int step = 0; step < 40 && growth() < 0.6; ++step)
        Game.Do("play 0.25");
    ASSERT_GE(growth(), 0.6);
    ASSERT_EQ(Game.State()["phase"], "playing");
    Game.Do("tap pauseButton");
    // The popup's arrival and the swallowed items' fall.
    Game.Do("wait 3");
    const Json paused = Game.Do("draw 120");
    EXPECT_LE(paused["drawn"].AsInt(), 2);
    // The window runs the frames of a paused level as slowly as a minimised one's.
    EXPECT_GT(paused["rested"].AsInt(), 80);
    Game.Press("GamePause/continueButton");
    const Json playing = Game.Do("draw 60");
    EXPECT_GT(playing["drawn"].AsInt(), 50);
    EXPECT_EQ(playing["rested"].AsInt(), 0);
}

TEST_F(LevelFlowJourney, ExtraTimeGrowsDearerAndDecliningLosesTheLevel) {
    ASSERT_EQ(Number("coins"), 2000);
    RunOutOfTime();
    EXPECT_TRUE(Game.ShowsText("900"));
    Game.Press("buyButton");
    Game.Do("until playing");
    EXPECT_EQ(Number("coins"), 1100);
    EXPECT_GT(Number("timeLeft"), 50);

    RunOutOfTime();
    EXPECT_TRUE(Game.ShowsText("1900"));
    Game.Press("buyButton");
    Game.Do("wait 0.5");
    EXPECT_TRUE(Game.ShowsText("Need more coins?")) << "the shop, over the warning";
    EXPECT_EQ(Number("coins"), 1100);
    Game.Press("shopCloseButton");
    Game.Do("wait 0.5");

    Game.Press("giveUpButton");
    LookAt("items_warning");
    Game.Press("giveUpButton");
    LookAt("GameOver");
    EXPECT_EQ(Number("lives"), 4);
    std::vector<Json> ends = Game.TakeEvents("level_end_design");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_THAT(ends[0].Dump(), testing::HasSubstr(R"("status":"failed_timer")"));

    Game.Press("retryButton");
    Game.Do("until playing");
    EXPECT_EQ(Number("level"), 1);
}

TEST_F(LevelFlowJourney, APacksLastLevelEndsOnABannerThatTakesTheTap) {
    Game.Do("skip 9");
    // The daily rewards' first day gives a quarter of an hour of unlimited lives, which would stake none on the level.
    ASSERT_TRUE(Game.ClaimTheFirstDailyReward());
    Game.Do("away 960");
    Game.Do("advance 0");
    Game.Press("playButton");
    Game.Press("tapToUse");
    Game.Press("StartGame/playButton");
    Game.Do("until playing");
    ASSERT_EQ(Game.Do("play")["phase"], "won");
    // Nothing offers to go on before the banner: a tap would skip it. The place of the button says what comes.
    Game.Do("wait 3.5");
    EXPECT_TRUE(Game.ShowsText("A new pack is opening…"));
    EXPECT_FALSE(Game.Try("until continueButton 6")["ok"].AsBool());
    LookAt("tapToContinue");
    EXPECT_TRUE(Game.ShowsText("Vegetables unlocked!"));
    Game.Do("tap tapToContinue");

    // The next pack brings a new home page, whose lives counter counts down from its first frame.
    ASSERT_LT(Number("lives"), 5);
    std::vector<std::string> texts;
    for (int frame = 0; frame < 60 && !std::ranges::count(texts, "Vegetables"); ++frame) {
        Game.Do("wait 0.05");
        texts = FromJson<std::vector<std::string>>(Game.Do("ui")["texts"]);
    }
    EXPECT_THAT(texts, testing::Contains(testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]")));
    Game.Do("until home");
    EXPECT_EQ(Number("level"), 11);
}

TEST_F(LevelFlowJourney, TheFirstLevelsSayThatLeavingOnlyStartsThemAgain) {
    AskToQuit();
    EXPECT_TRUE(Game.ShowsText("You will start this level again."));
    EXPECT_FALSE(Game.ShowsText("-1"));
    Game.Press("GameQuitConfirm/quitButton");
    Game.Do("until playing");
    ASSERT_EQ(Number("level"), 1);

    RunOutOfTime();
    Game.Press("giveUpButton");
    LookAt("items_warning");
    EXPECT_TRUE(Game.ShowsText("Give up and start this level again?"));
    EXPECT_FALSE(Game.ShowsText("-1"));
    Game.Press("giveUpButton");
    LookAt("GameOver");
    // No way home that would lead back here, and no tiles that are all locked.
    EXPECT_THAT(FromJson<std::vector<std::string>>(Game.Do("ui")["buttons"]), testing::ElementsAre("retryButton"));
    EXPECT_FALSE(Game.ShowsText("Pick boosters"));
}

TEST_F(LevelFlowJourney, QuittingCostsTheLife) {
    Game.Do("advance 3");
    StartFromHome();
    Game.Do("play 3");
    AskToQuit();
    EXPECT_TRUE(Game.ShowsText("You will lose this level!"));
    EXPECT_TRUE(Game.ShowsText("-1"));
    Game.Press("GameQuitConfirm/quitButton");
    Game.Do("until home");
    EXPECT_EQ(Number("level"), 4);
    EXPECT_EQ(Number("lives"), 4);
}

TEST_F(LevelFlowJourney, ACoinLevelReportsNoProgressWhenQuitAndAWinWhenItsTimeIsUp) {
    Game.Do("advance 3");
    ASSERT_TRUE(Game.Do("skip 3")["goals"].Contains("Coin"));
    Game.Do("start");
    bool announced = false;
    for (int step = 0; step < 40 && !announced; ++step) {
        Game.Do("wait 0.1");
        announced = Game.ShowsText("Bonus level! Swallow all the coins you can before the time runs out.");
    }
    EXPECT_TRUE(announced);
    Game.Press("pauseButton");
    Game.Press("GamePause/quitButton");
    Game.Press("GameQuitConfirm/quitButton");
    Game.Do("until home");
    EXPECT_EQ(Game.TakeEvents("level_failed").at(0)["percent_completed"], 0);

    Game.Do("advance 1");
    EXPECT_EQ(Game.TakeEvents("level_end_design").at(0)["status"], "completed");
    EXPECT_EQ(Number("level"), 8);
}

TEST_F(LevelFlowJourney, ACoinLevelWhoseTimeRanOutWithNoCoinIsNotPraised) {
    Game.Do("advance 3");
    struct Case {
        /// Levels 7 and 16 are coin levels.
        const char* skip;
        bool plays;
        const char* title;
        const char* shunned;
    };
    for (const Case& c : {Case{"skip 3", false, "Time's up!", "Perfect!"}, Case{"skip 8", true, "Perfect!", "Time's up!"}}) {
        ASSERT_TRUE(Game.Do(c.skip)["goals"].Contains("Coin")) << c.title;
        Game.Do("start");
        if (c.plays)
            Game.Do("play");
        else
            Nudge();
        LookAt("continueButton", 120);
        EXPECT_TRUE(Game.ShowsText(c.title));
        EXPECT_FALSE(Game.ShowsText(c.shunned)) << c.title;
        EXPECT_EQ(Game.ShowsText("x 0"), !c.plays) << c.title;
        Game.Press("continueButton");
        Game.Do("until home");
    }
}

TEST_F(LevelFlowJourney, ALongBreakWhileTheNextLevelLoadsEndsAtHomeWithOneGame) {
    Game.Do("advance 3");
    Game.Do("start");
    Game.Do("play");
    Game.Press("continueButton");
    Game.Do("until loading 10");
    // Two hours and more away restart the game, unless it is already on its way to the next level.
    Game.Do("away 86400");
    Game.Do("until home");
    EXPECT_EQ(Number("level"), 5);
}

/// The heart of "Level failed" says whether the loss cost a life: a broken one when the level's start took a life that
/// the loss keeps, a whole one in the first levels, which start again for nothing, and while the lives are unlimited.
struct LossOfALife {
    const char* name;
    std::vector<const char*> before;
    const char* heart;
};

class LevelFailedHeart : public testing::TestWithParam<LossOfALife> {};

TEST_P(LevelFailedHeart, IsBrokenOnlyWhenALifeWasLost) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 4, 9), .Seed = 1});
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    ASSERT_TRUE(run("until playing"));
    for (const char* command : GetParam().before)
        ASSERT_TRUE(run(command)) << command;
    ASSERT_TRUE(run("start"));
    // Hardly moving, until the time is up; then giving up on every offer to play on. A booster's lesson on the way
    // is taken, as it leaves nothing else to press.
    // The timer starts at the first move.
    const auto nudge = [&] {
        for (const char* command : {"wait 3", "stick 0 -0.3", "wait 0.1", "stick 0 0"})
            ASSERT_TRUE(run(command)) << command;
    };
    nudge();
    bool over = false;
    for (int step = 0; step < 40 && !(over = run("until GameOver 10")); ++step)
        if (!run("tap giveUpButton") && run("tap tapToUse")) nudge();
    ASSERT_TRUE(over) << driver.Execute("ui").Dump();
    ASSERT_TRUE(run("wait 1"));
    const Ref<UIGameOver> screen = Node::FindFirst<UIGameOver>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetNode()->Find("heart")->Get<Image>()->GetSprite().Key(), GetParam().heart);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LevelFailedHeart,
    testing::Values(LossOfALife{"TheFirstLevel", {}, "emoji:❤️"},
                    LossOfALife{"ALevelFromHome", {"skip 5", "until home"}, "emoji:💔"},
                    // The daily rewards' first day, at level 10, is a quarter of an hour of unlimited lives.
                    LossOfALife{"UnlimitedLives",
                                {"skip 9", "until home", "until day1", "tap day1", "tap DailyRewardsPanel/closeButton",
                                 "until disableButton", "tap disableButton"},
                                "emoji:❤️"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pitfold
