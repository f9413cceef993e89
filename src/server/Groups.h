#pragma once

#include <span>

#include "server/Invocation.h"

/// Teams: who is in which, with what role, and the lives that team mates give one another. A player is in one team at
/// most; a team holds at most `MaxMembers`, and one that its last member leaves is gone.
namespace pitfold::server::Groups {

inline constexpr int MaxMembers = 50;

/// The cloud functions of teams and of team lives.
std::span<const NamedFunction> Functions();

/// Empty when the player is in no team.
std::string TeamOf(Database& db, const std::string& player);
/// Oldest member first.
std::vector<std::string> MemberIds(Database& db, const std::string& team);

/// For whoever runs the services. Open teams of a few made-up players each, with their profiles; gives their ids.
std::vector<std::string> Seed(Database& db, int teams);
/// Made-up players, with profiles, who join the team; refuses an unknown team and stops at a full one. Gives their ids.
std::vector<std::string> AddMadeUpMembers(Database& db, const std::string& team, int count);

} // namespace pitfold::server::Groups
