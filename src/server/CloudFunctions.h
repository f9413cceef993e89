#pragma once

#include "server/Call.h"

/// The named functions behind player data, profiles, boards and rewards. Both roads lead to the same ones.
namespace pitfold::server::CloudFunctions {

/// The game backend's own "/api/v1/EntryPoint".
Json EntryPoint(Call& call);
/// Through the hosted service.
Json ExecuteFunction(Call& call);

} // namespace pitfold::server::CloudFunctions
