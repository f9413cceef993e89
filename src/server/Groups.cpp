/*
 * Answers the team functions: reading, finding, founding, changing, joining and leaving teams, and
 * the lives that team mates give each other. Functions() hands out the table of names and
 * handlers. Each handler reads its arguments and the caller from an Invocation, throws a Refusal
 * for what it won't do, and answers with Json. The state is all in the database, in the teams,
 * team_members and life_gifts tables, and in chat_messages when a team ends. Checks and the writes
 * that rest on them are separate statements, so a call must run inside one Database::Transaction.
 * Seed and AddMadeUpMembers fill teams with made-up players through the same helpers.
 */
#include "server/Groups.h"

#include "core/io/Digest.h"
#include "core/time/Clock.h"
#include "core/text/CaseFolding.h"
#include "core/text/Text.h"
#include "server/Accounts.h"
#include "server/Chat.h"
#include "server/Profiles.h"
#include "server/Samples.h"

namespace pitfold::server::Groups {
namespace {

// The roles are stored in team_members and sent to the game as these numbers, and a higher one
// ranks higher: KickFromGroup compares with "<", and LeaveGroup sorts by role to find a successor.
// A new role must fit into that order.
constexpr int Member = 1;
constexpr int CoLeader = 2;
constexpr int Admin = 3;

/// What "JoinGroup" answers; the game takes any but `Joined` as a refusal.
enum class JoinResult { Joined, Closed, Full, LevelTooLow, AlreadyInATeam };

constexpr size_t TeamIdBytes = 6;
constexpr size_t ShortestName = 3;
constexpr size_t LongestName = 24;
constexpr size_t LongestDescription = 150;
constexpr size_t LongestSearch = 40;
// Bounds the work of a listing as well as its length, since Describe reads the profile of each
// member of each team listed.
constexpr int64_t ListedTeams = 20;
constexpr int64_t HighestRequiredLevel = 10'000;
/// The code by which the hosted service says that a name is taken.
constexpr int NameNotAvailable = 1368;
constexpr int SmallestSeededTeam = 3;
constexpr int LargestSeededTeam = 8;
constexpr std::array SeedLogos = {"b_00003", "b_00007", "b_00012", "b_00018", "b_00021", "b_00026", "b_00030"};

// Null for a player in no team. The table is keyed by player, so there is never a second row to
// choose from.
Json MemberRow(Database& db, const std::string& player) {
    return db.Row("SELECT team, role, joined FROM team_members WHERE player = ?", {player});
}

// Null for an unknown id. Use it where the team is known to exist, as after an insert or by way of
// a membership; an id from a call's arguments goes through RequireTeam.
Json TeamRow(Database& db, const std::string& team) {
    return db.Row("SELECT * FROM teams WHERE id = ?", {team});
}

Json RequireTeam(Database& db, const std::string& team) {
    Json row = TeamRow(db, team);
    if (row.IsNull()) throw Refusal(Status::NotFound, "GroupNotFound", "There is no such team.");
    return row;
}

/// The caller's membership; refuses a caller in no team.
Json RequireMembership(const Invocation& call) {
    Json row = MemberRow(call.db, call.player);
    if (row.IsNull()) throw Refusal(Status::Forbidden, "NotInGroup", "You are in no team.");
    return row;
}

/// The level that a player is on, as the states that they synchronised say.
int LevelOf(Database& db, const std::string& player) {
    // The score is one less than the level: a score of 49 means level 50, and a player without a
    // score is on level 1.
    return int(Profiles::GetPublic(db, player)["score"].IntOr(0)) + 1;
}

int ScoreOf(Database& db, const std::string& player) {
    return int(Profiles::GetPublic(db, player)["score"].IntOr(0));
}

// Counted from the rows each time, so there is no stored number to keep in step when members come
// and go.
int64_t MemberCount(Database& db, const std::string& team) {
    return db.Row("SELECT count(*) AS n FROM team_members WHERE team = ?", {team})["n"].AsInt64();
}

/// A team as the game reads it; only the player's own team and one looked at closely list their members.
Json Describe(Database& db, const Json& team, bool withMembers) {
    const std::string id = team["id"].AsString();
    Json members = Json::Array();
    Json scores = Json::Object();
    int64_t total = 0;
    // Longest-standing members first; the player's id settles ties, so that the list keeps one
    // order between calls.
    const std::vector<Json> rows =
        db.Rows("SELECT player, role, joined FROM team_members WHERE team = ? ORDER BY joined, player", {id});
    for (const Json& row : rows) {
        const std::string player = row["player"].AsString();
        const int score = ScoreOf(db, player);
        total += score;
        // Skipped only after the score is added: a listing without members still shows the team's
        // full score.
        if (!withMembers) continue;
        scores.Set(player, score);
        members.Add(Json::Object({{"Id", player}, {"JoinedAt", row["joined"]}, {"Score", score}, {"Role", row["role"]}}));
    }
    // "groupId" is the bare id, the one that the teams table knows and that handlers expect back.
    // "id" has a prefix and finds no team if it is sent as an argument.
    Json entry = Json::Object({
        {"id", "group_" + id},
        {"groupId", id},
        {"groupName", team["name"]},
        {"groupDescription", team["description"]},
        {"logoId", team["logo"]},
        {"country", team["country"]},
        {"isClosed", team["closed"].AsInt() != 0},
        {"requiredLevel", team["required_level"]},
        {"memberCount", int64_t(rows.size())},
        {"score", total},
        {"ExperimentStatus", 0},
    });
    if (withMembers) {
        entry.Set("membersScore", scores);
        entry.Set("members", members);
    }
    return entry;
}

Json Listed(Database& db, const std::vector<Json>& teams) {
    Json list = Json::Array();
    for (const Json& team : teams)
        list.Add(Describe(db, team, false));
    return list;
}

// Trimmed before it is measured, so spaces around a name cannot lift it over the lower limit: "
// ab  " counts as two letters and is refused. Both limits are themselves allowed.
std::string TeamName(const Json& arguments) {
    const std::string name = Text::Trim(RequiredText(arguments, "name"));
    if (Text::Length(name) < ShortestName || Text::Length(name) > LongestName)
        throw Refusal::Invalid(fmt::format("A team's name takes {} to {} letters.", ShortestName, LongestName));
    return name;
}

/// Names are told apart without regard to case or the spaces around them. The database's `fold_case` gives the same
/// for a name that is already trimmed.
std::string NameKey(const std::string& name) {
    // "Red Foxes" and " RED FOXES " both give "red foxes", and the UNIQUE name_key column lets
    // only one of them in.
    return Text::FoldCase(Text::Trim(name));
}

std::string Description(const Json& arguments) {
    const std::string description = Text::Trim(OptionalText(arguments, "description"));
    if (Text::Length(description) > LongestDescription)
        throw Refusal::Invalid(fmt::format("A team's description takes at most {} letters.", LongestDescription));
    return description;
}

// Without "level" the bar is 0, which even a player with no score, on level 1, clears. Both 0 and
// the highest level are accepted.
int64_t RequiredLevel(const Json& arguments) {
    const int64_t level = arguments.Contains("level") ? RequiredInteger(arguments, "level") : 0;
    if (level < 0 || level > HighestRequiredLevel) throw Refusal::Invalid("That required level is out of range.");
    return level;
}

// Missing or null means open. Any other type is refused, since BoolOr would otherwise stand in a
// value that the caller did not choose.
bool ClosedFlag(const Json& arguments) {
    const Json& closed = arguments["isClosed"];
    if (!closed.IsNull() && !closed.IsBool()) throw Refusal::Invalid("\"isClosed\" must be true or false.");
    return closed.BoolOr(false);
}

// Neither room nor an earlier membership is checked here. A player who is in a team already breaks
// the primary key and the insert throws, so callers look first.
void AddMember(Database& db, const std::string& team, const std::string& player, int role) {
    // `joined` is a place in the team's order, not a time. The first member gets 1; if 2 of 1, 2
    // and 3 leaves, the next gets 4. A newcomer thus always stands behind everyone present, which
    // the choice of a new leader relies on.
    const int64_t next =
        db.Row("SELECT coalesce(max(joined), 0) + 1 AS n FROM team_members WHERE team = ?", {team})["n"].AsInt64();
    db.Run("INSERT INTO team_members VALUES (?, ?, ?, ?)", {player, team, role, next});
}

// A taken name breaks the UNIQUE name_key and throws, so callers look for the key beforehand. The
// team has no members yet: the caller must add the leader.
std::string Insert(Database& db, const std::string& name, const std::string& description, const std::string& logo,
                   const std::string& country, bool closed, int64_t level) {
    const std::string id = Text::ToUpper(Digest::RandomToken(TeamIdBytes));
    // The values follow the column order of the teams table, so a column added there needs a value
    // here too.
    db.Run("INSERT INTO teams VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {id, name, NameKey(name), description, logo, country, closed ? 1 : 0, level, NowText()});
    return id;
}

// Being in no team is a normal answer here, null, and not a refusal as in RequireMembership.
Json GetCurrentPlayerGroup(const Invocation& call) {
    const Json member = MemberRow(call.db, call.player);
    return member.IsNull() ? Json() : Describe(call.db, TeamRow(call.db, member["team"].AsString()), true);
}

// Any caller may look at any team, with its members; no membership is asked for.
Json GetGroupWithId(const Invocation& call) {
    return Describe(call.db, RequireTeam(call.db, RequiredText(call.arguments, "id")), true);
}

/// Teams that the caller could join, those of the caller's country first, in an order that changes from call to call.
Json ListRandomGroups(const Invocation& call) {
    const std::string country = OptionalText(call.arguments, "country");
    // The comparison with the country gives 1 or 0, so descending order puts matches first, and
    // random() shuffles within each half. The limit applies after that: twenty open teams of the
    // caller's country leave no place for others. The required level is not looked at here;
    // JoinGroup checks it.
    return Listed(call.db, call.db.Rows("SELECT t.* FROM teams t WHERE t.closed = 0 AND "
                                        "(SELECT count(*) FROM team_members m WHERE m.team = t.id) < ? "
                                        "ORDER BY t.country = ? DESC, random() LIMIT ?",
                                        {MaxMembers, country, ListedTeams}));
}

/// The text is looked for as it stands, without regard to case: no character of it is a pattern.
Json SearchGroups(const Invocation& call) {
    const std::string search = Text::Trim(OptionalText(call.arguments, "search"));
    if (Text::Length(search) > LongestSearch) throw Refusal::Invalid("That search is too long.");
    // SQLite's instr finds an empty text in every name, so without this line a blank search would
    // list the first teams by name.
    if (search.empty()) return Json::Array();
    return Listed(call.db, call.db.Rows("SELECT * FROM teams WHERE instr(name_key, ?) > 0 ORDER BY name_key LIMIT ?",
                                        {NameKey(search), ListedTeams}));
}

Json CreateGroup(const Invocation& call) {
    if (!MemberRow(call.db, call.player).IsNull())
        throw Refusal(Status::Conflict, "AlreadyInGroup", "Leave your team before you found another.");
    // Every argument is checked before the name is looked up, so a malformed call is refused even
    // if its name is taken too.
    const std::string name = TeamName(call.arguments);
    const std::string description = Description(call.arguments);
    const std::string logo = OptionalText(call.arguments, "logoId");
    const int64_t level = RequiredLevel(call.arguments);
    const bool closed = ClosedFlag(call.arguments);
    // The game takes a taken name as an answer, not as a failed call, so that it can say why.
    if (!call.db.Row("SELECT 1 FROM teams WHERE name_key = ?", {NameKey(name)}).IsNull())
        return Json::Object({{"error", Json::Object({{"Error", NameNotAvailable},
                                                     {"ErrorMessage", "That team name is taken."},
                                                     {"HttpCode", 400},
                                                     {"ApiEndpoint", "CreateGroup"}})}});

    const std::string team = Insert(call.db, name, description, logo, OptionalText(call.arguments, "country"), closed, level);
    // The founder is the first member, with `joined` 1, and the team's only leader.
    AddMember(call.db, team, call.player, Admin);
    return Describe(call.db, TeamRow(call.db, team), true);
}

/// A team keeps its name.
Json UpdateGroup(const Invocation& call) {
    const std::string team = RequiredText(call.arguments, "groupId");
    // Comes before the check of the role, so that an unknown team is reported as not found and not
    // as forbidden.
    RequireTeam(call.db, team);
    const Json member = MemberRow(call.db, call.player);
    if (member.IsNull() || member["team"].AsString() != team || member["role"].AsInt() != Admin)
        throw Refusal(Status::Forbidden, "NotGroupAdmin", "Only the team's leader may change it.");
    // All four columns are overwritten from the call, with nothing kept from the old row: a call
    // without "level" sets it to 0, and one without "isClosed" opens the team. The checks run
    // while the values are gathered, so a bad one throws before the update.
    call.db.Run("UPDATE teams SET logo = ?, description = ?, required_level = ?, closed = ? WHERE id = ?",
                {OptionalText(call.arguments, "logoId"), Description(call.arguments), RequiredLevel(call.arguments),
                 ClosedFlag(call.arguments) ? 1 : 0, team});
    return Describe(call.db, TeamRow(call.db, team), true);
}

// Refusals to join are results, not errors, and the first that applies is given: a team both
// closed and full answers `Closed`. Only an unknown team or a missing id fails the call.
Json JoinGroup(const Invocation& call) {
    const std::string team = RequiredText(call.arguments, "groupId");
    const Json row = RequireTeam(call.db, team);
    const auto answer = [](JoinResult result) { return Json::Object({{"result", int(result)}}); };
    if (!MemberRow(call.db, call.player).IsNull()) return answer(JoinResult::AlreadyInATeam);
    if (row["closed"].AsInt() != 0) return answer(JoinResult::Closed);
    if (MemberCount(call.db, team) >= MaxMembers) return answer(JoinResult::Full);
    // A required level of 50 lets in a player with a score of 49.
    if (LevelOf(call.db, call.player) < row["required_level"].AsInt64()) return answer(JoinResult::LevelTooLow);
    AddMember(call.db, team, call.player, Member);
    return answer(JoinResult::Joined);
}

/// A leader who leaves hands the role on: to the longest-standing co-leader, or else to the longest-standing member.
Json LeaveGroup(const Invocation& call) {
    const Json member = RequireMembership(call);
    const std::string team = member["team"].AsString();
    // Goes first, so that the count below sees only those who stay, and the search for a new
    // leader cannot pick the one leaving. The role was read before.
    call.db.Run("DELETE FROM team_members WHERE player = ?", {call.player});
    if (MemberCount(call.db, team) == 0) {
        call.db.Run("DELETE FROM teams WHERE id = ?", {team});
        // The one bound id makes three channel names: for team "AB12" they are "AB12",
        // "AB12_REQUESTS" and "AB12_SEASONPASSGIFT". Gifts of lives stay, because they are counted
        // per player.
        call.db.Run("DELETE FROM chat_messages WHERE channel IN (?1, ?1 || '_REQUESTS', ?1 || '_SEASONPASSGIFT')", {team});
    } else if (member["role"].AsInt() == Admin) {
        // Role weighs before standing: a co-leader who joined fifth comes before a member who
        // joined second. Only the leader's going starts this, so the team has one leader again
        // afterwards.
        call.db.Run("UPDATE team_members SET role = ?1 WHERE player = (SELECT player FROM team_members WHERE team = ?2 "
                    "ORDER BY role DESC, joined LIMIT 1)",
                    {Admin, team});
    }
    return Json::Object();
}

/// The caller's membership, and that of a team mate whose role the caller wants to change; refuses anyone else.
std::pair<Json, Json> RequireTeamMate(const Invocation& call) {
    const Json caller = RequireMembership(call);
    const std::string target = RequiredText(call.arguments, "memberId");
    const Json other = MemberRow(call.db, target);
    if (other.IsNull() || other["team"] != caller["team"])
        throw Refusal(Status::NotFound, "NotInGroup", "That player is not in your team.");
    // The caller is in their own team and so passes the check above; this is what stops them from
    // removing themselves or changing their own role.
    if (target == call.player) throw Refusal(Status::Forbidden, "InvalidParams", "That is you.");
    // Shields the leader from both callers of this function. The role passes on only through
    // LeaveGroup, so a team is not left without a leader.
    if (other["role"].AsInt() == Admin)
        throw Refusal(Status::Forbidden, "NotGroupAdmin", "Nobody may do that to the team's leader.");
    return {caller, other};
}

Json KickFromGroup(const Invocation& call) {
    const auto [caller, other] = RequireTeamMate(call);
    // A co-leader may remove another co-leader as well. The caller stays in the team, so a removal
    // never empties it and needs none of LeaveGroup's tidying.
    if (caller["role"].AsInt() < CoLeader)
        throw Refusal(Status::Forbidden, "NotGroupAdmin", "Only the leader and co-leaders may remove a member.");
    call.db.Run("DELETE FROM team_members WHERE player = ?", {RequiredText(call.arguments, "memberId")});
    return Json::Object();
}

Json ChangeGroupRole(const Invocation& call) {
    const auto [caller, other] = RequireTeamMate(call);
    if (caller["role"].AsInt() != Admin)
        throw Refusal(Status::Forbidden, "NotGroupAdmin", "Only the team's leader may change roles.");
    const int64_t role = RequiredInteger(call.arguments, "newRole");
    // Admin cannot be given out, or a team would have two leaders.
    if (role != Member && role != CoLeader) throw Refusal::Invalid("A member may become a co-leader or a member.");
    call.db.Run("UPDATE team_members SET role = ? WHERE player = ?", {role, RequiredText(call.arguments, "memberId")});
    return Json::Object();
}

// Counts gifts to anyone, in whatever team they were given, so the number does not fall when the
// giver changes teams.
int64_t GivenLives(Database& db, const std::string& giver) {
    return db.Row("SELECT count(*) AS given FROM life_gifts WHERE giver = ?", {giver})["given"].AsInt64();
}

Json SendLivesGift(const Invocation& call) {
    const Json caller = RequireMembership(call);
    const std::string receiver = RequiredText(call.arguments, "receiverId");
    if (receiver == call.player) throw Refusal(Status::Forbidden, "InvalidParams", "Nobody gives a life to themselves.");
    const Json other = MemberRow(call.db, receiver);
    if (other.IsNull() || other["team"] != caller["team"])
        throw Refusal(Status::Forbidden, "NotInGroup", "Lives go only to team mates.");
    if (!Chat::MayGiveLife(call.db, call.player, receiver, caller["team"].AsString()))
        throw Refusal(Status::Conflict, "NoLifeRequest", "That team mate has no request that you may answer.");
    // SQLite numbers the row itself, above those there. ClaimPendingLives depends on that order.
    call.db.Run("INSERT INTO life_gifts (receiver, giver, sent) VALUES (?, ?, ?)",
                {receiver, call.player, Clock::UtcNow().ToUnixSeconds()});
    // Counted after the insert, so this gift is included: a first gift answers 1.
    return Json::Object(
        {{"receiverId", receiver}, {"giverId", call.player}, {"givenLives", GivenLives(call.db, call.player)}});
}

/// How many lives the caller has ever given: each pays its giver, and a game that did not keep the payment pays the
/// rest by this count.
Json CountGivenLives(const Invocation& call) {
    return Json::Object({{"givenLives", GivenLives(call.db, call.player)}});
}

/// Every life ever given to the caller stays on the books; the game says how many it has taken, and gets the givers of
/// the rest, oldest first.
Json ClaimPendingLives(const Invocation& call) {
    const int64_t claimed = RequiredInteger(call.arguments, "totalClaimedLives");
    // SQLite would take a negative offset for 0 and hand out every gift anew.
    if (claimed < 0) throw Refusal::Invalid("\"totalClaimedLives\" cannot be negative.");
    Json givers = Json::Array();
    // The game's count is used as an offset. With gifts from A, B and C and a count of 1, the
    // answer is B and C; with 3 or more it is empty. Deleting a row of life_gifts would shift the
    // rest, and a life not yet claimed would be skipped. LIMIT -1 means no limit; SQLite takes an
    // OFFSET only after a LIMIT.
    for (const Json& row : call.db.Rows("SELECT giver FROM life_gifts WHERE receiver = ? ORDER BY serial LIMIT -1 OFFSET ?",
                                        {call.player, claimed}))
        givers.Add(row["giver"]);
    return givers;
}

// A handler can be called by name only if it stands here. The table lasts as long as the program,
// so the span that Functions() returns stays valid.
constexpr NamedFunction Table[] = {
    {"GetCurrentPlayerGroup", GetCurrentPlayerGroup},
    {"GetGroupWithId", GetGroupWithId},
    {"ListRandomGroups", ListRandomGroups},
    {"SearchGroups", SearchGroups},
    {"CreateGroup", CreateGroup},
    {"UpdateGroup", UpdateGroup},
    {"JoinGroup", JoinGroup},
    {"LeaveGroup", LeaveGroup},
    {"KickFromGroup", KickFromGroup},
    {"ChangeGroupRole", ChangeGroupRole},
    {"SendLivesGift", SendLivesGift},
    {"ClaimPendingLives", ClaimPendingLives},
    {"CountGivenLives", CountGivenLives},
};

/// A player of the operator's for `team`, named apart from its members: two team mates of one name could not be told
/// apart on the team's boards.
std::string MadeUpPlayer(Database& db, const std::string& team, const std::string& country, int level) {
    const std::string player = Accounts::Create(db, "operator");
    Json invented = Samples::InventPlayer(player, country, level);
    std::set<std::string> taken;
    // The new player is not a member yet, as the callers add them afterwards, so their own name is
    // not among those taken.
    for (const std::string& member : MemberIds(db, team))
        taken.insert(Profiles::Get(db, member)["name"].StringOr());
    const std::string given = invented["name"].AsString();
    // The number always goes onto the name first given: with "Mia" and "Mia 2" taken, the result
    // is "Mia 3" and not "Mia 2 3".
    std::string name = given;
    for (int suffix = 2; taken.contains(name); ++suffix)
        name = fmt::format("{} {}", given, suffix);
    invented.Set("name", name);
    Profiles::Update(db, player, invented);
    return player;
}

} // namespace

std::span<const NamedFunction> Functions() {
    return Table;
}

// For a player in no team this gives StringOr's default and does not throw, unlike
// RequireMembership.
std::string TeamOf(Database& db, const std::string& player) {
    return MemberRow(db, player)["team"].StringOr();
}

// In the order in which they joined, as in Describe. The leader need not come first, since the
// role can pass to a later member.
std::vector<std::string> MemberIds(Database& db, const std::string& team) {
    std::vector<std::string> ids;
    for (const Json& row : db.Rows("SELECT player FROM team_members WHERE team = ? ORDER BY joined, player", {team}))
        ids.push_back(row["player"].AsString());
    return ids;
}

// Adds teams to whatever is there: a second run makes the same samples again under numbered names.
// Returns the ids of the new teams only.
std::vector<std::string> Seed(Database& db, int teams) {
    std::vector<std::string> ids;
    for (int index = 0; index < teams; ++index) {
        const Json sample = Samples::InventTeam(index);
        std::string name = sample["groupName"].AsString();
        // Compares keys and not names, so a name that differs only in case counts as taken, as it
        // would for the UNIQUE column.
        for (int suffix = 2; !db.Row("SELECT 1 FROM teams WHERE name_key = ?", {NameKey(name)}).IsNull(); ++suffix)
            name = fmt::format("{} {}", sample["groupName"].AsString(), suffix);
        const std::string team = Insert(db, name, sample["groupDescription"].AsString(),
                                        SeedLogos[size_t(index) % SeedLogos.size()], sample["country"].AsString(),
                                        false, 0);
        // Sizes go round from 3 to 8: index 0 gives 3, index 5 gives 8, and index 6 gives 3 again.
        const int size = SmallestSeededTeam + index % (LargestSeededTeam - SmallestSeededTeam + 1);
        // The first player made leads the team. Levels run from 21 to 80 and depend only on the
        // two indexes: team 2, member 3 gives 21 + (14 + 15) % 60 = 50.
        for (int member = 0; member < size; ++member)
            AddMember(db, team,
                      MadeUpPlayer(db, team, sample["country"].AsString(), 21 + (index * 7 + member * 5) % 60),
                      member == 0 ? Admin : Member);
        ids.push_back(team);
    }
    return ids;
}

// Stops early when the team is full, so fewer than `count` may come back; a count of 0 or less
// adds nobody. Whether the team is closed and which level it requires play no part here.
std::vector<std::string> AddMadeUpMembers(Database& db, const std::string& team, int count) {
    const Json row = RequireTeam(db, team);
    std::vector<std::string> ids;
    for (int added = 0; added < count && MemberCount(db, team) < MaxMembers; ++added) {
        // Levels stay between 21 and 60: the first three are 21, 28 and 35, and the seventh wraps
        // round to 21 + 42 % 40 = 23.
        const std::string player = MadeUpPlayer(db, team, row["country"].AsString(), 21 + (added * 7) % 40);
        AddMember(db, team, player, Member);
        ids.push_back(player);
    }
    return ids;
}

} // namespace pitfold::server::Groups
