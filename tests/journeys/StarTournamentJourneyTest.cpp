#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "core/data/Fields.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

std::filesystem::path SaveFile(const std::filesystem::path& folder, std::string_view name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) return entry.path();
    throw std::runtime_error(fmt::format("no {} in {}", name, folder.string()));
}

Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}), file.string());
}

/// The text of a field, or nothing when it is not a text.
std::string Text(const Json& value) {
    return value.IsString() ? value.AsString() : "";
}

/// New accounts are called "Player 123"; the opponents are not.
bool IsPlayer(const Json& participant) {
    return participant["Nickname"].AsString().starts_with("Player ");
}

/// Gives the player the score of the opponent in third place, which the tie puts the player ahead of. The opponents are
/// taken to have been seen `minutesAfterEnd` after the end, so that they score nothing more before the board is read.
void TieWithThirdPlace(const std::filesystem::path& folder, int minutesAfterEnd) {
    const std::filesystem::path file = SaveFile(folder, "PlayFabSocialEventsState.save");
    Json saved = Read(file);
    Json& event = saved.Edit("EventsData").Edit("StarTournament");
    std::vector<int> opponents;
    for (const Json& participant : event["PlayersData"].Items())
        if (!IsPlayer(participant)) opponents.push_back(participant["Score"].AsInt());
    std::ranges::sort(opponents, std::greater<>());
    const int third = opponents.at(2);
    const int64_t seen = event["EndDate"].AsInt64() + int64_t(minutesAfterEnd) * 60 * 10'000'000;
    Json players = Json::Array();
    for (Json participant : event["PlayersData"].Items()) {
        participant.Set("LastConnexion", seen);
        if (IsPlayer(participant)) participant.Set("Score", third);
        players.Add(std::move(participant));
    }
    event.Set("PlayersData", std::move(players));
    event.Set("LocalPlayerScore", third);
    event.Set("LastUpdate", seen);
    std::ofstream(file) << saved.Dump();
}

class StarTournamentJourney : public EngineTest {
protected:
    DrivenGame& StartAt(std::string clock, const std::vector<std::string>& more = {}) {
        Game.reset();
        // Opponents that score by the hour keep to the scores that the test gives them. The daily rewards' first day,
        // the question about notifications that comes with them and the question whether the player enjoys the game
        // each take the whole of a home visit when they come: they stay out of the way.
        std::vector<std::string> options{"--clock",  std::move(clock), "--remote", "NEWSTARBOTS_ENABLED=false",
                                         "--remote", "RATING_POPUP_ENABLED=false", "--remote",
                                         "DAILY_REWARD_ENABLED=false"};
        options.insert(options.end(), more.begin(), more.end());
        return Game.emplace(DataFolder(), std::move(options));
    }

    /// From a first start, wins the levels up to the tournament's and answers its invitation with `button`.
    static void AnswerTheFirstInvitation(DrivenGame& game, const std::string& button) {
        game.Do("until playing");
        game.Do("skip 29");
        game.Do("until StarTournamentPopUp");
        game.Do("wait 2");
        if (game.Do("ui")["buttons"].Dump().find("disableButton") != std::string::npos) game.Press("disableButton");
        game.Press(button);
        game.Do("wait 2");
    }

    /// The star tournament's records that this start of the game has sent since the last look, by their name and the
    /// tournament's id.
    static std::map<std::string, std::map<std::string, int>> Sent(DrivenGame& game) {
        std::map<std::string, std::map<std::string, int>> sent;
        const Json answer = game.Do("events");
        for (const Json& event : answer["events"].Items())
            if (Text(event["data"]["event_name"]) == "StarTournament")
                ++sent[event["name"].AsString()][Text(event["data"]["event_id"])];
        return sent;
    }

    /// The start and end records of each tournament, by its id, over several starts of the game.
    struct Records {
        std::map<std::string, int> Started, Ended;

        /// Counts what `game` sent since the last look, and expects it to have logged no error.
        void Take(DrivenGame& game) {
            auto sent = Sent(game);
            for (const auto& [id, count] : sent["live_ops_event_started"])
                Started[id] += count;
            for (const auto& [id, count] : sent["live_ops_event_ended"])
                Ended[id] += count;
            EXPECT_THAT(game.Errors(), IsEmpty());
        }
        /// No tournament ended without its start, or twice.
        void ExpectEachEndedOnce() const {
            for (const auto& [id, count] : Ended)
                EXPECT_EQ(count, Started.contains(id) ? Started.at(id) : 0) << id << " ended without its start, or twice";
        }
    };

    std::optional<DrivenGame> Game;
};

TEST_F(StarTournamentJourney, AtLevelThirtyFiftyPlayersRaceAndThirdPlacePaysItsPrizeAndRaisesTheDifficulty) {
    DrivenGame& first = StartAt("2027-01-04T10:00:00Z");
    first.Do("until playing");
    first.Do("skip 29");
    first.Do("until StarTournamentPopUp");
    first.Do("wait 2");
    // Past level 10 the game asks once about notifications.
    if (first.Do("ui")["buttons"].Dump().find("disableButton") != std::string::npos) first.Press("disableButton");
    first.Press("startButton");
    // The invitation came with home's first checks, which the level's start waits for rather than drops.
    EXPECT_TRUE(first.Try("until StartGame 5")["ok"].AsBool()) << "the start leads to the level's start";
    first.Do("wait 2");
    first.Do("key Escape");
    first.Do("wait 1");
    first.Press("StarTournamentButton");
    first.Do("until StarTournamentLeaderboard");
    const Json board = first.Do("ui");
    EXPECT_THAT(board["problems"].Items(), IsEmpty());

    // The board opens on the player's place, far down it. Scrolled up to the top, a copy of the row stays pinned at
    // the foot; in view, the real row is shown alone.
    first.Do("wait 3");
    const auto playerRows = [&first] {
        const Json texts = first.Do("ui")["texts"];
        return std::ranges::count_if(texts.Items(),
                                     [](const Json& text) { return text.AsString().starts_with("Player "); });
    };
    EXPECT_EQ(playerRows(), 1) << "the real row alone";
    for (int swipe = 0; swipe < 6; ++swipe)
        first.Do("swipe 270 300 270 900");
    first.Do("wait 2");
    EXPECT_EQ(playerRows(), 1) << "the pinned copy";
    EXPECT_THAT(first.Errors(), IsEmpty());
    first.Quit();
    EXPECT_EQ(
        Read(SaveFile(DataFolder(), "PlayFabSocialEventsState.save"))["EventsData"]["StarTournament"]["PlayersData"]
            .Items()
            .size(),
        50u);

    // Monday's tournament ends at 08:00 on the Wednesday; the first start after it brings the opponents to their final
    // scores.
    StartAt("2027-01-06T09:00:00Z").Do("until home");
    Game->Do("wait 3");
    Game->Quit();
    TieWithThirdPlace(DataFolder(), 80);
    const Json playerBefore = Read(SaveFile(DataFolder(), "PlayerState.save"));

    DrivenGame& after = StartAt("2027-01-06T09:05:00Z");
    after.Do("start");
    ASSERT_EQ(after.Do("play")["phase"], "won");
    after.PageOnToHome();
    after.Do("until StarTournamentLeaderboard");
    after.Do("wait 2");
    EXPECT_TRUE(after.ShowsText("You ranked at place 3! Congratulation!"));
    const int coins = after.State()["coins"].AsInt();
    after.Press("StarTournamentLeaderboard/claimButton");
    after.Do("wait 1");
    EXPECT_EQ(after.State()["coins"].AsInt() - coins, 100);
    // The tournament's end is reported once, at the claim, and says that the place's prize was paid.
    std::vector<Json> ended;
    for (const Json& record : after.TakeEvents("live_ops_event_ended"))
        if (record["event_name"].AsString() == "StarTournament") ended.push_back(record);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["leaderboard_place"].AsInt(), 3);
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 1);
    ASSERT_EQ(ended[0]["rewards_granted"].Size(), 1u);
    EXPECT_TRUE(ended[0]["rewards_granted"][0]["claimed"].AsBool());
    after.Do("wait 8");
    EXPECT_THAT(after.Errors(), IsEmpty());
    after.Quit();

    // The claim pays the rest of the place's prize too: a Lightning, a Chrono and an hour of unlimited lives.
    const Json playerAfter = Read(SaveFile(DataFolder(), "PlayerState.save"));
    for (const char* booster : {"Lightning", "Chrono"})
        EXPECT_EQ(
            playerAfter["BonusInventory"][booster].Int64Or(0) - playerBefore["BonusInventory"][booster].Int64Or(0), 1)
            << booster;
    const DateTime unlimitedUntil = FromJson<DateTime>(playerAfter["UnlimitedLivesTimer"]);
    EXPECT_GE(unlimitedUntil, DateTime::Utc(2027, 1, 6, 10, 5));
    EXPECT_LT(unlimitedUntil, DateTime::Utc(2027, 1, 6, 10, 35));

    const Json tournament = Read(SaveFile(DataFolder(), "StarTournamentState.save"));
    EXPECT_EQ(tournament["NextDifficultyIndex"].AsInt(), 1);
    EXPECT_EQ(tournament["LastTournamentRank"].AsInt(), 3);
}

/// A player who reaches the tournament's level with the last win of a Monday evening, and comes back the next morning:
/// the tournament joined that evening is still running, and counts the morning's stars.
TEST_F(StarTournamentJourney, ATournamentJoinedAtTheEndOfAnEveningCountsTheNextMorningsLevels) {
    DrivenGame& evening = StartAt("2027-01-04T19:00:00Z");
    evening.Do("until playing");
    evening.Do("skip 29");
    evening.Do("until StarTournamentPopUp");
    evening.Do("wait 2");
    if (evening.Do("ui")["buttons"].Dump().find("disableButton") != std::string::npos) evening.Press("disableButton");
    evening.Press("startButton");
    evening.Do("wait 2");
    evening.Do("key Escape");
    evening.Do("wait 1");
    std::string joined;
    for (const Json& record : evening.TakeEvents("live_ops_event_started"))
        if (record["event_name"].AsString() == "StarTournament") joined = record["event_id"].AsString();
    ASSERT_FALSE(joined.empty());

    // The game is put away for the night, and the morning's session wins two levels.
    evening.Do("away 50400");
    evening.Do("advance 2");
    int counted = 0;
    const Json records = evening.Do("events");
    for (const Json& event : records["events"].Items()) {
        const Json& data = event["data"];
        if (Text(data["event_name"]) != "StarTournament") continue;
        if (event["name"].AsString() == "live_ops_event_ended")
            EXPECT_NE(Text(data["event_id"]), joined) << "the evening's tournament ended before the morning";
        if (event["name"].AsString() == "live_ops_event_progress" && Text(data["event_id"]) == joined)
            counted += data["points_earned"].AsInt();
    }
    EXPECT_GT(counted, 0) << "the morning's levels earned nothing in the tournament joined the evening before";
    EXPECT_THAT(evening.Errors(), IsEmpty());
}

/// A player who comes to a Monday's tournament at level 60, with every other event of the day and home's popups taking
/// their turns: its board may show before its invitation, and its stars count at once. The tournament reports its start
/// once, before its first progress, under the id that its progress goes under.
TEST_F(StarTournamentJourney, ATournamentJoinedFromItsBoardReportsItsStartOnceBeforeItsProgress) {
    DrivenGame& game = Game.emplace(DataFolder(), std::vector<std::string>{"--clock", "2025-06-16T10:00:00Z"});
    game.Do("until playing");
    game.Do("skip 59");
    game.Do("until home");
    game.Do("advance 4");
    std::vector<std::string> records;
    const Json answer = game.Do("events");
    for (const Json& event : answer["events"].Items())
        if (Text(event["data"]["event_name"]) == "StarTournament" && event["name"].AsString() != "menu_closed")
            records.push_back(event["name"].AsString() + " " + Text(event["data"]["event_id"]));
    const std::string id = "StarTournament_25-06-16_attempt_1";
    ASSERT_TRUE(std::ranges::count(records, "live_ops_event_progress " + id) > 0) << testing::PrintToString(records);
    EXPECT_EQ(std::ranges::count(records, "live_ops_event_started " + id), 1) << testing::PrintToString(records);
    const auto started = std::ranges::find(records, "live_ops_event_started " + id);
    EXPECT_LT(started, std::ranges::find(records, "live_ops_event_progress " + id)) << testing::PrintToString(records);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// A tournament whose start went ends with one end record however it ends: unclaimed once its reward has waited its
/// scenes out, unjoined with its invitation closed, or begun on a clock a year ahead and put right, when it has waited
/// aside until the clock came to it. The local services' windows run from Monday 08:00 to the Wednesday.
TEST_F(StarTournamentJourney, EachTournamentWhoseStartWentSendsOneEndRecordHoweverItEnds) {
    struct Case {
        const char* Name;
        const char* Clock;
        /// The invitation's button that the player presses.
        const char* Answer;
        /// Levels won before leaving.
        int Levels;
        /// The starts after it.
        std::vector<const char*> Back;
        std::vector<std::string> Remote;
    };
    const Case cases[] = {
        {"unclaimed",
         "2027-01-04T09:00:00Z",
         "startButton",
         1,
         {"2027-01-06T09:00:00Z", "2027-01-06T09:00:00Z"},
         {"--remote", "STAR_TOURNAMENT_AUTOMATIC_REWARD=false", "--remote",
          "STAR_TOURNAMENT_NO_AUTOMATIC_REWARD_ICON_DISAPPEARS=1"}},
        {"not joined", "2027-01-04T09:00:00Z", "closeButton", 0, {"2027-01-06T09:00:00Z", "2027-01-06T09:00:00Z"}, {}},
        {"set aside",
         "2028-01-03T09:00:00Z",
         "startButton",
         0,
         {"2027-01-04T09:00:00Z", "2027-01-04T09:00:00Z", "2028-01-05T09:00:00Z"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        std::map<std::string, int> started, ended;
        const auto take = [&](DrivenGame& game) {
            auto sent = Sent(game);
            for (const auto& [id, count] : sent["live_ops_event_started"])
                started[id] += count;
            for (const auto& [id, count] : sent["live_ops_event_ended"])
                ended[id] += count;
        };
        std::vector<std::string> options = {"--remote", "NEWSTARBOTS_ENABLED=false",
                                            "--remote", "RATING_POPUP_ENABLED=false",
                                            "--remote", "DAILY_REWARD_ENABLED=false"};
        options.insert(options.end(), c.Remote.begin(), c.Remote.end());
        const auto at = [&](const char* clock) {
            std::vector<std::string> clocked = options;
            clocked.insert(clocked.end(), {"--clock", clock});
            return std::make_unique<DrivenGame>(folder.Path(), clocked);
        };
        {
            const auto game = at(c.Clock);
            AnswerTheFirstInvitation(*game, c.Answer);
            game->Do("key Escape");
            game->Do("wait 1");
            if (c.Levels > 0) game->Do(fmt::format("advance {}", c.Levels));
            game->Do("wait 3");
            take(*game);
            EXPECT_THAT(game->Errors(), IsEmpty());
            game->Quit();
        }
        const std::string id =
            fmt::format("StarTournament_{}_attempt_1", DateTime::Parse(c.Clock).ToString("yy-MM-dd"));
        ASSERT_EQ(started[id], 1) << testing::PrintToString(started);
        for (const char* back : c.Back) {
            const auto game = at(back);
            game->Do("until home");
            game->Do("advance 2");
            game->Do("wait 3");
            take(*game);
            EXPECT_THAT(game->Errors(), IsEmpty());
            game->Quit();
        }
        EXPECT_EQ(started[id], 1) << testing::PrintToString(started);
        EXPECT_EQ(ended[id], 1) << testing::PrintToString(ended);
        for (const auto& [other, count] : ended)
            EXPECT_EQ(count, started[other]) << other << " ended without its start, or twice";
    }
}

/// A tournament joined on the right clock, with a start on a clock moved far between two on the right clock: that
/// start plays its own clock's tournament, and back on the right clock the real one is there with its stars, starts no
/// second time and ends once. Set back more than two weeks before its day, it waits aside until the clock comes back to
/// it; a year ahead, it is over there and ends there, and the right clock begins no other tournament of its window.
TEST_F(StarTournamentJourney, ATournamentOfTheRightClockComesBackWithItsStarsAfterAStartOnAClockMovedFar) {
    struct Case {
        const char* Name;
        const char* Moved;
        /// Whether the real tournament is still running when the right clock comes back.
        bool RunsOn;
    };
    const Case cases[] = {
        {"back 15 days", "2026-12-20T10:00:00Z", true},
        {"back two months", "2026-11-04T10:00:00Z", true},
        {"ahead a year", "2028-01-04T10:00:00Z", false},
    };
    const std::string id = "StarTournament_27-01-04_attempt_1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        std::map<std::string, int> started, ended;
        const auto at = [&](const char* clock) {
            return std::make_unique<DrivenGame>(
                folder.Path(),
                std::vector<std::string>{"--clock", clock, "--remote", "NEWSTARBOTS_ENABLED=false", "--remote",
                                         "RATING_POPUP_ENABLED=false", "--remote", "DAILY_REWARD_ENABLED=false"});
        };
        const auto play = [&](const char* clock, int levels) {
            const auto game = at(clock);
            game->Do("until home");
            game->Do(fmt::format("advance {}", levels));
            game->Do("wait 3");
            auto sent = Sent(*game);
            for (const auto& [instance, count] : sent["live_ops_event_started"])
                started[instance] += count;
            for (const auto& [instance, count] : sent["live_ops_event_ended"])
                ended[instance] += count;
            EXPECT_THAT(game->Errors(), IsEmpty()) << clock;
            game->Quit();
        };
        // The player's stars on the board saved last, and the end of the tournament that it belongs to.
        const auto board = [&] {
            const Json event =
                Read(SaveFile(folder.Path(), "PlayFabSocialEventsState.save"))["EventsData"]["StarTournament"];
            int stars = -1;
            for (const Json& participant : event["PlayersData"].Items())
                if (IsPlayer(participant)) stars = participant["Score"].AsInt();
            return std::pair(stars, event["EndDate"].Int64Or(0));
        };
        {
            const auto first = at("2027-01-04T10:00:00Z");
            AnswerTheFirstInvitation(*first, "startButton");
            first->Do("key Escape");
            first->Do("wait 1");
            first->Do("advance 2");
            first->Do("wait 3");
            auto sent = Sent(*first);
            for (const auto& [instance, count] : sent["live_ops_event_started"])
                started[instance] += count;
            first->Quit();
        }
        ASSERT_EQ(started[id], 1);
        const auto [stars, end] = board();
        ASSERT_GT(stars, 0);
        const auto begun = [&] {
            return Read(SaveFile(folder.Path(), "StarTournamentState.save"))["TournamentBegunAt"];
        };
        const Json begunFirst = begun();

        play(c.Moved, 2);
        play("2027-01-04T12:00:00Z", 2);
        if (c.RunsOn) {
            const auto [starsBack, endBack] = board();
            EXPECT_EQ(begun(), begunFirst) << "the real tournament is back, not begun again";
            EXPECT_EQ(endBack, end);
            EXPECT_GT(starsBack, stars) << "with its stars, and those of the levels won since";
        }
        // Its window is over on the Wednesday, whose first level takes its result.
        play("2027-01-06T09:00:00Z", 2);
        EXPECT_EQ(started[id], 1) << testing::PrintToString(started);
        EXPECT_EQ(ended[id], 1) << testing::PrintToString(ended);
        for (const auto& [other, count] : ended)
            EXPECT_EQ(count, started[other]) << other << " ended without its start, or twice";
    }
}

/// A copy that an earlier build uploaded holds the tournament's event with its dates and the player's score, but not its
/// board, which that build kept on the device. Come down so, the tournament runs on: it begins no second time, keeps
/// the player's stars on a board made again around them, with the opponents of the tier that its start chose, and ends
/// once. Both kinds of opponents: those drawn from archetypes, and those that play sessions by the hour.
TEST_F(StarTournamentJourney, ATournamentThatCameDownWithoutItsBoardRunsOnWithThePlayersStars) {
    struct Case {
        const char* Name;
        std::vector<std::string> Remote;
    };
    const Case cases[] = {
        {"archetype opponents", {"--remote", "NEWSTARBOTS_ENABLED=false"}},
        {"session opponents", {"--remote", "NEWSTARBOTS_ENABLED=true"}},
    };
    const std::string id = "StarTournament_27-01-04_attempt_1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        Records records;
        const auto at = [&](const char* clock) {
            std::vector<std::string> options{"--clock", clock, "--remote", "RATING_POPUP_ENABLED=false", "--remote",
                                             "DAILY_REWARD_ENABLED=false"};
            options.insert(options.end(), c.Remote.begin(), c.Remote.end());
            return std::make_unique<DrivenGame>(folder.Path(), options);
        };
        {
            const auto first = at("2027-01-04T10:00:00Z");
            AnswerTheFirstInvitation(*first, "startButton");
            first->Do("key Escape");
            first->Do("wait 1");
            first->Do("advance 2");
            first->Do("wait 3");
            records.Take(*first);
            first->Quit();
        }
        ASSERT_EQ(records.Started[id], 1);
        const std::filesystem::path events = SaveFile(folder.Path(), "PlayFabSocialEventsState.save");
        const std::filesystem::path tournament = SaveFile(folder.Path(), "StarTournamentState.save");
        // A first place in the tournament before, which moved the opponents' tier up once at this one's start.
        Json before = Read(tournament);
        before.Set("LastTournamentRank", 1);
        std::ofstream(tournament) << before.Dump();
        // The event as that build sent it up, and as it comes down: everything but its participants.
        Json saved = Read(events);
        Json& event = saved.Edit("EventsData").Edit("StarTournament");
        int stars = -1;
        for (const Json& participant : event["PlayersData"].Items())
            if (IsPlayer(participant)) stars = participant["Score"].AsInt();
        ASSERT_GT(stars, 0);
        ASSERT_EQ(event["LocalPlayerScore"].AsInt(), stars);
        Json older = Json::Object();
        for (const auto& [name, value] : event.Members())
            if (name != "PlayersData") older.Set(name, value);
        event = std::move(older);
        std::ofstream(events) << saved.Dump();

        {
            const auto later = at("2027-01-04T12:00:00Z");
            later->Do("until home");
            later->Do("advance 2");
            later->Do("wait 3");
            records.Take(*later);
            later->Quit();
        }
        const Json after = Read(tournament);
        EXPECT_EQ(after["TournamentBegunAt"], before["TournamentBegunAt"]) << "not begun again";
        EXPECT_EQ(after["StarTournamentEndDate"], before["StarTournamentEndDate"]);
        EXPECT_EQ(after["LastTournamentDifficultyTiers"], before["LastTournamentDifficultyTiers"])
            << "the opponents' tier moved on again";
        const Json board = Read(events)["EventsData"]["StarTournament"]["PlayersData"];
        EXPECT_EQ(board.Size(), 50u) << "the board is made again";
        int starsAfter = -1;
        for (const Json& participant : board.Items())
            if (IsPlayer(participant)) starsAfter = participant["Score"].AsInt();
        EXPECT_GT(starsAfter, stars) << "with the player's stars, and those of the levels won since";

        {
            const auto wednesday = at("2027-01-06T09:00:00Z");
            wednesday->Do("until home");
            wednesday->Do("advance 2");
            wednesday->Do("wait 3");
            records.Take(*wednesday);
            wednesday->Quit();
        }
        EXPECT_EQ(records.Started[id], 1) << testing::PrintToString(records.Started);
        EXPECT_EQ(records.Ended[id], 1) << testing::PrintToString(records.Ended);
        records.ExpectEachEndedOnce();
    }
}

/// A clock that goes a year ahead and back twice: the right clock's tournament is seen through a year ahead, where
/// the year's own begins; back on the right clock that one waits aside, and comes back and ends on the clock a year
/// ahead, where the next one begins. The right clock's window, seen through the first time, begins no tournament again
/// the second time it is back, and every tournament sends its start and its end once.
TEST_F(StarTournamentJourney, AWindowSeenThroughBeginsNoTournamentAgainWhenTheClockGoesAheadAndBackTwice) {
    Records records;
    DrivenGame& first = StartAt("2027-01-04T10:00:00Z");
    AnswerTheFirstInvitation(first, "startButton");
    first.Do("key Escape");
    first.Do("wait 1");
    first.Do("advance 2");
    first.Do("wait 3");
    records.Take(first);
    first.Quit();
    const std::pair<const char*, int> starts[] = {{"2028-01-04T10:00:00Z", 3}, {"2027-01-04T12:00:00Z", 1},
                                                  {"2028-01-04T12:00:00Z", 1}, {"2028-01-06T09:00:00Z", 3},
                                                  {"2027-01-04T14:00:00Z", 2}};
    for (const auto& [clock, levels] : starts) {
        DrivenGame& game = StartAt(clock);
        game.Do("until home");
        game.Do(fmt::format("advance {}", levels));
        game.Do("wait 3");
        records.Take(game);
        game.Quit();
    }
    const std::string id = "StarTournament_27-01-04_attempt_1";
    EXPECT_EQ(records.Started[id], 1) << testing::PrintToString(records.Started);
    EXPECT_EQ(records.Ended[id], 1) << testing::PrintToString(records.Ended);
    EXPECT_EQ(records.Ended["StarTournament_28-01-04_attempt_1"], 1) << testing::PrintToString(records.Ended);
    records.ExpectEachEndedOnce();
}

/// Each start three weeks before the last sets the tournament of that one aside and plays its own, after a first start
/// a year ahead. The device keeps four aside: a fifth pushes out the one whose window stands furthest from the clock,
/// the year-ahead one, which ends then with its one end record; the others wait for their days without ending.
TEST_F(StarTournamentJourney, MoreTournamentsSetAsideThanAreKeptEndTheOneFurthestFromTheClockOnce) {
    const char* clocks[] = {"2028-01-03T10:00:00Z", "2027-03-01T10:00:00Z", "2027-02-08T10:00:00Z",
                            "2027-01-18T10:00:00Z", "2026-12-28T10:00:00Z", "2026-12-07T10:00:00Z"};
    Records records;
    for (const char* clock : clocks) {
        DrivenGame& game = StartAt(clock);
        if (clock == clocks[0]) {
            AnswerTheFirstInvitation(game, "startButton");
            game.Do("key Escape");
            game.Do("wait 1");
        } else {
            game.Do("until home");
        }
        game.Do("advance 1");
        game.Do("wait 3");
        SCOPED_TRACE(clock);
        records.Take(game);
        game.Quit();
    }
    EXPECT_EQ(records.Started.size(), std::size(clocks)) << testing::PrintToString(records.Started);
    for (const auto& [instance, count] : records.Started)
        EXPECT_EQ(count, 1) << instance;
    EXPECT_EQ(records.Ended, (std::map<std::string, int>{{"StarTournament_28-01-03_attempt_1", 1}}))
        << testing::PrintToString(records.Ended);
    const Json saved = Read(SaveFile(DataFolder(), "StarTournamentState.save"));
    EXPECT_EQ(saved["TournamentsSetAside"].Size(), 4u);
    // The one let go saw its window through nowhere: a clock that comes to it again may begin its tournament.
    EXPECT_EQ(saved["WindowsSeenThrough"].Size(), 0u) << saved["WindowsSeenThrough"].Dump();
}

/// Saves of versions that marked no start, or marked a tournament by its id alone, with a tournament running. One
/// whose invitation that version saw answered sent its start then, and sends none again; one whose invitation had not
/// closed, with the answer left by an earlier tournament's, and the second tournament of a day whose first had ended
/// under that same id, had sent none, and send theirs once with their progress.
TEST_F(StarTournamentJourney, ARunningTournamentOfAnOlderSaveSendsItsStartOnceWhereThatVersionSentNone) {
    struct Case {
        const char* Name;
        /// The marks that the older version left in the tournament's dictionary, in place of this one's.
        std::map<std::string, std::string> Marks;
        bool Joined;
        int Starts;
    };
    const std::string id = "StarTournament_27-01-04_attempt_1";
    const Case cases[] = {
        {"no mark, answered", {}, true, 0},
        {"no mark, an earlier tournament's answer", {}, false, 1},
        {"its id", {{"start_reported", id}}, true, 0},
        {"its id, ended under it", {{"start_reported", id}, {"end_reported", id}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        const auto at = [&folder](const char* clock) {
            return std::make_unique<DrivenGame>(
                folder.Path(),
                std::vector<std::string>{"--clock", clock, "--remote", "NEWSTARBOTS_ENABLED=false", "--remote",
                                         "RATING_POPUP_ENABLED=false", "--remote", "DAILY_REWARD_ENABLED=false"});
        };
        {
            const auto first = at("2027-01-04T09:00:00Z");
            AnswerTheFirstInvitation(*first, "startButton");
            first->Do("key Escape");
            first->Do("wait 3");
            ASSERT_EQ(Sent(*first)["live_ops_event_started"].size(), 1u);
            first->Quit();
        }
        // What the older version wrote: its marks, and no record kept.
        const std::filesystem::path file = SaveFile(folder.Path(), "StarTournamentState.save");
        Json saved = Read(file);
        ASSERT_TRUE(saved["AnalyticsDict"].Contains("is_auto_start"));
        Json dict = Json::Object();
        for (const auto& [name, value] : saved["AnalyticsDict"].Members())
            if (name != "start_reported" && name != "end_reported") dict.Set(name, value);
        for (const auto& [name, value] : c.Marks)
            dict.Set(name, value);
        saved.Set("AnalyticsDict", std::move(dict));
        saved.Set("HasJoinedTournament", c.Joined);
        saved.Set("EndRecords", Json::Array());
        std::ofstream(file) << saved.Dump();

        // The start goes at the first launch, if at all, and at no later one.
        for (const bool firstLaunch : {true, false}) {
            const auto later = at(firstLaunch ? "2027-01-04T11:00:00Z" : "2027-01-04T13:00:00Z");
            later->Do("until home");
            later->Do("advance 2");
            later->Do("wait 3");
            auto sent = Sent(*later);
            EXPECT_THAT(sent["live_ops_event_progress"], testing::Not(IsEmpty())) << "the tournament runs on";
            EXPECT_EQ(sent["live_ops_event_started"][id], firstLaunch ? c.Starts : 0) << firstLaunch;
            EXPECT_THAT(later->Errors(), IsEmpty());
            later->Quit();
        }
    }
}

/// Windows that follow one another begin two tournaments on one day, whose records share its id: a tournament joined
/// in the last hours of Monday's window, on the Wednesday, and Wednesday's, joined once that one is over. Each sends
/// its start and its end once.
TEST_F(StarTournamentJourney, TwoTournamentsBegunOnOneDayEachSendTheirStartAndTheirEndOnce) {
    DrivenGame& first = StartAt("2027-01-06T05:00:00Z");
    AnswerTheFirstInvitation(first, "startButton");
    first.Do("key Escape");
    first.Do("advance 1");
    first.Do("wait 3");
    const std::string id = "StarTournament_27-01-06_attempt_1";
    auto sent = Sent(first);
    EXPECT_EQ(sent["live_ops_event_started"][id], 1);
    first.Quit();

    std::map<std::string, int> started, ended;
    for (const char* clock : {"2027-01-06T09:00:00Z", "2027-01-08T09:00:00Z"}) {
        DrivenGame& game = StartAt(clock);
        game.Do("until home");
        game.Do("advance 3");
        game.Do("wait 3");
        sent = Sent(game);
        started[clock] = sent["live_ops_event_started"][id];
        ended[clock] = sent["live_ops_event_ended"][id];
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
    EXPECT_EQ(started["2027-01-06T09:00:00Z"], 1) << "Wednesday's tournament starts";
    EXPECT_EQ(ended["2027-01-06T09:00:00Z"], 1) << "Monday's ends";
    EXPECT_EQ(started["2027-01-08T09:00:00Z"], 0);
    EXPECT_EQ(ended["2027-01-08T09:00:00Z"], 1) << "Wednesday's ends";
}

/// The start's write fails on a disk that is full for a moment. The start goes once a later write holds it, in that
/// same run, and the progress made while it waited follows it: none of it comes first, and none is dropped.
TEST_F(StarTournamentJourney, AStartWhoseWriteFailedGoesOnceALaterWriteHoldsItWithTheProgressMadeMeanwhileAfterIt) {
    DrivenGame& game = StartAt("2027-01-04T09:00:00Z", {"--disk-room", "50000000"});
    game.Do("until playing");
    game.Do("skip 29");
    game.Do("until StarTournamentPopUp");
    game.Do("wait 2");
    if (game.Do("ui")["buttons"].Dump().find("disableButton") != std::string::npos) game.Press("disableButton");
    const std::filesystem::path filler = DataFolder() / "filler";
    std::ofstream(filler).close();
    std::filesystem::resize_file(filler, 60'000'000);
    game.Press("startButton");
    game.Do("wait 2");
    std::filesystem::remove(filler);
    game.Do("key Escape");
    game.Do("advance 2");
    game.Do("wait 3");
    std::vector<std::string> records;
    const Json all = game.Do("events");
    for (const Json& event : all["events"].Items())
        if (Text(event["data"]["event_name"]) == "StarTournament" && event["name"].AsString() != "menu_closed" &&
            event["name"].AsString() != "live_ops_event_invitation")
            records.push_back(event["name"].AsString());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "live_ops_event_started") << testing::PrintToString(records);
    EXPECT_EQ(std::ranges::count(records, "live_ops_event_started"), 1) << testing::PrintToString(records);
    EXPECT_GE(std::ranges::count(records, "live_ops_event_progress"), 2) << testing::PrintToString(records);
    game.Quit();

    DrivenGame& later = StartAt("2027-01-04T11:00:00Z");
    later.Do("until home");
    later.Do("advance 1");
    later.Do("wait 3");
    EXPECT_THAT(Sent(later)["live_ops_event_started"], IsEmpty());
    EXPECT_THAT(later.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
