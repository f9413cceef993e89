/*
 * Stands between the rush's model and its screens: it answers what they show, and keeps in a saved
 * model what the player has already seen and which changes are still to be played. `AddOutcomes`
 * stores changes there, `ProcessPendingOutcomes` plays them through the animation requests one
 * after another, and `SaveViewModelState` records the model's present values as seen. The last two
 * both clear the stored changes. Questions about a checkpoint's state go through `Find`, which
 * leads a saved copy back to the event's own checkpoint.
 */
#include "game/meta/strikerush/StrikeRushViewModel.h"

#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/ui/screens/UIProxy.h"

namespace pitfold {

using enum StrikeRushOutcomeType;

StrikeRushViewModel::StrikeRushViewModel(std::shared_ptr<StrikeRushModel> model, std::shared_ptr<pitfold::Timer> timer,
                                         std::shared_ptr<StrikeRushViewModelSavedModel> savedModel,
                                         SocialEventPlayers participants, int currentRank, std::string myParticipantId,
                                         bool shouldShowFtue)
    : ShouldShowFtue(shouldShowFtue),
      _model(std::move(model)),
      _timer(std::move(timer)),
      _savedModel(savedModel ? std::move(savedModel) : std::make_shared<StrikeRushViewModelSavedModel>()),
      _participants(std::move(participants)),
      _currentRank(currentRank),
      _myParticipantId(std::move(myParticipantId)) {}

std::vector<ProgressionBarMilestone> StrikeRushViewModel::AllMilestones() const {
    return {_model->SoloMilestones.begin(), _model->SoloMilestones.end()};
}

// False while the event runs, even with nothing left to claim. The answer depends on the rank last
// given to the constructor or to `UpdateLeaderboard`.
bool StrikeRushViewModel::HasClaimedEndOfEventRewards() const {
    return _model->IsFinished() && !_model->HasUnclaimedRewards(_currentRank);
}

int StrikeRushViewModel::CurrentProgress() const {
    const auto active = std::ranges::find_if(_model->SoloMilestones, [](const auto& m) { return m->IsActive(); });
    return active == _model->SoloMilestones.end() ? 0 : (*active)->CurrentProgress;
}

ProgressionBarMilestone StrikeRushViewModel::LastViewedMilestone() const {
    return _savedModel->LastViewedMilestone;
}

// Ids serve as positions in the list: of five checkpoints, the one last viewed must have id 4, and
// the points last viewed must equal what that one requires. The test for a negative id comes first
// because -1 would pass the size test on an empty list and then index it.
bool StrikeRushViewModel::HasCompletedAndViewedAllMilestones() const {
    const auto& last = _savedModel->LastViewedMilestone;
    const StrikeRushSoloMilestones& all = _model->SoloMilestones;
    if (!last || last->Id < 0 || last->Id + 1 != int(all.size())) return false;
    return all[size_t(last->Id)]->PointsRequired() == _savedModel->LastViewedSoloProgressionPoints;
}

// Null for a checkpoint that the rush does not have. The four state tests below then all answer
// false, so a false `IsActive` does not imply `IsInactive`.
const StrikeRushSoloMilestone* StrikeRushViewModel::Find(const IProgressionBarMilestone& milestone) const {
    for (const auto& own : _model->SoloMilestones)
        if (own.get() == &milestone) return own.get();
    // The saved copy of the last viewed checkpoint stands for the event's own.
    const auto* copy = dynamic_cast<const StrikeRushSoloMilestone*>(&milestone);
    if (!copy) return nullptr;
    const auto own = std::ranges::find(_model->SoloMilestones, copy->Id, &StrikeRushSoloMilestone::Id);
    return own == _model->SoloMilestones.end() ? nullptr : own->get();
}

bool StrikeRushViewModel::IsActive(const IProgressionBarMilestone& milestone) const {
    const StrikeRushSoloMilestone* own = Find(milestone);
    return own && own->IsActive();
}

bool StrikeRushViewModel::IsInactive(const IProgressionBarMilestone& milestone) const {
    const StrikeRushSoloMilestone* own = Find(milestone);
    return own && own->IsInactive();
}

bool StrikeRushViewModel::IsClaimed(const IProgressionBarMilestone& milestone) const {
    const StrikeRushSoloMilestone* own = Find(milestone);
    return own && own->IsClaimed();
}

bool StrikeRushViewModel::IsCompleted(const IProgressionBarMilestone& milestone) const {
    const StrikeRushSoloMilestone* own = Find(milestone);
    return own && own->IsCompleted();
}

LeaderboardParticipants StrikeRushViewModel::CurrentEntryParticipants() const {
    return {_participants.begin(), _participants.end()};
}

std::shared_ptr<ILeaderboardParticipant> StrikeRushViewModel::PlayerMetaEventParticipant() const {
    const auto found = std::ranges::find(_participants, _myParticipantId, &SocialEventPlayersData::id);
    return found == _participants.end() ? nullptr : *found;
}

void StrikeRushViewModel::UpdateLeaderboard(SocialEventPlayers participants, int rank) {
    _participants = std::move(participants);
    _currentRank = rank;
}

// Merged into the saved model, not played: they wait there until they are processed or the state
// is saved as seen.
void StrikeRushViewModel::AddOutcomes(const StrikeRushOutcomeList& outcomes) {
    StrikeRushLogger::Log(fmt::format("Add Outcomes: {}", outcomes.size()));
    MergeOutcomes(_savedModel->PendingOutcomes, outcomes, true);
}

bool StrikeRushViewModel::HasMilestonePendingOutcome() const {
    return std::ranges::any_of(PendingOutcomes(), [](const auto& o) { return o.OutcomeType == MilestonesUnlocked; });
}

Task<> StrikeRushViewModel::ProcessPendingOutcomes() {
    // A copy, so that the loop and the animations work on one fixed set while the awaits below let
    // other code run.
    const StrikeRushOutcomeList pending = _savedModel->PendingOutcomes;
    if (pending.empty()) co_return;

    // Points add up, while for the multiplier and the rank the last outcome wins: points of 5 and
    // 10 with multipliers 1 and 3 play as 15 points and multiplier 3. The multiplier starts at -1
    // because 0 is a valid value.
    int totalPoints = 0, latestMultiplier = -1, latestRank = -1;
    bool finished = false;
    for (const StrikeRushOutcomes& outcome : pending) {
        if (outcome.OutcomeType == PointsAdded) totalPoints += outcome.Points;
        if (outcome.OutcomeType == MultiplierChanged) latestMultiplier = outcome.Multiplier;
        if (outcome.OutcomeType == LeaderboardRankChanged) latestRank = outcome.LeaderboardRank;
        if (outcome.OutcomeType == EventFinished) finished = true;
    }
    StrikeRushSoloMilestones affected = MergedMilestones(pending);
    std::ranges::stable_sort(affected, {}, &StrikeRushSoloMilestone::Id);
    // Read before the first await, so the checkpoint animation gets the progress as it stood when
    // processing began.
    const auto current = _model->GetCurrentSoloMilestone();
    const int progress = current ? current->CurrentProgress : 0;

    if (finished) co_await OnEventFinishedAnimationRequested();
    // Points that touch no checkpoint still play the checkpoint animation, with an empty list, so
    // that it gets the new progress. Checkpoints without points play it alone.
    if (totalPoints > 0 || !affected.empty()) {
        if (totalPoints > 0) co_await OnPointsAnimationRequested(totalPoints);
        co_await OnMilestonesAnimationRequested(progress, affected);
    }
    if (latestMultiplier >= 0) co_await OnMultiplierAnimationRequested(latestMultiplier);
    if (latestRank != -1) co_await OnLeaderboardRankChangedAnimationRequested(latestRank);
    StrikeRushLogger::Log("OnFinishAnimations");
    // Raised before the list is cleared, so listeners can still find the played outcomes in the
    // saved model.
    OnFinishAnimations.Raise();
    _savedModel->LastKnownLeaderboardPlayerRank = latestRank;
    _savedModel->PendingOutcomes.clear();
}

// Writes and raises `OnSaveLastState` only if one of the five compared values differs from what
// was last seen. Without a difference it returns early, and pending outcomes stay as they are.
void StrikeRushViewModel::SaveViewModelState() {
    const auto current = _model->GetCurrentSoloMilestone();
    const int points = current ? current->CurrentProgress : 0;
    const int milestoneId = current ? current->Id : -1;
    // -1 stands for no checkpoint on both sides, so none now and none viewed before count as
    // equal.
    const int lastId = _savedModel->LastViewedMilestone ? _savedModel->LastViewedMilestone->Id : -1;
    const bool finished = _model->IsFinished();
    if (milestoneId == lastId && points == _savedModel->LastViewedSoloProgressionPoints &&
        finished == _savedModel->LastViewedEventFinished &&
        _model->MultiplierIndex == _savedModel->LastViewedMultiplier &&
        _model->LastLeaderboardRank == _savedModel->LastKnownLeaderboardPlayerRank)
        return;
    // Without a current checkpoint the one last seen stays, so that the bar still has something to show.
    if (current) _savedModel->SetLastViewedMilestone(current);
    _savedModel->LastViewedSoloProgressionPoints = points;
    _savedModel->LastViewedMultiplier = _model->MultiplierIndex;
    _savedModel->LastKnownLeaderboardPlayerRank = _model->LastLeaderboardRank;
    _savedModel->LastViewedEventFinished = finished;
    // The values just saved count as seen, so the changes that led to them are dropped without
    // being played.
    _savedModel->PendingOutcomes.clear();
    OnSaveLastState.Raise();
}

// Counts rewards, not checkpoints: two done checkpoints with 2 and 3 rewards give 5.
int StrikeRushViewModel::GetAlreadyClaimedRewards() const {
    int count = 0;
    for (const auto& milestone : _model->SoloMilestones)
        if (milestone->IsDone()) count += milestone->RewardCount();
    return count;
}

// `shared_from_this` needs this view model to be owned by a `shared_ptr` already. The parameters
// then share that ownership, so it lives at least as long as they do.
Task<Ref<UIScreenBase>> StrikeRushViewModel::OpenStrikeRushScreen() {
    return UIProxy::OpenScreenByIdAsync(UIScreenId::StrikeRush,
                                        ScreenParameters{{"STRIKE_RUSH_VIEW_MODEL", shared_from_this()}});
}

Task<Ref<UIScreenBase>> StrikeRushViewModel::OpenStrikeRushInfo(Action onClose) {
    return UIProxy::OpenScreenByIdAsync(
        UIScreenId::StrikeRushInfo,
        ScreenParameters{{"STRIKE_RUSH_VIEW_MODEL", shared_from_this()}, {"STRIKE_RUSH_CLOSE", std::move(onClose)}});
}

} // namespace pitfold
