#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "journeys/EventRecordsCheck.h"
#include "server/Database.h"
#include "server/Operator.h"
#include "support/KillTable.h"
#include "support/ShortSeason.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A prize that waits for the player when the game starts: its screen opens by itself at the first home visit, its
/// claim pays it and records it, and a sync takes both to the services. Each table kills such a start at the claim,
/// on each side of each of its writes and requests and as each answer comes, starts the game twice, and finds the
/// prize paid exactly once.
class WaitingClaimsKillJourney : public EngineTest {
protected:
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

    /// The end records of that event that reached the services, each once whatever the times it was sent, by id; or
    /// the records of another name.
    static std::map<std::string, Json> EndRecords(const std::filesystem::path& folder, std::string_view event,
                                                  std::string_view name = "live_ops_event_ended") {
        std::map<std::string, Json> records;
        server::Database database(folder / "services");
        database.Transaction([&] {
            for (const Json& row : database.Rows("SELECT body FROM telemetry WHERE sink = 'analytics'")) {
                const Json body = Json::Parse(row["body"].AsString());
                if (body["name"].StringOr() == name && body["data"]["event_name"].StringOr() == event)
                    records.emplace(body["event_id"].AsString(), body["data"]);
            }
        });
        return records;
    }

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
            // Each start of a table begins at the same fixed clock, which stands behind where the last start left
            // it by however long that one played: the game holds the running timers back by as much until the clock
            // is right again, and keeps how much. Counted back in, a timer ends where it ends on the right clock.
            const int64_t heldBack = player["TimersSetBack"].IsNumber() ? player["TimersSetBack"].AsInt64() : 0;
            const std::optional<DateTime> heldAt = DateTime::TryParse(player["TimersGrantedTime"].StringOr());
            for (const char* timer : {"UnlimitedLivesTimer", "UnlimitedBonusChronoTimer",
                                      "UnlimitedBonusLightningTimer", "SpecialItemX2Timer"}) {
                const Json& saved = player[timer];
                const std::string text = saved.IsObject() ? saved["SerializedValue"].StringOr() : saved.StringOr();
                const std::optional<DateTime> end = DateTime::TryParse(text);
                const bool held = end && heldAt && *end >= *heldAt;
                Timers[timer] = end ? end->ToUnixSeconds() + (held ? heldBack : 0) : 0;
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
        /// What the player plays at each start before the claim comes, such as a level; what it pays is left aside.
        std::function<void(DrivenGame&)> Before;
        /// From a start at home to the tap that claims it; false if the claim was not offered.
        std::function<bool(DrivenGame&)> Claim;
        /// What a start after the kill does to take the claim again, where that is not `Claim`; false if it was not
        /// offered.
        std::function<bool(DrivenGame&)> Retake;
        /// What the player does after the tap until the whole claim is paid, such as the taps of its chests: in a claim
        /// that nothing stops, and at each start after the kill. The kills come before it.
        std::function<void(DrivenGame&)> Finish;
        /// What the claim records of itself in the saves, which ends as a claim that nothing stops leaves it.
        std::function<Json(const std::filesystem::path&)> Record;
        /// The coins that it pays, where the test knows them; else what a claim that nothing stops pays, if any.
        std::optional<int> Coins;
        /// The claim's saves and requests come within these frames of its tap.
        int StepsWithin = 180;
        /// What the game plays after the claim until all of it is paid and saved.
        double SettleSeconds = 3;
    };

public:
    /// Opponents that score by the hour keep to the scores that a test leaves them; the daily gift and the rating
    /// question stay out of the way. So does the treasure hunt: each start plays the next level, and the step that one
    /// of them fills pays its coins at home after the level, where they would be taken for the tournament's.
    static std::vector<std::string> StarTournamentOptions(const char* time) {
        return {"--clock",  time,
                "--remote", "NEWSTARBOTS_ENABLED=false",
                "--remote", "RATING_POPUP_ENABLED=false",
                "--remote", "DAILY_REWARD_ENABLED=false",
                "--remote", "LADDER_ENABLED=false"};
    }

    /// Plays the next level to its win and pages on to home.
    static void WinTheNextLevel(DrivenGame& game) {
        game.Do("start");
        EXPECT_EQ(game.Do("play")["phase"], "won");
        game.PageOnToHome();
    }

    /// Monday's star tournament, joined at level 30 and over since 08:00 on the Wednesday, seen by a start after its
    /// end that has not shown its board yet; the player finishes first, one star ahead of the best opponent.
    static void FinishTheTournamentFirst(const std::filesystem::path& folder,
                                         const std::function<std::vector<std::string>(const char*)>& options) {
        {
            DrivenGame game(folder, options("2027-01-04T10:00:00Z"));
            game.Do("until playing");
            game.Do("skip 29");
            game.Do("until StarTournamentPopUp");
            game.Do("wait 2");
            game.Try("tap disableButton");
            game.Press("startButton");
            game.Do("wait 2");
            game.Do("key Escape");
            game.Do("wait 1");
            game.Quit();
        }
        {
            // The first start after the end brings the opponents to their final scores.
            DrivenGame game(folder, options("2027-01-06T09:00:00Z"));
            game.Do("until home");
            game.Do("wait 3");
            game.Quit();
        }
        // Seen after the end, so that nobody scores again.
        const Files::Path saves = Files::ListFolders(folder / "Tarvo/SaveGame").at(0);
        const Files::Path file = saves / "PlayFabSocialEventsState.save";
        Json saved = Json::Parse(Files::Read(file));
        Json& event = saved.Edit("EventsData").Edit("StarTournament");
        const auto isPlayer = [](const Json& one) { return one["Nickname"].AsString().starts_with("Player "); };
        int best = 0;
        for (const Json& one : event["PlayersData"].Items())
            if (!isPlayer(one)) best = std::max(best, one["Score"].AsInt());
        const int64_t seen = event["EndDate"].AsInt64() + int64_t(80) * 60 * 10'000'000;
        Json players = Json::Array();
        for (Json one : event["PlayersData"].Items()) {
            one.Set("LastConnexion", seen);
            if (isPlayer(one)) one.Set("Score", best + 1);
            players.Add(std::move(one));
        }
        event.Set("PlayersData", std::move(players));
        event.Set("LocalPlayerScore", best + 1);
        event.Set("LastUpdate", seen);
        Files::Write(file, saved.Dump());
    }

protected:
    /// The events whose popups would come before the battle royale's keep out of the way. So does the treasure hunt:
    /// what the last level finds pours into its step at the next home visit, which pays its coins beside the pot's and
    /// keeps the pot's screen waiting for some 13 seconds.
    static std::vector<std::string> BattleRoyaleOptions(const char* time) {
        std::vector<std::string> options{"--clock", time};
        for (const char* off : {"STAR_TOURNAMENT", "CLASSIC_RACE", "SEASON_PASS", "IS", "DAILY_REWARD", "LADDER"})
            options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
        return options;
    }

    static bool Shows(DrivenGame& game, std::string_view screen) {
        return game.Do("ui")["screens"].Dump().find(screen) != std::string::npos;
    }

    static bool HasButton(DrivenGame& game, std::string_view button) {
        return game.Do("ui")["buttons"].Dump().find(fmt::format("\"{}\"", button)) != std::string::npos;
    }

    /// From a first start, `skipped` levels on from the first (the battle royale's own level 50 by default), to the
    /// battle royale joined and its page closed, with seven stages to win.
    static void JoinTheBattleRoyale(DrivenGame& game, int skipped = 49) {
        game.Try("until home");
        game.Do(fmt::format("skip {}", skipped));
        for (int step = 0; step < 20 && !Shows(game, "Battle Royale Onboarding"); ++step) {
            for (const char* button : {"disableButton", "closeButton", "BattleRoyaleBadge"})
                if (HasButton(game, button)) {
                    game.Try(fmt::format("tap {}", button));
                    break;
                }
            game.Do("wait 1");
        }
        ASSERT_TRUE(Shows(game, "Battle Royale Onboarding"));
        game.Press("startButton");
        game.Do("until Battle Royale Info");
        game.Press("continueButton");
        game.Do("until Battle Royale Matchmaking");
        game.Do("wait 12");
        game.Press("continueButton");
        game.Do("until Battle Royale Main");
        game.Do("wait 4");
        game.Press("closeButton");
    }

    /// Closes what shows over home until its Play button is there.
    static void UntilPlay(DrivenGame& game) {
        for (int step = 0; step < 12 && !game.Try("until playButton 2")["ok"].AsBool(); ++step) {
            for (const char* button : {"disableButton", "closeButton"})
                if (HasButton(game, button)) {
                    game.Try(fmt::format("tap {}", button));
                    break;
                }
            game.Do("wait 1");
        }
    }

    /// Wins the levels up to the next that counts as a stage of the battle royale, and taps its page away. False if
    /// none counted.
    static bool WinABattleRoyaleStage(DrivenGame& game) {
        bool counted = false;
        for (int level = 0; level < 3 && !counted; ++level) {
            UntilPlay(game);
            game.Do("start");
            if (game.Do("play")["phase"] != "won") return false;
            for (int page = 0; page < 12 && !counted; ++page) {
                if (Shows(game, "Battle Royale Main"))
                    counted = true;
                else if (game.State()["phase"] == "home")
                    break;
                else if (HasButton(game, "continueButton"))
                    game.Try("tap continueButton");
                else if (HasButton(game, "tapToContinue"))
                    game.Try("tap tapToContinue");
                if (!counted) game.Do("wait 1");
            }
        }
        if (!counted) return false;
        game.Do("wait 3");
        game.Do("until tapToContinue 10");
        game.Press("tapToContinue");
        return true;
    }

    /// Opens the chest that shows what a claim paid, and taps it away.
    static void TapAwayTheChest(DrivenGame& game) {
        for (int tap = 0; tap < 2 && game.Try("until ChestRewards/claimButton 4")["ok"].AsBool(); ++tap) {
            game.Do("wait 1");
            game.Try("tap ChestRewards/claimButton");
        }
    }

    /// Kills a start at the claim's tap, on each side of each write and each request that follows it, and as the
    /// answer to each of those requests comes; then starts the game twice, each time taking the claim if it is
    /// offered again. The prize is paid as a claim that nothing stops pays it: once.
    static void ExpectPaidOnceWhereverKilled(const std::filesystem::path& prepared, const Road& road) {
        const auto lead = [&road](KillTable::Row& row) {
            auto game = std::make_unique<DrivenGame>(row.Folder, road.Options);
            game->Do("until home");
            if (road.Before) road.Before(*game);
            row.Noted = Json::Object({{"coins", game->State()["coins"].AsInt()}});
            EXPECT_TRUE(road.Claim(*game)) << "the claim waits at start";
            return game;
        };
        // The claim's steps, and what it pays when nothing stops it.
        std::optional<Goods> goods;
        Json record;
        int paid = 0;
        const std::string settle = fmt::format("wait {}", road.SettleSeconds);
        const KillTable::Steps probed =
            KillTable::StepsAfter(prepared, road.StepsWithin, lead, [&](KillTable::Row& row, DrivenGame& game) {
                if (road.Finish) road.Finish(game);
                game.Do(settle);
                paid = game.State()["coins"].AsInt() - row.Noted["coins"].AsInt();
                game.Quit();
                goods.emplace(row.Folder);
                if (road.Record) record = road.Record(row.Folder);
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
            int coins = row.Noted["coins"].AsInt();
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(fmt::format("start {}", start));
                DrivenGame game(row.Folder, road.Options);
                game.Do("until home");
                if (road.Before) {
                    const int before = game.State()["coins"].AsInt();
                    road.Before(game);
                    coins += game.State()["coins"].AsInt() - before;
                }
                const bool offered = (road.Retake ? road.Retake : road.Claim)(game);
                if (start == 2) EXPECT_FALSE(offered) << "offered again once paid";
                if (road.Finish) road.Finish(game);
                game.Do(settle);
                EXPECT_EQ(game.State()["coins"].AsInt(), coins + paid) << "paid once";
                EXPECT_THAT(game.Errors(), IsEmpty());
                game.Quit();
                Goods(row.Folder).ExpectSame(*goods);
                if (road.Record) EXPECT_EQ(road.Record(row.Folder), record) << "the claim recorded as once";
            }
        };
        KillTable::Run(prepared, std::vector<int>(frames.begin(), frames.end()), lead, judge);
        if (!steps.empty()) KillTable::RunAtAnswers(prepared, steps, lead, judge);
        // The start after a claim that nothing stopped takes it to the services: killed as they answer each step.
        const auto next = [&lead, &road](KillTable::Row& row) {
            const std::unique_ptr<DrivenGame> claimed = lead(row);
            if (road.Finish) road.Finish(*claimed);
            claimed->Do(fmt::format("wait {}", std::max(6.0, road.SettleSeconds)));
            claimed->Quit();
            return std::make_unique<DrivenGame>(row.Folder, road.Options);
        };
        KillTable::RunAtAnswers(prepared, {{"/state/GetStateChanges"}, {"/state/SetPlayerState"}}, next, judge);
    }

    /// The coins that an end record lists as paid.
    static int ListedCoins(const Json& record) {
        int coins = 0;
        for (const Json& reward : record["rewards_granted"].Items())
            if (reward["coins_granted"].IsNumber()) coins += reward["coins_granted"].AsInt();
        return coins;
    }

    static int SavedCoins(const std::filesystem::path& folder) { return Saved(folder, "PlayerState")["Coins"].AsInt(); }

public:
    /// An event's end as a kill table takes it: the start that comes to it, and what a start after it takes.
    struct EventsEnd {
        /// The event's name in its records.
        const char* Event;
        std::vector<std::string> Options;
        /// What the player plays at each start, from home, before the end comes, such as the level that a board waits
        /// for before it opens; what that pays is left aside.
        std::function<void(DrivenGame&)> Before;
        /// From the launch, or from `Before`, to the action that ends the event, which it takes; nothing where the
        /// start itself ends it.
        std::function<void(DrivenGame&)> Lead;
        /// At a start after the end, from home: what the player does to take what the end pays, or to see it through;
        /// true if something was offered and taken.
        std::function<bool(DrivenGame&)> Claim;
        /// What the player does after the claim at each of those starts, such as a level that the event waits for
        /// before it ends; what that pays is left aside.
        std::function<void(DrivenGame&)> PlaysOn;
        /// The file of the event's saved state.
        std::string State;
        /// How the end that nothing stops ends, where the table says.
        const char* Reason = nullptr;
        /// The end lists coins that it pays.
        bool ListsCoins = false;
        /// The lead's action is the claim that ends the event: what it paid before the kill counts with what the
        /// starts after it take.
        bool LeadClaims = false;
        /// The end starts the event's next instance, whose start record reaches the services once.
        bool StartsTheNext = false;
        /// The record whose table this is: the end's, or the start's of a row that kills a join.
        const char* Record = "live_ops_event_ended";
    };

protected:
    /// What two starts after an end took: the coins that their claims paid, and how many claims were offered.
    struct Taken {
        int Coins = 0;
        int Offered = 0;
    };

    static Taken StartTwice(const std::filesystem::path& folder, const EventsEnd& end) {
        Taken taken;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(fmt::format("start {}", start));
            DrivenGame game(folder, end.Options);
            game.Do("until home");
            if (end.Before) end.Before(game);
            const int before = game.State()["coins"].AsInt();
            if (end.Claim && end.Claim(game)) ++taken.Offered;
            game.Do("wait 3");
            taken.Coins += game.State()["coins"].AsInt() - before;
            if (end.PlaysOn) {
                end.PlaysOn(game);
                game.Do("wait 3");
            }
            EXPECT_THAT(game.Errors(), IsEmpty());
            game.Quit();
        }
        return taken;
    }

    /// The end records of the event that reached the services from `folder`, but for those that `prepared` holds.
    static std::map<std::string, Json> NewEndRecords(const std::filesystem::path& prepared,
                                                     const std::filesystem::path& folder, std::string_view event,
                                                     std::string_view name = "live_ops_event_ended") {
        std::map<std::string, Json> records = EndRecords(folder, event, name);
        for (const auto& [id, record] : EndRecords(prepared, event, name))
            records.erase(id);
        return records;
    }

    /// Kills the game at the frame at which the end record is made, on each side of each write of the event's state
    /// within 150 frames of it, at each analytics request just after it and as their answers come; then starts it
    /// twice, taking what the end pays. The game has sent exactly one end record for the instance, the one that an
    /// end that nothing stops sends, and paid what that one lists, once.
    static void ExpectOneEndRecordWhereverKilled(const std::filesystem::path& prepared, const EventsEnd& end) {
        const auto lead = [&end](KillTable::Row& row) {
            auto game = std::make_unique<DrivenGame>(row.Folder, end.Options);
            if (end.Before) {
                game->Do("until home");
                end.Before(*game);
                // What it paid has gone to the disk by now, and the claim's coins are counted from there.
                game->Do("wait 1");
                row.Noted = Json::Object({{"coins", SavedCoins(row.Folder)}});
            }
            if (end.Lead) end.Lead(*game);
            return game;
        };
        // The coins that the lead's claim paid before the game went.
        const auto claimedByTheLead = [&](const KillTable::Row& row) {
            if (!end.LeadClaims) return 0;
            return SavedCoins(row.Folder) -
                   (row.Noted["coins"].IsNumber() ? row.Noted["coins"].AsInt() : SavedCoins(prepared));
        };
        // The frame at which the end record is made, and what the end comes to when nothing stops it.
        Json ended, started;
        std::optional<int> made;
        std::optional<Goods> goods;
        Taken taken;
        const KillTable::Steps probed = KillTable::StepsAfter(
            prepared, 300, lead,
            [&](KillTable::Row& row, DrivenGame& game) {
                game.Do("wait 3");
                game.Quit();
                const int claimed = claimedByTheLead(row);
                taken = StartTwice(row.Folder, end);
                taken.Coins += claimed;
                goods.emplace(row.Folder);
                const auto records = NewEndRecords(prepared, row.Folder, end.Event, end.Record);
                ASSERT_EQ(records.size(), 1u);
                ended = records.begin()->second;
                if (!end.StartsTheNext) return;
                const auto starts = NewEndRecords(prepared, row.Folder, end.Event, "live_ops_event_started");
                ASSERT_EQ(starts.size(), 1u) << "the next instance starts";
                started = starts.begin()->second;
            },
            [&](int frame, DrivenGame& game) {
                const Json tracked = game.Do("events");
                for (const Json& record : tracked["events"].Items())
                    if (!made && record["name"].StringOr() == end.Record &&
                        record["data"]["event_name"].StringOr() == end.Event)
                        made = frame;
            });
        ASSERT_TRUE(ended.IsObject());
        ASSERT_TRUE(made) << "the record is made within 5 seconds";
        if (end.Reason) EXPECT_EQ(ended["end_reason"].StringOr(), end.Reason);
        if (end.ListsCoins) EXPECT_GT(ListedCoins(ended), 0) << "the end lists what it pays";
        EXPECT_LE(taken.Offered, 1) << "a claim offered again once paid";
        ASSERT_EQ(taken.Coins, ListedCoins(ended)) << "the end record lists what the end paid: " << ended.Dump();
        // As it is made and on each side of each write of the event's state around it, and at each analytics request
        // just after it, among which the end record goes, and as their answers come.
        std::set<int> frames{*made, *made + 1};
        for (const auto& [frame, files] : probed.Changed)
            if (std::ranges::count(files, end.State) > 0 && std::abs(frame - *made) <= 150)
                frames.insert({frame - 1, frame, frame + 1});
        std::vector<KillTable::Request> answers;
        for (const KillTable::Request& request : probed.Requests)
            if (request.Route.starts_with("/analytics/") && request.Frame >= *made && request.Frame <= *made + 3) {
                frames.insert({request.Frame, request.Frame + 1});
                // What the lead sent is answered before a row can wait for it.
                if (request.Count > 0) answers.push_back(request);
            }
        std::erase_if(frames, [](int frame) { return frame < 0; });
        const auto judge = [&](const KillTable::Row& row) {
            const int claimed = claimedByTheLead(row);
            Taken again = StartTwice(row.Folder, end);
            again.Coins += claimed;
            const auto records = NewEndRecords(prepared, row.Folder, end.Event, end.Record);
            ASSERT_EQ(records.size(), 1u) << "one " << end.Record << " record for the instance";
            const Json& record = records.begin()->second;
            EXPECT_EQ(record["event_id"], ended["event_id"]) << "the instance's own";
            EXPECT_EQ(record["rewards_granted"], ended["rewards_granted"]) << "listed as once";
            EXPECT_LE(again.Offered, 1) << "a claim offered again once paid";
            EXPECT_EQ(again.Coins, ListedCoins(record)) << "the end record lists what the end paid: " << record.Dump();
            Goods(row.Folder).ExpectSame(*goods);
            if (!end.StartsTheNext) return;
            const auto starts = NewEndRecords(prepared, row.Folder, end.Event, "live_ops_event_started");
            ASSERT_EQ(starts.size(), 1u) << "one start record for the next instance";
            EXPECT_EQ(starts.begin()->second["event_id"], started["event_id"]) << "the next instance's own";
        };
        KillTable::Run(prepared, std::vector<int>(frames.begin(), frames.end()), lead, judge);
        KillTable::RunAtAnswers(prepared, answers, lead, judge);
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
        ASSERT_TRUE(game.WinASubRaceStage()) << game.Do("ui").Dump();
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
    {
        DrivenGame game(DataFolder(), DrivenGame::DuelsOptions("2026-03-02T09:00:00Z"));
        ASSERT_TRUE(game.WinTheFirstDuels()) << game.Do("ui").Dump();
        game.Quit();
    }
    const Road duels{
        .Options = DrivenGame::DuelsOptions("2026-03-04T18:00:00Z"),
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

TEST_F(WaitingClaimsKillJourney, AGameKilledAtAnyStepOfPayingATreasureHuntStepPaysItOnce) {
    // Three treasure hunt levels on a Monday; the next level's finds fill the first step, which pays in coins.
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-04T09:00:00Z"});
        game.Do("skip 11");
        game.Do("advance 3");
        game.Quit();
    }
    const Road step{
        .Options = {"--clock", "2027-01-04T09:30:00Z"},
        // The level's Continue leads home, which pours its finds into the step and pays it while its coins fly.
        .Claim =
            [](DrivenGame& game) {
                for (const char* command : {"start", "play", "until continueButton", "tap continueButton"})
                    game.Do(command);
                return true;
            },
        // A start pays by itself a step that was filled when the game went.
        .Retake = [](DrivenGame&) { return false; },
        .Record =
            [](const std::filesystem::path& folder) {
                const Json ladder = Saved(folder, "LadderEventState");
                return Json::Object({{"step", ladder["LadderCurrentRewardIndex"]},
                                     {"progress", ladder["LadderCurrentItemsProgress"]},
                                     {"pending", ladder["PendingItemsProgress"]}});
            },
        .StepsWithin = 600,
        .SettleSeconds = 20,
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), step);
}

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingTheStarTournamentsResultPaysItOnce) {
    const auto options = [](const char* time) { return StarTournamentOptions(time); };
    FinishTheTournamentFirst(DataFolder(), options);
    // The next start's first level won opens the board by itself, over and with the place's prize to claim.
    const Road result{
        .Options = options("2027-01-06T09:05:00Z"),
        .Before = WinTheNextLevel,
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("StarTournamentLeaderboard", "claimButton", 21)) return false;
                game.Do("wait 2");
                game.Press("StarTournamentLeaderboard/claimButton");
                return true;
            },
        .Finish = TapAwayTheChest,
        .Record =
            [](const std::filesystem::path& folder) {
                const Json tournament = Saved(folder, "StarTournamentState");
                return Json::Object(
                    {{"rank", tournament["LastTournamentRank"]}, {"difficulty", tournament["NextDifficultyIndex"]}});
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), result);
}

/// A game left with the star tournament's result board open and its prize unclaimed, and what comes before the board
/// at the next start.
struct LeftOnTheBoard {
    const char* Name;
    bool Killed = false;
    /// The Sub Race's introduction, which takes a home visit of its own, comes with the next start's first level.
    bool IntroductionFirst = false;
};

class StarTournamentBoardLeftOpenJourney : public WaitingClaimsKillJourney,
                                           public testing::WithParamInterface<LeftOnTheBoard> {};

/// A start never opens the board at its first home, but the first home after a level does, or the next one when a
/// question or an introduction takes that visit: whatever the game that showed it saved of the board, the start after
/// it opens the board in its turn, pays the place's prize once, and never offers it again.
TEST_P(StarTournamentBoardLeftOpenJourney, TheNextStartOpensTheBoardInItsTurnAndPaysThePrizeOnce) {
    const LeftOnTheBoard& left = GetParam();
    const auto options = [&left](const char* time) {
        std::vector<std::string> options = StarTournamentOptions(time);
        if (!left.IntroductionFirst) options.insert(options.end(), {"--remote", "CLASSIC_RACE_ENABLED=false"});
        return options;
    };
    FinishTheTournamentFirst(DataFolder(), options);
    const char* const clock = "2027-01-06T09:05:00Z";
    {
        DrivenGame game(DataFolder(), options(clock));
        game.Do("until home");
        WinTheNextLevel(game);
        ASSERT_TRUE(game.OpensByItself("StarTournamentLeaderboard", "claimButton", 21)) << "the board opens";
        game.Do("wait 2");
        if (left.Killed)
            game.Kill();
        else
            game.Quit();
    }
    {
        DrivenGame game(DataFolder(), options(clock));
        game.Do("until home");
        WinTheNextLevel(game);
        if (left.IntroductionFirst) {
            ASSERT_TRUE(game.Try("until ClassicRaceOnboarding 10")["ok"].AsBool()) << game.Do("ui").Dump();
            EXPECT_THAT(game.Screens(), testing::Not(testing::Contains("StarTournamentLeaderboard")));
            game.Press("ClassicRaceOnboarding/closeButton");
            game.Do("wait 3");
            EXPECT_THAT(game.Screens(), IsEmpty()) << "the introduction's visit opens nothing after it";
            WinTheNextLevel(game);
        }
        // The first screen of the visit is the board, and the introduction does not come again before it.
        ASSERT_TRUE(game.Try("until StarTournamentLeaderboard/claimButton 21")["ok"].AsBool()) << game.Do("ui").Dump();
        EXPECT_THAT(game.Screens(), testing::Not(testing::Contains("ClassicRaceOnboarding")));
        game.Do("wait 2");
        EXPECT_TRUE(game.ShowsText("You ranked at place 1! Congratulation!"));
        const int coins = game.State()["coins"].AsInt();
        game.Press("StarTournamentLeaderboard/claimButton");
        TapAwayTheChest(game);
        game.Do("wait 3");
        EXPECT_EQ(game.State()["coins"].AsInt() - coins, 500) << "the first place's coins, once";
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
    const Json claimed = Saved(DataFolder(), "StarTournamentState");
    EXPECT_EQ(claimed["LastTournamentRank"].AsInt(), 1);
    DrivenGame after(DataFolder(), options(clock));
    after.Do("until home");
    WinTheNextLevel(after);
    // The next tournament, which the claim let start, may show its own board, with no claim on it.
    EXPECT_FALSE(after.Try("until StarTournamentLeaderboard/claimButton 9")["ok"].AsBool())
        << "offered again once paid";
    after.Quit();
    const Json later = Saved(DataFolder(), "StarTournamentState");
    EXPECT_EQ(later["LastTournamentRank"], claimed["LastTournamentRank"]);
    EXPECT_EQ(later["NextDifficultyIndex"], claimed["NextDifficultyIndex"]);
}

const LeftOnTheBoard BoardsLeftOpen[] = {
    {"Quit"},
    {"Killed", true},
    {"KilledWithAnIntroductionFirst", true, true},
};

INSTANTIATE_TEST_SUITE_P(WaitingClaimsKillJourney, StarTournamentBoardLeftOpenJourney,
                         testing::ValuesIn(BoardsLeftOpen),
                         [](const testing::TestParamInfo<LeftOnTheBoard>& info) { return info.param.Name; });

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingABattleRoyalesPotPaysItOnce) {
    const auto& options = BattleRoyaleOptions;
    {
        // On a Friday at level 50 the player joins the battle royale and wins its seven levels in a row; the game goes
        // with the pot's screen open and the pot unclaimed.
        DrivenGame game(DataFolder(), options("2026-03-06T09:00:00Z"));
        JoinTheBattleRoyale(game);
        for (int stage = 1; stage <= 7; ++stage) {
            SCOPED_TRACE(fmt::format("stage {}", stage));
            ASSERT_TRUE(WinABattleRoyaleStage(game));
        }
        game.Do("until Battle Royale Reward");
        game.Do("wait 2");
        game.Quit();
    }
    // Later that day the start opens the pot's screen by itself once the checks before it have had their turn, some 4
    // seconds in.
    const Road pot{
        .Options = options("2026-03-06T14:00:00Z"),
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("BattleRoyaleReward", "claimButton", 12)) return false;
                game.Do("wait 2");
                game.Press("BattleRoyaleReward/claimButton");
                return true;
            },
        // The pot's result, and that it was claimed within the run.
        .Record =
            [](const std::filesystem::path& folder) {
                const Json royale = Saved(folder, "BattleRoyaleState");
                const Json& saved = royale["LastClaimedRewardTime"];
                const std::optional<DateTime> at =
                    DateTime::TryParse(saved.IsObject() ? saved["SerializedValue"].StringOr() : saved.StringOr());
                return Json::Object(
                    {{"result", royale["LastResult"]}, {"claimed", at && *at >= DateTime::Utc(2026, 3, 6, 9, 0)}});
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), pot);
}

/// How a battle royale run ends in its kill table: by a level that a kill left open, counted as lost at the next start,
/// or by the seventh stage won.
struct RunsEnd {
    const char* Name;
    bool Won = false;
};

class BattleRoyaleEndKillJourney : public WaitingClaimsKillJourney, public testing::WithParamInterface<RunsEnd> {
protected:
    static constexpr const char* Back = "2026-03-06T12:00:00Z";

    static std::map<std::string, Json> EndRecords(const std::filesystem::path& folder) {
        return WaitingClaimsKillJourney::EndRecords(folder, "RovidodiRov");
    }

    /// The pot's claim, when its screen opens by itself at home; the coins that it paid, or nothing if it was not
    /// offered.
    static std::optional<int> ClaimThePot(DrivenGame& game) {
        if (!game.OpensByItself("BattleRoyaleReward", "claimButton", 12)) return std::nullopt;
        game.Do("wait 2");
        const int before = game.State()["coins"].AsInt();
        game.Press("BattleRoyaleReward/claimButton");
        game.Do("wait 3");
        return game.State()["coins"].AsInt() - before;
    }
};

/// Each row kills the game on each side of each write of the run's state and of each analytics request around the
/// run's end, and as the answer to each of those requests comes, and starts it twice: the run has sent exactly one
/// end record, which lists what it paid, and the pot is paid once if the end record says so.
TEST_P(BattleRoyaleEndKillJourney, AGameKilledAtAnyStepOfTheRunsEndSendsOneEndRecordThatListsWhatItPaid) {
    const RunsEnd& end = GetParam();
    {
        DrivenGame game(DataFolder(), BattleRoyaleOptions("2026-03-06T09:00:00Z"));
        // From level 51 on, the break-time level 56 comes before the sixth stage, and the seventh is played at once.
        JoinTheBattleRoyale(game, 50);
        for (int stage = 1; stage <= (end.Won ? 6 : 2); ++stage) {
            SCOPED_TRACE(fmt::format("stage {}", stage));
            ASSERT_TRUE(WinABattleRoyaleStage(game));
        }
        if (end.Won) {
            UntilPlay(game);
            game.Quit();
        } else {
            // The third stage's level is under way when the game is killed.
            game.Do("start");
            game.Do("wait 5");
            game.Kill();
        }
    }
    ASSERT_THAT(EndRecords(DataFolder()), IsEmpty());
    // The lost level ends the run as the game starts; the seventh stage ends it as its level is won.
    const EventsEnd run{
        .Event = "RovidodiRov",
        .Options = BattleRoyaleOptions(Back),
        .Lead =
            [&end](DrivenGame& game) {
                if (!end.Won) return;
                UntilPlay(game);
                game.Do("start");
                EXPECT_FALSE(BreakTimeLevels().contains(game.State()["name"].AsString())) << "the level counts";
                EXPECT_EQ(game.Do("play")["phase"], "won");
            },
        .Claim = [](DrivenGame& game) { return ClaimThePot(game).has_value(); },
        .State = "BattleRoyaleState.save",
        .Reason = end.Won ? "completed" : "failed",
        .ListsCoins = end.Won,
    };
    ExpectOneEndRecordWhereverKilled(DataFolder(), run);
}

const RunsEnd RunsEnds[] = {
    {"LostLevelLeftOpen"},
    {"WonSeventhStage", true},
};

INSTANTIATE_TEST_SUITE_P(WaitingClaimsKillJourney, BattleRoyaleEndKillJourney, testing::ValuesIn(RunsEnds),
                         [](const testing::TestParamInfo<RunsEnd>& info) { return info.param.Name; });

/// The events with no place of their own in the fixture turned off, so that what a claim pays is its event's alone.
std::vector<std::string> OnlyEvents(const char* time, std::initializer_list<const char*> open) {
    std::vector<std::string> options{"--clock", time, "--remote", "SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING=false"};
    for (const char* event :
         {"SEASON_PASS", "SOLO_EVENT", "BATTLE_ROYALE", "CLASSIC_RACE", "RACE_SOLO", "STAR_TOURNAMENT", "TEAM_EVENT",
          "TEAM_BATTLE", "DAILY_REWARD", "STRIKE_RUSH", "FLASH_EVENT", "LADDER", "CHAIN_OFFERS"})
        if (std::ranges::none_of(open, [&](const char* kept) { return std::string_view(kept) == event; }))
            options.insert(options.end(), {"--remote", std::string(event) + "_ENABLED=false"});
    return options;
}

/// The solo race of three checkpoints, one level each, that pay 10, 20 and 30 coins, and no other event.
std::vector<std::string> SoloRaceOptions(const char* time) {
    std::vector<std::string> options = OnlyEvents(time, {"RACE_SOLO"});
    const std::vector<std::string> climb = DrivenGame::ShortClimbOptions(time);
    options.insert(options.end(), climb.end() - 2, climb.end());
    return options;
}

/// The strike rush among five opponents, whose prizes wait at home, and no other event.
std::vector<std::string> StrikeRushOptions(const char* time) {
    std::vector<std::string> options = OnlyEvents(time, {"STRIKE_RUSH"});
    options.insert(options.end(),
                   {"--remote", "STRIKE_RUSH_OPPONENTS_COUNT=5", "--remote", "POPUP_MANAGER_ENABLED=false"});
    return options;
}

/// The team event, with no interstitials between its levels, and no other event.
std::vector<std::string> TeamEventOptions(const char* time) {
    std::vector<std::string> options = OnlyEvents(time, {"TEAM_EVENT"});
    options.insert(options.end(), {"--remote", "IS_ENABLED=false"});
    return options;
}

/// The star tournament among opponents that keep their scores, and no other event.
std::vector<std::string> StarTournamentOnlyOptions(const char* time) {
    std::vector<std::string> options = OnlyEvents(time, {"STAR_TOURNAMENT"});
    options.insert(options.end(), {"--remote", "NEWSTARBOTS_ENABLED=false", "--remote", "RATING_POPUP_ENABLED=false"});
    return options;
}

/// From a first start, a player of level 25 at home with the question about notifications answered, and the teams tab
/// at hand; false if it never shows.
bool ToTheTeamsTab(DrivenGame& game) {
    game.Do("until playing");
    game.Do("skip 25");
    if (game.Try("until disableButton 5")["ok"].AsBool()) game.Press("disableButton");
    return game.CloseOthersUntil("teamsTab");
}

/// Taps away the chest that shows what a claim paid, if one comes; false if none did.
bool TapAwayAChest(DrivenGame& game) {
    int taps = 0;
    for (int attempt = 0; attempt < 4 && taps < 2; ++attempt) {
        if (!game.Try("until ChestRewards/claimButton 4")["ok"].AsBool()) break;
        game.Do("wait 1");
        taps += game.Try("tap ChestRewards/claimButton")["ok"].AsBool() ? 1 : 0;
    }
    return taps > 0;
}

/// An event played into and left, and the end that a later start comes to.
struct PlayedInto {
    const char* Name;
    void (*SetUp)(const std::filesystem::path& folder);
    WaitingClaimsKillJourney::EventsEnd (*End)();
};

const PlayedInto EventsEnds[] = {
    // Monday's first duel, won and left before its hour is up; the start after it ends the duel and offers its chest.
    {"FlashDuel",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, OnlyEvents("2026-03-02T09:00:00Z", {"FLASH_EVENT"}));
         game.Do("until playing");
         game.Do("skip 50");
         game.Do("until home");
         game.Do("wait 5");
         game.Do("advance 10");
         game.Quit();
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "Zezevoz uvav",
             .Options = OnlyEvents("2026-03-02T11:00:00Z", {"FLASH_EVENT"}),
             .Claim =
                 [](DrivenGame& game) {
                     if (!game.OpensByItself("FlashEventProgression", "claimButton", 9)) return false;
                     game.Do("wait 1");
                     game.Press("FlashEventProgression/claimButton");
                     for (int tap = 0; tap < 2 && game.Try("until ChestRewards/claimButton 4")["ok"].AsBool(); ++tap) {
                         game.Do("wait 1");
                         game.Try("tap ChestRewards/claimButton");
                     }
                     return true;
                 },
             .State = "FlashEventState.save",
         };
     }},
    // Monday's Sub Race, joined and played for three levels with no stage won. The first start past its window ends
    // it and holds its record back, in case the clock was moved ahead; the next start past it sends the record.
    {"SubRace",
     [](const std::filesystem::path& folder) {
         {
             DrivenGame game(folder, OnlyEvents("2026-03-02T09:00:00Z", {"CLASSIC_RACE"}));
             game.Do("until playing");
             game.Do("skip 31");
             game.Do("until home");
             ASSERT_TRUE(game.OpensByItself("ClassicRaceOnboarding", "joinButton"));
             game.Press("joinButton");
             game.Do("until ClassicRaceProgression");
             game.Do("wait 2");
             game.Press("closeButton");
             game.Do("advance 3");
             game.Quit();
         }
         DrivenGame game(folder, OnlyEvents("2026-03-03T09:00:00Z", {"CLASSIC_RACE"}));
         game.Do("until home");
         game.Do("wait 5");
         game.Quit();
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "Zivoduzod Adiz",
             .Options = OnlyEvents("2026-03-03T09:05:00Z", {"CLASSIC_RACE"}),
             .State = "ClassicRaceEventState.save",
             .Reason = "expired",
         };
     }},
    // Friday's climb won to its last checkpoint, its chests left to claim; later that day its screen opens with them,
    // and the claim that pays them ends the climb.
    {"SoloRace",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, SoloRaceOptions("2026-03-06T09:00:00Z"));
         ASSERT_TRUE(game.WinAShortClimb()) << game.Do("ui").Dump();
         game.Quit();
     },
     [] {
         const auto claim = [](DrivenGame& game) {
             if (!game.OpensByItself("RaceSoloScreen", "claimAllButton", 12)) return false;
             game.Do("wait 4");
             game.Press("RaceSoloScreen/claimAllButton");
             return true;
         };
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "Davov Er",
             .Options = SoloRaceOptions("2026-03-06T13:00:00Z"),
             .Lead =
                 [claim](DrivenGame& game) {
                     game.Do("until home");
                     EXPECT_TRUE(claim(game)) << "the chests wait at start";
                 },
             .Claim = claim,
             .State = "RaceSoloEventState.save",
             .Reason = "completed",
             .ListsCoins = true,
             .LeadClaims = true,
         };
     }},
    // Monday's cooking party, joined and played for three levels that reach no dish. The first start past its window
    // ends it, and its record waits for the party to be left, which the next start does as it finds nothing to claim.
    {"CookingParty",
     [](const std::filesystem::path& folder) {
         {
             DrivenGame game(folder, OnlyEvents("2026-03-02T09:00:00Z", {"SOLO_EVENT"}));
             game.Do("until playing");
             game.Do("skip 39");
             game.Do("until home");
             ASSERT_TRUE(game.OpensByItself("SoloEventScreen", "joinButton", 12));
             game.Press("SoloEventScreen/joinButton");
             game.Do("wait 1");
             game.Do("advance 3");
             game.Quit();
         }
         DrivenGame game(folder, OnlyEvents("2026-03-04T09:00:00Z", {"SOLO_EVENT"}));
         game.Do("until home");
         game.Do("wait 5");
         game.Quit();
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "Zodivuz Erere",
             .Options = OnlyEvents("2026-03-04T09:05:00Z", {"SOLO_EVENT"}),
             .State = "SoloEventState.save",
             .Reason = "expired",
         };
     }},
    // The week's treasure hunt, found in two levels on a Thursday that fill no step; the first start after it closes
    // on the Friday ends it, and starts the next one.
    {"TreasureHunt",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, OnlyEvents("2026-03-05T09:00:00Z", {"LADDER"}));
         game.Do("skip 11");
         game.Do("advance 2");
         game.Quit();
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "TreasureHunt",
             .Options = OnlyEvents("2026-03-06T09:00:00Z", {"LADDER"}),
             .State = "LadderEventState.save",
             .Reason = "expired",
             .StartsTheNext = true,
         };
     }},
    // Friday's strike rush, joined at level 30 and played for three wins among five opponents. On the Saturday its
    // results open first, and the claim of its place's prize, the last that it owes, ends it.
    {"StrikeRush",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, StrikeRushOptions("2026-03-06T09:00:00Z"));
         game.Do("until playing");
         game.Do("skip 29");
         ASSERT_TRUE(game.OpensByItself("StrikeRushOnboarding", "joinButton", 40));
         game.Press("joinButton");
         for (int win = 0; win < 3; ++win)
             game.Do("advance 1");
         game.Quit();
     },
     [] {
         const auto claim = [](DrivenGame& game) {
             if (!game.OpensByItself("StrikeRush", "claimButton", 12)) return false;
             if (game.Try("until StrikeRushInfo 3")["ok"].AsBool()) game.Press("StrikeRushInfo/continueButton");
             game.Press("StrikeRush/claimButton");
             if (!game.OpensByItself("StrikeRushUnclaimedLeaderboard", "claimButton", 12)) return false;
             game.Press("StrikeRushUnclaimedLeaderboard/claimButton");
             return true;
         };
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "Strike Rush",
             .Options = StrikeRushOptions("2026-03-07T09:00:00Z"),
             .Lead =
                 [claim](DrivenGame& game) {
                     game.Do("until home");
                     EXPECT_TRUE(claim(game)) << "the prizes wait at start";
                 },
             .Claim = claim,
             .State = "StrikeRushState.save",
             .Reason = "expired",
             .LeadClaims = true,
         };
     }},
    // The week's team event, in a team founded on the Friday whose founder brings flowers in three levels and whose
    // other member takes it past two checkpoints. The first start after its end on the Sunday reports it, and its
    // badge leads to the chests that it pays.
    {"TeamEvent",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, TeamEventOptions("2027-01-01T09:00:00Z"));
         ASSERT_TRUE(ToTheTeamsTab(game));
         game.Press("teamsTab");
         game.FoundTeam("Garden");
         game.Do("until askOn");
         game.Press("homeTab");
         ASSERT_TRUE(game.CloseOthersUntil(""));
         game.Do("advance 3");
         game.Quit();
         // A team mate takes the team past its first two checkpoints.
         server::Operator services(folder / "services");
         const std::vector<std::string> teams = services.TeamLines();
         ASSERT_EQ(teams.size(), 1u);
         const std::string team = teams[0].substr(0, teams[0].find(' '));
         services.AddTeamEventPoints(team, services.AddTeamMembers(team, 1).front(), 40);
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "TeamGardening",
             .Options = TeamEventOptions("2027-01-03T10:00:00Z"),
             // The team's chests wait behind Claim all, and the player's own behind Continue once they are paid.
             .Claim =
                 [](DrivenGame& game) {
                     for (int step = 0; step < 10 && !game.Try("until TeamEventUI 0.1")["ok"].AsBool(); ++step) {
                         if (!game.Try("tap TeamEventButton")["ok"].AsBool()) game.Try("tap closeButton");
                         game.Do("wait 1");
                     }
                     // The team's board, whose place says what the player's own chest holds, comes a moment later.
                     game.Do("wait 4");
                     bool claimed = false;
                     if (game.Try("tap TeamEventUI/claimAll")["ok"].AsBool()) {
                         claimed = true;
                         for (int chest = 0; chest < 4 && TapAwayAChest(game); ++chest) {
                         }
                     }
                     if (game.Try("tap TeamEventUI/continue")["ok"].AsBool()) claimed = TapAwayAChest(game) || claimed;
                     return claimed;
                 },
             .State = "TeamEventState.save",
             .Reason = "expired",
             .ListsCoins = true,
         };
     }},
    // The team event joined: on the Friday a player of level 25 founds a team, and the services' answer for the new
    // team joins the week's event. This row's record is the event's start.
    {"TeamEventJoined",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, TeamEventOptions("2027-01-01T09:00:00Z"));
         ASSERT_TRUE(ToTheTeamsTab(game));
         game.Quit();
     },
     [] {
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "TeamGardening",
             .Options = TeamEventOptions("2027-01-01T09:05:00Z"),
             .Lead =
                 [](DrivenGame& game) {
                     game.Do("until home");
                     ASSERT_TRUE(game.CloseOthersUntil("teamsTab"));
                     game.Press("teamsTab");
                     game.FoundTeam("Garden");
                 },
             .State = "TeamEventState.save",
             .Record = "live_ops_event_started",
         };
     }},
    // Monday's star tournament begun: a player of level 29 wins the level that opens it, and answers its invitation
    // with its start button. This row's record is the tournament's start; a start that finds no tournament on the
    // disk begins it again, and its invitation is answered the same way. A kill that left the tournament begun and the
    // answer unwritten leaves the start to go with the next level's progress, which each start then plays.
    {"StarTournamentStarted",
     [](const std::filesystem::path& folder) {
         DrivenGame game(folder, StarTournamentOnlyOptions("2027-01-04T09:00:00Z"));
         game.Do("until playing");
         game.Do("skip 28");
         game.Do("until home");
         game.CloseOthersUntil("playButton");
         game.Quit();
     },
     [] {
         const auto answer = [](DrivenGame& game, int seconds) {
             if (!game.OpensByItself("StarTournamentPopUp", "startButton", seconds)) return false;
             game.Do("wait 2");
             game.Press("StarTournamentPopUp/startButton");
             return true;
         };
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "StarTournament",
             .Options = StarTournamentOnlyOptions("2027-01-04T09:05:00Z"),
             .Lead =
                 [answer](DrivenGame& game) {
                     game.Do("until home");
                     WaitingClaimsKillJourney::WinTheNextLevel(game);
                     EXPECT_TRUE(answer(game, 30)) << "the tournament invites";
                 },
             // Answered, the invitation claims nothing.
             .Claim =
                 [answer](DrivenGame& game) {
                     answer(game, 9);
                     return false;
                 },
             .PlaysOn = WaitingClaimsKillJourney::WinTheNextLevel,
             .State = "StarTournamentState.save",
             .Record = "live_ops_event_started",
         };
     }},
    // Monday's star tournament, over since the Wednesday with the player first; the next start's first level won
    // opens its board, and the claim of the place's prize ends it.
    {"StarTournament",
     [](const std::filesystem::path& folder) {
         WaitingClaimsKillJourney::FinishTheTournamentFirst(folder, StarTournamentOnlyOptions);
     },
     [] {
         const auto claim = [](DrivenGame& game) {
             if (!game.OpensByItself("StarTournamentLeaderboard", "claimButton", 21)) return false;
             game.Do("wait 2");
             game.Press("StarTournamentLeaderboard/claimButton");
             return true;
         };
         return WaitingClaimsKillJourney::EventsEnd{
             .Event = "StarTournament",
             .Options = StarTournamentOnlyOptions("2027-01-06T09:05:00Z"),
             .Before = WaitingClaimsKillJourney::WinTheNextLevel,
             .Lead = [claim](DrivenGame& game) { EXPECT_TRUE(claim(game)) << "the board opens with its prize"; },
             .Claim = [claim](DrivenGame& game) { return claim(game) && TapAwayAChest(game); },
             .State = "StarTournamentState.save",
             .Reason = "expired",
             .ListsCoins = true,
             .LeadClaims = true,
         };
     }},
};

class EventEndKillJourney : public WaitingClaimsKillJourney, public testing::WithParamInterface<PlayedInto> {};

/// Each row kills the game at the frame at which its event's end record is made, on each side of each write of the
/// event's state around it and at each analytics request after it, and as their answers come, and starts it twice:
/// the event has sent exactly one end record for the instance, which lists what its end paid, paid once.
TEST_P(EventEndKillJourney, AGameKilledAtAnyStepOfTheEventsEndSendsOneEndRecordThatListsWhatItPaid) {
    GetParam().SetUp(DataFolder());
    ExpectOneEndRecordWhereverKilled(DataFolder(), GetParam().End());
}

INSTANTIATE_TEST_SUITE_P(WaitingClaimsKillJourney, EventEndKillJourney, testing::ValuesIn(EventsEnds),
                         [](const testing::TestParamInfo<PlayedInto>& info) { return info.param.Name; });

/// At the month's turn the new season invites, and once it is joined the last one hands over its vault, and then the
/// rewards of its stages that were left unclaimed. Each row of the table kills the start after the claim of one.
class WaitingClaimsKillJourneyAtTheSeasonsTurn : public WaitingClaimsKillJourney,
                                                 public testing::WithParamInterface<bool> {};

TEST_P(WaitingClaimsKillJourneyAtTheSeasonsTurn, AStartKilledAtAnyStepOfClaimingTheLastSeasonsPrizesPaysThemOnce) {
    // March's season completed, and its vault filled by the keys past it.
    {
        DrivenGame game(DataFolder(), ShortSeasonOptions("2026-03-02T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 35");
        game.Do("advance 2");
        game.Quit();
    }
    {
        // The vault pays a holder of the premium pass.
        DrivenGame game(DataFolder(), ShortSeasonOptions("2026-03-03T09:00:00Z"));
        game.Do("until home 120");
        game.Do("advance 2");
        ASSERT_TRUE(game.CloseOthersUntil("SeasonPassButton"));
        game.Press("SeasonPassButton");
        game.Do("until SeasonPassScreen");
        game.Do("wait 15");
        for (const char* button : {"activate", "buyButton", "storeBuyButton"})
            game.Press(button);
        game.Do("until confirmation");
        game.Press("okButton");
        game.Try("tap closeButton");
        game.Do("advance 1");
        game.Quit();
    }
    const auto join = [](DrivenGame& game) {
        if (game.Try("until onboarding 20")["ok"].AsBool()) game.Press("joinButton");
    };
    const auto claimVault = [](DrivenGame& game) {
        if (!game.Try("until bonus_bank 10")["ok"].AsBool()) return false;
        game.Press("openButton");
        game.Do("until claimButton");
        game.Press("claimButton");
        return true;
    };
    const auto claimStages = [](DrivenGame& game) {
        if (!game.Try("until unclaimed 8")["ok"].AsBool()) return false;
        game.Press("unclaimed/claimButton");
        return true;
    };
    const bool killedAtTheStages = GetParam();
    const Road prizes{
        .Options = ShortSeasonOptions("2026-04-02T09:00:00Z"),
        .Claim =
            [&](DrivenGame& game) {
                join(game);
                if (!claimVault(game)) return false;
                return !killedAtTheStages || claimStages(game);
            },
        .Retake =
            [&](DrivenGame& game) {
                join(game);
                const bool vault = claimVault(game);
                return (killedAtTheStages && claimStages(game)) || vault;
            },
        .Finish =
            [&](DrivenGame& game) {
                if (!killedAtTheStages) claimStages(game);
            },
        .Record =
            [](const std::filesystem::path& folder) {
                const Json pass = Saved(folder, "SeasonPassState");
                return Json::Object({{"vault", pass["PreviousSeasonPass"]["BonusBank"]["IsClaimed"]},
                                     {"season", pass["CurrentSeasonPass"]["StartDate"]}});
            },
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), prizes);
}

INSTANTIATE_TEST_SUITE_P(WaitingClaimsKillJourney, WaitingClaimsKillJourneyAtTheSeasonsTurn, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheStagesLeftUnclaimed" : "TheVault";
                         });

TEST_F(WaitingClaimsKillJourney, AStartKilledAtAnyStepOfClaimingACookingPartysDishPaysItOnce) {
    // One hat brings the first dish, which pays coins and a timed booster.
    const std::vector<std::string> options = {
        "--clock",
        "2026-03-02T09:00:00Z",
        "--remote",
        "SEASON_PASS_ENABLED=false",
        "--remote",
        R"(SOLO_EVENT_PROGRESSION_REWARD_CONFIGURATIONS={"Configurations": [{"Checkpoints": [
             {"PointsRequired": 1, "Rewards": [{"id": "GC", "qty": 100}, {"id": "UnlimitedBonusLightning", "qty": 15}]},
             {"PointsRequired": 50, "Rewards": [{"id": "GC", "qty": 200}]}]}]})"};
    {
        DrivenGame game(DataFolder(), options);
        ASSERT_TRUE(game.JoinTheCookingParty());
        for (int level = 0;
             level < 6 && Saved(DataFolder(), "SoloEventState")["State"]["_localPlayerScore"].AsInt() < 1; ++level)
            game.Do("advance 1");
        game.Quit();
    }
    ASSERT_GE(Saved(DataFolder(), "SoloEventState")["State"]["_localPlayerScore"].AsInt(), 1);
    std::vector<std::string> later = options;
    later[1] = "2026-03-02T13:00:00Z";
    const Road dish{
        .Options = later,
        .Claim =
            [](DrivenGame& game) {
                if (!game.OpensByItself("SoloEventScreen", "claimButton", 9)) {
                    if (!game.CloseOthersUntil("SoloEventButton")) return false;
                    game.Press("SoloEventButton");
                    if (!game.Try("until SoloEventScreen/claimButton 5")["ok"].AsBool()) return false;
                }
                game.Press("SoloEventScreen/claimButton");
                return true;
            },
        .Coins = 100,
    };
    ExpectPaidOnceWhereverKilled(DataFolder(), dish);
}

/// The team event's end pays its chests one after another, each as the one before it is tapped away: the team's two,
/// then the player's own for the flowers brought. Each row of the table kills the claim after the tap that pays the
/// chest of its number.
class WaitingClaimsKillJourneyAtEachTeamChest : public WaitingClaimsKillJourney,
                                                public testing::WithParamInterface<int> {};

TEST_P(WaitingClaimsKillJourneyAtEachTeamChest, AStartKilledAtAnyStepOfClaimingTheTeamEventsChestsPaysThemOnce) {
    const auto options = [](const char* time) {
        std::vector<std::string> options{"--clock", time};
        for (const char* off : {"STRIKE_RUSH", "STAR_TOURNAMENT", "CLASSIC_RACE", "SEASON_PASS", "IS"})
            options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
        return options;
    };
    // On a Friday the player founds a team alone and brings flowers in three levels; a team mate then takes the team
    // past its first two checkpoints, and the event ends on Sunday.
    const std::filesystem::path device = DataFolder() / "ann";
    {
        DrivenGame game(device, options("2027-01-01T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 25");
        game.ClaimTheFirstDailyReward();
        if (game.Try("until disableButton 5")["ok"].AsBool()) game.Press("disableButton");
        ASSERT_TRUE(game.CloseOthersUntil("teamsTab"));
        game.Press("teamsTab");
        game.FoundTeam("Garden");
        game.Do("until askOn");
        game.Press("homeTab");
        ASSERT_TRUE(game.CloseOthersUntil(""));
        game.Do("reseed");
        game.Do("advance 3");
        game.Quit();
    }
    server::Operator services(device / "services");
    const std::vector<std::string> teams = services.TeamLines();
    ASSERT_EQ(teams.size(), 1u);
    const std::string team = teams[0].substr(0, teams[0].find(' '));
    services.AddTeamEventPoints(team, services.AddTeamMembers(team, 1).front(), 40);

    // A chest takes a tap to open and one to collect what it holds; the next comes once it has gone. False if none
    // shows.
    const auto collectChest = [](DrivenGame& game) {
        int taps = 0;
        for (int attempt = 0; attempt < 4 && taps < 2; ++attempt) {
            if (!game.Try("until ChestRewards/claimButton 4")["ok"].AsBool()) break;
            game.Do("wait 1");
            taps += game.Try("tap ChestRewards/claimButton")["ok"].AsBool() ? 1 : 0;
        }
        return taps > 0;
    };
    const auto claimAll = [](DrivenGame& game) {
        if (!game.Try("until TeamEventUI/claimAll 10")["ok"].AsBool()) return false;
        game.Do("wait 2");
        game.Press("TeamEventUI/claimAll");
        return true;
    };
    const int chestsBefore = GetParam();
    const Road chests{
        .Options = options("2027-01-03T10:00:00Z"),
        // The first level won after the end opens the event's screen by itself, with the chests that the team reached
        // and then the player's own.
        .Claim =
            [&](DrivenGame& game) {
                game.Do("start");
                game.Do("play");
                for (int step = 0; step < 30 && !game.Try("until TeamEventUI 0.1")["ok"].AsBool(); ++step) {
                    for (const char* button : {"continueButton", "tapToContinue"})
                        game.Try(fmt::format("tap {}", button));
                    game.Do("wait 1");
                }
                if (!claimAll(game)) return false;
                for (int chest = 0; chest < chestsBefore; ++chest)
                    EXPECT_TRUE(collectChest(game)) << "chest " << chest;
                return true;
            },
        // After the kill what is left waits on the event's badge: the team's chests behind Claim all, and the
        // player's own behind Continue once they are paid.
        .Retake =
            [&](DrivenGame& game) {
                for (int step = 0; step < 10 && !game.Try("until TeamEventUI 0.1")["ok"].AsBool(); ++step) {
                    if (!game.Try("tap TeamEventButton")["ok"].AsBool()) game.Try("tap closeButton");
                    game.Do("wait 1");
                }
                // The team's board, whose place says what the player's own chest holds, comes a moment later.
                game.Do("wait 4");
                if (claimAll(game)) return true;
                if (!game.Try("tap TeamEventUI/continue")["ok"].AsBool()) return false;
                return game.Try("until ChestRewards/claimButton 4")["ok"].AsBool();
            },
        .Finish =
            [&collectChest](DrivenGame& game) {
                // No more than the event has, should a chest be missed.
                for (int chest = 0; chest < 4; ++chest)
                    if (!collectChest(game)) break;
                if (game.Try("tap TeamEventUI/continue")["ok"].AsBool()) collectChest(game);
            },
        // The next chest's grant comes once the one before it has gone.
        .StepsWithin = 300,
        // What the event recorded of its claims goes with it once a later start has taken up the next week's: the
        // coins, the boosters and the timers say what was paid.
    };
    ExpectPaidOnceWhereverKilled(device, chests);
}

std::string NameOfChest(const testing::TestParamInfo<int>& info) {
    constexpr std::array<const char*, 3> Chests = {"TheTeamsFirst", "TheTeamsSecond", "TheContributors"};
    return Chests.at(size_t(info.param));
}

INSTANTIATE_TEST_SUITE_P(WaitingClaimsKillJourney, WaitingClaimsKillJourneyAtEachTeamChest, testing::Values(0, 1, 2),
                         NameOfChest);

/// The team battle's end, for a team of one whose battle of Friday 8 January is over on Monday 11 January: the first
/// home after it brings the final standings, works out the places, sends the end record and opens the battle's page,
/// whose claim pays the places and the ladder's step that the player reached and left unclaimed.
class TeamBattleEndKillJourney : public WaitingClaimsKillJourney {
protected:
    static std::vector<std::string> Options(const char* time) {
        std::vector<std::string> options = {"--clock", time, "--remote", "TEAM_BATTLE_MIN_TEAM_MEMBERS=1"};
        for (const char* off :
             {"SEASON_PASS", "SOLO_EVENT", "BATTLE_ROYALE", "CLASSIC_RACE", "RACE_SOLO", "STAR_TOURNAMENT",
              "TEAM_EVENT", "DAILY_REWARD", "STRIKE_RUSH", "FLASH_EVENT", "CHAIN_OFFERS"})
            options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
        return options;
    }

    /// Joins Friday's battle in a team of one and wins three levels of it.
    void Prepare() const {
        DrivenGame game(DataFolder(), Options("2027-01-08T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 25");
        game.Do("until home");
        for (int step = 0; step < 8 && !game.Try("until createButton 3")["ok"].AsBool(); ++step) {
            game.CloseOthersUntil("");
            game.Try("tap teamsTab");
        }
        game.FoundTeam("Garden");
        game.Do("until askOn");
        game.Press("homeTab");
        for (int step = 0; step < 8 && !game.Try("until startButton 1")["ok"].AsBool(); ++step) {
            game.CloseOthersUntil("TeamBattleBadge");
            game.Try("tap TeamBattleBadge");
        }
        game.Press("startButton");
        game.Press("continueButton");
        game.Do("until TeamBattleMain");
        game.Press("TeamBattleMain/closeButton");
        game.Do("advance 3");
        game.Quit();
    }

    static bool ClaimThePlaces(DrivenGame& game, int seconds = 12) {
        if (!game.OpensByItself("TeamBattleMain", "claimButton", seconds)) return false;
        // The page's claim waits for its boards to come in.
        game.Do("wait 3");
        game.Press("TeamBattleMain/claimButton");
        // The page's claim shows what it pays, and that screen's own claim pays it.
        game.Press("TeamBattleReward/claimButton");
        return true;
    }

    static size_t EndRecords(const std::filesystem::path& folder) {
        return WaitingClaimsKillJourney::EndRecords(folder, "Team battle").size();
    }
};

TEST_F(TeamBattleEndKillJourney, AStartKilledAtAnyStepOfTheBattlesEndSendsOneEndRecordAndPaysEachPlaceOnce) {
    Prepare();
    const std::vector<std::string> options = Options("2027-01-11T09:00:00Z");
    const auto lead = [&](KillTable::Row& row) {
        auto game = std::make_unique<DrivenGame>(row.Folder, options);
        game->Do("until home");
        row.Noted = Json::Object({{"coins", game->State()["coins"].AsInt()}});
        return game;
    };
    // What the end comes to when nothing stops it, and the frames of its fetch, writes and records.
    std::optional<Goods> goods;
    int coins = 0, paid = 0;
    const KillTable::Steps probed =
        KillTable::StepsAfter(DataFolder(), 240, lead, [&](KillTable::Row& row, DrivenGame& game) {
            EXPECT_TRUE(ClaimThePlaces(game));
            game.Do("wait 3");
            coins = row.Noted["coins"].AsInt();
            paid = game.State()["coins"].AsInt() - coins;
            game.Quit();
            goods.emplace(row.Folder);
            EXPECT_EQ(EndRecords(row.Folder), 1u);
        });
    ASSERT_TRUE(goods);
    ASSERT_TRUE(paid > 0 || *goods != Goods(DataFolder())) << "the places pay something";
    const auto fetch = std::ranges::find_if(
        probed.Requests, [](const KillTable::Request& request) { return request.Route.ends_with("/TeamBattleData"); });
    ASSERT_NE(fetch, probed.Requests.end()) << "the start fetches the final standings";
    // From the fetch on, on each side of each write and request, the end record's among them.
    std::set<int> frames;
    for (const int write : probed.Writes)
        if (write >= fetch->Frame) frames.insert({write - 1, write, write + 1});
    for (const KillTable::Request& request : probed.Requests)
        if (request.Frame >= fetch->Frame) frames.insert({request.Frame - 1, request.Frame, request.Frame + 1});
    // The final standings come with the start's first home, before the game is at home: killed as the answer to
    // each request from theirs on comes, on a start that is only launched.
    std::vector<KillTable::Request> answers;
    for (auto request = fetch; request != probed.Requests.end(); ++request)
        if (!KillTable::IsTelemetry(request->Route) && !IsRead(request->Route)) answers.push_back(*request);
    const auto launch = [&](KillTable::Row& row) { return std::make_unique<DrivenGame>(row.Folder, options); };
    const auto judge = [&](const KillTable::Row& row) {
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(fmt::format("start {}", start));
            DrivenGame game(row.Folder, options);
            game.Do("until home");
            const bool offered = ClaimThePlaces(game);
            if (start == 2) EXPECT_FALSE(offered) << "offered again once paid";
            game.Do("wait 3");
            EXPECT_EQ(game.State()["coins"].AsInt(), coins + paid) << "paid once";
            EXPECT_THAT(game.Errors(), IsEmpty());
            game.Quit();
            Goods(row.Folder).ExpectSame(*goods);
        }
        EXPECT_EQ(EndRecords(row.Folder), 1u) << "one end record";
    };
    KillTable::Run(DataFolder(), std::vector<int>(frames.begin(), frames.end()), lead, judge);
    KillTable::RunAtAnswers(DataFolder(), answers, launch, judge);
}

TEST_F(TeamBattleEndKillJourney, AStartKilledAtAnyStepOfClaimingTheBattlesPlacesPaysThemOnce) {
    Prepare();
    const Road places{.Options = Options("2027-01-11T09:00:00Z"),
                      .Claim = [](DrivenGame& game) { return ClaimThePlaces(game); }};
    ExpectPaidOnceWhereverKilled(DataFolder(), places);
}

} // namespace
} // namespace pitfold
