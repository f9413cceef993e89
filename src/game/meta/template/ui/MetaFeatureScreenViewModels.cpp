/*
 * Backs the screens of a feature with read-through access to its model and with commands that open
 * one screen from another. A base class holds the model and sorts the registered commands into one
 * slot per screen kind; the main screen's methods then run those slots through a helper that logs
 * failures. RegisterCommands therefore has to come before the opening methods can reach a screen.
 * The reward screen stands apart: it takes no commands, merges the pending rewards into display
 * rows and passes the claim on to its callback.
 */
#include "game/meta/template/ui/MetaFeatureScreenViewModels.h"

#include "core/Log.h"
#include "core/time/Time.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"

namespace pitfold {
namespace {

/// The player's first cycle, while its onboarding runs.
bool IsFirstOnboarding(const MetaFeatureModel& model) {
    return model.IsFirstEventPlayed(true) && model.State->IsOnboarding;
}

// The command is taken by value so that the coroutine keeps it alive while it is suspended. Since
// exceptions end here in the log, a caller may drop the returned task without losing an error.
Task<> RunLogged(std::shared_ptr<MetaFeatureOpenScreenCommand> command, bool waitForClose) {
    try {
        co_await MetaFeatureOpenScreenCommand::Run(command, waitForClose);
    } catch (...) {
        Log::Exception(std::current_exception(), "opening a feature's screen");
    }
}

} // namespace

MetaFeatureModelScreenViewModel::MetaFeatureModelScreenViewModel(std::shared_ptr<MetaFeatureModel> model)
    : Model(std::move(model)) {}

void MetaFeatureModelScreenViewModel::RegisterCommands(const MetaFeatureOpenScreenCommands& commands) {
    // A later command of a kind replaces an earlier one.
    for (const std::shared_ptr<MetaFeatureOpenScreenCommand>& command : commands) {
        // Empty entries are passed over, because the switch reads the command's kind.
        if (!command) continue;
        switch (command->Kind()) {
        case MetaFeatureScreenKind::Onboarding: OpenOnboardingCommand = command; break;
        case MetaFeatureScreenKind::Info: OpenInfoCommand = command; break;
        case MetaFeatureScreenKind::Main: OpenMainCommand = command; break;
        case MetaFeatureScreenKind::Cooldown: OpenCooldownCommand = command; break;
        case MetaFeatureScreenKind::Finished: OpenFinishedCommand = command; break;
        case MetaFeatureScreenKind::Reward: OpenRewardCommand = command; break;
        }
    }
}

std::shared_ptr<Timer> MetaFeatureModelScreenViewModel::Timer() const {
    return Model->Timer;
}

bool MetaFeatureModelScreenViewModel::HasPendingRewards() const {
    return Model->HasPendingRewards();
}

MetaFeatureMainScreenViewModel::MetaFeatureMainScreenViewModel(std::shared_ptr<MetaFeatureModel> model)
    : MetaFeatureModelScreenViewModel(std::move(model)) {
    // The view model owns this callback, so it never outlives it.
    OnOpen = [this] { _timeWhenOpened = Time::Real(); };
}

bool MetaFeatureMainScreenViewModel::ShouldSkipOpenAnimation() const {
    return IsFirstOnboarding(*Model);
}

bool MetaFeatureMainScreenViewModel::ShouldShowTimer() const {
    return Model->GetCurrentFeatureStatus() == MetaFeatureStatus::Ongoing;
}

Task<> MetaFeatureMainScreenViewModel::ShowInfoScreenAsync() {
    return RunLogged(OpenInfoCommand, false);
}

// Passing true makes the task last until the reward screen has closed, while the info and main
// screens are opened without waiting for that.
Task<> MetaFeatureMainScreenViewModel::OpenRewardsScreenAsync() {
    return RunLogged(OpenRewardCommand, true);
}

Task<> MetaFeatureMainScreenViewModel::OpenMainScreenAsync() {
    return RunLogged(OpenMainCommand, false);
}

// Until OnOpen has run for the first time the stored time is 0, so the result is then the whole
// clock reading.
double MetaFeatureMainScreenViewModel::GetTimeSinceScreenOpened() const {
    return Time::Real() - _timeWhenOpened;
}

bool MetaFeatureInfoScreenViewModel::ShouldSkipCloseAnimation() const {
    return IsFirstOnboarding(*Model);
}

// Coins 50, a chest, coins 30 give two rows: the chest, then coins 80. Merged rows follow the
// order in which their types first appear.
std::vector<RewardSettings> MergeRewardsForDisplay(const std::vector<RewardSettings>& pending) {
    std::vector<RewardSettings> rows;
    std::vector<RewardSettings> merged;
    for (const RewardSettings& reward : pending) {
        if (reward.ContainerStyle != ContainerStyle::None) {
            rows.push_back(reward);
            continue;
        }
        const auto same = std::ranges::find(merged, reward.Type, &RewardSettings::Type);
        // A merged row carries just type and quantity; other settings of the pending reward stay
        // at their defaults.
        if (same == merged.end())
            merged.push_back({.Type = reward.Type, .Quantity = reward.Quantity});
        else
            same->Quantity += reward.Quantity;
    }
    rows.insert(rows.end(), merged.begin(), merged.end());
    return rows;
}

std::vector<RewardSettings> MetaFeatureRewardScreenViewModel::Rewards() const {
    return MergeRewardsForDisplay(Model->State->PendingRewards);
}

bool MetaFeatureRewardScreenViewModel::EventFinished() const {
    return Model->EventFinished();
}

void MetaFeatureRewardScreenViewModel::OnClaimButtonClicked() {
    if (OnClaim) OnClaim();
}

} // namespace pitfold
