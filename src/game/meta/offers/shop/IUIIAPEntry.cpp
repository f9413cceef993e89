/*
 * Registers the no-ads card and describes its product id after the base's fields.
 */
#include "game/meta/offers/shop/IUIIAPEntry.h"

namespace pitfold {

REGISTER_TYPE(UIIAPsNoAdsRegularAndSpecial);

void UIIAPsNoAdsRegularAndSpecial::Describe(Fields& fields) {
    IUIIAPEntry::Describe(fields);
    fields("productId", _productId);
}

} // namespace pitfold
