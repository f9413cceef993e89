#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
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
        // The daily rewards' first day, and the question about notifications with it, would take a visit.
        "--remote", "DAILY_REWARD_ENABLED=false",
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

bool Shows(const Json& buttons, std::string_view name) {
    return std::ranges::count(buttons.Items(), Json(std::string(name))) > 0;
}

/// Goes on from whatever stands in the way, as a player would, until the home page is clear.
void ClearTheWayHome(DrivenGame& game) {
    for (int step = 0; step < 30; ++step) {
        const Json ui = game.Do("ui");
        if (ui["screens"].Items().empty() && Shows(ui["buttons"], "homeTab")) return;
        // The profile asks for a name once, and takes no other answer.
        if (Shows(ui["buttons"], "nameInputField")) {
            game.Do("tap nameInputField");
            game.Do("type Tester");
        }
        // The daily rewards close once their day is claimed.
        for (const char* next : {"continueButton", "tapToContinue", "claimButton", "closeButton", "day1"})
            if (Shows(ui["buttons"], next)) {
                game.Do(std::string("tap ") + next);
                break;
            }
        game.Do("wait 1");
    }
    game.Do("until homeTab");
}

/// Goes on from the level's end until that screen shows.
void GoOnUntil(DrivenGame& game, const std::string& screen) {
    for (int step = 0; step < 30; ++step) {
        const Json ui = game.Do("ui");
        if (std::ranges::count(ui["screens"].Items(), Json(screen)) > 0) return;
        for (const char* next : {"continueButton", "tapToContinue"})
            if (Shows(ui["buttons"], next)) {
                game.Do(std::string("tap ") + next);
                break;
            }
        game.Do("wait 1");
    }
    game.Do("until " + screen);
}

/// Wins the next level and comes back to the home page, which the game reaches through a reload of its scene.
void WinAndGoHome(DrivenGame& game) {
    game.Do("start");
    if (game.Do("play")["phase"] != "won") throw std::runtime_error("the bot lost a level");
    ClearTheWayHome(game);
    // Long enough for every home check to be over, the climb's included, which first waits for its set-up; and then
    // whatever they opened is closed too.
    game.Do("wait 8");
    ClearTheWayHome(game);
}

DateTime GameClock(DrivenGame& game) {
    return DateTime::Parse(game.Do("stats")["utc"].AsString());
}

/// Counts what lives in two games from one moment of their shared clock, once the screens that they closed have left
/// their pools: closed screens stay pooled for two minutes, so two runs that close them at different moments would
/// count differently for a while. Some of what lives comes and goes on its own beat (a task that waits a second is
/// there every other half second), so each game is looked at over a few seconds and each kind counted at its lowest:
/// what piles up is there in every look. The sound manager's channels are a pool as big as the most sounds that ever
/// played at once, which the feature's flowers may raise by one at any visit: they are left out of the nodes.
constexpr int Looks = 24;
constexpr double SecondsBetweenLooks = 0.25;

std::pair<Json, Json> CountTogether(DrivenGame& first, DrivenGame& second) {
    constexpr double PooledScreenSeconds = 125;
    const DateTime at = std::max(GameClock(first), GameClock(second)) + TimeSpan::FromSeconds(PooledScreenSeconds);
    const auto countFrom = [at](DrivenGame& game) {
        game.Do(fmt::format("wait {}", (at - GameClock(game)).TotalSeconds()));
        Json lowest = Json::Object();
        for (int look = 0; look < Looks; ++look) {
            if (look > 0) game.Do(fmt::format("wait {}", SecondsBetweenLooks));
            const Json stats = game.Do("stats");
            if (look == 0) EXPECT_NEAR((DateTime::Parse(stats["utc"].AsString()) - at).TotalSeconds(), 0, 0.1);
            const std::pair<const char*, int> counts[] = {
                {"nodes", stats["nodes"].AsInt() - stats["soundChannels"].AsInt()},
                {"tasks", stats["tasks"].AsInt()},
                {"subscriptions", stats["subscriptions"].AsInt()}};
            for (const auto& [kind, count] : counts)
                if (look == 0 || count < lowest[kind].AsInt()) lowest.Set(kind, Json(count));
        }
        return lowest;
    };
    return {countFrom(first), countFrom(second)};
}

TEST(TestFeatureJourney, SwitchedOnItJoinsKeepsAFileOfItsOwnAndSurvivesARestart) {
    // With the pop-up manager switched off, which shows the reward screen the moment that the feature asks.
    const std::vector<std::string> ShownAtOnce = {"--remote", "POPUP_MANAGER_ENABLED=false"};
    const TempFolder folder;
    {
        DrivenGame game(folder.Path(), SwitchedOn(ShownAtOnce), WithTestFeature);
        game.Do("advance 2");
        game.Quit();
    }
    const Json saved = SavedState(folder.Path());
    EXPECT_EQ(saved["TotalEventsPlayed"], Json(1)) << "the first level joined the player";
    EXPECT_EQ(saved["Stars"]["_current"], Json(2));
    EXPECT_EQ(saved["LastResult"]["$type"],
              Json("Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+NoResult, Tarvo.Pitfold.Runtime"));

    DrivenGame game(folder.Path(), SwitchedOn(ShownAtOnce), WithTestFeature);
    game.Do("advance 1");
    game.Quit();
    const Json won = SavedState(folder.Path());
    EXPECT_EQ(won["TotalEventsPlayed"], Json(1)) << "the restart kept the cycle";
    EXPECT_EQ(won["LastResult"]["$type"],
              Json("Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Won, Tarvo.Pitfold.Runtime"));
    // At home the reward screen opened by itself, and the keen player claimed it.
    EXPECT_EQ(won["PendingRewards"].Items().size(), 0u);
    EXPECT_GT(won["LastClaimedRewardTime"].AsString(), "2027");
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

TEST(TestFeatureJourney, ItsBadgeStandsInTheRightColumnAndOpensItsScreens) {
    const TempFolder folder;
    Json positions =
        Json::Parse(Files::Read(PITFOLD_SOURCE_DIR "/content/config/remote/META_FEATURE_BADGES_CONFIG.json"));
    positions.Set("team_gardening", Json::Object({{"column", "right"}, {"priority", 3}}));
    DrivenGame game(folder.Path(),
                    SwitchedOn({"--remote", "TEAM_GARDENING_ONBOARDING_MODE=0", "--remote",
                                "META_FEATURE_BADGES_CONFIG=" + positions.Dump()}),
                    WithTestFeature);
    game.Do("skip 5");
    game.Do("until home");
    game.Do("wait 6");
    const char* badge = "TeamGardeningBadge";
    ASSERT_TRUE(Shows(game.Do("ui")["buttons"], badge));
    game.Press(badge);
    game.Press("FeatureOnboarding/startButton");
    // The first cycle explains itself before its own screen.
    game.Press("FeatureInfo/continueButton");
    game.Press("FeatureMain/closeButton");
    game.Press(badge);
    game.Press("FeatureMain/closeButton");

    // Three stars end the cycle; one of the levels on the way is a break, which counts for nothing. At home the reward
    // screen opens by itself, and only its claim grants the coins.
    const int coins = game.Do("state")["coins"].AsInt();
    for (int level = 0; level < 3; ++level) {
        game.Do("start");
        ASSERT_EQ(game.Do("play")["phase"], Json("won"));
        ClearTheWayHome(game);
    }
    game.Do("start");
    ASSERT_EQ(game.Do("play")["phase"], Json("won"));
    GoOnUntil(game, "FeatureReward");
    const int beforeClaim = game.Do("state")["coins"].AsInt();
    game.Press("FeatureReward/claimButton");
    game.Do("wait 2");
    EXPECT_EQ(game.Do("state")["coins"].AsInt(), beforeClaim + 50);
    EXPECT_GT(beforeClaim, coins) << "the levels paid their own coins";
    // One popup opens by itself at a visit: the end of the cycle is told from the badge.
    game.Press(badge);
    game.Press("FeatureFinished/continueButton");
    EXPECT_THAT(game.Errors(), IsEmpty());
    game.Quit();
    const Json saved = SavedState(folder.Path());
    EXPECT_EQ(saved["PendingRewards"].Items().size(), 0u) << saved;
    EXPECT_EQ(saved["LastResult"]["$type"],
              Json("Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Won, Tarvo.Pitfold.Runtime"))
        << saved;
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
    // The same levels with and without the feature, its badge on the home page: what the feature adds must not grow
    // from reload to reload. Both games play side by side, and are counted at the same moment of their clock.
    const TempFolder withFolder;
    const TempFolder withoutFolder;
    // The treasure hunt's rewards at home take their own time, which would tell the two runs apart, and the season
    // pass teaches its badge from level 37 with a lesson that only its badge ends. A ladder of a hundred stars keeps
    // the feature's cycle, and its badge, going throughout.
    const std::vector<std::string> options = SwitchedOn(
        {"--remote", "LADDER_ENABLED=false", "--remote", "SEASON_PASS_ENABLED=false", "--remote",
         R"(TEAM_GARDENING_PROGRESSION_STEPS=[{"step": 1, "xp_required": 100, "rewards": [{"Type": 8, "Quantity": 50}]}])"});
    DrivenGame with(withFolder.Path(), options, WithTestFeature);
    DrivenGame without(withoutFolder.Path(), options, "pitfold-drive");
    for (DrivenGame* game : {&with, &without}) {
        // Past the first levels, which lead from one to the next without the home page. The feature's flowers draw
        // from the shared random generator; starting each scene afresh keeps the grounds of both runs alike.
        game->Do("skip 5");
        game->Do("reseed");
    }
    // Both counts follow a break, the sixth level of a pack, where neither the feature nor anything else has a gain
    // to fly into its badge: what a badge's animation leaves (a pool of bursts as big as that visit's gain) would
    // tell visits apart. Ten visits first let every pool of the game grow to its size.
    constexpr int VisitsBeforeCounting = 11;
    constexpr int Reloads = 20;
    for (int visit = 1; visit <= VisitsBeforeCounting; ++visit)
        for (DrivenGame* game : {&with, &without}) WinAndGoHome(*game);
    ASSERT_TRUE(Shows(with.Do("ui")["buttons"], "TeamGardeningBadge"));
    ASSERT_EQ(with.Do("state")["level"], Json(17)) << "the break of the second pack was the last level";
    auto [withEarly, withoutEarly] = CountTogether(with, without);
    for (int reload = 1; reload <= Reloads; ++reload)
        for (DrivenGame* game : {&with, &without}) WinAndGoHome(*game);
    ASSERT_EQ(with.Do("state")["level"], Json(37)) << "and that of the fourth";
    auto [withLate, withoutLate] = CountTogether(with, without);
    ASSERT_THAT(with.Errors(), IsEmpty());
    ASSERT_THAT(without.Errors(), IsEmpty());
    EXPECT_TRUE(Shows(with.Do("ui")["buttons"], "TeamGardeningBadge")) << "the badge stood at home throughout";
    for (const char* kind : {"nodes", "tasks", "subscriptions"}) {
        EXPECT_EQ(withLate[kind].AsInt() - withoutLate[kind].AsInt(),
                  withEarly[kind].AsInt() - withoutEarly[kind].AsInt())
            << kind;
    }
}

} // namespace
} // namespace pitfold
