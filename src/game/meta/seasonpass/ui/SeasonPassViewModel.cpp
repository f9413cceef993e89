/*
 * Stands between the season pass model and its main screen: it reads current progress from the
 * model and holds what the screen showed last, together with outcomes that it has still to
 * animate. AddOutcomes merges the results of evaluations into that pending list, and
 * ProcessPendingOutcomes later plays them through the view's handlers, one stage after another,
 * and empties it. SaveViewModelState compares a snapshot of the model with the last saved state
 * and passes it to the save callback if something differs. Claims go straight to the model.
 */
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"

#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/commands/SeasonPassCommands.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {
namespace {

using enum PassOutcomeType;

// A milestone without a reward on this path reads as Default, so callers need no null check.
RewardState StateOf(const SeasonPassMilestone& milestone, SeasonPassPathType path) {
    const auto reward = milestone.GetRewardForPath(path);
    return reward ? reward->CurrentState : RewardState::Default;
}

bool Worth(const Outcome& outcome, PassOutcomeType type) {
    return outcome.OutcomeType == type;
}

} // namespace

SeasonPassViewModel::SeasonPassViewModel(std::shared_ptr<SeasonPassModel> model, SeasonPassViewModelSavedModel savedModel,
                                         std::shared_ptr<Timer> timer)
    : _model(Require(std::move(model), "the season's model")), _savedModel(std::move(savedModel)),
      _timer(std::move(timer)) {
    // Has to run before the saved model is used: milestones are later compared by pointer, and
    // loaded copies would not match the model's own objects.
    _savedModel.Relink(*_model);
    SeasonPassLogger::Log("SeasonPassViewModel created with Save Model ");
    SeasonPassLogger::LogSavedModel(_savedModel);
}

SeasonPassViewModel::SeasonPassViewModel(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<Timer> timer)
    : _model(Require(std::move(model), "the season's model")), _timer(std::move(timer)) {
    // With nothing saved, the model's present state counts as already seen, so old progress is not
    // played as new.
    _savedModel.LastViewedMilestone = _model->CurrentMilestone();
    _savedModel.LastViewedPoints = _model->Points();
    _savedModel.LastViewIsSeasonPassCompleted = _model->IsPassComplete;
    _savedModel.MilestoneStates = CurrentMilestoneStates();
    SeasonPassLogger::Log("SeasonPassViewModel created with Model");
    SeasonPassLogger::LogSavedModel(_savedModel);
}

DateTime SeasonPassViewModel::EndDate() const {
    return _model->EndDate;
}

int SeasonPassViewModel::CurrentPoints() const {
    return _model->Points();
}

const SeasonPassModel::MilestoneList& SeasonPassViewModel::Milestones() const {
    return _model->Milestones();
}

std::shared_ptr<SeasonPassMilestone> SeasonPassViewModel::CurrentMilestone() const {
    return _model->CurrentMilestone();
}

// Falls back to the current milestone when none was saved; the result can still be null if the
// model has no current one.
std::shared_ptr<SeasonPassMilestone> SeasonPassViewModel::LastViewedMilestone() const {
    return _savedModel.LastViewedMilestone ? _savedModel.LastViewedMilestone : _model->CurrentMilestone();
}

int SeasonPassViewModel::BonusBankPointsToFill() const {
    return _model->Bank.PointsRequiredForFill;
}

// Only the first milestone not completed is Locked. With 0 to 2 completed, 3 is Locked and 4
// onward are Upcoming. The comparison is by address, so the argument has to be the model's own
// object; a copy of milestone 3 would come out as Upcoming.
UIMilestoneState SeasonPassViewModel::DetermineMilestoneState(const SeasonPassMilestone& milestone) const {
    if (milestone.IsCompleted()) return UIMilestoneState::Unlocked;
    const auto firstOpen = std::ranges::find_if(_model->Milestones(), [](const auto& m) { return !m->IsCompleted(); });
    return firstOpen != _model->Milestones().end() && firstOpen->get() == &milestone ? UIMilestoneState::Locked
                                                                                     : UIMilestoneState::Upcoming;
}

std::map<int, SavedMilestoneState> SeasonPassViewModel::CurrentMilestoneStates() const {
    std::map<int, SavedMilestoneState> states;
    for (const auto& milestone : _model->Milestones())
        states[int(milestone->Number)] = {DetermineMilestoneState(*milestone), StateOf(*milestone, SeasonPassPathType::Free),
                                          StateOf(*milestone, SeasonPassPathType::Premium)};
    return states;
}

Task<Ref<UIScreenBase>> SeasonPassViewModel::OpenSeasonPassScreen(bool scrolledToBottom) {
    ScreenParameters parameters;
    // shared_from_this needs this object to be owned by a shared_ptr already. The screen's
    // parameters then share that ownership.
    parameters[ViewModelParameter] = shared_from_this();
    parameters[ScrolledToBottomParameter] = scrolledToBottom;
    return UIProxy::OpenScreenByIdAsync(UIScreenId::SeasonPass, std::move(parameters));
}

// The claim is made during the call itself; the returned task is empty and leaves nothing to wait
// for.
Task<> SeasonPassViewModel::ClaimReward(std::shared_ptr<SeasonPassMilestone> milestone, SeasonPassPathType pathType) {
    if (!milestone) {
        SeasonPassLogger::LogError("Attempted to claim a reward from a null milestone.");
        return {};
    }
    _model->ClaimPathReward(milestone, pathType);
    return {};
}

// Folds new outcomes into the pending ones, so that several evaluations before the next visit play
// as one. Points and bank gains are summed, milestone lists are united and a pass completion is
// kept once. Other outcomes without a milestone list, such as granted rewards, are not kept.
void SeasonPassViewModel::AddOutcomes(const std::vector<Outcome>& outcomes) {
    std::vector<Outcome>& pending = _savedModel.PendingOutcomes;

    int points = 0;
    for (const Outcome& outcome : outcomes)
        if (Worth(outcome, PointsAdded)) points += outcome.Points;
    // With 50 points pending, new outcomes of 30 and 20 raise the same entry to 100 instead of
    // adding two more.
    if (points != 0) {
        const auto found = std::ranges::find_if(pending, [](const Outcome& o) { return Worth(o, PointsAdded); });
        if (found != pending.end()) {
            found->Points += points;
        } else {
            pending.push_back({.Points = points,
                               .OutcomeType = PointsAdded,
                               .CurrentMilestone = pending.empty() ? nullptr : pending.back().CurrentMilestone,
                               .Milestones = SeasonPassModel::MilestoneList{}});
        }
    }

    for (const Outcome& outcome : outcomes) {
        // Points were merged above, and skipping them here keeps them from being counted twice.
        if (Worth(outcome, PointsAdded) || !outcome.Milestones) continue;
        const auto found = std::ranges::find_if(
            pending, [&](const Outcome& o) { return o.OutcomeType == outcome.OutcomeType && o.Milestones.has_value(); });
        if (found == pending.end()) {
            pending.push_back(outcome);
            continue;
        }
        // Keyed by number, the union drops duplicates and comes out in ladder order: pending 3 and
        // 4 with new 4 and 5 give 3, 4, 5. For a number in both, try_emplace keeps the object
        // already pending.
        std::map<uint32_t, std::shared_ptr<SeasonPassMilestone>> united;
        for (const auto& milestone : *found->Milestones)
            if (milestone) united.try_emplace(milestone->Number, milestone);
        for (const auto& milestone : *outcome.Milestones)
            if (milestone) united.try_emplace(milestone->Number, milestone);
        // Replaces the old list with an empty one, which is only possible now that its milestones
        // are held in the map.
        found->Milestones.emplace();
        for (auto& [number, milestone] : united) found->Milestones->push_back(milestone);
        // The later outcome knows the newer position, so its current milestone wins over the
        // pending one.
        found->CurrentMilestone = outcome.CurrentMilestone;
    }

    // A pass completion comes without a milestone list, so the loop above passes it over and it is
    // added here, unless one is already waiting.
    const auto completed = std::ranges::find_if(outcomes, [](const Outcome& o) { return Worth(o, PassCompleted); });
    if (completed != outcomes.end() &&
        std::ranges::none_of(pending, [](const Outcome& o) { return Worth(o, PassCompleted); }))
        pending.push_back(*completed);

    int bank = 0;
    for (const Outcome& outcome : outcomes)
        if (Worth(outcome, BonusBankFilled)) bank += outcome.BonusBankFillDelta;
    if (bank != 0) {
        const auto found = std::ranges::find_if(pending, [](const Outcome& o) { return Worth(o, BonusBankFilled); });
        if (found != pending.end())
            found->BonusBankFillDelta += bank;
        else
            pending.push_back({.OutcomeType = BonusBankFilled, .BonusBankFillDelta = bank});
    }
}

// Gathers everything it needs from the pending outcomes before the first co_await, then runs the
// stages in order: points, milestones, bank activation, points into the bank. A stage without a
// living handler is skipped.
Task<> SeasonPassViewModel::ProcessPendingOutcomes() {
    std::vector<Outcome>& pending = _savedModel.PendingOutcomes;
    if (pending.empty()) co_return;

    int totalPoints = 0;
    bool bankActivated = false;
    SeasonPassModel::MilestoneList unlocked;
    for (const Outcome& outcome : pending) {
        totalPoints += outcome.Points;
        if (Worth(outcome, PassCompleted)) bankActivated = true;
        if (!Worth(outcome, MilestonesCompleted) || !outcome.Milestones) continue;
        // Found by pointer, so a milestone named by several outcomes is played once.
        for (const auto& milestone : *outcome.Milestones)
            if (milestone && std::ranges::find(unlocked, milestone) == unlocked.end()) unlocked.push_back(milestone);
    }
    SeasonPassModel::MilestoneList affected;
    // Only milestones that the model itself has as completed are shown as such, whatever a saved
    // outcome says.
    std::ranges::copy_if(unlocked, std::back_inserter(affected), [](const auto& m) { return m->IsCompleted(); });

    const auto& milestones = _model->Milestones();
    // The milestone in progress joins the list because the points left over run into it: with 3
    // and 4 completed and 5 active, the handlers get 3, 4, 5. If nothing was completed and the
    // active one is the last, the list stays empty.
    const auto workedOn = std::ranges::find_if(milestones, [](const auto& m) { return m->IsActive(); });
    if (workedOn != milestones.end()) {
        if (affected.empty() && _model->IsLastMilestone(*workedOn)) {
            SeasonPassLogger::Log(
                "[Season Pass View Model] As affected milestones is 0 and first locked milestone is the last, avoiding add.");
        } else if (std::ranges::find(affected, *workedOn) == affected.end()) {
            affected.push_back(*workedOn);
        }
    }

    // The points handler answers with the points it did not use, and these are what the bank stage
    // plays. Without a handler, or with an empty task, this stays 0 and that stage is skipped.
    int remainingPoints = 0;
    if (OnPointsAnimationRequested.HasHandlers())
        if (Task<int> points = OnPointsAnimationRequested.Raise(totalPoints, affected)) remainingPoints = co_await points;
    // Tests unlocked and not affected, because affected can hold just the milestone in progress,
    // which has not been unlocked.
    if (!unlocked.empty() && OnMilestonesUnlocked.HasHandlers()) co_await OnMilestonesUnlocked.Raise(affected);
    if (bankActivated && OnBankActivated.HasHandlers()) co_await OnBankActivated.Raise();
    if (remainingPoints > 0 && OnBankAddedPoints.HasHandlers()) co_await OnBankAddedPoints.Raise(remainingPoints);
    // Cleared only after the last stage, so outcomes stay in the saved model while their
    // animations run.
    _savedModel.PendingOutcomes.clear();
}

// Takes all progress from the model. Pending outcomes are not copied and the first-opening flag
// keeps its default, so a snapshot that replaces the saved model carries neither over.
SeasonPassViewModelSavedModel SeasonPassViewModel::Snapshot() const {
    SeasonPassViewModelSavedModel snapshot;
    snapshot.LastViewedMilestone = _model->CurrentMilestone();
    snapshot.LastViewedPoints = _model->Points();
    snapshot.LastViewIsSeasonPassCompleted = snapshot.IsSeasonPassCompleted = _model->IsPassComplete;
    snapshot.BonusBankCurrentPoints = _model->Bank.Value;
    snapshot.MilestoneStates = CurrentMilestoneStates();
    return snapshot;
}

void SeasonPassViewModel::SaveViewModelState(bool force) {
    SeasonPassViewModelSavedModel snapshot = Snapshot();
    // A forced save passes on the saved model as it stands, pending outcomes included, without
    // comparing it or taking in the snapshot.
    if (force) {
        SeasonPassLogger::Log("Force SaveViewModelState");
        if (OnSaveLastState) OnSaveLastState(_savedModel);
        return;
    }
    const auto& last = _savedModel.LastViewedMilestone;
    // A missing milestone on either side counts as a change, which also protects the comparison of
    // numbers after it from a null pointer.
    const bool changed = !last || !snapshot.LastViewedMilestone || last->Number != snapshot.LastViewedMilestone->Number ||
                         snapshot.MilestoneStates != _savedModel.MilestoneStates ||
                         snapshot.LastViewIsSeasonPassCompleted != _savedModel.LastViewIsSeasonPassCompleted ||
                         snapshot.LastViewedPoints != _savedModel.LastViewedPoints ||
                         snapshot.BonusBankCurrentPoints != _savedModel.BonusBankCurrentPoints;
    if (!changed) {
        SeasonPassLogger::Log(fmt::format("[SaveViewModelState] No changes detected. Skipping save. Previous "
                                          "LastViewedPoints: {}, New LastViewedPoints: {}",
                                          _savedModel.LastViewedPoints, snapshot.LastViewedPoints));
        return;
    }
    // The new state is stored before the callback runs, so a second call without progress in
    // between finds no change and skips the save.
    _savedModel = std::move(snapshot);
    SeasonPassLogger::Log(
        fmt::format("[SaveViewModelState] State saved successfully. LastViewedPoints: {}", _savedModel.LastViewedPoints));
    if (OnSaveLastState) OnSaveLastState(_savedModel);
}

// Refreshes only the milestone states; last viewed points, milestone and pending outcomes stay, so
// their changes can still be played. Entries for numbers that the model doesn't have are left in
// place.
void SeasonPassViewModel::SynchronizeStateWithModel() {
    for (const auto& [number, state] : CurrentMilestoneStates()) _savedModel.MilestoneStates[number] = state;
}

void SeasonPassViewModel::TriggerPendingCoinAnimations() {
    (void)std::make_shared<TriggerPendingRewardAnimationCommand>()->Execute();
}

// Returns what the screen showed last, while GetRewardCurrentStateForMilestone reads the model as
// it is now; the difference between them is what has changed since.
std::optional<SavedMilestoneState> SeasonPassViewModel::TryGetSavedState(int milestoneNumber) const {
    const auto found = _savedModel.MilestoneStates.find(milestoneNumber);
    if (found == _savedModel.MilestoneStates.end()) return std::nullopt;
    return found->second;
}

// The pair is free first, premium second. An unknown number gives Default for both, the same as a
// milestone without rewards.
std::pair<RewardState, RewardState> SeasonPassViewModel::GetRewardCurrentStateForMilestone(uint32_t milestoneNumber) const {
    const auto milestone = _model->FindMilestone(milestoneNumber);
    if (!milestone) return {RewardState::Default, RewardState::Default};
    return {StateOf(*milestone, SeasonPassPathType::Free), StateOf(*milestone, SeasonPassPathType::Premium)};
}

std::shared_ptr<SeasonPassMilestone> SeasonPassViewModel::GetNextMilestone(
    const std::shared_ptr<SeasonPassMilestone>& milestone) const {
    return _model->GetNextMilestone(milestone);
}

} // namespace pitfold
