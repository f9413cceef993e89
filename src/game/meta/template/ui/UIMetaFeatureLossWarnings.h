#pragma once

#include "game/ui/level/end/UILossWarningBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

class MetaFeatureModel;

/// What a feature's loss warnings read at the end of a level. It stays inactive unless a feature's own view model says
/// otherwise.
class MetaFeatureEndOfLevelViewModel : public EndOfLevelViewModelBase {
public:
    explicit MetaFeatureEndOfLevelViewModel(std::shared_ptr<MetaFeatureModel> model) : Model(std::move(model)) {}

    /// The feature's id as it is named: "TeamBattle".
    std::string AnalyticsRevivePopupName() const;
    /// "team_battle_loss_warning".
    std::string AnalyticsButtonPopupName() const;

    const std::shared_ptr<MetaFeatureModel> Model;
};

/// The popup that warns what losing the level costs in a feature. The feature gives its place among the warnings.
class UIMetaFeatureLossWarningPopup : public WithViewModel<UILossWarningBase, MetaFeatureEndOfLevelViewModel> {
public:
    bool CanOpen() const override { return ViewModel && ViewModel->IsActive(); }
    /// Where it stands among the loss warnings, for a developer's log.
    std::string GetDebugLogPriority() const;

protected:
    std::string AnalyticsButtonPopupName() const override { return ViewModel->AnalyticsButtonPopupName(); }
    std::string AnalyticsRevivePopupName() const override { return ViewModel->AnalyticsRevivePopupName(); }
};

/// A feature's line in the loss warnings: it shows in the items' warning exactly when it shows on quitting.
class UIMetaFeatureLossWarningInfoItem
    : public WithViewModel<UILossWarningInfoItemBase, MetaFeatureEndOfLevelViewModel> {
public:
    bool ShouldShowLossInfo() const override { return ShouldShowLossInfoInQuitScreen(); }
};

} // namespace pitfold
