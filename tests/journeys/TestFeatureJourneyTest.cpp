#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr const char* WithTestFeature = "pitfold-drive-test-feature";

/// Every Monday from 08:00 for a day, in every week; the player joins with the first level.
std::vector<std::string> SwitchedOn(std::vector<std::string> more = {}) {
    std::vector<std::string> weeks(54, "1");
    std::vector<std::string> options = {
        "--remote", "TEAM_GARDENING_ENABLED=true",
        "--remote", "TEAM_GARDENING_MIN_LEVEL=1",
        "--remote", R"(TEAM_GARDENING_START_DATE_AND_DURATION="1_8_24")",
        "--remote", fmt::format(R"(TEAM_GARDENING_WEEK_APPEARANCE="{}")", fmt::join(weeks, "_")),
        "--remote", "TEAM_GARDENING_ONBOARDING_MODE=2",
    };
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

/// The feature's own file, read back.
Json SavedState(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == "TestFeatureState.save") return Json::Parse(Files::Read(entry.path()));
    return {};
}

/// Wins the next level and comes back to the home page, which the game reaches through a reload of its scene.
Json WinAndGoHome(DrivenGame& game) {
    game.Do("start");
    if (game.Do("play")["phase"] != "won") throw std::runtime_error("the bot lost a level");
    // The level's end, and the end of a pack, each lead on with a button of their own.
    for (int step = 0; step < 20; ++step) {
        const Json buttons = game.Do("ui")["buttons"];
        const auto shows = [&](const char* name) { return std::ranges::count(buttons.Items(), Json(name)) > 0; };
        if (shows("homeTab")) break;
        for (const char* next : {"continueButton", "tapToContinue"})
            if (shows(next)) game.Do(std::string("tap ") + next);
        game.Do("wait 1");
    }
    game.Do("until homeTab");
    // Long enough for every home check to be over, the climb's included, which first waits for its set-up.
    game.Do("wait 8");
    return game.Do("stats");
}

TEST(TestFeatureJourney, SwitchedOnItJoinsKeepsAFileOfItsOwnAndSurvivesARestart) {
    const TempFolder folder;
    {
        DrivenGame game(folder.Path(), SwitchedOn(), WithTestFeature);
        game.Do("advance 2");
        game.Quit();
    }
    const Json saved = SavedState(folder.Path());
    EXPECT_EQ(saved["TotalEventsPlayed"], Json(1)) << "the first level joined the player";
    EXPECT_EQ(saved["Stars"]["_current"], Json(2));
    EXPECT_EQ(saved["LastResult"]["$type"],
              Json("Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+NoResult, Tarvo.Pitfold.Runtime"));

    DrivenGame game(folder.Path(), SwitchedOn(), WithTestFeature);
    game.Do("advance 1");
    game.Quit();
    const Json won = SavedState(folder.Path());
    EXPECT_EQ(won["TotalEventsPlayed"], Json(1)) << "the restart kept the cycle";
    EXPECT_EQ(won["LastResult"]["$type"],
              Json("Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Won, Tarvo.Pitfold.Runtime"));
    EXPECT_EQ(won["PendingRewards"].Items().size(), 1u);
}

TEST(TestFeatureJourney, ItsLevelsHoldFlowersThatTheHoleCollects) {
    const TempFolder folder;
    DrivenGame game(folder.Path(), SwitchedOn(), WithTestFeature);
    game.Do("advance 2");
    EXPECT_THAT(game.Errors(), IsEmpty());
    game.Quit();
    // Three a level; the bot plays on until the goals are done, and takes most of what lies on its way.
    EXPECT_GE(SavedState(folder.Path())["Flowers"].AsInt(), 3);
}

TEST(TestFeatureJourney, SwitchedOffItLeavesNoTrace) {
    const TempFolder folder;
    DrivenGame game(folder.Path(), SwitchedOn({"--remote", "TEAM_GARDENING_ENABLED=false"}), WithTestFeature);
    game.Do("advance 1");
    game.Quit();
    EXPECT_TRUE(SavedState(folder.Path()).IsNull());
}

TEST(TestFeatureJourney, ABrokenScheduleStillReachesHome) {
    const TempFolder folder;
    DrivenGame game(folder.Path(), SwitchedOn({"--remote", R"(TEAM_GARDENING_START_DATE_AND_DURATION="5_8")"}),
                    WithTestFeature);
    game.Do("skip 5");
    WinAndGoHome(game);
    EXPECT_THAT(game.Errors(), testing::Contains("Invalid StartDateAndDuration format"));
    game.Quit();
    EXPECT_TRUE(SavedState(folder.Path()).IsNull()) << "the feature stayed off";
}

TEST(TestFeatureJourney, TwentyReloadsPileNothingUpBesideTheGameWithoutIt) {
    // The same levels with and without the feature: what the feature adds must not grow from reload to reload.
    const auto run = [](const char* program) {
        const TempFolder folder;
        // The treasure hunt's rewards at home take their own time, which would tell the two runs apart.
        DrivenGame game(folder.Path(), SwitchedOn({"--remote", "LADDER_ENABLED=false"}), program);
        // Past the first levels, which lead from one to the next without the home page. The feature's flowers draw
        // from the shared random generator; starting each scene afresh keeps the grounds of both runs alike.
        game.Do("skip 5");
        game.Do("reseed");
        std::vector<Json> stats{WinAndGoHome(game)};
        for (int reload = 0; reload < 20; ++reload)
            stats.push_back(WinAndGoHome(game));
        EXPECT_THAT(game.Errors(), IsEmpty()) << program;
        // The third win ends the feature's cycle; from the next reload on its state holds still.
        return std::pair(stats[3], stats.back());
    };
    const auto [withEarly, withLate] = run(WithTestFeature);
    const auto [withoutEarly, withoutLate] = run("pitfold-drive");
    for (const char* kind : {"nodes", "tasks", "subscriptions"}) {
        EXPECT_EQ(withLate[kind].AsInt() - withoutLate[kind].AsInt(),
                  withEarly[kind].AsInt() - withoutEarly[kind].AsInt())
            << kind;
    }
}

} // namespace
} // namespace pitfold
