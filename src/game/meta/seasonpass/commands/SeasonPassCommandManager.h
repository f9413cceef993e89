/*
 * Holds the long-lived command objects behind the season pass's screens, popups and hints,
 * together with the model and state handed over at construction. Several of these commands keep
 * run state of their own, such as an answered flag or the screen opened last, and the same objects
 * are used again from run to run. The operations are coroutines and may still be suspended when
 * Detach clears the controller, so code that resumes after a wait has to look at that pointer
 * again.
 */
#pragma once

#include "game/meta/seasonpass/commands/SeasonPassCommands.h"
#include "game/meta/seasonpass/commands/SeasonPassTutorialSteps.h"

namespace pitfold {

/// Owns one of each of the season pass's commands, links the two joining chains, and gives the controller one
/// operation per thing that can happen: a home visit, a tap on the badge, a button of a screen, the first season's
/// walk-through.
class SeasonPassCommandManager final : public Service {
public:
    static constexpr const char* SeasonPassProviderKey = "SeasonPassScreen";

    SeasonPassCommandManager(SeasonPassController* controller, std::shared_ptr<SeasonPassModel> model,
                             std::shared_ptr<SeasonPassViewModel> viewModel, std::shared_ptr<SeasonPassState> state);

    Task<> OnHomeAnimationCheckFlow();
    Task<> CheckScreensToOpen();
    Task<> OnBadgeClicked();
    Task<> OnTeamChatSeasonPassGiftClicked();
    Task<Ref<UIScreenBase>> OnOpenSeasonPassActivatePremiumScreen(std::string entryPoint);
    Task<> OnOpenSeasonPassInfoScreen();
    Task<> OnOpenSeasonPassPurchaseConfirmationScreen();
    Task<> OnOpenSeasonPassBonusBankPopup();
    Task<> OnOpenSeasonPassUnclaimedRewardsPopUp();
    /// The first season's walk-through, run by the home tutorials.
    Task<bool> ShowTutorial();
    /// The controller has gone: later operations do nothing.
    void Detach() { _controller = nullptr; }

private:
    bool IsInitialized() const;
    bool OffersEnrollment() const;
    void SetInteraction(bool enabled) const;

    // Not owned. It becomes null after Detach, so it needs a check before use.
    SeasonPassController* _controller;
    std::shared_ptr<SeasonPassModel> _model;
    std::shared_ptr<SeasonPassState> _state;
    std::shared_ptr<CheckBadgeCommand> _checkBadgeCommand = std::make_shared<CheckBadgeCommand>();
    // Members without an initializer here, like this one, take the model, the view model or the
    // controller in their constructors.
    std::shared_ptr<OpenSeasonPassScreenCommand> _seasonPassOpeningCommand;
    std::shared_ptr<OpenSeasonPassScreenScrolledToBottomCommand> _openSeasonPassScreenScrolledToBottomCommand;
    std::shared_ptr<OpenSeasonPassInfoScreenCommand> _infoScreen = std::make_shared<OpenSeasonPassInfoScreenCommand>();
    std::shared_ptr<OpenSeasonPassActivatePremiumScreenCommand> _premiumScreen;
    std::shared_ptr<OpenSeasonPassConfirmationSeasonPassPurchasedCommand> _premiumPurchased =
        std::make_shared<OpenSeasonPassConfirmationSeasonPassPurchasedCommand>();
    std::shared_ptr<OpenSeasonPassUnclaimedRewardsPopUpCommand> _unclaimedRewardsPopUp;
    std::shared_ptr<OpenSeasonPassBonusBankScreenCommand> _bonusBankPopUp = std::make_shared<OpenSeasonPassBonusBankScreenCommand>();
    std::shared_ptr<TriggerSeasonPassJoinCheckpointCommand> _triggerSeasonPassJoinCheckpointCommand =
        std::make_shared<TriggerSeasonPassJoinCheckpointCommand>();
    // Two objects of one type: a command hands on to a single NextCommand, so a step that stands
    // in two places needs an instance for each.
    std::shared_ptr<TriggerPendingRewardAnimationCommand> _triggerPendingRewardAnimationCommand1 =
        std::make_shared<TriggerPendingRewardAnimationCommand>();
    std::shared_ptr<TriggerPendingRewardAnimationCommand> _triggerPendingRewardAnimationCommand2 =
        std::make_shared<TriggerPendingRewardAnimationCommand>();
    std::shared_ptr<SeasonPassBadgeTutorialStep> _showBadgeTutorialStep = std::make_shared<SeasonPassBadgeTutorialStep>();
    std::shared_ptr<ScrollToTopCommand> _scrollToTopCommand = std::make_shared<ScrollToTopCommand>();
    // Hint 0 waits for a claimed reward and does not look at the second argument. Hints 1 and 2
    // pass true and so go on by themselves after three seconds without a tap.
    std::shared_ptr<ShowSeasonPassTutorialStep> _showSeasonPassTutorialStep0 = std::make_shared<ShowSeasonPassTutorialStep>(0, false);
    std::shared_ptr<ShowSeasonPassTutorialStep> _showSeasonPassTutorialStep1 = std::make_shared<ShowSeasonPassTutorialStep>(1, true);
    std::shared_ptr<ShowSeasonPassTutorialStep> _showSeasonPassTutorialStep2 = std::make_shared<ShowSeasonPassTutorialStep>(2, true);
    // The onboarding type is fixed when the command is built, and each instance has its own
    // answered flag, so the ways of inviting are separate objects.
    std::shared_ptr<OnboardingRequiredCommand> _enrollmentFlow;
    std::shared_ptr<OnboardingRequiredCommand> _enrollmentFlowTutorial;
    std::shared_ptr<OnboardingRequiredCommand> _enrollmentFlowAutoPopup;
};

} // namespace pitfold
