/*
 * Turns the saved run, the rules and the bots system into the answers the main screen asks for:
 * which stage to show, whether to animate, how many are left and when the next attempt opens.
 * Queries read the shared `_state` afresh at call time, so their answers change once
 * OnAnimationStarted has marked the run as seen. The screen therefore has to read the old stage
 * and take its snapshots before that call. Both popup commands are built once with the view model
 * and reused, and their failures are logged here rather than passed on.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"

#include "core/Log.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"

namespace pitfold {

using Result = BattleRoyaleState::Result;

// The three pointers are dereferenced at once and kept as references, so none may be null and what
// they point at must outlive this object.
BattleRoyaleMainScreenViewModel::BattleRoyaleMainScreenViewModel(const BattleRoyaleModel* model,
                                                                 BattleRoyaleState* state,
                                                                 const BattleRoyaleBotsSystem* botsSystem)
    : _model(*model), _state(*state), _botsSystem(*botsSystem), _snapshotProvider(botsSystem, model),
      _infoPopupCommand(std::make_shared<BattleRoyaleOpenInfoPopupCommand>(model, botsSystem)),
      _rewardPopupCommand(std::make_shared<BattleRoyaleOpenRewardPopupCommand>(model, state, botsSystem, true)) {}

BattleRoyaleMainScreenViewModel::~BattleRoyaleMainScreenViewModel() = default;

// With 4 wins of which 1 was displayed, this gives 3, so the screen opens on stage 3 and plays the
// step to 4. Once the wins are marked as displayed it gives 4.
int BattleRoyaleMainScreenViewModel::LastDisplayedConsecutiveWins() const {
    const int wins = _state.LastConsecutiveWins;
    return wins > _state.LastDisplayedConsecutiveWins ? wins - 1 : wins;
}

Result BattleRoyaleMainScreenViewModel::LastBattleRoyaleResult() const {
    return _state.LastResult;
}

bool BattleRoyaleMainScreenViewModel::HasFailed() const {
    return _state.LastResult == Result::Failed;
}

bool BattleRoyaleMainScreenViewModel::IsExpired() const {
    return _model.IsExpired(_state);
}

bool BattleRoyaleMainScreenViewModel::ShouldForceAnimationForExpiredEvent() const {
    return _model.WasLevelStartedWithinEventTime(_state) && !_model.IsWithinTime(BattleRoyaleServices::ServerTime()) &&
           _model.IsWithinTime(_state.LastEnrollmentTime);
}

// A failed or expired run plays on each opening that doesn't come from the badge, seen or not.
// Otherwise the animation plays while the state differs from the one last seen.
bool BattleRoyaleMainScreenViewModel::ShouldPlayAnimation() const {
    if (ShouldForceAnimationForExpiredEvent() || HasFailed()) return Source != BattleRoyaleScreenSource::Badge;
    return _state.IsDifferentFromLastSeenState();
}

bool BattleRoyaleMainScreenViewModel::ShouldEnableParticipants() const {
    return !HasFailed() && !IsExpired();
}

// The bots system's amount counts the player in, which is why the log takes one off for the bots.
// With 5 left at the end of a stage, a player still in the run sees 5 and one who failed sees 4.
int BattleRoyaleMainScreenViewModel::GetParticipantsAmount(int stage) const {
    const int amount = _botsSystem.GetParticipantsAmountAtEndOfStage(stage);
    const int result = HasFailed() ? amount - 1 : amount;
    BattleRoyaleLogger::Log(fmt::format(
        "Calculating players left for stage {}: Player active: {}, Bots left: {}/{}, Total: {}", stage,
        HasFailed() ? "False" : "True", amount - 1, _botsSystem.Profiles().size(), result));
    return result;
}

std::vector<BattleRoyaleStateSnapshot> BattleRoyaleMainScreenViewModel::GetSnapshotForAnimation() const {
    return _snapshotProvider.GetSnapshot(_state);
}

SocialEventPlayers BattleRoyaleMainScreenViewModel::GetBotsDataForStage(int stage) const {
    return _botsSystem.GetBotsDataAtEndOfStage(stage);
}

SocialEventPlayers BattleRoyaleMainScreenViewModel::GetFailingBotsDataForStage(int stage) const {
    return _botsSystem.GetFailingBots(stage);
}

void BattleRoyaleMainScreenViewModel::OnAnimationStarted() {
    MarkAnimationAsShown();
}

void BattleRoyaleMainScreenViewModel::MarkAnimationAsShown() {
    _state.LastDisplayedConsecutiveWins = _state.LastConsecutiveWins;
    // Progressed becomes None before it is copied into the displayed result, so both fields end up
    // equal. Won and Failed stay, and TryOpenRewardPopup still relies on Won after the animation.
    if (_state.LastResult == Result::Progressed) _state.LastResult = Result::None;
    _state.LastDisplayedResult = _state.LastResult;
    BattleRoyaleState::SaveAndSyncWithBackend();
}

void BattleRoyaleMainScreenViewModel::OnInfoButtonClicked() {
    // The command is passed as an argument, so the coroutine holds its own share of it across the
    // wait. Nobody awaits the task, hence the catch inside.
    [](std::shared_ptr<BattleRoyaleOpenInfoPopupCommand> command) -> Task<> {
        try {
            co_await command->Execute();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }(_infoPopupCommand);
}

Task<> BattleRoyaleMainScreenViewModel::TryOpenRewardPopup() {
    if (Source != BattleRoyaleScreenSource::LevelCompleted || _state.LastResult != Result::Won) co_return;
    try {
        co_await _rewardPopupCommand->Execute();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Gives the moment the cooldown ends, not a length of time. It is empty if that moment lies
// outside the window, as no attempt would then be left.
std::optional<DateTime> BattleRoyaleMainScreenViewModel::GetTimeUntilNextAttempt() const {
    const DateTime end = _model.GetCooldownEndTime(_state);
    if (_model.IsWithinTime(end)) return end;
    return std::nullopt;
}

} // namespace pitfold
