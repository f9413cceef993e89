#pragma once

#include "server/Call.h"

/// The remote values, the same for every player, at "/api/v2/config".
namespace pitfold::server::RemoteConfig {

/// The members of `overrides` win over the stored values, and those over the services' defaults.
Json Get(Call& call, const Json& overrides);
/// One value as the game would read it: the override, else the stored value, else the one that the game carries. A
/// value that is a text of JSON is read as that JSON.
Json Value(Database& db, const Json& overrides, const std::string& key);
/// One value as `Get` sends it; null when there is none.
Json Setting(Database& db, const Json& overrides, std::string_view key);

} // namespace pitfold::server::RemoteConfig
