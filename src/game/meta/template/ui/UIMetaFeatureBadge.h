#pragma once

#include "engine/ui/text/Strings.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/template/ui/IMetaFeatureBadgeWidget.h"

namespace pitfold {

class MetaButtonAnimation;
class MetaFeatureBadgeViewModel;
class TextLabel;
class UITimer;

/// The home button of a feature built on the template. It draws what its view model holds, animates the bar and the
/// collected items on a home visit, and hands taps to the view model.
class UIMetaFeatureBadge : public UIMetaFeatureBadgeBase, public IMetaFeatureBadgeWidget {
public:
    void Describe(Fields& fields) override;

    // Both halves of the badge contract are this one badge.
    void SetVisible(bool active, Ref<Node> parent, int siblingIndex) override {
        UIMetaFeatureBadgeBase::SetVisible(active, parent, siblingIndex);
    }
    bool ShouldBeVisible() const override { return UIMetaFeatureBadgeBase::ShouldBeVisible(); }
    MetaFeatureBadgePosition Position() const override;

    void Init(std::shared_ptr<IMetaFeatureBadgeViewModel> viewModel) override;
    void InitOnClick() override;
    Ref<Button> GetButton() const override { return _button; }
    const std::shared_ptr<MetaFeatureBadgeViewModel>& ViewModel() const { return _viewModel; }

protected:
    virtual void OnClick();
    virtual void Refresh();
    virtual Task<> ProcessAnimationsAsync();
    void OnDestroy() override;

private:
    struct Look {
        bool Icon = false, GreyedIcon = false, Highlight = false, Timer = false;
        bool Start = false, Claim = false, Finished = false;
        std::optional<float> BarFill;
    };

    void Apply(const Look& look);
    Task<> AnimateBadgeAsync();
    Task<> ShowUnlockLevel();

    Ref<Button> _button;
    Ref<Node> _icon;
    Ref<Node> _greyedOutIcon;
    Ref<Node> _highlightBadge;
    Ref<Node> _rewardsBadge;
    Ref<TextLabel> _rewardsLabel;
    Ref<UITimer> _uiTimer;
    Ref<Node> _startCta;
    Ref<Node> _claimCta;
    Ref<Node> _finishedCta;
    Ref<TextLabel> _unlockAtLevelText;
    LocalizedString _unlockAtLevelLocale;
    bool _hasProgressBar = true;
    float _progressBarAnimationDuration = 0.5f;
    bool _showClaimWhenRewardsAvailable = false;
    bool _showRewardsAmountWhenAvailable = true;
    Ref<MetaButtonAnimation> badgeAnimation;

    std::shared_ptr<MetaFeatureBadgeViewModel> _viewModel;
    /// What the badge hears of its view model, until it is given another.
    OwnerSpan _bound;
};

} // namespace pitfold
