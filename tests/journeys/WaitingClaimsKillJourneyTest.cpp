#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/KillTable.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A prize that waits for the player when the game starts: its screen opens by itself at the first home visit, its
/// claim pays it and records it, and a sync takes both to the services. Each table kills such a start at the claim,
/// on each side of each of its writes and requests and as each answer comes, starts the game twice, and finds the
/// prize paid exactly once.
class WaitingClaimsKillJourney : public EngineTest {
protected:
    /// The claim's saves and requests come within these frames of its tap.
    static constexpr int StepsWithin = 180;

    /// Waits about `seconds` for that screen, closing what the other events open on the way. False if it never comes.
    static bool UntilScreen(DrivenGame& game, const std::string& screen, int seconds = 40) {
        for (int step = 0; step < seconds; ++step) {
            const std::vector<std::string> screens = game.Screens();
            if (std::ranges::count(screens, screen) > 0) return game.Do("wait 1"), true;
            const Json ui = game.Do("ui");
            for (const Json& button : ui["buttons"].Items())
                if (!screens.empty() && (button.AsString() == "closeButton" || button.AsString() == "disableButton")) {
                    game.Do("tap " + button.AsString());
                    break;
                }
            game.Do("wait 1");
        }
        return false;
    }

    /// A cloud function that only reads, such as a board or an event's window, which the home screen asks for now
    /// and then whatever the player does.
    static bool IsRead(std::string_view route) { return route.find("/EntryPoint/Get") != std::string_view::npos; }

    static Json Saved(const std::filesystem::path& folder, const std::string& state) {
        const Files::Path saves = Files::ListFolders(folder / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(saves / (state + ".save")));
    }

    /// What a prize pays into, but for the coins, which the game tells: the boosters, and the ends of the timers.
    struct Goods {
        Json Boosters;
        std::map<std::string, std::int64_t> Timers;

        explicit Goods(const std::filesystem::path& folder) {
            const Json player = Saved(folder, "PlayerState");
            Boosters = player["BonusInventory"];
            for (const char* timer : {"UnlimitedLivesTimer", "UnlimitedBonusChronoTimer",
                                      "UnlimitedBonusLightningTimer", "SpecialItemX2Timer"}) {
                const Json& saved = player[timer];
                const std::string text = saved.IsObject() ? saved["SerializedValue"].StringOr() : saved.StringOr();
                const std::optional<DateTime> end = DateTime::TryParse(text);
                Timers[timer] = end ? end->ToUnixSeconds() : 0;
            }
        }

        /// The same goods, but for a timer that a claim paid after a kill and so started a little later.
        void ExpectSame(const Goods& paid) const {
            EXPECT_EQ(Boosters, paid.Boosters);
            for (const auto& [timer, end] : Timers)
                EXPECT_NEAR(double(end), double(paid.Timers.at(timer)), 120) << timer << " runs out as once paid";
        }

        bool operator==(const Goods&) const = default;
    };

    /// A claim that waits at start, and how a start takes it.
    struct Road {
        std::vector<std::string> Options;
        /// From a start at home to the tap that claims it; false if the claim was not offered.
        std::function<bool(DrivenGame&)> Claim;
        /// The coins that it pays, where the test knows them; else what a claim that nothing stops pays, if any.
        std::optional<int> Coins;
    };

    /// Kills a start at the claim's tap, on each side of each write and each request that follows it, and as the
    /// answer to each of those requests comes; then starts the game twice, each time taking the claim if it is
    /// offered again. The prize is paid as a claim that nothing stops pays it: once.
    static void ExpectPaidOnceWhereverKilled(const std::filesystem::path& prepared, const Road& road) {
        const auto lead = [&road](KillTable::Row& row) {
            auto game = std::make_unique<DrivenGame>(row.Folder, road.Options);
            game->Do("until home");
            row.Noted = Json::Object({{"coins", game->State()["coins"].AsInt()}});
            EXPECT_TRUE(road.Claim(*game)) << "the claim waits at start";
            return game;
        };
        // The claim's steps, and what it pays when nothing stops it.
        std::optional<Goods> goods;
        int paid = 0;
        const KillTable::Steps probed =
            KillTable::StepsAfter(prepared, StepsWithin, lead, [&](KillTable::Row& row, DrivenGame& game) {
                game.Do("wait 3");
                paid = game.State()["coins"].AsInt() - row.Noted["coins"].AsInt();
                game.Quit();
                goods.emplace(row.Folder);
            });
        ASSERT_TRUE(goods);
        ASSERT_TRUE(paid > 0 || *goods != Goods(prepared)) << "the claim pays something";
        if (road.Coins) ASSERT_EQ(paid, *road.Coins);
        ASSERT_FALSE(probed.Writes.empty()) << "the claim is saved";
        // What the start sent before the tap is the start's; what comes after it, the claim's.
        std::vector<KillTable::Request> steps;
        for (const KillTable::Request& request : probed.Requests)
            if (request.Frame > 0 && !KillTable::IsTelemetry(request.Route) && !IsRead(request.Route))
                steps.push_back(request);
        // At the tap, and on each side of each write and request: the disk between holds what one of them holds.
        std::set<int> frames{0};
        for (const int write : probed.Writes)
            frames.insert({write - 1, write, write + 1});
        for (const KillTable::Request& request : steps)
            frames.insert({request.Frame - 1, request.Frame, request.Frame + 1});
        const auto judge = [&](const KillTable::Row& row) {
            const int coins = row.Noted["coins"].AsInt();
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(fmt::format("start {}", start));
                DrivenGame game(row.Folder, road.Options);
                game.Do("until home");
                const bool offered = road.Claim(game);
                if (start == 2) EXPECT_FALSE(offered) << "offered again once paid";
                game.Do("wait 3");
                EXPECT_EQ(game.State()["coins"].AsInt(), coins + paid) << "paid once";
                EXPECT_THAT(game.Errors(), IsEmpty());
                game.Quit();
                Goods(row.Folder).ExpectSame(*goods);
            }
        };
        KillTable::Run(prepared, std::vector<int>(frames.begin(), frames.end()), lead, judge);
        if (!steps.empty()) KillTable::RunAtAnswers(prepared, steps, lead, judge);
        // The start after a claim that nothing stopped takes it to the services: killed as they answer each step.
        const auto next = [&lead, &road](KillTable::Row& row) {
            lead(row)->Do("wait 6");
            return std::make_unique<DrivenGame>(row.Folder, road.Options);
        };
        KillTable::RunAtAnswers(prepared, {{"/state/GetStateChanges"}, {"/state/SetPlayerState"}}, next, judge);
    }
};

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingAWonClimbsChestsPaysThemOnce) {
    {
        DrivenGame game(DataFolder(), DrivenGame::ShortClimbOptions("2026-03-06T09:00:00Z"));
        ASSERT_TRUE(game.WinAShortClimb()) << game.Do("ui").Dump();
        game.Quit();
    }
    const Road climb{
        .Options = DrivenGame::ShortClimbOptions("2026-03-06T13:00:00Z"),
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("RaceSoloScreen", "claimAllButton", 9)) return false;
                game.Do("wait 4");
                game.Press("RaceSoloScreen/claimAllButton");
                return true;
            },
        .Coins = 60,
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), climb);
}

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingAWonRaceStagesChestPaysItOnce) {
    const auto options = [](const char* time) {
        return std::vector<std::string>{"--clock", time, "--remote", "SEASON_PASS_ENABLED=false"};
    };
    {
        DrivenGame game(DataFolder(), options("2026-03-02T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 31");
        game.Do("until home");
        ASSERT_TRUE(game.OpensByItself("ClassicRaceOnboarding", "joinButton")) << game.Do("ui").Dump();
        game.Press("joinButton");
        game.Do("until ClassicRaceProgression");
        game.Do("wait 2");
        game.Press("closeButton");
        for (int level = 0; level < 5; ++level)
            game.WinALevel();
        ASSERT_TRUE(game.OpensByItself("ClassicRaceProgression", "claimButton")) << game.Do("ui").Dump();
        game.Quit();
    }
    const Road stage{
        .Options = options("2026-03-02T13:00:00Z"),
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("ClassicRaceProgression", "claimButton", 9)) return false;
                game.Do("wait 3");
                game.Press("claimButton");
                return true;
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), stage);
}

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingAWonDuelsChestPaysItOnce) {
    const auto options = [](const char* time) {
        // The other events, whose popups and buttons would come first or take the duels' place, are left out.
        std::vector<std::string> options = {"--clock", time};
        for (const char* off : {"SEASON_PASS", "SOLO_EVENT", "BATTLE_ROYALE", "CLASSIC_RACE", "RACE_SOLO",
                                "STAR_TOURNAMENT", "TEAM_EVENT", "TEAM_BATTLE", "DAILY_REWARD"})
            options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
        options.insert(options.end(), {"--remote", "SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING=false"});
        return options;
    };
    {
        DrivenGame game(DataFolder(), options("2026-03-02T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 50");
        game.Do("until home");
        game.Do("wait 5");
        game.Do("advance 10");
        game.Do("away 200000");
        ASSERT_TRUE(game.OpensByItself("FlashEventProgression", "claimAllButton")) << game.Do("ui").Dump();
        game.Quit();
    }
    const Road duels{
        .Options = options("2026-03-04T18:00:00Z"),
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("FlashEventProgression", "claimAllButton", 9)) return false;
                game.Press("FlashEventProgression/claimAllButton");
                return true;
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), duels);
}

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingTheLastRushsPrizePaysItOnce) {
    // Five opponents leave the player among the places that win prizes; the events whose popups would come first
    // keep out of the way.
    const auto options = [](const char* time) {
        std::vector<std::string> options{"--clock", time, "--remote", "STRIKE_RUSH_OPPONENTS_COUNT=5"};
        for (const char* off :
             {"SEASON_PASS", "STAR_TOURNAMENT", "RACE_SOLO", "CLASSIC_RACE", "DAILY_REWARD", "POPUP_MANAGER"})
            options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
        return options;
    };
    {
        // Friday's rush, joined at level 30 and played for three wins.
        DrivenGame game(DataFolder(), options("2026-03-06T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 29");
        ASSERT_TRUE(UntilScreen(game, "StrikeRushOnboarding"));
        game.Press("joinButton");
        for (int win = 0; win < 3; ++win)
            game.Do("advance 1");
        game.Quit();
    }
    // Saturday: Friday's rush is over with its place's prize to claim, and its results open first.
    const Road rush{
        .Options = options("2026-03-07T09:00:00Z"),
        .Claim =
            [](DrivenGame& game) {
                if (!UntilScreen(game, "StrikeRush", 12) || !game.ShowsText("The rush is over")) return false;
                if (game.Try("until StrikeRushInfo 3")["ok"].AsBool()) game.Press("StrikeRushInfo/continueButton");
                game.Press("StrikeRush/claimButton");
                if (!UntilScreen(game, "StrikeRushUnclaimedLeaderboard", 12)) return false;
                game.Press("StrikeRushUnclaimedLeaderboard/claimButton");
                return true;
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), rush);
}

} // namespace
} // namespace pitfold
