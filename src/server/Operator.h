#pragma once

#include "server/Database.h"

namespace pitfold::server {

/// What whoever runs the services may do. It works on the database, also beside a running server, and has no endpoint.
class Operator {
public:
    explicit Operator(const std::filesystem::path& dataFolder) : _db(dataFolder) {}

    /// Null withdraws the value.
    void SetRemoteValue(const std::string& key, const Json& value);
    /// `item` is the name of a reward type. These two throw for an unknown player.
    void AddPendingReward(const std::string& player, const std::string& item, int amount, const std::string& title);
    void MarkAccountDeleted(const std::string& player);
    /// Oldest first.
    std::vector<std::string> PlayerIds();
    /// Open teams of a few made-up players; gives their ids.
    std::vector<std::string> SeedTeams(int count);
    /// Made-up players join the team, up to a full one; throws for an unknown team. Gives their ids.
    std::vector<std::string> AddTeamMembers(const std::string& team, int count);
    /// A member brings points to the team's latest event, as their won levels would; throws for a team that has had
    /// no event.
    void AddTeamEventPoints(const std::string& team, const std::string& player, int points);
    /// One line a team: its id, its member count and its name.
    std::vector<std::string> TeamLines();

private:
    Database _db;
};

} // namespace pitfold::server
