/*
 * Fills the one label of a purchase popup and then opens it, for a bought product or for a
 * purchase that did not happen. The text is set before Open, so the popup never comes up with the
 * words of an earlier purchase.
 */
#include "game/meta/offers/shop/UIPurchaseResult.h"

#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/records/StoreItemData.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UIPurchaseSuccess);
REGISTER_TYPE(UIPurchaseCanceled);

Ref<UIPurchaseSuccess> UIPurchaseSuccess::InScene() {
    return UIManager::FeatureScreen<UIPurchaseSuccess>(SceneName);
}

Ref<UIPurchaseCanceled> UIPurchaseCanceled::InScene() {
    return UIManager::FeatureScreen<UIPurchaseCanceled>(SceneName);
}

void UIPurchaseSuccess::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_productName", _productName);
}

void UIPurchaseSuccess::OpenWithDetails(const StoreItemData& item) {
    // An item whose key is empty or has no entry in the strings shows its plain Name instead.
    const bool hasText = !item.LocalizedKey.empty() && Strings::Has(item.LocalizedKey);
    _productName->SetText(hasText ? Strings::Get(item.LocalizedKey) : item.Name);
    Open();
}

void UIPurchaseCanceled::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_message", _message);
}

void UIPurchaseCanceled::OpenWithMessage(const std::string& message) {
    _message->SetText(message);
    Open();
}

} // namespace pitfold
