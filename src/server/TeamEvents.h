#pragma once

#include <span>

#include "server/Invocation.h"
#include "server/TeamRoster.h"

/// The team event's cloud functions: a weekly event in which a team's members pool the items they swallow towards
/// three checkpoints.
namespace pitfold::server::TeamEvents {

/// "GetTeamEventWindow", "GetTeamEventData" and "UpdateTeamEventData", for the teams that the services keep.
std::span<const NamedFunction> Functions();

/// When no team event runs the answers still say when the next one starts.
Json GetTeamEventWindow(Database& db, const std::string& player);
/// "currentStartTimestamp": the start, in ticks, of the event that the player takes part in, which is then served
/// even after its end; null asks for the running one.
Json GetTeamEventData(Database& db, const TeamLookup& teams, const std::string& player, const Json& arguments);
/// Adds "collectiblesScore" to the player's points in the team's event that started at "startTimestamp", while it
/// runs. Null when there is no such running event for the player.
Json UpdateTeamEventData(Database& db, const TeamLookup& teams, const std::string& player, const Json& arguments);

} // namespace pitfold::server::TeamEvents
