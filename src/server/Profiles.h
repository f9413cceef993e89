#pragma once

#include "server/Database.h"

/// What is known about each player outside their states, under the member names that "GetPlayerProfiles" sends.
namespace pitfold::server::Profiles {

/// Null for a player who has told nothing yet. It also holds "coins" and "activeDevice", which are not for others.
Json Get(Database& db, const std::string& player);
/// Sets the members of `changes`, and keeps the rest.
void Update(Database& db, const std::string& player, const Json& changes);
/// Takes over whatever the state of that key says about the player.
void UpdateFromState(Database& db, const std::string& player, const std::string& key, const Json& state);

/// A real player or a sample, as others may see them; null for an unknown id.
Json GetPublic(Database& db, const std::string& player);
/// Real players and samples, best first: of one country, or of the world as `viewer` sees it.
Json CountryBoard(Database& db, const std::string& country, size_t limit);
Json WorldBoard(Database& db, const std::string& viewer, size_t limit);

} // namespace pitfold::server::Profiles
