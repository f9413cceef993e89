#include "game/meta/strikerush/StrikeRushCommandManager.h"

#include "game/framework/HomeRequests.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/shared/PendingRewardAnimations.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/meta/strikerush/UIStrikeRushBadge.h"
#include "game/meta/strikerush/UIStrikeRushScreen.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/util/async/AsyncHelpers.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {
namespace {

constexpr int PollMilliseconds = 100;

/// Waits for a screen to close, and says so in a flag that a poll can read.
Task<> WatchClosing(Ref<UIScreenBase> screen, std::shared_ptr<bool> closed) {
    if (screen) co_await UIProxy::WaitForScreenToCloseAsync(screen);
    *closed = true;
}

/// Opens the onboarding of a player who has not joined, and waits for one of its two answers. The screen may also be
/// closed by other means, as when every popup is shut: that counts as skipping, so that nothing waits for good.
class StrikeRushOnBoardingRequiredCommand final : public BaseCommand {
public:
    StrikeRushOnBoardingRequiredCommand(std::shared_ptr<StrikeRushModel> model, std::shared_ptr<StrikeRushState> state,
                                        std::weak_ptr<StrikeRushController> controller)
        : _model(std::move(model)), _state(std::move(state)), _controller(std::move(controller)) {}

protected:
    void CleanUp() override { *_userInteracted = false; }

    Task<bool> ExecuteCommand(std::any parameters) override {
        StrikeRushLogger::Log("[Enroll Command] Executing strike rush command");
        const auto answer = std::any_cast<std::function<void(bool)>>(&parameters);
        if (_model->IsEnrolled) {
            StrikeRushLogger::Log("[Enroll Command] IsEnrolled is true");
            if (answer && *answer) (*answer)(false);
            co_return false;
        }
        const auto controller = _controller.lock();
        if (!controller) co_return false;
        const std::shared_ptr<bool> interacted = _userInteracted;
        const std::shared_ptr<StrikeRushModel> model = _model;
        ScreenParameters screenParameters{
            {"STRIKE_RUSH_UI_MODEL", _model},
            {"OnContinueClickActionAction", Action([interacted, model] { GoToPlayScreen(*interacted, *model); })},
            {"OnCloseClickedAction", Action([interacted, model] { SkipEnrollment(*interacted, *model); })},
            {"HasSeenOnboardingPopup", _state->StateFlags.HasFirstEnrolled},
            {"STRIKE_RUSH_TIMER", std::shared_ptr<Timer>(controller->EventTimer())},
        };
        const Ref<UIScreenBase> screen =
            co_await UIProxy::OpenScreenByIdAsync(UIScreenId::StrikeRushOnBoarding, std::move(screenParameters));
        const auto closed = std::make_shared<bool>(false);
        (void)WatchClosing(screen, closed);
        co_await AsyncHelpers::WaitUntilAsync([interacted, closed] { return *interacted || *closed; },
                                              PollMilliseconds);
        if (!*interacted) SkipEnrollment(*interacted, *model);
        if (answer && *answer) (*answer)(true);
        co_return _model->IsEnrolled;
    }

private:
    static void GoToPlayScreen(bool& interacted, const StrikeRushModel& model) {
        interacted = true;
        if (const Ref<GameManager> game = StrikeRushServices::GameComponent()) game->StopHomeAnimations();
        if (const Ref<UIManager> screens = StrikeRushServices::Screens(); screens && screens->Home)
            screens->Home->OpenStartGamePopup();
        StrikeRushAnalyticsHandler::SendInvitationAnalytics(model, true);
    }

    static void SkipEnrollment(bool& interacted, const StrikeRushModel& model) {
        if (interacted) return;
        StrikeRushLogger::Log("Enrollment skipped");
        interacted = true;
        StrikeRushAnalyticsHandler::SendInvitationAnalytics(model, false);
    }

    std::shared_ptr<bool> _userInteracted = std::make_shared<bool>(false);
    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<StrikeRushState> _state;
    std::weak_ptr<StrikeRushController> _controller;
};

class StrikeRushOpenScreenCommand final : public BaseCommand {
public:
    explicit StrikeRushOpenScreenCommand(std::shared_ptr<StrikeRushViewModel> viewModel)
        : _viewModel(std::move(viewModel)) {}

    Ref<UIScreenBase> Screen;

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        Screen = co_await _viewModel->OpenStrikeRushScreen();
        if (Screen) co_await UIProxy::WaitForScreenToCloseAsync(Screen);
        co_return true;
    }

private:
    std::shared_ptr<StrikeRushViewModel> _viewModel;
};

class StrikeRushOpenInfoCommand final : public BaseCommand {
public:
    explicit StrikeRushOpenInfoCommand(std::shared_ptr<StrikeRushViewModel> viewModel)
        : _viewModel(std::move(viewModel)) {}

    Ref<UIScreenBase> Screen;

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        const auto closed = std::make_shared<bool>(false);
        Screen = co_await _viewModel->OpenStrikeRushInfo([closed] { *closed = true; });
        if (!Screen) co_return true;
        co_await AsyncHelpers::WaitUntilAsync([closed] { return *closed; }, PollMilliseconds);
        co_return true;
    }

private:
    std::shared_ptr<StrikeRushViewModel> _viewModel;
};

/// Shows what is about to be claimed, and claims it once the popup has closed.
class StrikeRushOpenUnclaimedRewardsPopUpCommand : public BaseCommand {
public:
    StrikeRushOpenUnclaimedRewardsPopUpCommand(std::weak_ptr<StrikeRushController> controller, bool leaderboard)
        : _controller(std::move(controller)), _leaderboard(leaderboard) {}

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        const auto controller = _controller.lock();
        if (!controller) co_return true;
        if (_leaderboard ? !controller->HasUnclaimedLeaderboardRewards()
                         : !controller->HasUnclaimedSoloMilestonesRewards())
            co_return true;
        const HeldRewardList rewards = _leaderboard ? controller->GetUnclaimedLeaderboardRewards()
                                                    : controller->GetUnclaimedSoloMilestonesRewards();
        const std::string id = _leaderboard ? UIScreenId::StrikeRushUnclaimedLeaderboardRewardsScreen
                                            : UIScreenId::StrikeRushUnclaimedSoloMilestonesRewardsScreen;
        const std::string key = _leaderboard ? "StrikeRushUnclaimedLeaderboardRewards" : "StrikeRushUnclaimedRewards";
        const Ref<UIScreenBase> screen = co_await UIProxy::OpenScreenByIdAsync(id, ScreenParameters{{key, rewards}});
        if (screen) co_await UIProxy::WaitForScreenToCloseAsync(screen);
        if (const auto still = _controller.lock()) {
            if (_leaderboard)
                still->ClaimUnclaimedLeaderboardRewards();
            else
                still->ClaimAllUnclaimedSoloMilestonesRewards();
        }
        co_return true;
    }

private:
    std::weak_ptr<StrikeRushController> _controller;
    bool _leaderboard;
};

/// Flies in the coins and lives that the last claim granted.
class StrikeRushTriggerPendingRewardAnimationCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        co_await PlayPendingRewardAnimations([](std::string_view line) { StrikeRushLogger::Log(line); });
        co_return true;
    }
};

class CheckBadgeCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        if (const Ref<UIStrikeRushBadge> badge = UIStrikeRushBadge::Current()) co_await badge->ProcessAnimations();
        co_return true;
    }
};

class StrikeRushOpenUnclaimedSoloMilestonesRewardsPopUpCommand final
    : public StrikeRushOpenUnclaimedRewardsPopUpCommand {
public:
    explicit StrikeRushOpenUnclaimedSoloMilestonesRewardsPopUpCommand(std::weak_ptr<StrikeRushController> controller)
        : StrikeRushOpenUnclaimedRewardsPopUpCommand(std::move(controller), false) {}
};

class StrikeRushOpenUnclaimedLeaderboardRewardsPopUpCommand final : public StrikeRushOpenUnclaimedRewardsPopUpCommand {
public:
    explicit StrikeRushOpenUnclaimedLeaderboardRewardsPopUpCommand(std::weak_ptr<StrikeRushController> controller)
        : StrikeRushOpenUnclaimedRewardsPopUpCommand(std::move(controller), true) {}
};

/// The popup that a command opens, shown and then claimed, followed by the flights of what it paid.
std::shared_ptr<BaseCommand> RewardsFlow(const std::weak_ptr<StrikeRushController>& controller, bool leaderboard) {
    std::shared_ptr<BaseCommand> popup;
    if (leaderboard)
        popup = std::make_shared<StrikeRushOpenUnclaimedLeaderboardRewardsPopUpCommand>(controller);
    else
        popup = std::make_shared<StrikeRushOpenUnclaimedSoloMilestonesRewardsPopUpCommand>(controller);
    popup->SetNext(std::make_shared<StrikeRushTriggerPendingRewardAnimationCommand>());
    return popup;
}

} // namespace

StrikeRushCommandManager::StrikeRushCommandManager(std::shared_ptr<StrikeRushController> controller,
                                                   std::shared_ptr<StrikeRushModel> model,
                                                   std::shared_ptr<StrikeRushViewModel> viewModel,
                                                   std::shared_ptr<StrikeRushState> state)
    : _controller(controller),
      _model(std::move(model)),
      _viewModel(std::move(viewModel)),
      _state(std::move(state)),
      _enrollmentCommand(std::make_shared<StrikeRushOnBoardingRequiredCommand>(_model, _state, controller)),
      _openScreenCommand(std::make_shared<StrikeRushOpenScreenCommand>(_viewModel)),
      _openInfoCommand(std::make_shared<StrikeRushOpenInfoCommand>(_viewModel)),
      _badgeCheckCommand(std::make_shared<CheckBadgeCommand>()) {}

Task<> StrikeRushCommandManager::CheckScreensToOpen() {
    co_await TryRegisterEnrollmentPopup();
    co_await TryRegisterMainPopupWhenProgressed();
    co_await TryRegisterMainPopupWhenFinished();
}

Task<> StrikeRushCommandManager::OnHomeAnimationCheckFlow() {
    co_await _badgeCheckCommand->Execute();
}

Task<> StrikeRushCommandManager::TryRegisterEnrollmentPopup() {
    if (_model->IsEnrolled && !_model->IsFinished()) co_return;
    co_await HomeRequests::Popup({TriggerSource::StrikeRush, TriggerType::EventStart,
                                  [self = Shared(this)] { return self->ShowEnrollmentPopup(); }});
}

Task<bool> StrikeRushCommandManager::ShowEnrollmentPopup() {
    const auto shown = std::make_shared<bool>(false);
    co_await _enrollmentCommand->Execute(std::function<void(bool)>([shown](bool value) { *shown = value; }));
    _model->HasSeenPopupOnboarding = true;
    if (!_model->CanEnroll()) _model->HasSeenOnboardingWhenCantEnroll = true;
    HandleBadgeVisibility();
    if (const auto controller = _controller.lock()) controller->SaveStrikeRush();
    co_return *shown;
}

Task<> StrikeRushCommandManager::TryRegisterMainPopupWhenProgressed() {
    if (!_model->IsEnrolled || _model->IsFinished()) co_return;
    StrikeRushStateFlags& flags = _state->StateFlags;
    if (flags.LatestMultiplierSeenOnOnboarding < _model->MultiplierIndex) {
        StrikeRushLogger::Log("Open Main Screen for New Multiplier");
        flags.LatestMultiplierSeenOnOnboarding = _model->MultiplierIndex;
    } else if (!flags.HasSeenResetMultiplier && _model->MultiplierIndex == 0) {
        StrikeRushLogger::Log("Open Main Screen for Lose Multiplier");
        flags.HasSeenResetMultiplier = true;
    } else if (!_model->HasSeenScreenAfterFirstWin) {
        StrikeRushLogger::Log("Open Main Screen for First Win");
    } else {
        co_return;
    }
    _model->HasSeenScreenAfterFirstWin = true;
    co_await HomeRequests::Popup({TriggerSource::StrikeRush, TriggerType::EventProgress,
                                  [self = Shared(this)] { return self->ShowMainScreenPopup(); }});
}

Task<bool> StrikeRushCommandManager::ShowMainScreenPopup() {
    const bool opened = co_await OpenMainScreen();
    HandleBadgeVisibility();
    co_return opened;
}

Task<> StrikeRushCommandManager::TryRegisterMainPopupWhenFinished() {
    if (!_model->IsFinished() || !_model->IsEnrolled || _model->HasSeenScreenAfterEventFinished ||
        !_state->StateFlags.HasSeenBadgeAfterFinishedEvent)
        co_return;
    co_await HomeRequests::Popup(
        {TriggerSource::StrikeRush, TriggerType::EventEnd, [self = Shared(this)] { return self->OpenMainScreen(); }});
}

void StrikeRushCommandManager::HandleBadgeVisibility() {
    const auto controller = _controller.lock();
    if (!controller) return;
    if (!_model->IsEnrolled && !_model->CanEnroll()) controller->HideBadge();
    if (_model->IsFinished()) _state->StateFlags.HasSeenBadgeAfterFinishedEvent = true;
}

Task<bool> StrikeRushCommandManager::OpenMainScreen() {
    if (const auto controller = _controller.lock()) controller->UpdateLeaderboardInViewModel();
    co_await _openScreenCommand->Execute();
    co_await HandleSoloMilestonesRewardsFlow();
    co_await HandleLeaderboardRewardsFlow();
    if (_model->IsFinished())
        if (const auto controller = _controller.lock()) {
            controller->SetSeenScreenFinishedEventState();
            controller->SaveStrikeRush();
        }
    co_return true;
}

Task<> StrikeRushCommandManager::HandleSoloMilestonesRewardsFlow() {
    const auto controller = _controller.lock();
    if (!controller || !controller->HasUnclaimedSoloMilestonesRewards()) co_return;
    co_await RewardsFlow(_controller, false)->Execute();
}

Task<> StrikeRushCommandManager::HandleLeaderboardRewardsFlow() {
    const auto controller = _controller.lock();
    if (!controller || !_model->IsFinished() || !controller->HasUnclaimedLeaderboardRewards()) co_return;
    co_await RewardsFlow(_controller, true)->Execute();
}

Task<> StrikeRushCommandManager::OnBadgeClicked() {
    const Ref<GameManager> game = StrikeRushServices::GameComponent();
    if (game && !game->HasFinishedAnimationsLoop()) co_return;
    if (_model->IsEnrolled)
        (void)co_await OpenMainScreen();
    else
        co_await _enrollmentCommand->Execute();
}

Task<> StrikeRushCommandManager::OnInfoClicked() {
    if (!_model->IsEnrolled) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_openInfoCommand, StrikeRushProviderKey);
    _state->StateFlags.HasSeenInfoScreenAsFtue = true;
    if (_viewModel) _viewModel->ShouldShowFtue = false;
    if (const Ref<UIStrikeRushScreen> screen = UIProxy::GetOpenScreen<UIStrikeRushScreen>())
        screen->CheckFirstPositionTooltip();
}

} // namespace pitfold
