#pragma once

#include "core/data/Json.h"

/// Invented players and teams that keep the boards from being empty. They follow from their ids, and are stored
/// nowhere.
namespace pitfold::server::Samples {

std::vector<Json> PlayersOf(const std::string& country);
std::vector<Json> TeamsOf(const std::string& country);
/// The best of a few countries, always including the viewer's own.
std::vector<Json> WorldPlayers(const std::string& viewerCountry);
std::vector<Json> WorldTeams(const std::string& viewerCountry);
/// Null unless the id is a sample player's.
Json FindPlayer(const std::string& id);

/// A profile in the samples' style for a made-up player who is stored, and so whom a team can hold.
Json InventPlayer(const std::string& id, const std::string& country, int level);
/// A name, a description and a country for a made-up team that is stored.
Json InventTeam(int index);

/// The `limit` entries with the highest "score", best first.
Json Best(std::vector<Json> entries, size_t limit);

} // namespace pitfold::server::Samples
