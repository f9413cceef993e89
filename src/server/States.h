#pragma once

#include "server/Call.h"

/// The players' saved states, under "/api/v1/state/". docs/services.md gives the rules.
namespace pitfold::server::States {

Json GetStateChanges(Call& call);
Json SetPlayerState(Call& call);
/// Turns down, before anything is locked, an upload whose patches take too many operations or whose states are too
/// large to store.
void RefuseOversizedUpload(const Call& call);

} // namespace pitfold::server::States
