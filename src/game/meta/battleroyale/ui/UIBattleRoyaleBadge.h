#pragma once

#include "game/framework/OwnerSpan.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class BattleRoyaleBadgeViewModel;
class MetaButtonAnimation;
class UITimer;

/// The battle royale on the home screen: an invitation, the run's progress and time left, a cooldown, or a finished
/// run, as its view model's state says.
class UIBattleRoyaleBadge final : public UILegacyFeatureBadge {
public:
    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override {}

    void Initialize(std::shared_ptr<BattleRoyaleBadgeViewModel> viewModel);
    void RefreshState();
    /// Moves the bar on to the wins since the last home visit.
    Task<> CheckAnimations();
    Task<> CheckAutoPopupOpensAsync();
    void Click();

private:
    Ref<MetaButtonAnimation> metaButtonAnimation;
    Ref<UITimer> uiTimer;
    Ref<Node> redIndicator;
    Ref<Node> enrollLabel;
    Ref<Node> timerLabel;
    Ref<Node> progressBar;
    Ref<Node> finishedLabel;
    float progressBarAnimationDuration = 0.5f;
    std::shared_ptr<BattleRoyaleBadgeViewModel> _viewModel;
    /// What the badge hears of its view model, until it is given another.
    OwnerSpan _bound;
};

} // namespace pitfold
