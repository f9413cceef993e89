#pragma once

#include <functional>
#include <optional>

#include "server/Database.h"

namespace pitfold::server {

/// A team as the team battle and the team event see it: who is in it now.
struct TeamRoster {
    std::string Id;
    std::string Name;
    std::string LogoId;
    std::string Country;
    std::vector<std::string> Members;

    bool Has(const std::string& player) const { return std::ranges::count(Members, player) > 0; }
};

/// Where those two learn who is in which team. The services hand them the team store's answers.
struct TeamLookup {
    /// Null for an unknown team.
    std::function<std::optional<TeamRoster>(Database& db, const std::string& teamId)> Find;
    /// Empty for a player in no team.
    std::function<std::string(Database& db, const std::string& player)> TeamOf;
};

/// The teams that the services keep.
const TeamLookup& StoredTeams();

} // namespace pitfold::server
