/*
 * Reads a team from the teams table and its members through Groups afresh on each call, so a
 * roster tells who is in the team at that moment.
 */
#include "server/TeamRoster.h"

#include "server/Groups.h"

namespace pitfold::server {

const TeamLookup& StoredTeams() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const TeamLookup stored{
        .Find = [](Database& db, const std::string& teamId) -> std::optional<TeamRoster> {
            const Json team = db.Row("SELECT id, name, logo, country FROM teams WHERE id = ?", {teamId});
            if (team.IsNull()) return std::nullopt;
            return TeamRoster{team["id"].AsString(), team["name"].AsString(), team["logo"].AsString(),
                              team["country"].AsString(), Groups::MemberIds(db, teamId)};
        },
        .TeamOf = [](Database& db, const std::string& player) { return Groups::TeamOf(db, player); },
    };
    return stored;
}

} // namespace pitfold::server
