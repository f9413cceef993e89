/*
 * Serves a team's battle as one row of team_battles per team and weekly window, with its standings
 * worked out on demand. A fetch that names no battle takes the running window, creates the row if
 * the team has none yet and enters the caller in team_battle_entries; a fetch by id only reads an
 * existing row. Rival teams are not stored: they and their counts follow from hashes of the battle
 * id and the hours since creation, so repeated fetches agree with each other. The first fetch at
 * or after the end writes the standings into the row, and later ones serve that copy.
 */
#include "server/TeamBattles.h"

#include "core/io/Digest.h"
#include "core/math/Random.h"
#include "core/time/Clock.h"
#include "server/Profiles.h"
#include "server/Samples.h"
#include "server/WeeklyWindow.h"

namespace pitfold::server::TeamBattles {
namespace {

/// The invented teams that a battle is fought against; the first five places are paid.
constexpr int RivalTeams = 9;
/// Items an hour: of a rival team, and of a team mate whose count the services invent.
constexpr double SlowestRival = 2.0, FastestRival = 9.0;
constexpr double SlowestMate = 0.1, FastestMate = 0.7;
/// Rival teams take their names and emblems from the sample teams of this board.
constexpr const char* SampleCountry = "US";

// One row of team_battles, with its texts parsed.
struct Battle {
    std::string Id;
    std::string Team;
    DateTime Created;
    DateTime Expires;
    // Null until a fetch at or after `Expires` has stored the final standings.
    Json Standings;
};

// A missing row gives null, so callers can tell an unknown battle from one whose standings are not
// stored yet.
std::optional<Battle> Load(const Json& row) {
    if (row.IsNull()) return std::nullopt;
    return Battle{row["id"].AsString(), row["team"].AsString(), DateTime::Parse(row["created"].AsString()),
                  DateTime::Parse(row["expires"].AsString()),
                  row["standings"].IsNull() ? Json() : Json::Parse(row["standings"].AsString())};
}

std::optional<Battle> ById(Database& db, const std::string& id) {
    return Load(db.Row("SELECT * FROM team_battles WHERE id = ?", {id}));
}

// The same team and window start give the same id, which is how a later fetch finds the battle
// that the first one created.
std::string BattleId(const std::string& team, DateTime windowStart) {
    return fmt::format("TB-{}-{}", windowStart.ToString("yyyyMMddHH"), Digest::Sha256Hex(team).substr(0, 12));
}

// The same text gives the same sequence. Seven hex digits are 28 bits, at most 268,435,455, which
// an int holds; with eight, std::stoi could throw for being out of range.
SeededRandom GeneratorFor(std::string_view text) {
    return SeededRandom(std::stoi(Digest::Sha256Hex(text).substr(0, 7), nullptr, 16));
}

/// A count that grows steadily from the battle's creation, at a pace that follows from the seed.
int Grown(std::string_view seed, double slowest, double fastest, double hours) {
    // The pace is the first draw from the seed, so it stays the same from fetch to fetch and only
    // `hours` moves the count. For a rival, a draw of 0.5 gives 2 + 0.5 * 7 = 5.5 items an hour,
    // which is 55 after ten hours and 2 after half an hour, as fractions are cut off.
    SeededRandom random = GeneratorFor(seed);
    const double pace = slowest + random.NextDouble() * (fastest - slowest);
    return int(pace * std::max(hours, 0.0));
}

// For refusals that the game gets as a battle answer rather than as a thrown error. `EventId` is
// left out when no battle can be named.
Reply Refused(server::Status status, std::string_view reason, const std::string& eventId = {}) {
    Json body = Json::Object({{"Error", "Refused"}, {"Reason", reason}});
    if (!eventId.empty()) body.Set("EventId", eventId);
    return {status, std::move(body)};
}

/// The items of `battle` that the player's synced state counts, or null when it holds no record of any battle.
std::optional<int> SyncedCount(Database& db, const std::string& player, const std::string& battle) {
    const Json row = db.Row("SELECT document FROM states WHERE player = ? AND key = 'TeamBattle'", {player});
    if (row.IsNull()) return std::nullopt;
    // A document that does not parse, or is no object, is treated like a state that was never
    // synced.
    const std::optional<Json> state = Json::TryParse(row["document"].AsString());
    if (!state || !state->IsObject()) return std::nullopt;
    // A synced state without a whole number for this battle gives 0, not null, so a team mate who
    // has synced some battle gets no invented count.
    const Json& count = (*state)["EventsData"][battle]["CollectedItems"]["_current"];
    // A count below nothing, or past what any battle could hold, is no count at all.
    return count.IsInteger() ? std::clamp(count.AsInt64(), int64_t(0), int64_t(1'000'000)) : 0;
}

/// The battle in which the player's items count during the window, if any.
std::string EnteredBattle(Database& db, DateTime windowStart, const std::string& player) {
    // The start is compared as text, so it must be formatted with "o" here, just as Fetch does
    // when it writes the entry.
    return db.Row("SELECT battle FROM team_battle_entries WHERE window_start = ? AND player = ?",
                  {windowStart.ToString("o"), player})["battle"]
        .StringOr();
}

// One member's line in the standings. A member entered in another team's battle for this window is
// still listed, but with 0 items, so the same items do not count for two teams.
Json Player(Database& db, const Battle& battle, DateTime windowStart, const std::string& member,
            const std::string& caller, double hours) {
    const Json profile = Profiles::GetPublic(db, member);
    const std::string entered = EnteredBattle(db, windowStart, member);
    const bool canContribute = entered.empty() || entered == battle.Id;
    std::optional<int> count = SyncedCount(db, member, battle.Id);
    // The caller's own count is what the game says; a team mate who has never synced one has it invented.
    if (!count) count = member == caller ? 0 : Grown(battle.Id + member, SlowestMate, FastestMate, hours);
    return Json::Object({
        {"PlayerId", member},
        {"Name", profile["name"].StringOr()},
        {"AvatarUrl", profile["avatarPicture"].StringOr()},
        {"Score", profile["score"].IntOr(0)},
        {"ActivityScore", profile["score"].IntOr(0)},
        {"TeamBattleCollectedItems", canContribute ? *count : 0},
        {"CanContribute", canContribute},
    });
}

// The seed joins the battle and the sample team, so each rival has its own pace, and the same team
// can be fast in one battle and slow in the next.
Json Rival(const Json& sample, const Battle& battle, double hours) {
    const int members = sample["memberCount"].IntOr(20);
    return Json::Object({
        {"TeamId", sample["groupId"]},
        {"Name", sample["groupName"]},
        {"LogoId", sample["logoId"]},
        {"Country", sample["country"]},
        {"Score", sample["score"]},
        {"ActivityScore", sample["score"]},
        {"TeamBattleCollectedItems",
         Grown(battle.Id + sample["groupId"].AsString(), SlowestRival, FastestRival, hours)},
        {"MembersCount", members},
    });
}

// Most items first, and equal counts by ascending id in the field `key`, so that places do not
// swap between fetches. Counts of 12 for "b", 12 for "a" and 30 for "c" come out as c, a, b.
template <class Key>
void SortBest(std::vector<Json>& entries, Key key) {
    std::ranges::stable_sort(entries, [&](const Json& a, const Json& b) {
        const int left = a["TeamBattleCollectedItems"].AsInt(), right = b["TeamBattleCollectedItems"].AsInt();
        return left != right ? left > right : a[key].AsString() < b[key].AsString();
    });
}

// Seeding with the battle id makes each fetch draw the same rivals in the same order, as long as
// the sample list stays the same.
std::vector<Json> Rivals(const Battle& battle, double hours) {
    std::vector<Json> samples = Samples::TeamsOf(SampleCountry);
    SeededRandom random = GeneratorFor(battle.Id);
    std::vector<Json> rivals;
    // With fewer samples than RivalTeams the battle simply has fewer rivals.
    while (int(rivals.size()) < RivalTeams && !samples.empty()) {
        const size_t pick = size_t(random.Next(int(samples.size())));
        rivals.push_back(Rival(samples[pick], battle, hours));
        // A drawn team leaves the list, so none appears twice, and the next draw is bounded by the
        // shorter list.
        samples.erase(samples.begin() + std::ptrdiff_t(pick));
    }
    return rivals;
}

Json Standings(Database& db, const Battle& battle, const TeamRoster& team, DateTime windowStart,
               const std::string& caller) {
    // Nothing grows past the end: a battle fetched later is seen as it ended.
    const DateTime until = std::min(Clock::UtcNow(), battle.Expires);
    // Counted from the battle's creation, not from the window's start: a team whose first fetch
    // comes two days into the window meets rivals that begin at 0 then.
    const double hours = (until - battle.Created).TotalHours();

    std::vector<Json> players;
    // Both sums are taken over the members as they are now, so someone who left the team no longer
    // adds to them.
    int teamItems = 0, teamActivity = 0;
    for (const std::string& member : team.Members) {
        Json player = Player(db, battle, windowStart, member, caller, hours);
        teamItems += player["TeamBattleCollectedItems"].AsInt();
        teamActivity += player["ActivityScore"].AsInt();
        players.push_back(std::move(player));
    }
    SortBest(players, "PlayerId");

    std::vector<Json> teams = Rivals(battle, hours);
    teams.push_back(Json::Object({
        {"TeamId", team.Id},
        {"Name", team.Name},
        {"LogoId", team.LogoId},
        {"Country", team.Country},
        {"Score", teamActivity},
        {"ActivityScore", teamActivity},
        {"TeamBattleCollectedItems", teamItems},
        {"MembersCount", int(team.Members.size())},
    }));
    // After this the place is the index in the sorted list, so the leading team has `SeedTeamRank`
    // 0, not 1.
    SortBest(teams, "TeamId");
    // Its place is taken before the teams move into the answer.
    const int place = int(std::ranges::find_if(teams, [&](const Json& entry) { return entry["TeamId"] == team.Id; }) -
                          teams.begin());

    return Json::Object({
        {"EventId", battle.Id},
        {"CreatedAt", battle.Created.ToString("o")},
        {"ExpiresAt", battle.Expires.ToString("o")},
        {"Id", battle.Id},
        {"SeedTeamId", team.Id},
        {"Teams", Json::Array(std::move(teams))},
        {"SeedTeamRank", place},
        {"SeedTeamActivityScore", teamActivity},
        {"Players", Json::Array(std::move(players))},
        {"IsExperimental", false},
    });
}

Reply Answer(Database& db, const Battle& battle, const TeamRoster& team, DateTime windowStart,
             const std::string& caller, server::Status status) {
    Json standings = battle.Standings;
    // Stored standings win over a new calculation, so later syncs or changes of the roster leave
    // them alone. Until they are stored, each fetch works them out from the current roster and
    // synced counts, with only the invented growth stopped at the end.
    if (standings.IsNull()) {
        standings = Standings(db, battle, team, windowStart, caller);
        // An ended battle keeps the standings that it ended with, so that its places can still be paid.
        if (Clock::UtcNow() >= battle.Expires)
            db.Run("UPDATE team_battles SET standings = ? WHERE id = ?", {standings.Dump(), battle.Id});
    }
    // Has the same `Error`, `Reason` and `EventId` fields as a refusal, with the first two null.
    return {status, Json::Object({{"Error", Json()},
                                  {"Reason", Json()},
                                  {"EventId", battle.Id},
                                  {"TeamBattleObject", std::move(standings)}})};
}

/// The window in which a battle was created: its start is kept with it.
DateTime WindowStartOf(Database& db, const std::string& battle) {
    // The battle must exist, as there is no check for a missing row; Fetch calls this only after
    // ById has found it.
    return DateTime::Parse(db.Row("SELECT window_start FROM team_battles WHERE id = ?", {battle})["window_start"].AsString());
}

} // namespace

Reply Fetch(Database& db, const TeamLookup& teams, const std::function<Json(std::string_view key)>& remote,
            const Request& request) {
    if (request.TeamId.empty() || request.TeamId.size() > MaxShortTextBytes || request.EventId.size() > MaxShortTextBytes)
        throw Refusal::Invalid("The team and the battle must be short ids.");
    if (request.Caller != request.PlayerId)
        throw Refusal(Status::Forbidden, "NotAuthenticated", "That login is another player's.");
    // A lookup without a `Find` function counts as an unknown team. An unknown team and one that
    // the caller is not in get the same refusal.
    const std::optional<TeamRoster> team = teams.Find ? teams.Find(db, request.TeamId) : std::nullopt;
    if (!team || !team->Has(request.Caller))
        throw Refusal(Status::Forbidden, "NotTeamMember", "Only the team's members see its battle.");

    // A named battle is answered without looking at the remote settings, so one that has ended can
    // still be fetched when none is running. This path neither creates a battle nor enters the
    // player.
    if (!request.EventId.empty()) {
        const std::optional<Battle> battle = ById(db, request.EventId);
        // An unknown id and another team's battle give the same answer.
        if (!battle || battle->Team != team->Id) return Refused(Status::Gone, "There is no such battle for this team.");
        // The window comes from the row, since a named battle may belong to an earlier week than
        // the running one.
        const DateTime windowStart = WindowStartOf(db, battle->Id);
        const std::string entered = EnteredBattle(db, windowStart, request.Caller);
        if (!entered.empty() && entered != battle->Id)
            return Refused(Status::Conflict, "The player's items count in another team's battle.", battle->Id);
        return Answer(db, *battle, *team, windowStart, request.Caller, Status::Ok);
    }

    const DateTime now = Clock::UtcNow();
    // An unset flag counts as off, and the schedule is then not read at all.
    const std::optional<WeeklyWindow> window =
        remote("TEAM_BATTLE_ENABLED").BoolOr(false)
            ? WeeklyWindow::Running(remote("TEAM_BATTLE_START_DATE_AND_DURATION").StringOr(), now)
            : std::nullopt;
    if (!window) return Refused(Status::NotFound, "No team battle is running.");

    const std::string id = BattleId(team->Id, window->Start);
    const std::string windowStart = window->Start.ToString("o");
    // Checked before the battle is created, so a player already entered for another team does not
    // start one for this team.
    const std::string entered = EnteredBattle(db, window->Start, request.Caller);
    if (!entered.empty() && entered != id)
        return Refused(Status::Conflict, "The player's items count in another team's battle.", id);

    server::Status status = Status::Ok;
    std::optional<Battle> battle = ById(db, id);
    if (!battle) {
        // The size matters only at creation: with the default of 10, a team of 9 is refused, but a
        // team that shrinks to 9 afterwards keeps its battle.
        const int smallest = remote("TEAM_BATTLE_MIN_TEAM_MEMBERS").IntOr(10);
        if (int(team->Members.size()) < smallest)
            return Refused(Status::Conflict, fmt::format("A team needs {} members to take part.", smallest), id);
        db.Run("INSERT INTO team_battles (id, team, window_start, created, expires) VALUES (?, ?, ?, ?, ?)",
               {id, team->Id, windowStart, now.ToString("o"), window->End.ToString("o")});
        // Read back from the row, so that the first answer is built from the same parsed values as
        // later ones.
        battle = ById(db, id);
        status = Status::Created;
    }
    // From here on the player's items belong to this battle: a fetch for another team's battle in
    // the same window finds this entry and is refused as a conflict.
    db.Run("INSERT OR IGNORE INTO team_battle_entries (window_start, player, battle) VALUES (?, ?, ?)",
           {windowStart, request.Caller, id});
    return Answer(db, *battle, *team, window->Start, request.Caller, status);
}

} // namespace pitfold::server::TeamBattles
