#pragma once

#include "server/Call.h"

/// The remote values, the same for every player, at "/api/v2/config".
namespace pitfold::server::RemoteConfig {

/// The members of `overrides` win over the stored values.
Json Get(Call& call, const Json& overrides);

} // namespace pitfold::server::RemoteConfig
