#include <gmock/gmock.h>

#include <fstream>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr const char* Friday = "2026-03-06T09:00:00Z";

Json ReadSave(const std::filesystem::path& folder, std::string_view name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) {
            std::ifstream in(entry.path());
            return Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}), entry.path().string());
        }
    throw std::runtime_error(fmt::format("no {} in {}", name, folder.string()));
}

bool Shows(DrivenGame& game, std::string_view screen) {
    return game.Do("ui")["screens"].Dump().find(screen) != std::string::npos;
}

bool HasButton(DrivenGame& game, std::string_view button) {
    return game.Do("ui")["buttons"].Dump().find(fmt::format("\"{}\"", button)) != std::string::npos;
}

class BattleRoyaleJourney : public EngineTest {
protected:
    /// Two other events are kept out of the way, so that the battle royale's badge has room on the home screen, and
    /// so are the season pass's walk-through and the interstitials between levels.
    static std::unique_ptr<DrivenGame> Launch(const std::filesystem::path& folder, const char* clock) {
        auto game = std::make_unique<DrivenGame>(
            folder, std::vector<std::string>{"--clock", clock, "--remote", "STAR_TOURNAMENT_ENABLED=false", "--remote",
                                             "CLASSIC_RACE_ENABLED=false", "--remote", "SEASON_PASS_ENABLED=false",
                                             "--remote", "IS_ENABLED=false", "--remote", "DAILY_REWARD_ENABLED=false"});
        // A new player starts in the first level, and only a later start on the home screen.
        game->Try("until home");
        return game;
    }

    /// A player whose `Level` is 49, so that the next level is the fiftieth.
    static std::unique_ptr<DrivenGame> StartAtLevel49(const std::filesystem::path& folder) {
        auto game = Launch(folder, Friday);
        game->Do("skip 49");
        return game;
    }

    /// Declines what other features offer until the invitation to the battle royale shows, or else taps its badge.
    static void ReachInvitation(DrivenGame& game) {
        for (int step = 0; step < 20 && !Shows(game, "Battle Royale Onboarding"); ++step) {
            // A popup may still be on its way in or out: a tap that misses is tried again.
            if (HasButton(game, "disableButton"))
                game.Try("tap disableButton");
            else if (HasButton(game, "closeButton"))
                game.Try("tap closeButton");
            else if (HasButton(game, "BattleRoyaleBadge"))
                game.Try("tap BattleRoyaleBadge");
            game.Do("wait 1");
        }
        ASSERT_TRUE(Shows(game, "Battle Royale Onboarding"));
    }

    /// Declines what other features put up on the way home, until Play can be pressed: while home's checks run, Play
    /// shows but is held, and a popup may still come.
    static void DismissPopups(DrivenGame& game) {
        for (int step = 0; step < 12 && !game.Try("until playButton 2")["ok"].AsBool(); ++step) {
            if (HasButton(game, "disableButton"))
                game.Try("tap disableButton");
            else if (HasButton(game, "closeButton"))
                game.Try("tap closeButton");
            game.Do("wait 1");
        }
    }

    /// Wins the next level and goes on from its screens until the battle royale shows the field, or, after a level
    /// that the run does not count, until home. Says whether the field showed.
    static bool WinNextLevel(DrivenGame& game) {
        DismissPopups(game);
        game.Do("until playButton");
        game.Do("start");
        EXPECT_EQ(game.Do("play")["phase"], "won");
        for (int page = 0; page < 12; ++page) {
            if (Shows(game, "Battle Royale Main")) return true;
            if (game.State()["phase"] == "home") return false;
            // One tap a round: the field's own "tap to continue" must not be taken for the level's.
            if (HasButton(game, "continueButton"))
                game.Try("tap continueButton");
            else if (HasButton(game, "tapToContinue"))
                game.Try("tap tapToContinue");
            game.Do("wait 1");
        }
        ADD_FAILURE() << "the level's screens never led on";
        return false;
    }

    /// Wins levels until one more stage of the run is won.
    static void WinStage(DrivenGame& game, int stage) {
        for (int level = 0; level < 3; ++level)
            if (WinNextLevel(game)) {
                game.Do("wait 3");
                EXPECT_TRUE(game.ShowsText(fmt::format("{}/7", stage))) << stage;
                return;
            }
        ADD_FAILURE() << "no level counted for stage " << stage;
    }

    /// Lets the field's animation end, and goes on from the main screen.
    static void TapOn(DrivenGame& game) {
        game.Do("until tapToContinue 10");
        game.Press("tapToContinue");
    }

    static void Enrol(DrivenGame& game) {
        ReachInvitation(game);
        game.Press("startButton");
        game.Do("until Battle Royale Info");
        game.Press("continueButton");
        game.Do("until Battle Royale Matchmaking");
        game.Do("wait 12");
        EXPECT_TRUE(game.ShowsText("100 / 100"));
        game.Press("continueButton");
        game.Do("until Battle Royale Main");
        game.Do("wait 4");
        EXPECT_TRUE(game.ShowsText("0/7"));
        EXPECT_TRUE(game.ShowsText("100/100"));
        game.Press("closeButton");
    }
};

TEST_F(BattleRoyaleJourney, SevenWinsInARowShareThePotOnceAndTheRunSurvivesARestart) {
    auto game = StartAtLevel49(DataFolder());
    Enrol(*game);
    for (int stage = 1; stage <= 3; ++stage) {
        WinStage(*game, stage);
        TapOn(*game);
    }
    game->Do("until home");
    game->Quit();

    game = Launch(DataFolder(), "2026-03-06T12:00:00Z");
    EXPECT_EQ(ReadSave(DataFolder(), "BattleRoyaleState.save")["LastConsecutiveWins"].AsInt(), 3);
    for (int stage = 4; stage <= 7; ++stage) {
        WinStage(*game, stage);
        TapOn(*game);
    }
    game->Do("until Battle Royale Reward");
    game->Do("wait 2");
    // "You share the pot with 12 other survivors.", or the whole pot for a player left alone.
    int winners = 1;
    const Json reward = game->Do("ui");
    for (const Json& text : reward["texts"].Items())
        if (std::sscanf(text.AsString().c_str(), "You share the pot with %d other", &winners) == 1) ++winners;
    const int coins = game->State()["coins"].AsInt();
    game->Press("claimButton");
    EXPECT_EQ(game->State()["coins"].AsInt() - coins, 10000 / winners);
    EXPECT_EQ(ReadSave(DataFolder(), "BattleRoyaleState.save")["LastResult"].AsInt(), 3);
    game->Do("until home");
    game->Do("wait 5");
    EXPECT_FALSE(Shows(*game, "Battle Royale Reward")) << "the pot is paid once";

    const std::vector<Json> ended = game->TakeEvents("live_ops_event_ended");
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back()["end_reason"], "completed");
    EXPECT_EQ(ended.back()["event_id"], "RovidodiRov_26-03-06_attempt_1");
    EXPECT_THAT(game->Errors(), IsEmpty());
    game->Quit();
}

TEST_F(BattleRoyaleJourney, ALossEndsTheRunAndALevelLeftByACrashCountsAsOne) {
    auto game = StartAtLevel49(DataFolder());
    Enrol(*game);
    WinStage(*game, 1);
    TapOn(*game);

    DismissPopups(*game);
    game->Do("until playButton");
    game->Do("start");
    // The level's clock runs from the hole's first move; then it runs out.
    game->Do("stick 1 0");
    game->Do("wait 0.3");
    game->Do("stick 0 0");
    game->Do("wait 240");
    ASSERT_EQ(game->State()["phase"], "lost");
    bool warned = false;
    for (int step = 0; step < 10 && !Shows(*game, "Battle Royale Main"); ++step) {
        warned = warned || game->ShowsText("Give up now and you drop out of the Battle Royale.");
        if (HasButton(*game, "giveUpButton")) game->Try("tap giveUpButton");
        game->Do("wait 1");
    }
    EXPECT_TRUE(warned) << "its warning has its place among the loss warnings";
    ASSERT_TRUE(Shows(*game, "Battle Royale Main"));
    game->Do("wait 3");
    EXPECT_TRUE(game->ShowsText("You fell! Try again soon."));
    game->Press("closeButton");
    Json saved = ReadSave(DataFolder(), "BattleRoyaleState.save");
    EXPECT_EQ(saved["LastResult"].AsInt(), 1);
    EXPECT_EQ(saved["LastConsecutiveWins"].AsInt(), 1);
    EXPECT_THAT(game->Errors(), IsEmpty());
    game->Quit();

    // Past the cooldown a new run begins; the game is then killed in the middle of its first level.
    game = Launch(DataFolder(), "2026-03-06T11:00:00Z");
    game->Do("wait 3");
    ReachInvitation(*game);
    game->Press("startButton");
    game->Do("until Battle Royale Matchmaking");
    game->Do("wait 12");
    game->Press("continueButton");
    game->Do("until Battle Royale Main");
    game->Do("wait 3");
    game->Press("closeButton");
    DismissPopups(*game);
    game->Do("until playButton");
    game->Do("start");
    game->Do("wait 5");
    game->Kill();
    saved = ReadSave(DataFolder(), "BattleRoyaleState.save");
    EXPECT_TRUE(saved.Contains("LevelStartTime") && !saved["LevelStartTime"].IsNull());

    game = Launch(DataFolder(), "2026-03-06T11:10:00Z");
    game->Quit();
    saved = ReadSave(DataFolder(), "BattleRoyaleState.save");
    EXPECT_EQ(saved["LastResult"].AsInt(), 1) << "the abandoned level lost the run";
    EXPECT_EQ(saved["TotalEventsPlayed"].AsInt(), 2);
}

} // namespace
} // namespace pitfold
