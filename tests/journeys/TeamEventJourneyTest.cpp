#include "core/io/Files.h"
#include "drive/driver/Driver.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/team/UITeamChat.h"
#include "server/Operator.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

/// A Friday morning: the week's team event has run since Monday, and the team battle since 08:00.
constexpr const char* Friday = "2027-01-01T09:00:00Z";
constexpr const char* FridayLater = "2027-01-01T09:05:00Z";
constexpr const char* FridayLatest = "2027-01-01T09:40:00Z";
/// The team event's first checkpoint for a team that began it alone, and its reward.
constexpr int FirstCheckpointCoins = 50;

bool Shows(DrivenGame& game, std::string_view screen) {
    return game.Do("ui")["screens"].Dump().find(screen) != std::string::npos;
}

bool ShowsExactly(DrivenGame& game, std::string_view text) {
    const Json ui = game.Do("ui");
    return std::ranges::any_of(ui["texts"].Items(), [&](const Json& shown) { return shown.AsString() == text; });
}

/// The state as the save file of that name holds it, wherever it lies under `folder`.
Json ReadSave(const std::filesystem::path& folder, std::string_view name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) return Json::Parse(Files::Read(entry.path()), entry.path().string());
    throw std::runtime_error(fmt::format("no {} in {}", name, folder.string()));
}

bool HasButton(DrivenGame& game, std::string_view button) {
    return game.Do("ui")["buttons"].Dump().find(fmt::format("\"{}\"", button)) != std::string::npos;
}

class TeamEventJourney : public EngineTest {
protected:
    /// The other events, and the interstitials between levels, are kept out of the way.
    std::unique_ptr<DrivenGame> Launch(const char* clock, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> options{"--clock",  clock,
                                         "--remote", "STRIKE_RUSH_ENABLED=false",
                                         "--remote", "STAR_TOURNAMENT_ENABLED=false",
                                         "--remote", "CLASSIC_RACE_ENABLED=false",
                                         "--remote", "SEASON_PASS_ENABLED=false",
                                         "--remote", "IS_ENABLED=false"};
        options.insert(options.end(), more.begin(), more.end());
        auto game = std::make_unique<DrivenGame>(Device(), options);
        game->Try("until home");
        return game;
    }

    std::filesystem::path Device() const { return DataFolder() / "ann"; }
    server::Operator Services() const { return server::Operator(Device() / "services"); }
    static int Coins(DrivenGame& game) { return game.State()["coins"].AsInt(); }

    /// Whatever the home visit offers is closed, until Play has shown twice in a row.
    static void Settle(DrivenGame& game) {
        for (int step = 0, calm = 0; step < 16 && calm < 2; ++step) {
            game.Do("wait 1");
            if (HasButton(game, "closeButton")) {
                game.Try("tap closeButton");
                calm = 0;
            } else if (HasButton(game, "playButton")) {
                ++calm;
            }
        }
    }

    /// A player of level 25 founds a team of its own, "Garden", and goes back home.
    static void FoundTeam(DrivenGame& game) {
        game.Do("skip 25");
        // The daily rewards' first day, and the question about notifications, unless the lesson on the teams tab
        // takes the visit.
        game.ClaimTheFirstDailyReward();
        if (game.Try("until disableButton 5")["ok"].AsBool()) game.Press("disableButton");
        Settle(game);
        game.Press("teamsTab");
        game.FoundTeam("Garden");
        game.Do("until askOn");
        game.Press("homeTab");
    }

    /// A new player founds a team of one, which joins the team event by itself, and joins the battle from its badge.
    static void FoundTeamAndJoinTheBattle(DrivenGame& game) {
        FoundTeam(game);
        for (int step = 0; step < 8 && !game.Try("until startButton 1")["ok"].AsBool(); ++step) {
            game.CloseOthersUntil("TeamBattleBadge");
            game.Try("tap TeamBattleBadge");
        }
        game.Press("startButton");
        game.Press("continueButton");
        game.Do("until TeamBattleMain");
        game.Press("TeamBattleMain/closeButton");
    }

    /// Plays the next level and pages on from its end until the team event's screen shows, as it does by itself after
    /// the first level won once the event is over.
    static void PlayOnToTheEventsScreen(DrivenGame& game) {
        game.Do("start");
        game.Do("play");
        for (int step = 0; step < 30 && !Shows(game, "TeamEventUI"); ++step) {
            for (const char* button : {"continueButton", "tapToContinue"})
                if (HasButton(game, button)) game.Try(fmt::format("tap {}", button));
            game.Do("wait 1");
        }
    }

    /// The team event's screen, through its badge: the invitation and its tutorial come first while they are news.
    /// The badge answers once the home visit's animations are over and the event has come from the backend.
    static void OpenTeamEvent(DrivenGame& game) {
        game.Do("until TeamEventButton");
        for (int step = 0; step < 10 && !Shows(game, "TeamEventUI"); ++step) {
            if (HasButton(game, "joinButton"))
                game.Try("tap joinButton");
            else if (HasButton(game, "gotItButton"))
                game.Try("tap gotItButton");
            else
                game.Try("tap TeamEventButton");
            game.Do("wait 1");
        }
        ASSERT_TRUE(Shows(game, "TeamEventUI"));
        game.Do("wait 2");
    }
};

TEST_F(TeamEventJourney, APlayerWithoutATeamIsToldWhatTeamsAreForAndSentToFindOne) {
    const auto game = Launch(Friday);
    game->Do("skip 25");
    game->ClaimTheFirstDailyReward();
    if (game->Try("until disableButton 5")["ok"].AsBool()) game->Press("disableButton");
    Settle(*game);
    game->Do("until TeamEventButton");
    for (int step = 0; step < 10 && !Shows(*game, "TeamJoinPopup"); ++step) {
        game->Try("tap TeamEventButton");
        game->Do("wait 1");
    }
    ASSERT_TRUE(Shows(*game, "TeamJoinPopup"));
    EXPECT_TRUE(game->ShowsText("Join a team to share lives, chat and play the team events together!"));
    game->Press("okButton");
    game->Do("until createButton 10");
    EXPECT_FALSE(Shows(*game, "TeamEventUI"));
}

TEST_F(TeamEventJourney, ATeamOfTenGathersForTheEventAndTheBattleAndAClaimCutShortIsPaidOnce) {
    {
        // The player founds a team alone, so the team event begins at its smallest checkpoints.
        const auto game = Launch(Friday);
        FoundTeam(*game);
        game->Do("wait 3");
        game->Quit();
    }
    const std::vector<std::string> teams = Services().TeamLines();
    ASSERT_EQ(teams.size(), 1u);
    Services().AddTeamMembers(teams[0].substr(0, teams[0].find(' ')), 9);

    auto game = Launch(FridayLater);
    Settle(*game);
    // The battle's walk-through points at its badge first.
    for (int step = 0; step < 4 && !HasButton(*game, "startButton"); ++step) {
        game->Try("tap TeamBattleBadge");
        game->Do("wait 1");
    }
    game->Press("startButton");
    game->Press("continueButton");
    game->Do("until TeamBattleMain");
    EXPECT_TRUE(game->ShowsText("0/5"));
    game->Press("TeamBattleMain/closeButton");

    // The first level is a bonus level, which holds no team items; the others hold three of each, and the bot
    // swallows most of them. The team event's badge calls to claim once the flowers pass the first checkpoint.
    game->Do("reseed");
    for (int level = 0; level < 12 && !ShowsExactly(*game, "Claim"); ++level) {
        game->Do("advance 1");
        Settle(*game);
    }

    // Five shields or more: the ladder's first step, 15 minutes of unlimited lives, waits behind the main screen.
    game->Press("TeamBattleBadge");
    game->Do("until TeamBattleMain");
    game->Do("wait 3");
    game->Press("TeamBattleMain/closeButton");
    game->Do("until TeamBattleReward");
    game->Press("claimButton");
    game->Do("wait 3");
    Settle(*game);

    OpenTeamEvent(*game);
    ASSERT_TRUE(HasButton(*game, "claimButton")) << "The team's flowers pass the first checkpoint.";
    const int coins = Coins(*game);
    game->Do("tap TeamEventUI/claimButton");
    game->Do("until ChestRewards");
    game->Kill();

    // Cut short in its chest, the claim is still to be made, and then it pays once.
    game = Launch(FridayLatest);
    Settle(*game);
    EXPECT_EQ(Coins(*game), coins);
    OpenTeamEvent(*game);
    ASSERT_TRUE(HasButton(*game, "claimButton"));
    game->Do("tap TeamEventUI/claimButton");
    game->Do("until ChestRewards");
    game->Press("ChestRewards/claimButton");
    game->Do("wait 4");
    EXPECT_EQ(Coins(*game), coins + FirstCheckpointCoins);
    game->Kill();

    game = Launch(FridayLatest);
    Settle(*game);
    EXPECT_EQ(Coins(*game), coins + FirstCheckpointCoins);
    OpenTeamEvent(*game);
    EXPECT_FALSE(HasButton(*game, "claimButton")) << "A checkpoint is claimed once.";
    EXPECT_THAT(game->Errors(), testing::IsEmpty());
}

TEST_F(TeamEventJourney, EveryLevelWonInTheEventReportsTheTeamsProgress) {
    const auto game = Launch(Friday);
    FoundTeam(*game);
    Settle(*game);
    OpenTeamEvent(*game);
    ASSERT_FALSE(HasButton(*game, "joinButton"));
    game->TakeEvents("live_ops_event_progress");

    game->Do("reseed");
    // The team's board lists the player once a level's flowers have reached it; from then on each win reports.
    game->Do("advance 4");
    std::vector<Json> reports = game->TakeEvents("live_ops_event_progress");
    std::erase_if(reports, [](const Json& report) { return report["event_name"].AsString() != "TeamGardening"; });
    ASSERT_GE(reports.size(), 2u);
    for (const Json& report : reports) {
        EXPECT_EQ(report["leaderboard_place"].AsInt(), 1) << report.Dump();
        EXPECT_FALSE(report["team_id"].AsString().empty()) << report.Dump();
    }
    EXPECT_THAT(game->Errors(), testing::IsEmpty());
}

TEST_F(TeamEventJourney, TheEndScreenClaimsTheChestsThatTheTeamReachedWhileThePlayerWasAway) {
    std::string team;
    {
        const auto game = Launch(Friday);
        FoundTeam(*game);
        Settle(*game);
        game->Do("reseed");
        game->Do("advance 3");
        game->Quit();
        const std::vector<std::string> teams = Services().TeamLines();
        ASSERT_EQ(teams.size(), 1u);
        team = teams[0].substr(0, teams[0].find(' '));
    }
    // A team mate brings the team past its first two checkpoints while the player is away; the event ends on Sunday.
    server::Operator services = Services();
    services.AddTeamEventPoints(team, services.AddTeamMembers(team, 1).front(), 40);

    const auto game = Launch("2027-01-03T10:00:00Z");
    // The first level won after the end opens the event's screen by itself, with the team's final score.
    PlayOnToTheEventsScreen(*game);
    ASSERT_TRUE(Shows(*game, "TeamEventUI"));
    game->Do("wait 3");
    EXPECT_TRUE(HasButton(*game, "claimAll")) << "Two checkpoints are reached and not claimed.";
    EXPECT_FALSE(HasButton(*game, "continue")) << "Continue would leave the team's chests behind.";

    // Both chests, one after the other, and then the player's own for the second place among those who brought
    // flowers, behind the team mate.
    game->Press("TeamEventUI/claimAll");
    std::vector<std::string> paid, ends;
    for (int step = 0; step < 30 && paid.size() < 4; ++step) {
        game->Try("tap ChestRewards/claimButton");
        game->Do("wait 1");
        const Json answer = game->Do("events");
        for (const Json& event : answer["events"].Items()) {
            const Json& data = event["data"];
            if (event["name"] == "resource_flow" && data["item_type"] == "TeamGardening")
                paid.push_back(fmt::format("{} {}", data["flow_amount"].AsInt(), data["item_id"].AsString()));
            if (event["name"] == "live_ops_event_ended" && data["event_name"] == "TeamGardening")
                for (const Json& reward : data["rewards_granted"].Items())
                    ends.push_back(fmt::format("{} coins {} boosters {} minutes", reward["coins_granted"].AsInt(),
                                               reward["booster_granted"].AsInt(),
                                               reward["time_limited_hearts_granted"].AsInt()));
        }
    }
    EXPECT_THAT(paid, testing::ElementsAre("50 coins", "30 lives_unlimited", "100 coins", "2 magnet"));
    // One end record, which lists what the event pays: the two chests, and the contributor's two boosters.
    EXPECT_THAT(ends, testing::ElementsAre("50 coins 0 boosters 0 minutes", "100 coins 0 boosters 30 minutes",
                                           "0 coins 2 boosters 0 minutes"));
    EXPECT_THAT(game->Errors(), testing::IsEmpty());
}

TEST_F(TeamEventJourney, ATeamThatGrowsWhileThePlayerPlaysMayJoinTheBattleAtTheNextHome) {
    const auto game = Launch(Friday);
    FoundTeam(*game);
    Settle(*game);

    // Sixteen players join the team on the services while the game runs; the game learns of it from nobody.
    const std::vector<std::string> teams = Services().TeamLines();
    ASSERT_EQ(teams.size(), 1u);
    Services().AddTeamMembers(teams[0].substr(0, teams[0].find(' ')), 16);
    // The next home calls the team to the battle at once: its walk-through stops the level's run at its badge.
    game->Try("advance 1");
    for (int step = 0; step < 4 && !HasButton(*game, "startButton"); ++step) {
        game->Try("tap TeamBattleBadge");
        game->Do("wait 1");
        ASSERT_FALSE(game->ShowsText("Your team needs 10 members to join this event."));
    }
    EXPECT_TRUE(HasButton(*game, "startButton")) << "The battle's onboarding opens.";
    EXPECT_THAT(game->Errors(), testing::IsEmpty());
}

/// What the team event and the team battle paid, and the start and end records of each of their instances.
struct TeamEventsPaid {
    std::vector<std::string> Paid;
    std::map<std::string, int> Started, Ended;

    void Take(DrivenGame& game) {
        const Json answer = game.Do("events");
        for (const Json& event : answer["events"].Items()) {
            const Json& data = event["data"];
            const std::string& name = event["name"].AsString();
            if (name == "resource_flow" && data["flow_type"] == "Source" &&
                (data["item_type"] == "TeamGardening" || data["item_type"] == "TeamBattle"))
                Paid.push_back(fmt::format("{} {} {}", data["item_type"].AsString(), data["flow_amount"].AsInt(),
                                           data["item_id"].AsString()));
            if (!data["event_id"].IsString()) continue;
            if (name == "live_ops_event_started") ++Started[data["event_id"].AsString()];
            if (name == "live_ops_event_ended") ++Ended[data["event_id"].AsString()];
        }
    }

    /// The count of the records whose instance's id begins so.
    static int Of(const std::map<std::string, int>& records, std::string_view instance) {
        int count = 0;
        for (const auto& [id, times] : records)
            if (id.starts_with(instance)) count += times;
        return count;
    }
};

/// Takes every claim that shows, and those that their chests show after them; with `join`, also every way into an
/// event.
void ClaimWhatShows(DrivenGame& game, bool join = false) {
    for (int step = 0; step < 16; ++step) {
        std::string next;
        const Json ui = game.Do("ui");
        for (const Json& button : ui["buttons"].Items()) {
            const std::string& name = button.AsString();
            const bool in = name.starts_with("join") || name.starts_with("start") || name.starts_with("gotIt") ||
                            name.starts_with("continue");
            if (name.starts_with("claim") || (join && in)) next = name;
        }
        if (next.empty()) return;
        game.Try("tap " + next);
        game.Do("wait 1.5");
    }
}

/// The team event's screen and the battle's page, opened from their badges, hand over whatever they offer, and with
/// `join` the player takes part in whatever they call to.
void ClaimWhatTheTeamsEventsOffer(DrivenGame& game, bool join = false) {
    for (const char* badge : {"TeamEventButton", "TeamBattleBadge"}) {
        game.CloseOthersUntil("playButton");
        if (!HasButton(game, badge)) continue;
        game.Try(fmt::format("tap {}", badge));
        // A page's claim waits for its boards to come in.
        game.Do("wait 3");
        ClaimWhatShows(game, join);
        game.CloseOthersUntil("playButton");
    }
}

/// A clock a year ahead of the player's Friday, at which the week's team event and battle are both over: on a Sunday
/// the battle of that weekend runs and the team event pauses, on a Wednesday the other way round.
struct ClockAhead {
    const char* Name;
    const char* Clock;
};

const ClockAhead ClocksAhead[] = {{"OnASunday", "2028-01-09T12:00:00Z"}, {"OnAWednesday", "2028-01-12T12:00:00Z"}};

class TeamEventsOnAClockAhead : public TeamEventJourney, public testing::WithParamInterface<ClockAhead> {};

TEST_P(TeamEventsOnAClockAhead, AnEndSeenThereIsNeitherJoinedNorPaidAgainOnceTheClockIsBack) {
    // This week's instances: the team event from Monday 4 January, the battle from Friday 8 January.
    constexpr std::string_view Event = "TeamGardening_27-01-04", Battle = "TB-2027010808";
    // The battle's ladder pays coins alone here, and the treasure hunt and the daily gifts are left out. A timer
    // granted on the clock ahead, as a booster's from a level, is refused by the services' sync once the clock is
    // back: that is a matter of the timers, so this journey leaves the errors that it logs to their own tests.
    const std::vector<std::string> battle{
        "--remote",
        "TEAM_BATTLE_MIN_TEAM_MEMBERS=1",
        "--remote",
        "LADDER_ENABLED=false",
        "--remote",
        "DAILY_REWARD_ENABLED=false",
        "--remote",
        R"(TEAM_BATTLE_PROGRESSION_STEPS="[{\"step\":1,\"xp_required\":5,\"rewards\":[{\"Type\":\"Coin\",\"Quantity\":20}]},)"
        R"({\"step\":2,\"xp_required\":10,\"rewards\":[{\"Type\":\"Coin\",\"Quantity\":100}]}]")"};
    TeamEventsPaid seen;
    {
        // A team of one takes part in both on Friday, past the event's first checkpoint and the battle's first step.
        const auto game = Launch("2027-01-08T09:00:00Z", battle);
        FoundTeamAndJoinTheBattle(*game);
        game->Do("reseed");
        game->Do("advance 8");
        seen.Take(*game);
        game->Quit();
    }
    {
        // The clock runs a year ahead: both are over, and what their ends pay is claimed.
        const auto game = Launch(GetParam().Clock, battle);
        ClaimWhatTheTeamsEventsOffer(*game);
        // The team event's end shows on the screen that opens after the next level won.
        PlayOnToTheEventsScreen(*game);
        game->Do("wait 3");
        ClaimWhatShows(*game);
        // The player plays on there for a while.
        for (int level = 0; level < 2; ++level) {
            ClaimWhatTheTeamsEventsOffer(*game);
            game->WinALevel();
        }
        ClaimWhatTheTeamsEventsOffer(*game);
        seen.Take(*game);
        game->Quit();
    }
    ASSERT_EQ(TeamEventsPaid::Of(seen.Ended, Event), 1) << "the event ends on the clock ahead";
    ASSERT_EQ(TeamEventsPaid::Of(seen.Ended, Battle), 1) << "the battle ends on the clock ahead";
    for (const char* kind : {"TeamGardening", "TeamBattle"})
        ASSERT_TRUE(std::ranges::any_of(seen.Paid, [&](const std::string& paid) { return paid.starts_with(kind); }))
            << kind << " paid nothing: " << testing::PrintToString(seen.Paid);
    const std::vector<std::string> paid = seen.Paid;

    // The clock is set right, in both windows again, and then past both ends: a keen player plays on and claims
    // whatever is offered, and neither instance is joined or paid a second time.
    const auto playOn = [&](const char* clock) {
        SCOPED_TRACE(clock);
        const auto game = Launch(clock, battle);
        ClaimWhatTheTeamsEventsOffer(*game, true);
        game->Do("reseed");
        game->Do("advance 3");
        ClaimWhatTheTeamsEventsOffer(*game, true);
        seen.Take(*game);
        game->Quit();
    };
    playOn("2027-01-08T12:00:00Z");
    playOn("2027-01-11T09:00:00Z");
    EXPECT_EQ(seen.Paid, paid);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, Event), 1) << testing::PrintToString(seen.Started);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, Battle), 1) << testing::PrintToString(seen.Started);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Ended, Event), 1);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Ended, Battle), 1);

    // Nor does what the player joined on the clock ahead keep them out of either event's next instance.
    playOn("2027-01-15T09:00:00Z");
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, "TeamGardening_27-01-11"), 1) << testing::PrintToString(seen.Started);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, "TB-2027011508"), 1) << testing::PrintToString(seen.Started);
}

INSTANTIATE_TEST_SUITE_P(Clock, TeamEventsOnAClockAhead, testing::ValuesIn(ClocksAhead),
                         [](const testing::TestParamInfo<ClockAhead>& info) { return std::string(info.param.Name); });

/// A team of one joins the team event and the battle on a Friday a year ahead; the clock set right lets the event go
/// and sets the battle aside, and once the clock is a year ahead again the player joins both once more. Each instance
/// sends one start, however often it is joined.
TEST_F(TeamEventJourney, AnEventLetGoAndABattleSetAsideStartOnceWhenJoinedAgain) {
    constexpr std::string_view Event = "TeamGardening_28-01-03", Battle = "TB-2028010708";
    const std::vector<std::string> battle{"--remote", "TEAM_BATTLE_MIN_TEAM_MEMBERS=1", "--remote",
                                          "LADDER_ENABLED=false", "--remote", "DAILY_REWARD_ENABLED=false"};
    TeamEventsPaid seen;
    const auto playOn = [&](const char* clock) {
        SCOPED_TRACE(clock);
        const auto game = Launch(clock, battle);
        ClaimWhatTheTeamsEventsOffer(*game, true);
        game->Do("reseed");
        game->Do("advance 2");
        ClaimWhatTheTeamsEventsOffer(*game, true);
        seen.Take(*game);
        game->Quit();
    };
    {
        const auto game = Launch("2028-01-07T09:00:00Z", battle);
        FoundTeamAndJoinTheBattle(*game);
        game->Do("reseed");
        game->Do("advance 2");
        seen.Take(*game);
        game->Quit();
    }
    ASSERT_EQ(TeamEventsPaid::Of(seen.Started, Event), 1) << testing::PrintToString(seen.Started);
    ASSERT_EQ(TeamEventsPaid::Of(seen.Started, Battle), 1) << testing::PrintToString(seen.Started);
    playOn("2027-01-08T12:00:00Z");
    playOn("2028-01-07T12:00:00Z");
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, Event), 1) << testing::PrintToString(seen.Started);
    EXPECT_EQ(TeamEventsPaid::Of(seen.Started, Battle), 1) << testing::PrintToString(seen.Started);
    for (const auto& [id, count] : seen.Started)
        EXPECT_EQ(count, 1) << id << " started twice";
    // Each battle joined counts once among those played, however often it is joined.
    const auto battles =
        std::ranges::count_if(seen.Started, [](const auto& started) { return started.first.starts_with("TB-"); });
    EXPECT_EQ(ReadSave(Device(), "TeamBattleState.save")["TotalEventsPlayed"], Json(int(battles)))
        << testing::PrintToString(seen.Started);
}

/// A wide window's page column is short: while the team event's bar shows, the chat between it and the request for
/// lives still shows two messages whole.
TEST(TeamEventJourneyChat, AWideWindowShowsTwoWholeMessagesBetweenTheEventsBarAndTheLivesBar) {
    const TempFolder folder;
    Driver driver(HostOptions::Parse({"--data-dir", folder.Path().string(), "--clock", Friday, "--size", "1280x720",
                                      "--remote", "STRIKE_RUSH_ENABLED=false", "--remote",
                                      "STAR_TOURNAMENT_ENABLED=false", "--remote", "CLASSIC_RACE_ENABLED=false",
                                      "--remote", "SEASON_PASS_ENABLED=false", "--remote", "IS_ENABLED=false"},
                                     HostOptions::Program::Tool));
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    ASSERT_TRUE(run("until playing"));
    ASSERT_TRUE(run("skip 25"));
    ASSERT_TRUE(run("until home"));
    if (run("until DailyRewardsPanel 5")) {
        run("tap day1");
        run("tap DailyRewardsPanel/closeButton");
    }
    if (run("until disableButton 5")) run("tap disableButton");
    for (int step = 0; step < 8 && run("until closeButton 2"); ++step)
        run("tap closeButton");
    for (const char* command :
         {"until teamsTab 10", "tap teamsTab", "until createButton 10", "tap createButton", "until TeamCreate/name 10",
          "tap TeamCreate/name", "type Garden", "tap TeamCreate/createButton", "until askOn"})
        ASSERT_TRUE(run(command)) << command;
    // The team joins the event through its badge at home, its invitation and its lesson first.
    ASSERT_TRUE(run("tap homeTab"));
    ASSERT_TRUE(run("until TeamEventButton 20"));
    bool open = false;
    for (int step = 0; step < 10 && !(open = run("until TeamEventUI 1")); ++step)
        if (!run("tap joinButton") && !run("tap gotItButton")) run("tap TeamEventButton");
    ASSERT_TRUE(open);
    ASSERT_TRUE(run("wait 2"));
    ASSERT_TRUE(run("tap TeamEventUI/closeButton"));
    for (const char* command : {"wait 1", "tap teamsTab", "until askOn"})
        ASSERT_TRUE(run(command)) << command;
    for (const char* line : {"Who plays the garden levels tonight? I have three boosters left for them.",
                             "Me! Save a life for me, please.", "See you on level 22!"}) {
        ASSERT_TRUE(run("tap chat/bar/input"));
        ASSERT_TRUE(run(std::string("type ") + line));
        ASSERT_TRUE(run("key Enter"));
        ASSERT_TRUE(run("wait 1"));
    }
    ASSERT_TRUE(run("wait 2"));

    const Ref<UITeam> page = Node::FindFirst<UITeam>();
    ASSERT_TRUE(page);
    const std::function<Ref<Node>(const Ref<Node>&, std::string_view)> find = [&](const Ref<Node>& node,
                                                                                  std::string_view name) {
        for (const Ref<Node>& child : node->Children()) {
            if (!child->IsActive()) continue;
            if (child->Name() == name) return child;
            if (Ref<Node> found = find(child, name)) return found;
        }
        return Ref<Node>{};
    };
    const Ref<Node> chat = find(page->GetNode(), "chat");
    ASSERT_TRUE(chat);
    const Ref<Node> bar = find(chat, "teamEvent");
    const Ref<Node> ask = find(chat, "ask");
    const Ref<Node> list = find(chat, "list");
    ASSERT_TRUE(bar) << "the team event's bar shows over the chat";
    ASSERT_TRUE(ask && list);
    const Rect above = RectTransform::Of(bar)->WorldRect();
    const Rect below = RectTransform::Of(ask)->WorldRect();
    const Rect view = RectTransform::Of(list)->WorldRect();
    // The room that the chat has: inside its list, and clear of the bar and of the lives bar, whichever way up.
    const float low = std::max({std::min(above.Max().y, below.Max().y), view.y});
    const float high = std::min({std::max(above.y, below.y), view.Max().y});
    int whole = 0;
    for (const Ref<UITeamChat>& message : Node::FindAll<UITeamChat>()) {
        const Rect box = RectTransform::Of(message->GetNode())->WorldRect();
        if (box.y >= low - 0.5f && box.Max().y <= high + 0.5f) ++whole;
    }
    EXPECT_GE(whole, 2) << "room " << low << " to " << high;
    EXPECT_THAT(driver.Execute("ui")["problems"].Items(), testing::IsEmpty());
}

} // namespace
} // namespace pitfold
