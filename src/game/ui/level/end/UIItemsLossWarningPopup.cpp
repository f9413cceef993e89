#include "game/ui/level/end/UIItemsLossWarningPopup.h"

namespace pitfold {

REGISTER_TYPE(UIItemsLossWarningPopup);

void UIItemsLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_lossInfo", _lossInfo);
}

void UIItemsLossWarningPopup::OnOpening() {
    constexpr size_t Places = 4;
    UILossWarningBase::OnOpening();
    _lossInfo->Show(Places, &UILossWarningInfoItemBase::ShouldShowLossInfo);
}

} // namespace pitfold
