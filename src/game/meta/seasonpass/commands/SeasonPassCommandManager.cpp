/*
 * Runs the season pass's screens as chains of commands, started by home visits, badge taps and
 * other screens. The constructor links the joining chains once, and the entry points then execute
 * them, doing nothing while the controller is not initialized. OffersEnrollment() decides between
 * the joining popup and the first season's tutorial. The tutorial strings the same commands
 * together with pauses, blocking input under the season pass's key while the screen moves on by
 * itself.
 */
#include "game/meta/seasonpass/commands/SeasonPassCommandManager.h"

#include "core/async/Wait.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold {
namespace {

using OnboardingType = OnboardingRequiredCommand::OnboardingType;
constexpr int64_t TutorialPauseMilliseconds = 1000;
constexpr int64_t TutorialShortPauseMilliseconds = 500;

} // namespace

SeasonPassCommandManager::SeasonPassCommandManager(SeasonPassController* controller, std::shared_ptr<SeasonPassModel> model,
                                                   std::shared_ptr<SeasonPassViewModel> viewModel,
                                                   std::shared_ptr<SeasonPassState> state)
    : _controller(controller), _model(model), _state(state),
      _seasonPassOpeningCommand(std::make_shared<OpenSeasonPassScreenCommand>(model, viewModel)),
      _openSeasonPassScreenScrolledToBottomCommand(std::make_shared<OpenSeasonPassScreenScrolledToBottomCommand>(model, viewModel)),
      _premiumScreen(std::make_shared<OpenSeasonPassActivatePremiumScreenCommand>(model)),
      _unclaimedRewardsPopUp(std::make_shared<OpenSeasonPassUnclaimedRewardsPopUpCommand>(controller)),
      _enrollmentFlow(std::make_shared<OnboardingRequiredCommand>(model, state, OnboardingType::Default)),
      _enrollmentFlowTutorial(std::make_shared<OnboardingRequiredCommand>(model, state, OnboardingType::Tutorial)),
      _enrollmentFlowAutoPopup(std::make_shared<OnboardingRequiredCommand>(model, state, OnboardingType::AutoPopup)) {
    // Both joining chains end in the same tail: the last season's bank, what it paid flying in, its unclaimed
    // rewards, what they paid, and the checkpoint.
    _enrollmentFlow->SetNext(_bonusBankPopUp)
        ->SetNext(_triggerPendingRewardAnimationCommand1)
        ->SetNext(_unclaimedRewardsPopUp)
        ->SetNext(_triggerPendingRewardAnimationCommand2)
        ->SetNext(_triggerSeasonPassJoinCheckpointCommand);
    // The bank popup already leads on to the rest of the tail, so linking to it is enough. The
    // command objects are shared: a step added after the bank would show up in both chains.
    _enrollmentFlowAutoPopup->SetNext(_bonusBankPopUp);
}

bool SeasonPassCommandManager::IsInitialized() const {
    return _controller && _controller->IsInitialized();
}

// False only for a player who has not joined and has no previous season, which is the case the
// tutorial serves. Without a state only the enrolment counts.
bool SeasonPassCommandManager::OffersEnrollment() const {
    return _model->IsEnrolled() || (_state && !_state->IsFirstSeasonPass());
}

void SeasonPassCommandManager::SetInteraction(bool enabled) const {
    UserInteractionManager::SetInteractionEnabled(SeasonPassProviderKey, enabled);
}

Task<> SeasonPassCommandManager::OnHomeAnimationCheckFlow() {
    if (!IsInitialized()) co_return;
    co_await _checkBadgeCommand->Execute();
}

Task<> SeasonPassCommandManager::CheckScreensToOpen() {
    if (!IsInitialized()) co_return;
    if (OffersEnrollment()) {
        co_await _enrollmentFlowAutoPopup->Execute();
        co_return;
    }
    // The request holds a shared reference, so the manager stays alive until the tutorial has had
    // its turn.
    const std::shared_ptr<SeasonPassCommandManager> self = Shared(this);
    co_await HomeRequests::Tutorial([self] { return self->ShowTutorial(); });
}

Task<> SeasonPassCommandManager::OnBadgeClicked() {
    // In a first season not yet joined a tap does nothing, as joining goes through the tutorial.
    if (!IsInitialized() || !OffersEnrollment()) co_return;
    // Joining and the last season's rewards come first; the season screen opens after that chain
    // has finished.
    co_await _enrollmentFlow->Execute();
    co_await _seasonPassOpeningCommand->Execute();
}

Task<> SeasonPassCommandManager::OnTeamChatSeasonPassGiftClicked() {
    if (!IsInitialized()) co_return;
    // Opens the season screen directly, without the joining chain that a tap on the badge runs
    // first.
    co_await _seasonPassOpeningCommand->Execute();
}

Task<Ref<UIScreenBase>> SeasonPassCommandManager::OnOpenSeasonPassActivatePremiumScreen(std::string entryPoint) {
    if (!IsInitialized()) co_return Ref<UIScreenBase>();
    // The command is reused for every opening, so the entry point has to be set before each
    // execution or the previous one would still stand.
    _premiumScreen->Parameters["entryPoint"] = entryPoint;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_premiumScreen, SeasonPassProviderKey);
    // The screen is handed back so that the caller can wait for it to close; it is null when the
    // pass is not initialized, and callers have to check it.
    co_return _premiumScreen->Screen;
}

Task<> SeasonPassCommandManager::OnOpenSeasonPassInfoScreen() {
    if (!IsInitialized()) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_infoScreen, SeasonPassProviderKey);
}

Task<> SeasonPassCommandManager::OnOpenSeasonPassPurchaseConfirmationScreen() {
    if (!IsInitialized()) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_premiumPurchased, SeasonPassProviderKey);
}

Task<> SeasonPassCommandManager::OnOpenSeasonPassBonusBankPopup() {
    if (!IsInitialized()) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_bonusBankPopUp, SeasonPassProviderKey);
}

Task<> SeasonPassCommandManager::OnOpenSeasonPassUnclaimedRewardsPopUp() {
    if (!IsInitialized()) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(_unclaimedRewardsPopUp, SeasonPassProviderKey);
}

Task<bool> SeasonPassCommandManager::ShowTutorial() {
    // A purchase confirmation still on screen has to close first, or the badge lesson would start
    // while it is open.
    co_await UIProxy::WaitForScreenToCloseByIdAsync(UIScreenId::SeasonPassPurchaseConfirmation);
    co_await _showBadgeTutorialStep->Execute();
    co_await _enrollmentFlowTutorial->Execute();
    co_await _openSeasonPassScreenScrolledToBottomCommand->Execute();
    // Kept now because the steps below open further screens, and the tutorial ends only when this
    // one has closed.
    const Ref<UIScreenBase> mainScreen = _openSeasonPassScreenScrolledToBottomCommand->Screen;
    // Input is blocked while the screen scrolls from the bottom to the top, so that a tap cannot
    // interrupt the scroll; it returns before the first lesson, which the player has to answer.
    SetInteraction(false);
    co_await _scrollToTopCommand->Execute();
    SetInteraction(true);
    co_await _showSeasonPassTutorialStep0->Execute();
    SetInteraction(false);
    co_await Delay(TutorialPauseMilliseconds);
    SetInteraction(true);
    co_await _showSeasonPassTutorialStep1->Execute();
    SetInteraction(false);
    co_await Delay(TutorialShortPauseMilliseconds);
    co_await _infoScreen->Execute();
    SetInteraction(false);
    co_await Delay(TutorialPauseMilliseconds);
    SetInteraction(true);
    co_await _showSeasonPassTutorialStep2->Execute();
    // Asked only now, after many waits: the pass may have been bought or the controller may have
    // gone since the tutorial began. If so, the premium offer is left out and the tutorial goes on
    // to its end.
    if (_model->CanPurchasePremiumPass() && IsInitialized()) {
        SetInteraction(false);
        co_await Delay(TutorialPauseMilliseconds);
        const Ref<UIScreenBase> premium = co_await OnOpenSeasonPassActivatePremiumScreen("home");
        if (premium) co_await UIProxy::WaitForScreenToCloseAsync(premium);
    }
    // The home request stays open until the player leaves the season screen, so its result comes
    // only after that.
    if (mainScreen) co_await UIProxy::WaitForScreenToCloseAsync(mainScreen);
    SetInteraction(true);
    co_return true;
}

} // namespace pitfold
