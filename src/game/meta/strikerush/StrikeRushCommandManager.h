#pragma once

#include "core/async/Task.h"

namespace pitfold {

class BaseCommand;
class StrikeRushController;
class StrikeRushModel;
class StrikeRushState;
class StrikeRushViewModel;

/// The strike rush's flows of screens: the popups that a home visit asks for, the badge's and the info button's taps,
/// and the rewards that follow the main screen. It keeps no state of its own: the flags it changes are the model's and
/// the state's, which the controller saves.
class StrikeRushCommandManager final : public Service {
public:
    static constexpr const char* StrikeRushProviderKey = "StrikeRushScreen";

    StrikeRushCommandManager(std::shared_ptr<StrikeRushController> controller, std::shared_ptr<StrikeRushModel> model,
                             std::shared_ptr<StrikeRushViewModel> viewModel, std::shared_ptr<StrikeRushState> state);

    Task<> CheckScreensToOpen();
    Task<> OnHomeAnimationCheckFlow();
    Task<> OnBadgeClicked();
    Task<> OnInfoClicked();
    /// Opens the main screen, waits for it, then hands out what it made claimable.
    Task<bool> OpenMainScreen();
    void HandleBadgeVisibility();

private:
    Task<> TryRegisterEnrollmentPopup();
    Task<> TryRegisterMainPopupWhenProgressed();
    Task<> TryRegisterMainPopupWhenFinished();
    Task<bool> ShowEnrollmentPopup();
    Task<bool> ShowMainScreenPopup();
    Task<> HandleSoloMilestonesRewardsFlow();
    Task<> HandleLeaderboardRewardsFlow();

    std::weak_ptr<StrikeRushController> _controller;
    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<StrikeRushViewModel> _viewModel;
    std::shared_ptr<StrikeRushState> _state;

    std::shared_ptr<BaseCommand> _enrollmentCommand;
    std::shared_ptr<BaseCommand> _openScreenCommand;
    std::shared_ptr<BaseCommand> _openInfoCommand;
    std::shared_ptr<BaseCommand> _badgeCheckCommand;
};

} // namespace pitfold
