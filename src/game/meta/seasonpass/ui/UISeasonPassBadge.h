#pragma once

#include "game/meta/seasonpass/ui/SeasonPassBadgeViewModel.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class MetaButtonAnimation;
class TextLabel;
class UITimer;

/// The season pass's button on the home screen: a bar toward the current milestone, the count of rewards to claim, and
/// one of four labels. At each home visit it plays what changed since the player last saw it.
class UISeasonPassBadge final : public UILegacyFeatureBadge {
public:
    static inline Event<> OnSeasonPassBadgeClicked;

    /// The badge of the home screen that is up, if any.
    static Ref<UISeasonPassBadge> Current() { return _current; }

    void Describe(Fields& fields) override;
    void Initialize(std::shared_ptr<SeasonPassBadgeViewModel> viewModel);
    void Init() override;
    void Click();
    MetaFeatureBadgePosition Position() const override;
    Task<> AnimateBadgeUpdate();
    const std::shared_ptr<SeasonPassBadgeViewModel>& ViewModel() const { return _viewModel; }

private:
    void OnEnable() override;
    void OnDestroy() override;
    void ShowPendingRewards(int count);
    void RefreshPendingRewards();
    void RefreshLabels(SeasonPassBadgeViewModel::BadgeState state);
    void SetBar(float keys);
    Task<> TweenBar(float from, float to);

    Ref<Node> pendingRewardsGo;
    Ref<TextLabel> pendingRewardsText;
    Ref<UITimer> uiTimer;
    Ref<MetaButtonAnimation> metaButtonAnimation;
    Ref<Node> timerLabel;
    Ref<Node> enrollLabel;
    Ref<Node> finishedLabel;
    Ref<Node> claimLabel;
    std::shared_ptr<SeasonPassBadgeViewModel> _viewModel;
    static inline Ref<UISeasonPassBadge> _current;
};

} // namespace pitfold
