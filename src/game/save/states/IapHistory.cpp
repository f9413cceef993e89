#include "game/save/states/IapHistory.h"

namespace pitfold {

void IapHistoryEntry::Describe(Fields& fields) {
    fields("productId", productId);
    fields("price", price);
    fields("purchasedDate", purchasedDate);
}

void IapHistory::Describe(Fields& fields) {
    fields("Purchases", Purchases, Mark::LocalOnly);
}

} // namespace pitfold
