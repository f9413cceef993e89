/*
 * Delivers the premium path for its own item id only; another id answers false before the
 * controller is asked.
 */
#include "game/meta/seasonpass/SeasonPassPurchaseMediator.h"

#include "game/meta/seasonpass/SeasonPassController.h"

namespace pitfold {

bool SeasonPassPurchaseMediator::ProcessPurchase(const std::pair<std::string, int>& itemPair) {
    return itemPair.first == ItemId && SeasonPassController::DeliverPremiumPurchase();
}

} // namespace pitfold
