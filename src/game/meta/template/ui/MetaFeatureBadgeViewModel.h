#pragma once

#include "game/config/tunables/TunableRecords.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/template/MetaFeatureStatus.h"
#include "game/meta/template/ui/IMetaFeatureBadgeViewModel.h"
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"

namespace pitfold {

class MetaFeatureModel;
class Timer;

/// What a feature's home badge shows, taken from the model each time the model's timer decides or the state is saved,
/// and what a tap on it does: onboard, open the main, cooldown, finished or reward screen, or say that the feature
/// needs a connection.
class MetaFeatureBadgeViewModel : public Object, public IMetaFeatureBadgeViewModel {
public:
    /// Reads nothing yet: the controller calls `CacheData` once the view model is whole.
    explicit MetaFeatureBadgeViewModel(std::shared_ptr<MetaFeatureModel> model);

    std::string ViewModelId() const override { return "MetaFeatureBadgeViewModel"; }
    void RegisterCommands(std::function<Task<>()> onboarding, const MetaFeatureOpenScreenCommands& commands) override;
    void CacheData() override;
    /// Refreshes, then plays what the badge registered, one after another.
    Task<> ProcessHomeAnimationsAsync() override;
    void Dispose() override;

    virtual MetaFeatureBadgePosition GetBadgePosition() const { return BadgePosition; }
    virtual bool ShouldViewFinishedBadgeWithRewards() const { return PendingRewardsAmount > 0; }
    virtual bool ShouldViewFinishedBadgeWithoutRewards() const;
    /// The current values become the ones last seen.
    virtual void CacheLastSeenValues();
    virtual bool GetShouldHighlightBadge() const;
    /// Whether a waiting badge calls the player to start; one that cannot start shows the time left instead.
    virtual bool GetCanStart() const { return true; }
    virtual void OnBadgeAnimated() { BadgeAnimationDone = true; }
    /// Never fails: what goes wrong is logged.
    Task<> OnBadgeClickAsync();

    std::shared_ptr<pitfold::Timer> Timer() const;
    bool ShownFinishedBadge() const;

    /// At the end of every refresh.
    Event<> OnDataCached;
    /// The badge's home animations.
    std::vector<std::function<Task<>()>> ProcessHomeAnimationsTasks;

    const std::shared_ptr<MetaFeatureModel> Model;
    std::string AnimationTagName;
    MetaFeatureStatus FeatureStatus = MetaFeatureStatus::Hidden;
    int PendingRewardsAmount = 0;
    bool ShouldHighlight = false;
    bool CanStart = true;
    MetaFeatureBadgePosition BadgePosition;
    int MinLevel = 0;
    /// Items collected in the last level, to fly into the badge.
    int CollectedSpecialItems = 0;
    bool ShouldAutoClaimRewards = false;
    /// Now, and as the player last saw it, from 0 to 1.
    std::pair<float, float> NormalizedProgress;
    /// Once per view model: the badge's animation has played.
    bool BadgeAnimationDone = false;

protected:
    virtual Task<> OnHiddenBadgeClickAsync() { return {}; }
    virtual Task<> OnLockedBadgeClickAsync() { return {}; }
    virtual Task<> OnCooldownFinishedBadgeClickAsync() { return {}; }
    virtual Task<> OnWaitingToOnboardBadgeClickAsync();
    virtual Task<> OnCooldownBadgeClickAsync();
    virtual Task<> OnOngoingBadgeClickAsync();
    virtual Task<> OnFinishedBadgeClickAsync();
    /// True when it has said that there is no connection, and the tap stops there.
    Task<bool> HandleOfflineWhenOnlineRequiredAsync();

    std::function<Task<>()> OnboardingTask;
    std::shared_ptr<MetaFeatureOpenScreenCommand> OpenMainCommand, OpenCooldownCommand, OpenFinishedCommand,
        OpenRewardCommand;

private:
    Task<> RunBadgeClick();
    Task<> RunFinishedFlow();

    /// Hears the model and its state until the view model is disposed of.
    OwnerSpan _listening;
};

} // namespace pitfold
