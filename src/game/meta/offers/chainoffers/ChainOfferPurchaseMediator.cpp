/*
 * Passes the bought item's id to the chain's controller and returns its answer; the pair's number
 * is not used.
 */
#include "game/meta/offers/chainoffers/ChainOfferPurchaseMediator.h"

#include "game/meta/offers/chainoffers/ChainOffersController.h"

namespace pitfold {

bool ChainOfferPurchaseMediator::ProcessPurchase(const std::pair<std::string, int>& itemPair) {
    return ChainOffersController::DeliverPurchase(itemPair.first);
}

} // namespace pitfold
