/*
 * Gives a catalogue item its JSON fields and a short text form.
 */
#include "game/backend/hosted/records/StoreItemData.h"

namespace pitfold {

std::string StoreItemData::ToString() const {
    // Doubled braces print as single ones. The text only resembles JSON, with `True` and `False`
    // capitalised and strings put in as they are; `Describe` is the form for data.
    return fmt::format(R"({{"Id": "{}", "Name": "{}", "IconId": "{}", "IsSpecialOffer": {}, "Price": {}}})", Id, Name,
                       IconId, IsSpecialOffer ? "True" : "False", Price);
}

void StoreItemData::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Name", Name);
    fields("IconId", IconId);
    fields("IsSpecialOffer", IsSpecialOffer);
    fields("Price", Price);
    fields("LocalizedKey", LocalizedKey);
    fields("IsDiscounted", IsDiscounted);
    fields("Discount", Discount);
    fields("FeatureItemsId", FeatureItemsId);
    fields("Type", Type);
    fields("BuyableOnlyOnce", BuyableOnlyOnce);
}

} // namespace pitfold
