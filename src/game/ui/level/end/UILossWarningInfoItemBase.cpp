/*
 * Writes an item's loss string into its label, and lets the super hole item show only while a view
 * model is bound and SBHProxy::SBH() holds.
 */
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

#include "engine/ui/text/TextLabel.h"
#include "game/levelplay/superhole/SBHProxy.h"

namespace pitfold {

REGISTER_TYPE(UISBHLossWarningInfoItem);

void UILossWarningInfoItemBase::Describe(Fields& fields) {
    fields("quantityText", _quantityText);
}
void UILossWarningInfoItemBase::SetLossInfoText() {
    _quantityText->SetText(GetLossInfoString());
}

bool UISBHLossWarningInfoItem::ShouldShowLossInfo() const {
    return ViewModel && SBHProxy::SBH();
}

} // namespace pitfold
