#pragma once

#include "engine/scene/Component.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/template/IMetaFeatureViewModel.h"
#include "game/meta/template/MetaFeatureStatus.h"
#include "game/meta/template/ui/IMetaFeatureBannerViewModel.h"

namespace pitfold {

class Button;
class MetaFeatureModel;
class Timer;
class UITimer;

/// A feature's banner in the start-level popup: an invitation while the player may join, the running event with its
/// countdown once they have.
class MetaFeatureBannerViewModel : public IMetaFeatureBannerViewModel, public IMetaFeatureViewModel {
public:
    explicit MetaFeatureBannerViewModel(std::shared_ptr<MetaFeatureModel> model) : Model(std::move(model)) {}

    std::string ViewModelId() const override { return "MetaFeatureBannerViewModel"; }
    virtual MetaFeatureStatus Status() const;
    /// Its place among the banners of a placement: larger goes first.
    virtual int Priority() const = 0;
    virtual std::shared_ptr<pitfold::Timer> Timer() const;

    Event<> OnShow;
    Event<> OnHide;

    const std::shared_ptr<MetaFeatureModel> Model;
};

class UIMetaFeatureBannerView : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Button> JoinButton;
    /// Optional.
    Ref<UITimer> Timer;
};

/// Fills the banner placement that the banner manager gives it, in one of its two looks. A banner shown as an
/// invitation that goes away unanswered counts as declined.
class UIMetaFeatureBanner : public Component, public IMetaFeatureBannerWidget {
public:
    void Describe(Fields& fields) override;

    /// Throws `std::bad_cast` for another kind of view model.
    void Initialize(std::shared_ptr<IMetaFeatureBannerViewModel> viewModel) override;
    /// Only once it is initialised.
    int Priority() const override;
    bool CanShow() const override;
    Task<bool> ShowAsync(Ref<RectTransform> container) override;
    Task<> HideAsync() override;

    bool IsInitialized() const { return _viewModel != nullptr; }
    bool OpenedWaitingOnboard() const { return _openedWaitingOnboard; }
    const std::shared_ptr<MetaFeatureBannerViewModel>& ViewModel() const { return _viewModel; }

protected:
    virtual Task<> ActionBeforeShow() { return {}; }
    virtual Task<> ActionAfterShow() { return Refresh(); }
    virtual Task<> ActionBeforeHide() { return {}; }
    virtual Task<> ActionAfterHide() { return {}; }
    /// Picks the look for the status; hides the banner when the status has no banner.
    virtual Task<> Refresh();
    virtual void OnJoinButtonClicked();
    virtual void OnTimerFinished() {}

private:
    void OnOnboardedAsync();

    Ref<UIMetaFeatureBannerView> View;
    Ref<Node> _waitingOnboard;
    Ref<Node> _ongoing;

    std::shared_ptr<MetaFeatureBannerViewModel> _viewModel;
    bool _openedWaitingOnboard = false;
    /// The join button and the countdown, from a showing until the hiding begins.
    OwnerSpan _whileShown;
    /// The view model's word that the player joined, from a showing until the hiding ends.
    OwnerSpan _onboardingHeard;
};

} // namespace pitfold
