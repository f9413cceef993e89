/*
 * Opens the battle royale's screens, one command for each: it fills a view model from the rules
 * and the bots' field, then shows the screen by its id. Player choices come back through callbacks
 * set on the view model. The reward command goes further, since its claim button pays the prize,
 * records the claim and saves. Its checks there keep a run from being paid twice and a window's
 * pot from being paid to two runs.
 */
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"

#include "game/config/RewardType.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleScreenModels.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/screens/CommonPrompts.h"
#include "game/ui/screens/UIProxy.h"

namespace pitfold {

BattleRoyaleOpenMainScreenCommand::BattleRoyaleOpenMainScreenCommand(
    const BattleRoyaleModel* model, std::shared_ptr<BattleRoyaleMainScreenViewModel> viewModel, Action onOpen,
    Action onClose, BattleRoyaleScreenSource source)
    : _model(*model),
      _viewModel(std::move(viewModel)),
      _onOpen(std::move(onOpen)),
      _onClose(std::move(onClose)),
      _source(source) {}

Task<bool> BattleRoyaleOpenMainScreenCommand::ExecuteCommand(std::any) {
    // The view model is shared and outlives one opening, so every field is written again each
    // time; otherwise the screen would keep the callbacks and source of whichever command opened
    // it last. The callbacks are copied, not moved, so the command can run again.
    _viewModel->OnOpen = _onOpen;
    _viewModel->OnClose = _onClose;
    _viewModel->EndDate = _model.EndDate;
    _viewModel->NumberOfStages = _model.NumberOfStages;
    // The bots plus the player: 99 bots make 100 participants.
    _viewModel->TotalParticipantsCount = _model.BotsConfig.BotsCount + 1;
    _viewModel->Source = _source;
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Main, _viewModel);
    co_return true;
}

BattleRoyaleOpenEnrollPopupCommand::BattleRoyaleOpenEnrollPopupCommand(const BattleRoyaleModel* model,
                                                                       Action onPopupOpened, Action onEnroll,
                                                                       Action onClose)
    : _model(*model),
      _onPopupOpened(std::move(onPopupOpened)),
      _onEnroll(std::move(onEnroll)),
      _onClose(std::move(onClose)) {}

Task<bool> BattleRoyaleOpenEnrollPopupCommand::ExecuteCommand(std::any parameters) {
    std::shared_ptr<UIBattleRoyaleOnboardingScreenVM> viewModel;
    // The pointer form of any_cast gives null instead of throwing when the parameter is empty or
    // of another type. A view model that was passed in is shown as it is, with its own callbacks;
    // otherwise one is built below from the command's.
    if (const auto* given = std::any_cast<std::shared_ptr<UIBattleRoyaleOnboardingScreenVM>>(&parameters))
        viewModel = *given;
    if (!viewModel) {
        viewModel = std::make_shared<UIBattleRoyaleOnboardingScreenVM>();
        viewModel->OnOpen = _onPopupOpened;
        viewModel->OnCloseButtonClicked = _onClose;
        viewModel->OnStartButtonClicked = _onEnroll;
        viewModel->PrizeAmount = _model.CoinsShared;
        viewModel->Time = _model.EndDate;
        viewModel->LevelsAmount = _model.NumberOfStages;
    }
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Onboarding, viewModel);
    // Unlike the other commands here, this one finishes only after its screen has closed, so a
    // caller awaiting it goes on once the player is done with the popup.
    co_await UIProxy::WaitForScreenToCloseByIdAsync(BattleRoyaleScreenIds::Onboarding);
    co_return true;
}

Task<bool> BattleRoyaleOpenMatchmakingPopupCommand::ExecuteCommand(std::any) {
    auto viewModel = std::make_shared<UIBattleRoyaleMatchmakingScreenVM>();
    viewModel->OnContinueButtonClicked = _action;
    viewModel->PrizeAmount = _model.CoinsShared;
    viewModel->ParticipantsData = _botsSystem.GetParticipantsDataAtStartOfEvent();
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Matchmaking, viewModel);
    co_return true;
}

Task<bool> BattleRoyaleOpenInfoPopupCommand::ExecuteCommand(std::any) {
    auto viewModel = std::make_shared<UIBattleRoyaleInfoScreenVM>();
    viewModel->OnClose = _action;
    viewModel->PrizeAmount = _model.CoinsShared;
    // Stage 0 is fixed here, so the popup shows the same point of the run however far the player
    // has come.
    viewModel->ParticipantsData = _botsSystem.GetParticipantsDataAtEndOfStage(0);
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Info, viewModel);
    co_return true;
}

BattleRoyaleOpenRewardPopupCommand::BattleRoyaleOpenRewardPopupCommand(const BattleRoyaleModel* model,
                                                                       BattleRoyaleState* state,
                                                                       const BattleRoyaleBotsSystem* botsSystem,
                                                                       bool isLevelCompleteFlow)
    : _model(*model), _state(*state), _botsSystem(*botsSystem), _isLevelCompleteFlow(isLevelCompleteFlow) {}

// An equal share of the pot among those left at the end: 10000 coins and 4 of them give 2500. It
// is 0 when another run has already taken the window's pot.
int BattleRoyaleOpenRewardPopupCommand::PlayerPrize() const {
    if (_model.IsPotPaidAlready(_state)) return 0;
    return _model.GetCoinsPerPlayer(_botsSystem.GetParticipantsAmountAtEndOfEvent());
}

Task<bool> BattleRoyaleOpenRewardPopupCommand::ExecuteCommand(std::any) {
    auto viewModel = std::make_shared<UIBattleRoyaleRewardScreenVM>();
    // The view model holds this callback, so a weak pointer keeps it from extending the command's
    // life. A click pays only while something else still owns the command; after that it does
    // nothing.
    viewModel->OnClaimButtonClicked = [weak = std::weak_ptr(Shared(this))] {
        if (const auto self = weak.lock()) self->OnRewardClaimButtonClicked();
    };
    viewModel->TotalPrizeAmount = _model.CoinsShared;
    // The claim computes its grant with the same method, so the amount shown and the amount paid
    // follow one rule.
    viewModel->PlayerPrizeAmount = PlayerPrize();
    viewModel->PotPaidAlready = _model.IsPotPaidAlready(_state);
    viewModel->WinnersData = _botsSystem.GetParticipantsDataAtEndOfEvent();
    viewModel->IsLevelCompleteFlow = _isLevelCompleteFlow;
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Reward, viewModel);
    co_return true;
}

void BattleRoyaleOpenRewardPopupCommand::OnRewardClaimButtonClicked() {
    // The popup can come up again before the state is saved, from the badge or a mandatory request: pay once.
    if (_model.IsWithinTime(_state.LastClaimedRewardTime)) {
        BattleRoyaleLogger::LogWarning("Reward already claimed for this run");
        return;
    }
    // A window's pot pays once, whatever the clock does: a run won there on a clock that had run ahead, then let go,
    // paid it already. The window is marked with the grant, in the same save as the claim.
    const DateTime window = _model.WindowStartAt(_state.LastEnrollmentTime);
    // If the join time lies in no window of the schedule, there is no pot to look up: the run is
    // paid below and no window is marked.
    if (window != DateTime() && PaidWindows::Has(_state.PotsPaid, window)) {
        BattleRoyaleLogger::LogWarning("The pot of this window was paid in another run of it: it is settled unpaid");
        // IsPotPaidAlready compares this join time after the claim. Without it, a run settled
        // unpaid would look like the one that took the pot, and its prize would show as a full
        // share.
        _state.PotSettledUnpaidFor = _state.LastEnrollmentTime;
    } else {
        // The prize has to be read before the window is marked as paid: after MarkPotPaid,
        // IsPotPaidAlready would find that mark and the prize would come out as 0.
        const int coins = PlayerPrize();
        BattleRoyaleServices::Resources()->GrantRewards(RewardType::Coin, coins, "BattleRoyale",
                                                        ResourceFlowReason::Other, {}, true);
        // In the level-complete flow the coins are granted just the same, only without this
        // flight.
        if (!_isLevelCompleteFlow) CommonPrompts::FlyCoinsHome(coins);
        if (window != DateTime()) _state.MarkPotPaid(window);
    }
    // Set on both paths, so a run settled unpaid is closed too and a second click stops at the
    // check above. The save follows last, so that it holds the claim together with the mark or the
    // unpaid settlement.
    _state.LastClaimedRewardTime = BattleRoyaleServices::ServerTime();
    BattleRoyaleState::SaveAndSyncWithBackend();
}

Task<bool> BattleRoyaleOpenCooldownPopupCommand::ExecuteCommand(std::any) {
    auto viewModel = std::make_shared<UIBattleRoyaleCooldownScreenVM>();
    // The end is asked for at each opening, so a command made before the loss still shows the
    // current cooldown.
    viewModel->Time = _getCooldownEnd();
    co_await UIProxy::OpenScreenByIdAsync(BattleRoyaleScreenIds::Cooldown, viewModel);
    co_return true;
}

} // namespace pitfold
