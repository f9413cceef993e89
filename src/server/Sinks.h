#pragma once

#include "server/Call.h"

/// Where the game's telemetry ends up: in the table "telemetry", which keeps the newest of each kind.
namespace pitfold::server::Sinks {

inline constexpr int MaxBytesKept = 2 << 20;

Json Analytics(Call& call);
Json Metrics(Call& call);
Json Logs(Call& call);

} // namespace pitfold::server::Sinks
