/*
 * Reduces a season to the points, states and flags the backend keeps, and names the fields they
 * are stored under. The conversion starts from the saved state: its current season fills the main
 * record, and its previous season goes through the model overload into a nested one. Both take
 * their reward states from the same helper, which keys them by milestone number. Ladder and
 * rewards are left out, because the configuration gives them again.
 */
#include "game/meta/seasonpass/model/SeasonPassBackendModel.h"

#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"

namespace pitfold {

void BackendMilestoneRewardState::Describe(Fields& fields) {
    fields("Free", Free);
    fields("Premium", Premium);
}

void PreviousSeasonPassBackendModel::Describe(Fields& fields) {
    fields("Points", Points);
    fields("MilestoneRewardStates", MilestoneRewardStates, Mark::Replace);
    fields("CurrentMilestoneNumber", CurrentMilestoneNumber);
    fields("IsEnrolled", IsEnrolled);
    fields("EnrollmentDate", EnrollmentDate);
    fields("IsPassComplete", IsPassComplete);
    fields("BonusBankValue", BonusBankValue);
    fields("IsBonusBankClaimed", IsBonusBankClaimed);
    fields("EndFoundAt", EndFoundAt, Mark::OmitNull);
}

void SeasonPassBackendModel::Describe(Fields& fields) {
    fields("Points", Points);
    fields("MilestoneRewardStates", MilestoneRewardStates, Mark::Replace);
    fields("CurrentMilestoneNumber", CurrentMilestoneNumber);
    fields("IsEnrolled", IsEnrolled);
    fields("EnrollmentDate", EnrollmentDate);
    fields("IsPassComplete", IsPassComplete);
    fields("BonusBankValue", BonusBankValue);
    fields("PurchasedSeasonPassIds", PurchasedSeasonPassIds, Mark::Replace);
    fields("PreviousPass", PreviousPass, Mark::OmitNull);
    fields("EndFoundAt", EndFoundAt, Mark::OmitNull);
}

namespace BackendModelConvertor {

// Walks the ladder and notes two states per milestone. For example, milestone 3 with a claimed
// free reward and no premium one becomes 3: Claimed, Locked.
std::optional<BackendMilestoneStates> GetMilestoneStates(const SeasonPassModel* model) {
    if (!model) return std::nullopt;
    BackendMilestoneStates states;
    for (const auto& milestone : model->Milestones()) {
        // Indexing creates the entry, so a milestone without rewards is listed too; a snapshot
        // lacking a configured number cannot be turned back into a ladder. If two milestones share
        // a number, the later one's states win.
        BackendMilestoneRewardState& pair = states[milestone->Number];
        const auto free = milestone->GetRewardForPath(SeasonPassPathType::Free);
        const auto premium = milestone->GetRewardForPath(SeasonPassPathType::Premium);
        // A missing reward gets the same state the struct starts with: Default on the free path,
        // Locked on the premium one.
        pair.Free = free ? free->CurrentState : RewardState::Default;
        pair.Premium = premium ? premium->CurrentState : RewardState::Locked;
    }
    return states;
}

std::optional<PreviousSeasonPassBackendModel> ToBackendModel(const SeasonPassModel* model) {
    if (!model) return std::nullopt;
    // The helper returns nothing only for a null model, which has been ruled out above, so its
    // result can be dereferenced here.
    return PreviousSeasonPassBackendModel{
        .Points = model->Points(),
        .MilestoneRewardStates = *GetMilestoneStates(model),
        .CurrentMilestoneNumber = model->CurrentMilestone() ? model->CurrentMilestone()->Number : 0,
        .IsEnrolled = model->IsEnrolled(),
        .EnrollmentDate = model->EnrollmentDate,
        .IsPassComplete = model->IsPassComplete,
        .BonusBankValue = model->Bank.Value,
        .IsBonusBankClaimed = model->Bank.IsClaimed,
        .EndFoundAt = model->EndFoundAt,
    };
}

std::optional<SeasonPassBackendModel> ToBackendModel(const SeasonPassState* state,
                                                     const std::vector<int64_t>& purchasedSeasonPasses) {
    // Without a current season there is no record at all, even when a previous season is still
    // held.
    if (!state || !state->CurrentSeasonPass) return std::nullopt;
    const SeasonPassModel& current = *state->CurrentSeasonPass;
    // The purchased ids come from the caller, not from the state. PreviousPass stays unset when
    // the state holds no previous season, since the overload answers null with nothing.
    return SeasonPassBackendModel{
        .Points = current.Points(),
        .MilestoneRewardStates = *GetMilestoneStates(&current),
        .CurrentMilestoneNumber = current.CurrentMilestone() ? current.CurrentMilestone()->Number : 0,
        .IsEnrolled = current.IsEnrolled(),
        .EnrollmentDate = current.EnrollmentDate,
        .IsPassComplete = current.IsPassComplete,
        .BonusBankValue = current.Bank.Value,
        .PurchasedSeasonPassIds = purchasedSeasonPasses,
        .PreviousPass = ToBackendModel(state->PreviousSeasonPass.get()),
        .EndFoundAt = current.EndFoundAt,
    };
}

} // namespace BackendModelConvertor
} // namespace pitfold
