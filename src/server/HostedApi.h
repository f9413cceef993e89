#pragma once

#include "server/Call.h"

/// The hosted service's logins and account links, under "/hosted/v1/".
namespace pitfold::server::HostedApi {

Json LoginWithAndroidDeviceId(Call& call);
Json LoginWithIosDeviceId(Call& call);
Json LoginWithCustomId(Call& call);
Json LoginWithPlayGames(Call& call);
Json LinkPlayGamesAccount(Call& call);
/// For the platform whose signatures can only be checked against its own servers.
Json RefuseUncheckableProof(Call& call);

} // namespace pitfold::server::HostedApi
