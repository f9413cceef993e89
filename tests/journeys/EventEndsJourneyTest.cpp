#include <gmock/gmock.h>

#include <map>
#include <optional>

#include "journeys/EventRecordsCheck.h"
#include "server/Operator.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// One event played into, left while it runs, and come back to once its instance is over. 2027-01-04 is a Monday.
struct EventEnd {
    /// The event's name in its records.
    const char* Event;
    /// A time in one of its windows.
    const char* Clock;
    /// A time after that window closed, at which the player comes back; in the same window for a run killed in a
    /// level.
    const char* Back;
    /// Levels won before leaving; none for a player who only sees the event.
    int Levels = 5;
    /// The player founds a team first; while away, a team mate brings enough points to reach two checkpoints.
    bool Team = false;
    /// A later time in the same window, at which the player comes back and wins two levels more before leaving.
    const char* Again = nullptr;
    /// A remote value that the run needs, as `KEY=JSON`.
    const char* Remote = nullptr;
    /// The badge of an event that introduces itself by a lesson before the first level, and the page it leads to.
    const char* Lesson = nullptr;
    const char* Page = nullptr;
    /// Levels won after coming back.
    int After = 8;
    /// The game is killed in the level after those won, and started again at `Back`.
    bool Crash = false;
    /// The player leaves the game in the level after those won, and comes back at `Back` to play it to its end.
    bool Paused = false;
};

const EventEnd Events[] = {
    {"Zivoduzod Adiz", "2027-01-04T09:00:00Z", "2027-01-05T09:00:00Z"},
    {"StarTournament", "2027-01-04T09:00:00Z", "2027-01-06T09:00:00Z"},
    {"Strike Rush", "2027-01-08T09:00:00Z", "2027-01-09T09:00:00Z"},
    {"Zezevoz uvav", "2027-01-04T09:00:00Z", "2027-01-04T11:00:00Z"},
    {"Davov Er", "2027-01-08T09:00:00Z", "2027-01-11T09:00:00Z"},
    {"TreasureHunt", "2027-01-07T09:00:00Z", "2027-01-08T09:00:00Z"},
    {"Zodivuz Erere", "2027-01-04T09:00:00Z", "2027-01-06T09:00:00Z"},
    {"TeamGardening", "2027-01-08T09:00:00Z", "2027-01-10T10:00:00Z", 5, true},
    // The team battle, from Friday 08:00 to Monday 08:00, for a team of one. Its end comes with the services'
    // final standings at the first home after it, and the places it pays wait on its page, whose turn among the
    // popups of the visits after the end comes after the solo race's result, over then too.
    {.Event = "Team battle",
     .Clock = "2027-01-08T09:00:00Z",
     .Back = "2027-01-11T09:00:00Z",
     .Levels = 3,
     .Team = true,
     .Remote = "TEAM_BATTLE_MIN_TEAM_MEMBERS=1",
     .Lesson = "TeamBattleBadge",
     .Page = "TeamBattleMain",
     .After = 4},
    {"Chained Offers", "2027-01-04T09:00:00Z", "2027-01-11T09:00:00Z", 3},
    // A run of the battle royale that is neither lost nor won when its window closes at 07:00, begun before midnight
    // and played on after it, and one left at 09:00 and come back to the next day.
    {"RovidodiRov", "2027-01-04T22:00:00Z", "2027-01-05T09:00:00Z", 6, false, "2027-01-05T01:00:00Z"},
    {"RovidodiRov", "2027-01-05T09:00:00Z", "2027-01-06T09:00:00Z", 6},
    // A run of the battle royale that a kill leaves in a level, started again in its window, which counts the level as
    // lost, and after the window has closed, which ends the run as expired.
    {.Event = "RovidodiRov",
     .Clock = "2027-01-05T09:00:00Z",
     .Back = "2027-01-05T09:20:00Z",
     .Levels = 6,
     .Crash = true},
    {.Event = "RovidodiRov",
     .Clock = "2027-01-05T09:00:00Z",
     .Back = "2027-01-06T09:00:00Z",
     .Levels = 6,
     .Crash = true},
    // A run whose window closes while a level of it is in play, won after the close.
    {.Event = "RovidodiRov",
     .Clock = "2027-01-06T06:00:00Z",
     .Back = "2027-01-06T07:10:00Z",
     .Levels = 6,
     .Paused = true},
    // A rush that the player sees at home and never plays in, and comes back to a week later.
    {"Strike Rush", "2027-01-08T09:00:00Z", "2027-01-15T07:00:00Z", 0},
};

/// The screens on which each event shows its end and what it pays for it, by the names that the driver gives them.
const std::map<std::string_view, std::vector<std::string_view>> EndScreens = {
    {"Zivoduzod Adiz", {"ClassicRaceProgression"}},
    {"StarTournament", {"StarTournamentLeaderboard"}},
    {"Strike Rush", {"StrikeRush", "StrikeRushUnclaimedSolo", "StrikeRushUnclaimedLeaderboard"}},
    {"Zezevoz uvav", {"FlashEventProgression"}},
    {"Davov Er", {"RaceSoloScreen"}},
    {"TreasureHunt", {"LadderClaim"}},
    {"Zodivuz Erere", {"SoloEventScreen"}},
    {"TeamGardening", {"TeamEventUI"}},
    {"Team battle", {"TeamBattleMain"}},
    {"Chained Offers", {"ChainOffersJungle", "ChainOffersEndless"}},
    {"RovidodiRov", {"BattleRoyaleMain", "BattleRoyaleReward"}},
};

/// What an end record lists as still to be handed over, one line a reward.
std::vector<std::string> StillOwed(const Json& data) {
    std::vector<std::string> owed;
    for (const Json& reward : data["rewards_granted"].Items()) {
        if (reward["claimed"].IsBool() && reward["claimed"].AsBool()) continue;
        for (const char* kind : {"coins_granted", "booster_granted", "time_limited_boosters_granted", "hearts_granted",
                                 "time_limited_hearts_granted"})
            if (reward[kind].IsNumber() && reward[kind].AsDouble() > 0) {
                owed.push_back(reward.Dump());
                break;
            }
    }
    return owed;
}

std::string Name(const testing::TestParamInfo<EventEnd>& info) {
    std::string name = info.param.Event;
    std::erase_if(name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); });
    const bool sameDay =
        std::string_view(info.param.Clock).substr(0, 10) == std::string_view(info.param.Back).substr(0, 10);
    const std::string crash = !info.param.Crash ? ""
                              : sameDay         ? "KilledInALevelBackSameDay"
                                                : "KilledInALevelBackNextDay";
    return name + (info.param.Levels > 0 ? "" : "Unplayed") + (info.param.Again ? "PastMidnight" : "") + crash +
           (info.param.Paused ? "InALevelAtItsClose" : "");
}

class EventEndsJourney : public testing::TestWithParam<EventEnd> {};

/// The player plays into an event with every event open, goes away until its instance is over and plays a few levels
/// more: each instance that started sends one end record, what the end record lists as owed is what the event pays
/// after it, no more and no less, and an event that the player never played in sends neither.
TEST_P(EventEndsJourney, EachInstanceEndsOnceAndItsEndRecordListsWhatItPays) {
    const EventEnd& run = GetParam();
    const TempFolder folder;
    const std::filesystem::path services = folder.Path() / "services";
    std::vector<std::string> options = EveryEventFromLevel15();
    if (run.Remote) options.insert(options.end(), {"--remote", run.Remote});
    const auto launch = [&](const char* clock) {
        std::vector<std::string> clocked = options;
        clocked.insert(clocked.end(), {"--clock", clock});
        auto game = std::make_unique<DrivenGame>(folder.Path(), clocked);
        game->Try("until home");
        return game;
    };
    std::unique_ptr<DrivenGame> game = launch(run.Clock);

    std::vector<EventRules> rules = MonthEvents();
    std::erase_if(rules, [&](const EventRules& event) { return event.Name != run.Event; });
    ASSERT_EQ(rules.size(), 1u);
    EventRecordsCheck check(BreakTimeLevels(), rules, true);
    // After coming back, until the event starts again: what its end records list as still to be handed over, and
    // what it paid.
    std::vector<std::string> owed;
    std::optional<std::string> ended, startedAgain;
    const auto take = [&](int day) {
        const Json answer = game->Do("events");
        for (const Json& record : answer["events"].Items()) {
            check.Take(record, day);
            if (day == 0 || startedAgain) continue;
            const Json& data = record["data"];
            const std::string& name = record["name"].AsString();
            const bool ours = data["event_name"].IsString() && data["event_name"].AsString() == run.Event;
            if (ours && name == "live_ops_event_ended") {
                ended = ended.value_or(record["utc"].AsString());
                std::ranges::move(StillOwed(data), std::back_inserter(owed));
            } else if (ours && name == "live_ops_event_started" && ended) {
                startedAgain = record["utc"].AsString();
            } else if (name == "resource_flow" && data["flow_type"].IsString() &&
                       data["flow_type"].AsString() == "Source" && data["item_type"].IsString() &&
                       rules[0].PaysAs.contains(data["item_type"].AsString())) {
                owed.push_back(data.Dump());
            }
        }
    };

    std::string team;
    if (run.Team) {
        game->Do("skip 25");
        // The home visit's lessons and offers come first, and a lesson holds the tabs while it shows.
        for (int step = 0; step < 8 && !game->Try("until createButton 3")["ok"].AsBool(); ++step) {
            game->CloseOthersUntil("");
            game->Try("tap teamsTab");
        }
        game->FoundTeam("Garden");
        game->Do("until askOn");
        game->Press("homeTab");
        const std::vector<std::string> teams = server::Operator(services).TeamLines();
        ASSERT_EQ(teams.size(), 1u);
        team = teams[0].substr(0, teams[0].find(' '));
    } else {
        game->Do("skip 20");
    }
    if (run.Lesson) {
        // The first home that offers the event points a hand at its badge, and waits for the player to follow it
        // through the event's introduction to its page.
        for (int step = 0; step < 8 && !game->Try("until startButton 1")["ok"].AsBool(); ++step) {
            game->CloseOthersUntil(run.Lesson);
            game->Try(fmt::format("tap {}", run.Lesson));
        }
        game->Press("startButton");
        game->Press("continueButton");
        game->Do(fmt::format("until {}", run.Page));
        game->Press(fmt::format("{}/closeButton", run.Page));
    }
    if (run.Levels > 0)
        game->Do(fmt::format("advance {}", run.Levels));
    else
        game->CloseOthersUntil("playButton");
    take(0);

    const auto goTo = [&](const char* when) {
        const DateTime now = DateTime::Parse(game->Do("stats")["utc"].AsString());
        game->Do(fmt::format("away {}", int((DateTime::Parse(when) - now).TotalSeconds())));
    };
    if (run.Again) {
        goTo(run.Again);
        game->Do("advance 2");
        take(0);
    }

    // The level is under way when a kill stops the game, and the instances played so far end at the next start, by
    // the level's loss or by their window; an end by the window sends its record once the player joins again, since
    // that start's clock might have run ahead.
    std::vector<std::pair<std::string, std::string>> played;
    if (run.Crash) {
        game->Do("start");
        game->Do("wait 5");
        take(0);
        std::ranges::copy(check.Joined(), std::back_inserter(played));
        game->Kill();
        game = launch(run.Back);
        take(1);
    }
    if (run.Paused) {
        game->Do("start");
        game->Do("wait 5");
        goTo(run.Back);
        game->Do("play");
    }
    if (run.Team) {
        server::Operator operate(services);
        operate.AddTeamEventPoints(team, operate.AddTeamMembers(team, 1).front(), 40);
    }
    if (!run.Crash && !run.Paused) goTo(run.Back);
    // The home visits after the end take turns with the other events' popups: the strike rush and the solo race show
    // their end, and report it once it is claimed, a few levels on.
    const Json after = game->Do(fmt::format("advance {}", run.After));
    take(1);
    for (const auto& instance : played)
        if (instance.first == run.Event) EXPECT_TRUE(check.Ended().contains(instance)) << instance.second;
    // The event's end screens, as they showed on the way until it started again. The end leaves something to hand
    // over if and only if its screen's way on is a claim, whatever the screen showed of it before; with nothing to
    // hand over, no claim shows at all.
    const std::vector<std::string_view>& ends = EndScreens.at(run.Event);
    bool claimed = false, shown = false;
    std::string seen;
    for (const Json& tap : after["taps"].Items()) {
        if (startedAgain && tap["utc"].AsString() >= *startedAgain) break;
        const auto& screens = tap["screens"].Items();
        if (std::ranges::none_of(screens, [&](const Json& screen) {
                return screen.IsString() && std::ranges::find(ends, screen.AsString()) != ends.end();
            }))
            continue;
        seen += tap.Dump() + "\n";
        claimed = claimed || (tap["pressed"].IsString() && tap["pressed"].AsString().starts_with("claim"));
        for (const Json& button : tap["buttons"].Items())
            shown = shown || button.AsString().starts_with("claim");
    }
    EXPECT_EQ(claimed, !owed.empty()) << run.Event << " owes or paid " << testing::PrintToString(owed)
                                      << "; its end screens showed:\n"
                                      << seen;
    if (owed.empty()) EXPECT_FALSE(shown) << run.Event << " owes nothing; its end screens showed:\n" << seen;
    check.Finish(2);

    EXPECT_THAT(check.Faults(), IsEmpty());
    const auto of = [&](const auto& instances) {
        return std::ranges::count_if(instances, [&](const auto& instance) { return instance.first == run.Event; });
    };
    if (run.Levels > 0) {
        EXPECT_GE(of(check.Joined()), 1) << run.Event << " never started";
        EXPECT_GE(of(check.Ended()), 1) << run.Event << " never ended";
    } else {
        EXPECT_EQ(of(check.Ended()), 0) << run.Event << " ended an instance that the player never played in";
    }
    EXPECT_THAT(game->Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kind, EventEndsJourney, testing::ValuesIn(Events), Name);

} // namespace
} // namespace pitfold
