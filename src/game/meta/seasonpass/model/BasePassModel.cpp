/*
 * Moves a pass's milestones, paths and rewards through their states and reports successful claims
 * to hooks of the derived pass. Milestones and rewards check each move against a table of allowed
 * transitions, so a refused move changes nothing. Every reward move goes through MoveReward, which
 * turns the outcome into a RewardProcessResult. A reward is unlocked if it was Locked, then
 * granted, then claimed; the bulk claim also asks that its milestone be Completed. Points, lists
 * and the current milestone are reached through virtual accessors.
 */
#include "game/meta/seasonpass/model/BasePassModel.h"

#include "game/config/GameSettings.h"
#include "game/config/Rewards.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/progression/RewardUtils.h"
#include "game/util/StateMachine.h"

namespace pitfold {
namespace {

using enum MilestoneState;

// Completed has no entry, so it is final, and an Inactive milestone must become Active before it
// can complete.
const StateMachine<MilestoneState>::Transitions MilestoneTransitions = {
    {Inactive, {Active}},
    {Active, {Completed}},
};

} // namespace

template <class TPathType>
void BasePassPath<TPathType>::Describe(Fields& fields) {
    fields("PathType", PathType);
    fields("IsActive", IsActive);
}

template <class TPathType>
void BasePassMilestone<TPathType>::Describe(Fields& fields) {
    fields("Number", Number);
    fields("PointsRequired", PointsRequired);
    fields("RewardPerPath", RewardPerPath, Mark::Replace);
    fields("CurrentState", CurrentState);
}

// CurrentState stays as it was when the machine refuses, for example for Inactive straight to
// Completed. Rebuilt milestones use SetState, which does not consult the table.
template <class TPathType>
bool BasePassMilestone<TPathType>::ChangeState(MilestoneState newState) {
    StateMachine<MilestoneState> machine(CurrentState, MilestoneTransitions);
    if (!machine.TransitionTo(newState)) return false;
    CurrentState = machine.CurrentState();
    return true;
}

template <class TPathType>
std::vector<std::shared_ptr<BasePassReward>> BasePassMilestone<TPathType>::GetClaimedRewards() const {
    std::vector<std::shared_ptr<BasePassReward>> claimed;
    for (const auto& [path, reward] : RewardPerPath)
        if (reward && reward->IsClaimed()) claimed.push_back(reward);
    return claimed;
}

template <class TPathType>
std::vector<std::shared_ptr<BasePassReward>> BasePassMilestone<TPathType>::GetUnclaimedRewards() const {
    std::vector<std::shared_ptr<BasePassReward>> unclaimed;
    for (const auto& [path, reward] : RewardPerPath)
        if (reward && reward->IsGranted()) unclaimed.push_back(reward);
    return unclaimed;
}

template <class TPathType>
std::shared_ptr<BasePassReward> BasePassMilestone<TPathType>::GetRewardForPath(TPathType pathType) const {
    const auto found = RewardPerPath.find(pathType);
    return found == RewardPerPath.end() ? nullptr : found->second;
}

template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::ActivateMilestone(const std::shared_ptr<TMilestone>& milestone) {
    if (milestone) milestone->ChangeState(MilestoneState::Active);
}

template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::CompleteMilestone(const std::shared_ptr<TMilestone>& milestone) {
    if (milestone) milestone->ChangeState(MilestoneState::Completed);
}

template <class TPath, class TPathType, class TMilestone>
bool BasePassModel<TPath, TPathType, TMilestone>::IsLastMilestone(const std::shared_ptr<TMilestone>& milestone) const {
    // Compares pointers, not numbers: a milestone of another model with the same number is not the
    // last one here.
    return milestone && !Milestones().empty() && Milestones().back() == milestone;
}

template <class TPath, class TPathType, class TMilestone>
std::shared_ptr<TMilestone> BasePassModel<TPath, TPathType, TMilestone>::GetNextMilestone(
    const std::shared_ptr<TMilestone>& currentMilestone) const {
    const MilestoneList& milestones = Milestones();
    // Milestones are numbered from 0 in list order, so the last one has no next even when an earlier one is
    // still Inactive.
    if (!currentMilestone || milestones.empty() || currentMilestone->Number + 1 >= milestones.size()) return nullptr;
    // Takes the first Inactive one, not simply the next number. With milestones 0 to 4 and current
    // 1, it gives 2 once 0 and 1 have left Inactive; for current 4 the check above has already
    // returned, as 4 + 1 reaches the size of 5.
    for (const auto& milestone : milestones)
        if (milestone->IsInactive()) return milestone;
    return nullptr;
}

template <class TPath, class TPathType, class TMilestone>
auto BasePassModel<TPath, TPathType, TMilestone>::GetCompletedMilestones() const -> MilestoneList {
    MilestoneList completed;
    for (const auto& milestone : Milestones())
        if (milestone->IsCompleted()) completed.push_back(milestone);
    return completed;
}

template <class TPath, class TPathType, class TMilestone>
std::vector<std::shared_ptr<BasePassReward>>
BasePassModel<TPath, TPathType, TMilestone>::GetAllUnclaimedRewards() const {
    std::vector<std::shared_ptr<BasePassReward>> unclaimed;
    for (const auto& milestone : GetCompletedMilestones())
        std::ranges::move(milestone->GetUnclaimedRewards(), std::back_inserter(unclaimed));
    return unclaimed;
}

template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::CompletePass() {
    IsPassComplete = true;
    SeasonPassLogger::Log("PassCompleted");
}

// Throws std::out_of_range when the map has no such path type. The rewards keep their states;
// UnlockPathRewards and GrantCompleteMilestoneRewards move them.
template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::ActivatePath(TPathType pathType) {
    Require(Paths().at(pathType), "the path")->Activate();
}

template <class TPath, class TPathType, class TMilestone>
RewardProcessResult
BasePassModel<TPath, TPathType, TMilestone>::MoveReward(const std::shared_ptr<BasePassReward>& reward,
                                                        RewardState state) {
    // A null reward is logged here, while a refused move is only returned, so a caller that sees
    // it as an error logs it itself.
    if (!reward) {
        SeasonPassLogger::LogError("Reward is null");
        return RewardProcessResult::FailInvalidReward;
    }
    return reward->ChangeState(state) ? RewardProcessResult::Success : RewardProcessResult::StateTransitionNotAllowed;
}

template <class TPath, class TPathType, class TMilestone>
RewardProcessResult
BasePassModel<TPath, TPathType, TMilestone>::GrantReward(const std::shared_ptr<BasePassReward>& reward) {
    return MoveReward(reward, RewardState::Granted);
}

template <class TPath, class TPathType, class TMilestone>
RewardProcessResult
BasePassModel<TPath, TPathType, TMilestone>::UnlockReward(const std::shared_ptr<BasePassReward>& reward) {
    return MoveReward(reward, RewardState::Default);
}

template <class TPath, class TPathType, class TMilestone>
RewardProcessResult
BasePassModel<TPath, TPathType, TMilestone>::ClaimReward(const std::shared_ptr<BasePassReward>& reward) {
    return MoveReward(reward, RewardState::Claimed);
}

// A failure does not stop the loop, so later milestones are still tried. The table leads to
// Default only from Locked: a Granted or Claimed reward is logged as an error and keeps its state.
template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::UnlockPathRewards(TPathType pathType) {
    for (const auto& milestone : Milestones()) {
        const RewardProcessResult result = UnlockReward(milestone->GetRewardForPath(pathType));
        if (result != RewardProcessResult::Success)
            SeasonPassLogger::LogError(fmt::format("Was not able to unlock reward. Reason: {}", EnumName(result)));
    }
}

// Repeating this pays nothing twice, since no transition leads from Claimed back to Granted. A
// Locked reward is refused too, so the path's rewards have to be unlocked first.
template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::GrantCompleteMilestoneRewards(TPathType pathType) {
    for (const auto& milestone : GetCompletedMilestones())
        (void)GrantReward(milestone->GetRewardForPath(pathType));
}

// The milestone's own state is not looked at: that the reward is Granted is what allows the claim.
template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::ClaimPathReward(const std::shared_ptr<TMilestone>& milestone,
                                                                  TPathType pathType) {
    if (!milestone || AreClaimsHeld()) return;
    const auto reward = milestone->RewardPerPath.find(pathType);
    if (reward == milestone->RewardPerPath.end()) return;
    // The reward is already Claimed when the hook runs, so a repeated claim does not report it
    // again.
    if (ClaimReward(reward->second) == RewardProcessResult::Success) OnSuccessfulRewardClaim(milestone, pathType);
}

template <class TPath, class TPathType, class TMilestone>
void BasePassModel<TPath, TPathType, TMilestone>::ClaimAllUnclaimedRewards() {
    for (const RewardSettings& merged : TakeAllUnclaimedRewards())
        OnSuccessfulRewardClaim(merged);
}

template <class TPath, class TPathType, class TMilestone>
std::vector<RewardSettings> BasePassModel<TPath, TPathType, TMilestone>::TakeAllUnclaimedRewards() {
    // Asked before any reward is touched, so held rewards stay Granted and can be taken later.
    if (AreClaimsHeld()) return {};
    std::vector<RewardSettings> claimed;
    for (const auto& reward : GetAllUnclaimedRewards()) {
        const RewardProcessResult result = ClaimReward(reward);
        if (result != RewardProcessResult::Success) {
            SeasonPassLogger::LogError(fmt::format("Unclaimed rewards were not claimed. Reason {}", EnumName(result)));
            continue;
        }
        // A reward without configured content still moves to Claimed but adds nothing to the
        // payout.
        if (reward->Reward) claimed.push_back(*reward->Reward);
    }
    return RewardUtils::CombineRewards(GameSettings::UnpackRewards(claimed));
}

// The template bodies are here and not in the header, so other files can link only to the
// instantiations listed; a pass with other types needs its own lines.
template class BasePassPath<SeasonPassPathType>;
template class BasePassMilestone<SeasonPassPathType>;
template class BasePassModel<SeasonPassPath, SeasonPassPathType, SeasonPassMilestone>;

} // namespace pitfold
