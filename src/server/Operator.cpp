/*
 * Runs the operator's tasks against the database, with a single transaction around the database
 * work of each method. Remote values, pending rewards and event points are written with SQL here,
 * while account deletion and the making of teams and members go to `Accounts` and `Groups`.
 * Methods that return a list declare it outside the transaction and fill it by reference from
 * within, so it outlives the lambda.
 */
#include "server/Operator.h"

#include "core/io/Digest.h"
#include "server/Accounts.h"
#include "server/Groups.h"

namespace pitfold::server {
namespace {

constexpr size_t RewardIdBytes = 12;

} // namespace

void Operator::SetRemoteValue(const std::string& key, const Json& value) {
    _db.Transaction([&] {
        // A stored JSON null would still be a row, and `RemoteConfig` would let it win over the
        // default. Deleting the row lets the default show again.
        if (value.IsNull())
            _db.Run("DELETE FROM remote_values WHERE key = ?", {key});
        else
            _db.Run("INSERT OR REPLACE INTO remote_values VALUES (?, ?)", {key, value.Dump()});
    });
}

void Operator::AddPendingReward(const std::string& player, const std::string& item, int amount,
                                const std::string& title) {
    const Json items = Json::Array({Json::Object({{"Item", item}, {"Amount", amount}})});
    // An id of its own rather than its row's, which a database made afresh would give again to another gift.
    const Json reward =
        Json::Object({{"Id", Digest::RandomToken(RewardIdBytes)}, {"Claimed", false}, {"Items", items}, {"Text", title}});
    _db.Transaction([&] {
        // The account lookup comes before the insert, so an unknown player throws and no reward is
        // written.
        _db.Run("INSERT INTO rewards (player, document) VALUES (?, ?)",
                {Accounts::Get(_db, player)["id"], reward.Dump()});
    });
}

void Operator::MarkAccountDeleted(const std::string& player) {
    _db.Transaction([&] { Accounts::MarkDeleted(_db, player); });
}

std::vector<std::string> Operator::PlayerIds() {
    std::vector<std::string> ids;
    _db.Transaction([&] {
        for (const Json& row : _db.Rows("SELECT id FROM players ORDER BY rowid"))
            ids.push_back(row["id"].AsString());
    });
    return ids;
}

std::vector<std::string> Operator::SeedTeams(int count) {
    std::vector<std::string> ids;
    _db.Transaction([&] { ids = Groups::Seed(_db, count); });
    return ids;
}

std::vector<std::string> Operator::AddTeamMembers(const std::string& team, int count) {
    std::vector<std::string> ids;
    _db.Transaction([&] { ids = Groups::AddMadeUpMembers(_db, team, count); });
    return ids;
}

void Operator::AddTeamEventPoints(const std::string& team, const std::string& player, int points) {
    _db.Transaction([&] {
        const Json event = _db.Row("SELECT start FROM team_events WHERE team = ? ORDER BY start DESC LIMIT 1", {team});
        // Points are keyed by the start of an event, so without one there is nothing to book them
        // on.
        if (event.IsNull()) throw std::invalid_argument(fmt::format("The team {} has had no event.", team));
        // `?4` is used twice: on a conflict with an existing row the points are added to it, so 5
        // stored and 3 given make 8.
        _db.Run("INSERT INTO team_event_points (team, start, player, points) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT DO UPDATE SET points = points + ?4",
                {team, event["start"], player, points});
    });
}

std::vector<std::string> Operator::TeamLines() {
    std::vector<std::string> lines;
    _db.Transaction([&] {
        // Counting in a subquery keeps teams without members in the list, with a count of 0.
        for (const Json& row : _db.Rows("SELECT t.id, t.name, (SELECT count(*) FROM team_members m WHERE m.team = t.id) "
                                        "AS members FROM teams t ORDER BY t.created, t.id"))
            lines.push_back(fmt::format("{} {} {}", row["id"].AsString(), row["members"].AsInt64(),
                                        row["name"].AsString()));
    });
    return lines;
}

} // namespace pitfold::server
