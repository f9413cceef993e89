#pragma once

#include "server/Call.h"

/// The game backend's sessions, under "/api/v1/auth/". A player has one at a time: each login ends the one before.
namespace pitfold::server::Sessions {

Json Login(Call& call);
Json MarkAccountForDeletion(Call& call);

/// The row of the player in the request, once the ticket has proved who is asking and the session is the current one.
Json RequireCurrent(Call& call);

} // namespace pitfold::server::Sessions
