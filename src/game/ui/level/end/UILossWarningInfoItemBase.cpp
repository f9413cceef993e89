#include "game/ui/level/end/UILossWarningInfoItemBase.h"

#include "@TextLabel"
#include "@SBHProxy"

namespace pitfold {

REGISTER_TYPE(UISBHLossWarningInfoItem);

void UILossWarningInfoItemBase::Describe(Fields& fields) { fields("quantityText", _quantityText); }
void UILossWarningInfoItemBase::SetLossInfoText() { _quantityText->SetText(GetLossInfoString()); }

bool UISBHLossWarningInfoItem::ShouldShowLossInfo() const { return ViewModel && SBHProxy::SBH(); }

} // namespace pitfold
