#pragma once

#include "server/Call.h"

/// The store's records of what each player bought, under "/store/v1/". A purchase is recorded before the game pays
/// for it, and stays pending until the game says that it has, so that a purchase survives a crash or a reinstall.
namespace pitfold::server::Store {

/// {"OrderId", "ProductId"}: records a purchase. The same order again changes nothing.
Json Purchase(Call& call, const Json& remoteOverrides);
/// The player's purchases still to be delivered, and whether any purchase of theirs took the ads away.
Json Pending(Call& call);
/// {"OrderId"}: the game has paid for that purchase.
Json Deliver(Call& call);

} // namespace pitfold::server::Store
