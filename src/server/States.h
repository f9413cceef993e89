#pragma once

#include "server/Call.h"

/// The players' saved states, under "/api/v1/state/". docs/services.md gives the rules.
namespace pitfold::server::States {

Json GetStateChanges(Call& call);
Json SetPlayerState(Call& call);

} // namespace pitfold::server::States
