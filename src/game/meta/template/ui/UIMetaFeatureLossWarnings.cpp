/*
 * Names a feature's loss warning for analytics and for the developer's log, deriving both names
 * from the configured feature id.
 */
#include "game/meta/template/ui/UIMetaFeatureLossWarnings.h"

#include "game/meta/template/MetaFeatureModel.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

std::string MetaFeatureEndOfLevelViewModel::AnalyticsRevivePopupName() const {
    return std::string(EnumName(Model->Config->FeatureId));
}

std::string MetaFeatureEndOfLevelViewModel::AnalyticsButtonPopupName() const {
    return StringExtensions::ToSnakeCase(AnalyticsRevivePopupName()) + "_loss_warning";
}

std::string UIMetaFeatureLossWarningPopup::GetDebugLogPriority() const {
    // The log may be asked before a view model is set, and the name is then left empty.
    return fmt::format("<color=red>{} Loss Warning Popup Priority</color>\nPriority = {}",
                       ViewModel ? ViewModel->AnalyticsRevivePopupName() : std::string(), GetOrderIndex());
}

} // namespace pitfold
