// The strike rush controller's tools for developers: none of the game's flows calls them.
#include <numeric>

#include "core/async/Wait.h"
#include "game/config/IGameManager.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"
#include "game/meta/strikerush/StrikeRushBotService.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushLogicService.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/meta/strikerush/StrikeRushTimer.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/save/PfdSaveGame.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

constexpr int64_t BadgeReplayDelayMilliseconds = 100;

/// The offsets count from the shared clock, not from the strike rush's own, which may run ahead already.
double SecondsFromNowTo(DateTime time) {
    return (time - Require(StrikeRushServices::Clock(), "the clock")->UtcNow()).TotalSeconds();
}

} // namespace

void StrikeRushController::LogModel() const {
    if (_model) StrikeRushLogger::Log(*_model);
}

void StrikeRushController::LogViewSavedModel() const {
    if (_viewModel && _viewModel->SavedModel()) StrikeRushLogger::Log(*_viewModel->SavedModel());
}

void StrikeRushController::LogBadgeViewSavedModel() const {
    if (_badgeViewModel) StrikeRushLogger::Log(_badgeViewModel->SavedModel());
}

void StrikeRushController::LogStateFlags() const {
    if (_state) StrikeRushLogger::Log(_state->StateFlags);
}

void StrikeRushController::LogOutcomes() const {
    if (_viewModel && _viewModel->SavedModel()) StrikeRushLogger::Log(_viewModel->SavedModel()->PendingOutcomes);
    if (_badgeViewModel) StrikeRushLogger::Log(_badgeViewModel->SavedModel().PendingOutcomes);
}

Task<> StrikeRushController::Reset() {
    StrikeRushLogger::Log("<b>Reset Model</b>");
    // A rush kept from a start past its window, or held over a join, would come back over the new one: their ends
    // stand now, and their records go. The windows whose starter was paid stay paid.
    LetTheRushHeldOverAJoinStand();
    LetTheRushEndedAheadStand();
    // The rush dropped here is gone for good: one whose start went has its end sent too, once.
    std::vector<Json> dropped;
    if (const std::shared_ptr<StrikeRushModel> current = _state->CurrentStrikeRush;
        current && current->IsEnrolled && !std::exchange(current->HasReportedEnd, true))
        dropped.push_back(
            std::make_shared<StrikeRushAnalyticsHandler>(current, CreateBotService(current, true))->EndRecord());
    // So is every rush set aside by a clock set back.
    for (const std::shared_ptr<StrikeRushModel>& aside : std::exchange(_state->RushesSetAside, {}))
        if (!std::exchange(aside->HasReportedEnd, true))
            dropped.push_back(
                std::make_shared<StrikeRushAnalyticsHandler>(aside, CreateBotService(aside, true))->EndRecord());
    // As a fresh state holds it: a null there reads as a state lost from its file.
    _state->CurrentStrikeRush = std::make_shared<StrikeRushModel>();
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
    SendEndRecords(dropped);
    // The next event is made on the real clock.
    StrikeRushProxy::ClearDebugTimeOffset();
    try {
        co_await IGameManager::HardReload();
    } catch (const std::exception& error) {
        StrikeRushLogger::LogError(fmt::format("The reload after the reset failed: {}", error.what()));
    }
}

void StrikeRushController::CompleteAllMilestones() {
    if (!_model) return;
    const int required = std::accumulate(_model->SoloMilestones.begin(), _model->SoloMilestones.end(), 0,
                                         [](int sum, const auto& milestone) { return sum + milestone->PointsRequired(); });
    // Nothing left to earn must not count as a lost level, which would break the streak.
    if (const int missing = required - _model->Points; missing > 0) Progress(missing);
}

void StrikeRushController::ForceRecalculateBotPoints() {
    if (!_botService) return StrikeRushLogger::Log("[Debug] BotService is null. Cannot recalculate bot points.");
    _botService->ForceTick();
    StrikeRushLogger::Log("[Debug] Bot points recalculated manually.");
}

Task<> StrikeRushController::ForceOutcomesForBadge() {
    co_await Delay(BadgeReplayDelayMilliseconds);
    if (_badgeViewModel) co_await _badgeViewModel->ProcessPendingOutcomes();
}

void StrikeRushController::ApplyDebugTimeOffset(double seconds) {
    _model->DebugTimeOffsetSeconds = float(seconds);
    if (seconds == 0)
        StrikeRushProxy::ClearDebugTimeOffset();
    else
        StrikeRushProxy::SetDebugTimeOffset(seconds);
    // The event's end is heard from the timer, as it would be on the real clock.
    _strikeRushTimer->StartTimer(_model->EndDate);
    ForceRecalculateBotPoints();
    (void)ForceOutcomesForBadge();
    SaveStrikeRush();
}

void StrikeRushController::EndEvent() {
    if (!_model || !_strikeRushTimer) return;
    const double offset = SecondsFromNowTo(_model->EndDate) + 1;
    ApplyDebugTimeOffset(offset);
    if (_botService) _botService->StopRankTimer();
    StrikeRushLogger::Log(
        fmt::format("<b>Event forcibly ended for debug purposes — Offset set to: {} seconds</b>", offset));
    LogModel();
}

void StrikeRushController::SetEventTimeRemainingThresholdState() {
    if (!_model || !_strikeRushTimer) return;
    const double offset = SecondsFromNowTo(_model->EndDate.AddMinutes(-(_model->TimeRemainingThreshold + 1)));
    ApplyDebugTimeOffset(offset);
    StrikeRushLogger::Log(
        fmt::format("<b>Event forcibly set to TimeRemainingThreshold state — Offset set to: {} seconds</b>", offset));
    LogModel();
}

void StrikeRushController::SetEventWith30SecondsRemaining() {
    if (!_model || !_strikeRushTimer) return;
    const double offset = SecondsFromNowTo(_model->EndDate.AddSeconds(-30));
    ApplyDebugTimeOffset(offset);
    StrikeRushLogger::Log(
        fmt::format("<b>Fake time injected to simulate 30s remaining — Offset set to: {} seconds</b>", offset));
    LogModel();
}

void StrikeRushController::AddMinutesToTheEvent(int minutes) {
    if (!_model || !_strikeRushTimer) return;
    const double offset = double(_model->DebugTimeOffsetSeconds) + minutes * 60.0;
    ApplyDebugTimeOffset(offset);
    StrikeRushLogger::Log(
        fmt::format("<b>Fake time advanced by {} minutes — New offset: {} seconds</b>", minutes, offset));
    LogModel();
}

void StrikeRushController::ClearForcedNow() {
    if (!_model || !_strikeRushTimer) return;
    ApplyDebugTimeOffset(0);
    StrikeRushLogger::Log("<b>Fake time cleared. Timer restarted with real current time</b>");
}

} // namespace pitfold
