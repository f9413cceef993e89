#pragma once

#include "server/Call.h"

/// The store's records of what each player bought, under "/store/v1/". A purchase is recorded before the game pays
/// for it, and stays pending until the game says that it has, so that a purchase survives a crash or a reinstall.
namespace pitfold::server::Store {

/// {"OrderId", "ProductId", "DeviceId"}: records a purchase, held for the device that made it (`DeviceId`, one of the
/// player's; an older game names none). The same order again changes nothing.
Json Purchase(Call& call, const Json& remoteOverrides);
/// {"DeviceId"}: the player's purchases still to be delivered that may be handed out to that device now (those held for
/// none, for this one, or for another longer ago than the hold), each then held for it; and whether any purchase of
/// theirs took the ads away. A request that names no device gets only what is held for none.
Json Pending(Call& call);
/// {"OrderId"}: the game has paid for that purchase.
Json Deliver(Call& call);

} // namespace pitfold::server::Store
