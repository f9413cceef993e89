/*
 * Runs a weekly team event on a fixed schedule and answers the game's three calls about it. An
 * event is a team_events row keyed by team and start in ticks; GetTeamEventData creates it when it
 * is asked for the running event, and UpdateTeamEventData adds points only to a row that is
 * already there. Points are kept per player in team_event_points, and the split between members
 * and former members is made on each read from the current roster. The difficulty is fixed in the
 * row when the event begins and decides the checkpoints served.
 */
#include "server/TeamEvents.h"

#include "core/time/Clock.h"
#include "server/WeeklyWindow.h"

namespace pitfold::server::TeamEvents {
namespace {

/// From Monday 00:00 UTC for six days: Sunday is the pause between two events.
constexpr std::string_view Schedule = "1_0_144";
/// A level holds three team items; a level's score above that was not won in it.
constexpr int64_t MostItemsPerLevel = 3;

// A points mark and its rewards, each a type with its quantity.
struct Checkpoint {
    int Points;
    std::vector<std::pair<const char*, int>> Rewards;
};

/// The team's three checkpoints grow with its size when its event begins.
const std::array<std::array<Checkpoint, 3>, 3> Variations = {{
    {{{10, {{"Coin", 50}}}, {25, {{"UnlimitedLives", 30}, {"Coin", 100}}}, {50, {{"Coin", 250}, {"Bonus_Magnet", 1}}}}},
    {{{20, {{"Coin", 50}}}, {50, {{"UnlimitedLives", 30}, {"Coin", 100}}}, {100, {{"Coin", 250}, {"Bonus_Magnet", 1}}}}},
    {{{40, {{"Coin", 50}}}, {100, {{"UnlimitedLives", 30}, {"Coin", 100}}}, {200, {{"Coin", 250}, {"Bonus_Magnet", 1}}}}},
}};
constexpr int SmallTeam = 5, LargeTeam = 15;

// Up to 4 members give 1, from 5 to 14 give 2, and 15 or more give 3. RunningEvent stores the
// result, so members who join or leave during the week do not move the checkpoints.
int DifficultyFor(size_t members) {
    return members < SmallTeam ? 1 : members < LargeTeam ? 2 : 3;
}

Json Variation(int difficulty) {
    Json entries = Json::Array();
    // Difficulties count from 1 and the array from 0, so 2 picks the second set, with checkpoints
    // at 20, 50 and 100. The clamp comes before the cast, as a negative index would turn into a
    // huge one.
    for (const Checkpoint& checkpoint : Variations[size_t(std::clamp(difficulty, 1, 3) - 1)]) {
        Json rewards = Json::Array();
        for (const auto& [type, quantity] : checkpoint.Rewards)
            rewards.Add(Json::Object({{"Type", type}, {"Quantity", quantity}}));
        entries.Add(Json::Object({{"Checkpoint", checkpoint.Points}, {"rewards", std::move(rewards)}}));
    }
    return Json::Object({{"variationData", std::move(entries)}});
}

// In ticks, or -1 if the schedule has no next start. While an event runs this is the following
// Monday, not the start of the running one.
int64_t NextStart(DateTime now) {
    const std::optional<WeeklyWindow> next = WeeklyWindow::Next(Schedule, now);
    return next ? next->Start.Ticks() : -1;
}

// Null when the player has no team, when the team is unknown or when a lookup function is not set.
std::optional<TeamRoster> TeamOfPlayer(Database& db, const TeamLookup& teams, const std::string& player) {
    const std::string id = teams.TeamOf ? teams.TeamOf(db, player) : std::string();
    if (id.empty() || !teams.Find) return std::nullopt;
    std::optional<TeamRoster> team = teams.Find(db, id);
    // The roster has the last word: a player whom it does not list is treated as being in no team.
    return team && team->Has(player) ? team : std::nullopt;
}

/// The team's event that started at `start`, or null.
Json EventRow(Database& db, const std::string& team, int64_t start) {
    // Matches the exact tick, so `start` must be the value that was served as the event's start.
    return db.Row("SELECT * FROM team_events WHERE team = ? AND start = ?", {team, start});
}

/// The running event of the team, begun by whoever asks first.
Json RunningEvent(Database& db, const TeamRoster& team, DateTime now) {
    // Null on Sundays, when no event runs, and then no row is written.
    const std::optional<WeeklyWindow> window = WeeklyWindow::Running(Schedule, now);
    if (!window) return {};
    const int64_t start = window->Start.Ticks();
    db.Run("INSERT OR IGNORE INTO team_events (team, start, end, difficulty) VALUES (?, ?, ?, ?)",
           {team.Id, start, window->End.Ticks(), DifficultyFor(team.Members.size())});
    // Read back rather than built here, because an event begun earlier keeps the difficulty of its
    // first request, whatever the team's size is now.
    return EventRow(db, team.Id, start);
}

/// Those who have left the team keep their points for its total, apart from the members'.
Json EventData(Database& db, const TeamRoster& team, const Json& event) {
    // Members who have not scored yet are in neither map, since only players with a points row are
    // read. Rows are added from the most points down, with ties by player id.
    Json active = Json::Object(), inactive = Json::Object();
    for (const Json& row : db.Rows("SELECT player, points FROM team_event_points WHERE team = ? AND start = ? "
                                   "ORDER BY points DESC, player",
                                   {team.Id, event["start"]}))
        (team.Has(row["player"].AsString()) ? active : inactive).Set(row["player"].AsString(), row["points"]);
    return Json::Object({
        {"StartTimestamp", event["start"]},
        {"EndTimestamp", event["end"]},
        {"Difficulty", event["difficulty"]},
        {"ActiveContributionsMap", std::move(active)},
        {"InactiveContributionsMap", std::move(inactive)},
    });
}

/// Points in an event of another team in the same window keep a player who changed teams out of this one's.
bool ScoresElsewhere(Database& db, const std::string& team, int64_t start, const std::string& player) {
    // Any row is enough, as UpdateTeamEventData writes none for less than 1 point.
    return !db.Row("SELECT 1 AS found FROM team_event_points WHERE start = ? AND player = ? AND team != ?",
                   {start, player, team})
                .IsNull();
}

} // namespace

Json GetTeamEventWindow(Database&, const std::string&) {
    const DateTime now = Clock::UtcNow();
    // The running event comes first; on a Sunday the answer is already the window that starts the
    // next day.
    std::optional<WeeklyWindow> window = WeeklyWindow::Running(Schedule, now);
    if (!window) window = WeeklyWindow::Next(Schedule, now);
    if (!window) return {};
    return Json::Object({{"Start", window->Start.Ticks()}, {"End", window->End.Ticks()}});
}

Json GetTeamEventData(Database& db, const TeamLookup& teams, const std::string& player, const Json& arguments) {
    const Json& stamp = arguments["currentStartTimestamp"];
    if (!stamp.IsNull() && !stamp.IsInteger()) throw Refusal::Invalid("\"currentStartTimestamp\" must be ticks or null.");
    const DateTime now = Clock::UtcNow();
    // The answer for a player without a team or an event: the early returns below send it as it
    // is, with only the next start filled in.
    Json answer = Json::Object({{"CurrentTeamEventData", Json()}, {"NextEventTimestamp", NextStart(now)}, {"Rewards", Json()}});

    const std::optional<TeamRoster> team = TeamOfPlayer(db, teams, player);
    if (!team) return answer;
    // Only a request without a stamp can begin an event. With a stamp the row is just looked up,
    // so an unknown start gives the empty answer and creates nothing.
    const Json event = stamp.IsNull() ? RunningEvent(db, *team, now) : EventRow(db, team->Id, stamp.AsInt64());
    if (event.IsNull()) return answer;
    answer.Set("CurrentTeamEventData", EventData(db, *team, event));
    // Built from the stored difficulty, so the rewards of a past event stay those it began with.
    answer.Set("Rewards", Variation(event["difficulty"].AsInt()));
    return answer;
}

Json UpdateTeamEventData(Database& db, const TeamLookup& teams, const std::string& player, const Json& arguments) {
    const int64_t start = RequiredInteger(arguments, "startTimestamp");
    const int64_t score = RequiredInteger(arguments, "collectiblesScore");
    if (score < 1 || score > MostItemsPerLevel)
        throw Refusal::Invalid(fmt::format("\"collectiblesScore\" must be from 1 to {}.", MostItemsPerLevel));

    const std::optional<TeamRoster> team = TeamOfPlayer(db, teams, player);
    if (!team) return {};
    // The event must have been begun by an earlier GetTeamEventData; points sent for a start
    // without a row are answered with null and not kept.
    const Json event = EventRow(db, team->Id, start);
    // Before its start the player's clock stands in another week, whose levels are not this event's.
    const int64_t now = Clock::UtcNow().Ticks();
    // The start belongs to the event and the end does not: a score that arrives exactly at Sunday
    // 00:00 UTC is too late.
    if (event.IsNull() || now < event["start"].AsInt64() || now >= event["end"].AsInt64()) return {};
    if (ScoresElsewhere(db, team->Id, start, player)) return {};
    // The first score inserts the row and later ones add to it: 2 and then 3 leave 5 points.
    // Adding inside the statement spares a separate read of the old total.
    db.Run("INSERT INTO team_event_points (team, start, player, points) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT DO UPDATE SET points = points + ?4",
           {team->Id, start, player, score});
    // Reads the points after the write, so the answer includes this score. The event row did not
    // change and is used again.
    return EventData(db, *team, event);
}

std::span<const NamedFunction> Functions() {
    // Static, because the returned span only points at the array, which must outlive the call.
    static constexpr NamedFunction functions[] = {
        {"GetTeamEventWindow", [](const Invocation& call) { return GetTeamEventWindow(call.db, call.player); }},
        {"GetTeamEventData",
         [](const Invocation& call) { return GetTeamEventData(call.db, StoredTeams(), call.player, call.arguments); }},
        {"UpdateTeamEventData",
         [](const Invocation& call) { return UpdateTeamEventData(call.db, StoredTeams(), call.player, call.arguments); }},
    };
    return functions;
}

} // namespace pitfold::server::TeamEvents
