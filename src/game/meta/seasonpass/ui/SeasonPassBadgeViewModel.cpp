/*
 * Computes the home badge's state and numbers from the season pass model on demand, and keeps
 * beside them the values last viewed, so that a view can compare the two. Season pass events come
 * in through the listener overrides, which pass them on as the badge's own events and, where
 * progress or ownership may have changed, save the current numbers. Saving raises an event with
 * the saved model and leaves storage to whoever handles it.
 */
#include "game/meta/seasonpass/ui/SeasonPassBadgeViewModel.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/async/Timer.h"

namespace pitfold {

// With no earlier save, the last viewed values start equal to the current ones, so the badge has
// no change to play.
SeasonPassBadgeViewModel::SeasonPassBadgeViewModel(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<Timer> timer)
    : _model(Require(std::move(model), "the season's model")), _timer(std::move(timer)) {
    LastViewTotalPoints = CurrentTotalPoints();
    LastViewPendingRewards = PendingRewards();
    LastViewMilestone = CurrentMilestone();
    LastViewKeys = CurrentKeys();
    _savedModel = {LastViewTotalPoints, LastViewPendingRewards, LastViewMilestone, LastViewKeys};
}

SeasonPassBadgeViewModel::SeasonPassBadgeViewModel(std::shared_ptr<SeasonPassModel> model,
                                                   SeasonPassBadgeViewModelSavedModel savedModel,
                                                   std::shared_ptr<Timer> timer)
    : _model(Require(std::move(model), "the season's model")), _savedModel(savedModel), _timer(std::move(timer)) {
    // Clamping comes before the copy, so that the saved model and the last viewed fields start
    // from the same limited numbers.
    _savedModel.KeepWithin(*_model);
    savedModel = _savedModel;
    LastViewTotalPoints = savedModel.LastViewPoints;
    LastViewPendingRewards = savedModel.LastViewPendingRewards;
    LastViewMilestone = savedModel.LastViewMilestone;
    LastViewKeys = savedModel.LastViewKeys;
}

// The order of the tests decides: an unavailable pass is never Finished, and a timeout outranks
// enrollment. Without a timer the badge can't time out and shows whether the player is enrolled.
SeasonPassBadgeViewModel::BadgeState SeasonPassBadgeViewModel::State() const {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    if (!SeasonPassProxy::IsAvailable() || !state) return BadgeState::NotAvailable;
    if (state->LastSeasonOver() && !_model->IsEnrolled()) return BadgeState::Finished;
    if (_timer && _timer->IsTimeOut()) return BadgeState::Finished;
    return _model->IsEnrolled() ? BadgeState::SeasonPassRunning : BadgeState::WaitingEnroll;
}

bool SeasonPassBadgeViewModel::ShouldShow() const {
    return SeasonPassProxy::IsAvailable() && SeasonPassProxy::IsInitialized() && State() != BadgeState::NotAvailable;
}

int SeasonPassBadgeViewModel::CurrentTotalPoints() const {
    return _model->TotalPoints();
}

int SeasonPassBadgeViewModel::PendingRewards() const {
    // None can be claimed while the pass waits for the services' copy of its lost file.
    return _model->ClaimsHeld() ? 0 : int(_model->GetAllUnclaimedRewards().size());
}

uint32_t SeasonPassBadgeViewModel::CurrentMilestone() const {
    return _model->CurrentMilestone() ? _model->CurrentMilestone()->Number : 0;
}

int SeasonPassBadgeViewModel::CurrentKeys() const {
    return _model->Points();
}

// Zero means that there is no current milestone, so a caller that divides by this has to check
// first.
int SeasonPassBadgeViewModel::PointsRequired() const {
    if (_model->IsPassComplete) return _model->Bank.PointsRequiredForFill;
    return _model->CurrentMilestone() ? _model->CurrentMilestone()->PointsRequired : 0;
}

DateTime SeasonPassBadgeViewModel::EndDate() const {
    return _model->EndDate;
}

void SeasonPassBadgeViewModel::UpdateLastViewKeys() {
    LastViewKeys = _model->Points();
}

void SeasonPassBadgeViewModel::Save() {
    // The values are matched to the struct's fields by position: points, pending rewards,
    // milestone, keys. Reordering its int fields would still compile but mix up the numbers.
    _savedModel = {CurrentTotalPoints(), PendingRewards(), CurrentMilestone(), CurrentKeys()};
    OnSaveLastState.Raise(_savedModel);
}

void SeasonPassBadgeViewModel::OnRewardClaimed(const RewardSettings&) {
    RewardClaimed.Raise();
    Save();
}

void SeasonPassBadgeViewModel::OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>&, SeasonPassPathType) {
    RewardClaimed.Raise();
    Save();
}

void SeasonPassBadgeViewModel::OnPremiumPassPurchased() {
    PremiumPassPurchased.Raise();
    Save();
}

void SeasonPassBadgeViewModel::OnEnrollmentCompleted(bool) {
    StateChanged.Raise(State());
    Save();
}

// Unlike enrollment, this and the timeout only announce the state; the saved numbers are left
// alone.
void SeasonPassBadgeViewModel::SeasonPassInitialized() {
    StateChanged.Raise(State());
}

void SeasonPassBadgeViewModel::OnTimeOut() {
    StateChanged.Raise(State());
}

} // namespace pitfold
