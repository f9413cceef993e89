#include <gmock/gmock.h>

#include <filesystem>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr int LevelsToPlay = 150;
/// The home has this long to offer Play again once a screen over it has closed.
constexpr int SecondsToPlay = 10;

/// Every live event opens at level 15, each on its own weekly schedule, so that a month sees each begin and end a few
/// times.
std::vector<std::string> EveryEventFromLevel15() {
    std::vector<std::string> options;
    for (const char* key :
         {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
          "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
          "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "BEGINNER_PACK_ICON_LEVEL_APPEARANCE",
          "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        options.insert(options.end(), {"--remote", fmt::format("{}=15", key)});
    Json flash = Json::Parse(Files::Read(PITFOLD_SOURCE_DIR "/content/config/remote/FLASH_EVENT_CONFIG_2.json"));
    flash.Set("LevelAppearance", 15);
    options.insert(options.end(), {"--remote", "FLASH_EVENT_CONFIG_2=" + flash.ToText()});
    return options;
}

/// A time at which the player comes back to the game, and how many levels they win then before putting it away.
struct Session {
    int Hour;
    int Levels;
};

/// How a kind of player spreads their play over the days: the sessions of each day from the first, none on a day
/// away.
struct Rhythm {
    const char* Shape;
    DateTime FirstDay;
    std::function<std::vector<Session>(int day)> Day;
};

/// Two short sessions, of two or three levels each, four to six levels a day.
std::vector<Session> TwoShortSessions(int day) {
    return {{9, 2 + day % 2}, {19, 2 + day / 2 % 2}};
}

const Rhythm Rhythms[] = {
    // One long session a day from a Wednesday in March.
    {"540x960", DateTime::Utc(2027, 3, 3), [](int) { return std::vector<Session>{{18, 12}}; }},
    // Two short sessions a day from a Saturday in May, with a break of six days and later one of three.
    {"1280x720", DateTime::Utc(2027, 5, 1),
     [](int day) {
         if ((day >= 10 && day < 16) || (day >= 26 && day < 29)) return std::vector<Session>{};
         return TwoShortSessions(day);
     }},
    // A first day of 24 levels, and then two short sessions a day, from a Monday in November.
    {"720x1280", DateTime::Utc(2027, 11, 1),
     [](int day) { return day == 0 ? std::vector<Session>{{10, 24}} : TwoShortSessions(day); }},
};

/// The text of a field, or nothing when it is not a text.
std::string Text(const Json& value) {
    return value.IsString() ? value.AsString() : "";
}

/// The names of the break-time levels, which pay coins and carry no goals: the pack and the level's place in it, as
/// the level-end record's name begins.
std::set<std::string> BreakTimeLevels() {
    std::set<std::string> names;
    for (const auto& pack : std::filesystem::directory_iterator(PITFOLD_SOURCE_DIR "/content/packs")) {
        if (!pack.is_directory()) continue;
        for (const auto& level : std::filesystem::directory_iterator(pack.path())) {
            if (level.path().extension() != ".json") continue;
            if (Text(Json::Parse(Files::Read(level.path()))["type"]) != "breaktime") continue;
            names.insert(pack.path().filename().string() + "_" + level.path().filename().string().substr(0, 2));
        }
    }
    return names;
}

/// How one event reports the levels won in its window: whether each won level that is not a break gets a progress
/// record of its own while the window is open, and under which item type the resource records show what it pays.
struct EventRules {
    std::string Name;
    bool ReportsEachWin;
    std::string PaysAs;
    /// The score is a climb: a lost level takes it back to the last step reached, and a won one adds nothing once
    /// the climb's time is up, which its records do not tell, while its end record waits for its chests.
    bool Climbs = false;
    /// What an ended instance owes waits on the event's badge until the player opens it, and lapses after as many
    /// levels as the event allows, where other events bring it to the player by themselves on the way home.
    bool OwedWaitsOnTheBadge = false;
};

/// Every event of the month but the Sub Race, whose own check is above.
const EventRules Events[] = {
    // A place in the star tournament earns the level's stars.
    {"StarTournament", true, "star_tournament"},
    // The strike rush counts every level but the breaks while its clock runs.
    {"Strike Rush", true, "StrikeRush"},
    // A run of the battle royale ends at its first loss or at its last level.
    {"RovidodiRov", true, "BattleRoyale"},
    // The flash duels earn less for each try, and nothing after the third.
    {"Zezevoz uvav", true, "ZezevozUvav"},
    // The solo race climbs a step for each won level, and a loss takes it back to the last chest reached. The chests
    // of a climb whose time is up wait on its badge, and so does its end record.
    {"Davov Er", true, "DrillUp", true, true},
    // The treasure hunt reports every level, won or not, with what the hole caught of its items.
    {"TreasureHunt", true, "TreasureHunt"},
    // The cooking party reports only the levels in which chef hats were caught.
    {"Zodivuz Erere", false, "CookingParty"},
    // The team event counts its items for a player in a team.
    {"TeamGardening", false, "TeamGardening"},
    // The chain of offers is a row of offers: it has a start and an end and nothing to count.
    {"Chained Offers", false, ""},
};

/// What one event's records tell of its current instance.
struct Instance {
    std::string Id;
    bool Ended = false;
    std::optional<int> Score;
    /// Won levels, not breaks, that passed with this instance open and no record of their own.
    std::vector<int> Missed;
    /// End records that list a reward owed and not yet handed over, waiting for this event's resource record.
    std::vector<std::string> Owed;
    /// The day on which the instance ended owing them.
    int OwedSince = 0;
};

/// Reads each event's records by its own rules: a won level counted while the window stays open (a later progress
/// record of the same instance shows that it did), scores that add up to what each record says was earned, an end
/// record that says the score reached, and each reward owed at the end handed over before the event starts again.
struct EventChecks {
    const std::set<std::string> Breaks = BreakTimeLevels();
    std::map<std::string, Instance> Open;
    std::vector<std::string> Faults;
    int Level = 0;
    bool Won = false;
    bool InLevel = false;
    /// The events that sent a record for the level being played or just ended.
    std::set<std::string> Reported;
    std::string Season;
    int SeasonReached = 0;

    static const EventRules* Rules(const std::string& name) {
        for (const EventRules& rules : Events)
            if (rules.Name == name) return &rules;
        return nullptr;
    }

    static bool OwesSomething(const Json& reward) {
        int granted = 0;
        for (const char* kind : {"coins_granted", "booster_granted", "time_limited_boosters_granted", "hearts_granted",
                                 "time_limited_hearts_granted"})
            if (reward[kind].IsInteger()) granted += reward[kind].AsInt();
        return granted > 0 || reward["product_id"].IsString();
    }

    void Take(const std::string& name, const Json& data, int day) {
        if (name == "level_started") {
            InLevel = true;
            Level = data["level_id"].AsInt();
            Reported.clear();
            return;
        }
        if (name == "level_end_design") {
            InLevel = false;
            Won = Text(data["status"]) == "completed";
            // The season pass has no records of its own: each level's end says how many of the season's milestones
            // are reached, which no level takes back.
            const Json& pass = data["season_pass"];
            if (pass.IsObject()) {
                const int reached = pass["eol_milestone"]["completed"].AsInt();
                const std::string season = Text(pass["id"]);
                if (season == Season && reached < SeasonReached)
                    Faults.push_back(fmt::format("level {}: the season pass {} fell from {} milestones to {}", Level,
                                                 season, SeasonReached, reached));
                Season = season;
                SeasonReached = reached;
            }
            const std::string level = Text(data["level_name"]);
            const bool breakTime = Breaks.contains(level.substr(0, level.rfind('_')));
            if (!Won || breakTime) return;
            for (auto& [event, instance] : Open)
                if (!instance.Ended && Rules(event)->ReportsEachWin && !Reported.contains(event))
                    instance.Missed.push_back(Level);
            return;
        }
        if (name == "resource_flow" && Text(data["flow_type"]) == "Source") {
            for (auto& [event, instance] : Open)
                if (Rules(event)->PaysAs == Text(data["item_type"])) instance.Owed.clear();
            return;
        }
        if (!name.starts_with("live_ops_event_")) return;
        const EventRules* rules = Rules(Text(data["event_name"]));
        if (!rules) return;
        const std::string& event = rules->Name;
        const std::string id = Text(data["event_id"]);
        Instance& instance = Open[event];
        if (InLevel) Reported.insert(event);
        if (name == "live_ops_event_started") {
            if (rules->OwedWaitsOnTheBadge) instance.Owed.clear();
            for (const std::string& owed : instance.Owed)
                Faults.push_back(
                    fmt::format("day {}: {} started again without paying what its end owed: {}", day + 1, event, owed));
            instance = Instance{.Id = id};
            return;
        }
        if (name == "live_ops_event_progress") {
            if (event == "Chained Offers")
                Faults.push_back(fmt::format("day {}: the chain of offers reported progress", day + 1));
            if (instance.Ended || id != instance.Id) return;
            for (int missed : instance.Missed)
                Faults.push_back(
                    fmt::format("{} {} counted nothing of level {}, won in its window", event, id, missed));
            instance.Missed.clear();
            const int earned = data["points_earned"].AsInt();
            const int score = data["players_score"].AsInt();
            const bool failed = Text(data["level_status"]) == "failed";
            const bool climbed =
                rules->Climbs && instance.Score &&
                (failed ? earned == 0 && score <= *instance.Score && score >= 0 : score == *instance.Score);
            if (instance.Score && *instance.Score + earned != score && !climbed)
                Faults.push_back(fmt::format("level {}: {} {} had {} and earned {}, and says {}", Level, event, id,
                                             *instance.Score, earned, score));
            instance.Score = score;
            return;
        }
        if (name == "live_ops_event_ended") {
            if (instance.Ended || id != instance.Id) return;
            instance.Ended = true;
            instance.Missed.clear();
            if (instance.Score && data["players_score"].AsInt() != *instance.Score)
                Faults.push_back(fmt::format("{} {} ended saying {} of a score of {}", event, id,
                                             data["players_score"].AsInt(), *instance.Score));
            for (const Json& reward : data["rewards_granted"].Items())
                if (OwesSomething(reward) && !reward["claimed"].AsBool())
                    instance.Owed.push_back(id + ": " + reward.ToText());
            instance.OwedSince = day;
        }
    }

    /// What the events that bring their rewards by themselves still owe at the end of the month, but for the
    /// instances that ended on the last day played, which may pay at the next home visit.
    std::vector<std::string> StillOwed(int lastDay) const {
        std::vector<std::string> owed;
        for (const auto& [event, instance] : Open)
            if (!Rules(event)->OwedWaitsOnTheBadge && instance.OwedSince < lastDay)
                for (const std::string& reward : instance.Owed)
                    owed.push_back(fmt::format("day {}: {}", instance.OwedSince + 1, reward));
        return owed;
    }
};

/// What the events asked of the player and what the player took part in, by event, and what the days paid.
struct Participation {
    std::set<std::string> Offered;
    std::set<std::string> Joined;
    /// The days on which the daily gift paid.
    std::set<int> GiftDays;
    /// The races, whose players move on by one for each won level from the moment they join, and whose places pay.
    const std::set<std::string> CountsEveryWin = {"Zivoduzod Adiz"};
    /// A race joined, by name, until it counts a won level or ends.
    std::map<std::string, bool> AwaitingAWin;
    /// What was found wrong, a line each.
    std::vector<std::string> Faults;
    /// The last end record of each race, by its id.
    std::map<std::string, Json> Ended;
    /// Every other event, each by its own records.
    EventChecks Others;

    void Take(DrivenGame& game, int day) {
        const Json answer = game.Do("events");
        for (const Json& event : answer["events"].Items()) {
            const std::string name = event["name"].AsString();
            const Json& data = event["data"];
            Others.Take(name, data, day);
            if (name == "resource_flow" && Text(data["item_type"]) == "DailyRewards" &&
                Text(data["flow_type"]) == "Source")
                GiftDays.insert(day);
            if (name == "live_ops_event_invitation") Offered.insert(data["event_name"].AsString());
            if (name == "live_ops_event_started") {
                Joined.insert(data["event_name"].AsString());
                if (CountsEveryWin.contains(data["event_name"].AsString()))
                    AwaitingAWin[data["event_name"].AsString()] = false;
            }
            // The events' progress follows the win of a level; the next level starts after it.
            if (name == "level_completed")
                for (auto& [joined, won] : AwaitingAWin)
                    won = true;
            if (name == "live_ops_event_progress" && Text(data["level_status"]) == "completed" &&
                data["points_earned"].AsInt() > 0)
                AwaitingAWin.erase(data["event_name"].AsString());
            if (name == "level_started") {
                for (auto it = AwaitingAWin.begin(); it != AwaitingAWin.end();) {
                    if (!it->second) {
                        ++it;
                        continue;
                    }
                    Faults.push_back(fmt::format("day {}: {} was joined and counted nothing of the level won after",
                                                 day + 1, it->first));
                    it = AwaitingAWin.erase(it);
                }
            }
            if (name == "live_ops_event_ended") {
                AwaitingAWin.erase(data["event_name"].AsString());
                if (CountsEveryWin.contains(data["event_name"].AsString())) Ended[Text(data["event_id"])] = data;
            }
        }
    }

    /// The rewards of each race's place, as its last end record lists them, were all handed over.
    std::vector<std::string> Unpaid() const {
        std::vector<std::string> unpaid;
        for (const auto& [id, data] : Ended)
            for (const Json& reward : data["rewards_granted"].Items()) {
                int granted = 0;
                for (const char* kind : {"coins_granted", "booster_granted", "time_limited_boosters_granted",
                                         "hearts_granted", "time_limited_hearts_granted"})
                    if (reward[kind].IsInteger()) granted += reward[kind].AsInt();
                const bool owed = granted > 0 || reward["product_id"].IsString();
                if (owed && !reward["claimed"].AsBool()) unpaid.push_back(id + ": " + reward.ToText());
            }
        return unpaid;
    }
};

/// A new player at each window shape, each with a rhythm of this season's players, plays to level 150 with every event
/// open: the long breaks come back to a game that starts again from the beginning, and the home that it leaves behind
/// goes under the new one's loading view.
class MonthJourney : public testing::TestWithParam<Rhythm> {};

TEST_P(MonthJourney, ReachesLevel150WithEachDaysGiftAndTheRacesCountedAndPaidAndPlayAlwaysBackAtHand) {
    const Rhythm& rhythm = GetParam();
    const TempFolder folder;
    std::vector<std::string> options = EveryEventFromLevel15();
    // The game is first started at the first session.
    const DateTime start = rhythm.FirstDay.AddHours(rhythm.Day(0).front().Hour);
    options.insert(options.end(), {"--size", rhythm.Shape, "--clock", start.ToIso()});
    DrivenGame game(folder.Path(), options);
    game.Do(fmt::format("watchdog {}", SecondsToPlay));

    Participation events;
    std::set<int> daysPlayed;
    int completed = 0;
    for (int day = 0; completed < LevelsToPlay; ++day) {
        for (const Session& session : rhythm.Day(day)) {
            const DateTime now = DateTime::Parse(game.Do("stats")["utc"].AsString());
            const double away = (rhythm.FirstDay.AddDays(day).AddHours(session.Hour) - now).TotalSeconds();
            if (away > 0) game.Do(fmt::format("away {}", int(away)));
            SCOPED_TRACE(fmt::format("day {} at {}:00, level {}", day + 1, session.Hour, completed + 1));

            completed = game.Do(fmt::format("advance {}", session.Levels))["level"].AsInt() - 1;
            daysPlayed.insert(day);
            events.Take(game, day);
            ASSERT_THAT(game.Errors(), IsEmpty());
            if (completed >= LevelsToPlay) break;
        }
    }

    // The week of gifts opens at level 10, and from then on pays on every day that the player comes.
    ASSERT_THAT(events.GiftDays, testing::Not(IsEmpty()));
    std::erase_if(daysPlayed, [&](int day) { return day < *events.GiftDays.begin(); });
    EXPECT_EQ(events.GiftDays, daysPlayed) << "the daily gift was not paid on each day played";
    EXPECT_THAT(events.Faults, IsEmpty());
    EXPECT_THAT(events.Unpaid(), IsEmpty()) << "a race ended owing what its end record lists";
    EXPECT_THAT(events.Others.Faults, IsEmpty()) << "an event miscounted its window or did not pay what it owed";
    EXPECT_THAT(events.Others.StillOwed(*daysPlayed.rbegin()), IsEmpty()) << "an event ended and never paid";
    EXPECT_THAT(events.Offered, testing::Not(IsEmpty()));
    for (const std::string& event : events.Offered)
        EXPECT_TRUE(events.Joined.contains(event)) << event << " was offered and never joined";
}

INSTANTIATE_TEST_SUITE_P(Size, MonthJourney, testing::ValuesIn(Rhythms),
                         [](const testing::TestParamInfo<Rhythm>& info) { return std::string(info.param.Shape); });

} // namespace
} // namespace pitfold
