#pragma once

#include "game/config/RewardsForward.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModel.h"

namespace pitfold {

class MetaFeatureModel;
class Timer;

/// What every screen of a feature reads of its model, and the commands through which one screen opens another.
class MetaFeatureModelScreenViewModel : public MetaFeatureScreenViewModel {
public:
    explicit MetaFeatureModelScreenViewModel(std::shared_ptr<MetaFeatureModel> model);

    void RegisterCommands(const MetaFeatureOpenScreenCommands& commands) override;
    /// The model's countdown, as it is now.
    std::shared_ptr<pitfold::Timer> Timer() const;
    bool HasPendingRewards() const;

    const std::shared_ptr<MetaFeatureModel> Model;

protected:
    std::shared_ptr<MetaFeatureOpenScreenCommand> OpenOnboardingCommand, OpenInfoCommand, OpenMainCommand,
        OpenCooldownCommand, OpenFinishedCommand, OpenRewardCommand;
};

class MetaFeatureMainScreenViewModel : public MetaFeatureModelScreenViewModel {
public:
    explicit MetaFeatureMainScreenViewModel(std::shared_ptr<MetaFeatureModel> model);

    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Main; }
    std::string ViewModelId() const override { return "MetaFeatureMainScreenViewModel"; }
    /// The first cycle's onboarding goes from the info screen to this one without a bump.
    bool ShouldSkipOpenAnimation() const override;

    /// Only while the feature runs.
    virtual bool ShouldShowTimer() const;
    /// For features with team content; the online layer calls it when the player leaves their team.
    virtual void OnPlayerLeftTeam() {}
    /// These never fail: what goes wrong is logged.
    virtual Task<> ShowInfoScreenAsync();
    /// Ends once the reward screen has closed again.
    virtual Task<> OpenRewardsScreenAsync();
    Task<> OpenMainScreenAsync();
    /// Seconds since the screen last began to open.
    double GetTimeSinceScreenOpened() const;

private:
    double _timeWhenOpened = 0;
};

class MetaFeatureInfoScreenViewModel : public MetaFeatureModelScreenViewModel {
public:
    using MetaFeatureModelScreenViewModel::MetaFeatureModelScreenViewModel;
    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Info; }
    std::string ViewModelId() const override { return "MetaFeatureInfoScreenViewModel"; }
    bool ShouldSkipCloseAnimation() const override;
};

class MetaFeatureOnboardingScreenViewModel : public MetaFeatureModelScreenViewModel {
public:
    using MetaFeatureModelScreenViewModel::MetaFeatureModelScreenViewModel;
    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Onboarding; }
    std::string ViewModelId() const override { return "MetaFeatureOnboardingScreenViewModel"; }
};

class MetaFeatureCooldownScreenViewModel : public MetaFeatureModelScreenViewModel {
public:
    using MetaFeatureModelScreenViewModel::MetaFeatureModelScreenViewModel;
    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Cooldown; }
    std::string ViewModelId() const override { return "MetaFeatureCooldownScreenViewModel"; }
};

class MetaFeatureFinishedScreenViewModel : public MetaFeatureModelScreenViewModel {
public:
    using MetaFeatureModelScreenViewModel::MetaFeatureModelScreenViewModel;
    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Finished; }
    std::string ViewModelId() const override { return "MetaFeatureFinishedScreenViewModel"; }
};

/// The rewards waiting to be claimed, and the claim. It holds no commands.
class MetaFeatureRewardScreenViewModel : public MetaFeatureScreenViewModel {
public:
    explicit MetaFeatureRewardScreenViewModel(std::shared_ptr<MetaFeatureModel> model) : Model(std::move(model)) {}

    MetaFeatureScreenKind Kind() const override { return MetaFeatureScreenKind::Reward; }
    std::string ViewModelId() const override { return "MetaFeatureRewardScreenViewModel"; }
    /// Chests each on a row of their own, first; then one row for each other kind, its amounts added up.
    std::vector<RewardSettings> Rewards() const;
    bool EventFinished() const;
    void OnClaimButtonClicked();

    const std::shared_ptr<MetaFeatureModel> Model;
};

/// The pending rewards of a feature, each kind on one row but for chests, which keep a row each.
std::vector<RewardSettings> MergeRewardsForDisplay(const std::vector<RewardSettings>& pending);

} // namespace pitfold
