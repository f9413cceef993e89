/*
 * Registers the coin component and describes its worth as one field.
 */
#include "game/levelcontent/items/FallingItem_Coin.h"

namespace pitfold {

REGISTER_TYPE(FallingItem_Coin);

void FallingItem_Coin::Describe(Fields& fields) {
    fields("CoinValue", CoinValue);
}

} // namespace pitfold
