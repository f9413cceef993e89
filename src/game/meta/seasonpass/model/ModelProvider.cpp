/*
 * Builds a season pass model from the season's configuration and a source of progress: none, a
 * saved model or one of two backend models. The configuration decides which milestones, rewards
 * and bank limits exist; the source supplies states, points, enrolment and bank value. The
 * milestone list is built first, Assemble joins it with dates, paths and the current milestone,
 * and the remaining progress is copied on. The result is null when the configuration is absent or
 * has no milestones, or when the backend data lacks one of them. Finished models can then be
 * merged or given the premium path.
 */
#include "game/meta/seasonpass/model/ModelProvider.h"

#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/config/SeasonPassConfig.h"
#include "game/meta/seasonpass/strategies/SeasonPassStrategies.h"

namespace pitfold {
namespace ModelProvider {
namespace {

using enum SeasonPassPathType;

std::shared_ptr<SeasonPassModel> Assemble(const SeasonPassConfigObject& config, MilestoneList milestones,
                                          uint32_t currentNumber, bool isPremiumPurchased) {
    if (milestones.empty()) return nullptr;
    auto model = std::make_shared<SeasonPassModel>();
    model->StartDate = config.StartDate;
    model->EndDate = config.EndDate;
    model->Paths() = GetPaths(isPremiumPurchased);
    // Looked up before the list is moved into the model, which would leave nothing to search. The
    // current milestone is the same object as the list's entry, as IsLastMilestone needs, since it
    // compares pointers.
    const auto current = std::ranges::find(milestones, currentNumber, [](const auto& m) { return m->Number; });
    // A number that the configuration lacks falls back to the first milestone: with milestones 0
    // to 4, a current number of 7 gives milestone 0. The check for an empty list makes front()
    // valid.
    model->SetCurrentMilestone(current == milestones.end() ? milestones.front() : *current);
    model->Milestones() = std::move(milestones);
    return model;
}

// Serves both backend models, which share the field names read here. The bank comes ready from the
// caller, because the two fill its claimed flag differently.
template <class TBackend>
std::shared_ptr<SeasonPassModel> FromBackend(const std::optional<SeasonPassConfigObject>& config, const TBackend& backend,
                                             bool isPremiumPurchased, const BonusBank& bank) {
    SeasonPassLogger::Log("Creating model from Backend.");
    if (!config) return nullptr;
    std::optional<MilestoneList> milestones = ProcessMilestonesFromBackend(
        config->Milestones, backend.CurrentMilestoneNumber, backend.MilestoneRewardStates, backend.IsPassComplete);
    if (!milestones) return nullptr;
    auto model = Assemble(*config, std::move(*milestones), backend.CurrentMilestoneNumber, isPremiumPurchased);
    if (!model) return nullptr;
    model->SetIsEnrolled(backend.IsEnrolled);
    model->EnrollmentDate = backend.EnrollmentDate;
    model->SetPoints(backend.Points);
    model->IsPassComplete = backend.IsPassComplete;
    model->Bank = bank;
    model->EndFoundAt = backend.EndFoundAt;
    return model;
}

} // namespace

SeasonPassModel::PathMap GetPaths(bool isPremiumPurchased) {
    return {{Free, std::make_shared<SeasonPassPath>(Free, true)},
            {Premium, std::make_shared<SeasonPassPath>(Premium, isPremiumPurchased)}};
}

// Limits and reward come from the configuration, and just Value and IsClaimed from the saved bank,
// so a changed configuration also reaches a pass in progress.
BonusBank GetBonusBank(const BonusBankConfig& config, const BonusBank* modelStateBonusBank) {
    BonusBank bank;
    bank.Capacity = config.Capacity;
    bank.PointsRequiredForFill = config.PointsRequiredForFill;
    bank.RewardPerFill = config.RewardPerFill;
    bank.Value = modelStateBonusBank ? modelStateBonusBank->Value : 0;
    bank.IsClaimed = modelStateBonusBank && modelStateBonusBank->IsClaimed;
    return bank;
}

// A reward missing from the configuration is logged but still gets an entry with an empty Reward,
// so both paths can be looked up and their states can move.
SeasonPassMilestone::Rewards GetRewards(const MilestoneConfig& milestoneConfig, const SeasonPassMilestone* milestoneState) {
    if (!milestoneConfig.RewardFree)
        SeasonPassLogger::LogError(fmt::format("Invalid free reward Config for Milestone N:{}", milestoneConfig.Number));
    if (!milestoneConfig.RewardPremium)
        SeasonPassLogger::LogError(fmt::format("Invalid Premium reward Config for Milestone N:{}", milestoneConfig.Number));
    // Without a saved reward the fallback applies: a Free reward starts ready to be granted, a
    // Premium one starts Locked until its path is unlocked.
    const auto savedState = [&](SeasonPassPathType path, RewardState fallback) {
        const auto saved = milestoneState ? milestoneState->GetRewardForPath(path) : nullptr;
        return saved ? saved->CurrentState : fallback;
    };
    return {{Free, std::make_shared<BasePassReward>(milestoneConfig.RewardFree, savedState(Free, RewardState::Default))},
            {Premium, std::make_shared<BasePassReward>(milestoneConfig.RewardPremium,
                                                       savedState(Premium, RewardState::Locked))}};
}

SeasonPassMilestone::Rewards GetRewardsFromBackendModel(const MilestoneConfig& milestoneConfig,
                                                        const BackendMilestoneRewardState* rewardState) {
    return {{Free, std::make_shared<BasePassReward>(milestoneConfig.RewardFree,
                                                    rewardState ? rewardState->Free : RewardState::Default)},
            {Premium, std::make_shared<BasePassReward>(milestoneConfig.RewardPremium,
                                                       rewardState ? rewardState->Premium : RewardState::Locked)}};
}

void AdjustMilestoneStates(const SeasonPassMilestone* milestoneState, SeasonPassMilestone& milestone) {
    if (!milestoneState) return;
    // SetState and not ChangeState: no single allowed move leads from a new Inactive milestone to
    // a saved Completed one, or from a Default reward to a Claimed one.
    milestone.SetState(milestoneState->CurrentState);
    for (const SeasonPassPathType path : {Free, Premium})
        if (const auto saved = milestoneState->GetRewardForPath(path))
            if (const auto reward = milestone.GetRewardForPath(path)) reward->SetState(saved->CurrentState);
}

MilestoneList ProcessMilestones(const std::vector<MilestoneConfig>& milestones) {
    MilestoneList built;
    for (const MilestoneConfig& config : milestones)
        built.push_back(std::make_shared<SeasonPassMilestone>(config.Number, config.PointsRequired, GetRewards(config, nullptr)));
    return built;
}

MilestoneList ProcessMilestonesFromState(const std::vector<MilestoneConfig>& milestoneConfigs,
                                         const MilestoneList& modelStateMilestones) {
    MilestoneList built;
    // The configuration leads: if it has milestones 0 to 4 and the save has 0 to 3 and 9, then 4
    // starts Inactive with fresh rewards and 9 is dropped.
    for (const MilestoneConfig& config : milestoneConfigs) {
        const auto saved = std::ranges::find_if(modelStateMilestones,
                                                [&](const auto& m) { return m && m->Number == config.Number; });
        const SeasonPassMilestone* state = saved == modelStateMilestones.end() ? nullptr : saved->get();
        auto milestone = std::make_shared<SeasonPassMilestone>(config.Number, config.PointsRequired, GetRewards(config, state));
        AdjustMilestoneStates(state, *milestone);
        built.push_back(std::move(milestone));
    }
    return built;
}

std::optional<MilestoneList> ProcessMilestonesFromBackend(const std::vector<MilestoneConfig>& milestoneConfigs,
                                                          uint32_t currentMilestoneNumber,
                                                          const BackendMilestoneStates& backendMilestones,
                                                          bool isPassComplete) {
    MilestoneList built;
    for (const MilestoneConfig& config : milestoneConfigs) {
        const auto entry = backendMilestones.find(config.Number);
        // One configured milestone without an entry gives up the whole list, so no partly known
        // model is built. Entries for numbers that the configuration lacks are ignored.
        if (entry == backendMilestones.end()) return std::nullopt;
        auto milestone = std::make_shared<SeasonPassMilestone>(config.Number, config.PointsRequired,
                                                               GetRewardsFromBackendModel(config, &entry->second));
        // Worked out from the current number: with current 2 of 0 to 4, 0 and 1 are Completed, 2
        // is Active, 3 and 4 are Inactive. In a complete pass the current one is Completed too.
        milestone->SetState(isPassComplete || config.Number < currentMilestoneNumber ? MilestoneState::Completed
                            : config.Number == currentMilestoneNumber                ? MilestoneState::Active
                                                                                     : MilestoneState::Inactive);
        built.push_back(std::move(milestone));
    }
    return built;
}

std::shared_ptr<SeasonPassModel> CreateModel(const std::optional<SeasonPassConfigObject>& config) {
    if (!config) return nullptr;
    if (config->Milestones.empty()) SeasonPassLogger::Log("No milestones found in active rules.");
    // An empty list is only logged above; Assemble turns it into null. The milestones stay
    // Inactive, the first one included, so activating it is a separate step.
    auto model = Assemble(*config, ProcessMilestones(config->Milestones), 0, false);
    if (!model) return nullptr;
    model->SetCurrentMilestone(model->Milestones().front());
    model->SetIsEnrolled(false);
    model->EnrollmentDate = 0;
    model->Bank = GetBonusBank(config->BonusBank, nullptr);
    return model;
}

std::shared_ptr<SeasonPassModel> CreateModelFromState(const std::optional<SeasonPassConfigObject>& config,
                                                      const SeasonPassModel& modelState, bool isPremiumPurchased) {
    SeasonPassLogger::Log("Creating model from state.");
    if (!config) return nullptr;
    const auto savedCurrent = modelState.CurrentMilestone();
    auto model = Assemble(*config, ProcessMilestonesFromState(config->Milestones, modelState.Milestones()),
                          savedCurrent ? savedCurrent->Number : 0, isPremiumPurchased);
    if (!model) return nullptr;
    // The 0 passed above only filled in for a missing number; the first in the list is taken
    // whatever its number. The list has entries here, since Assemble gave a model.
    if (!savedCurrent) model->SetCurrentMilestone(model->Milestones().front());
    model->SetIsEnrolled(modelState.IsEnrolled());
    model->EnrollmentDate = modelState.EnrollmentDate;
    model->SetPoints(modelState.Points());
    model->IsPassComplete = modelState.IsPassComplete;
    model->Bank = GetBonusBank(config->BonusBank, &modelState.Bank);
    model->EndFoundAt = modelState.EndFoundAt;
    return model;
}

std::shared_ptr<SeasonPassModel> CreateModelFromBackendModel(const std::optional<SeasonPassConfigObject>& config,
                                                             const SeasonPassBackendModel& backendModel,
                                                             bool isPremiumPurchased) {
    // Building the bank reads the configuration, so this case leaves first; FromBackend logs and
    // gives null.
    if (!config) return FromBackend(config, backendModel, isPremiumPurchased, {});
    // Only the value is taken from this model, so the claimed flag stays false; the overload below
    // sets it as well.
    BonusBank bank = GetBonusBank(config->BonusBank, nullptr);
    bank.Value = backendModel.BonusBankValue;
    return FromBackend(config, backendModel, isPremiumPurchased, bank);
}

std::shared_ptr<SeasonPassModel> CreateModelFromBackendModel(const std::optional<SeasonPassConfigObject>& config,
                                                             const PreviousSeasonPassBackendModel& backendModel,
                                                             bool isPremiumPurchased) {
    if (!config) return FromBackend(config, backendModel, isPremiumPurchased, {});
    BonusBank bank = GetBonusBank(config->BonusBank, nullptr);
    bank.Value = backendModel.BonusBankValue;
    bank.IsClaimed = backendModel.IsBonusBankClaimed;
    return FromBackend(config, backendModel, isPremiumPurchased, bank);
}

} // namespace ModelProvider

namespace SeasonPassStateExtensions {

// A pass counts for the season when its id, read as Unix seconds, lies in the window, both ends
// included: for 1000 to 2000, id 2000 matches and 2001 does not. A null list matches nothing.
bool IsInPurchasedPasses(const std::vector<int64_t>* purchasedSeasonPasses, DateTime startDate, DateTime endDate) {
    if (!purchasedSeasonPasses) return false;
    // Compared as seconds: an id from the backend may be any number.
    const int64_t start = startDate.ToUnixSeconds();
    const int64_t end = endDate.ToUnixSeconds();
    return std::ranges::any_of(*purchasedSeasonPasses, [&](int64_t id) { return start <= id && id <= end; });
}

bool IsInPurchasedPasses(const std::vector<int64_t>* purchasedSeasonPasses,
                         const std::optional<SeasonPassConfigObject>& config) {
    return config && IsInPurchasedPasses(purchasedSeasonPasses, config->StartDate, config->EndDate);
}

namespace {

// How far a reward has gone: a locked one is behind one that can be earned.
int Progress(RewardState state) {
    switch (state) {
    case RewardState::Locked: return 0;
    case RewardState::Default: return 1;
    case RewardState::Granted: return 2;
    case RewardState::Claimed: return 3;
    }
    return 0;
}

} // namespace

// Brings `into` up to the further of two copies of one season and leaves `other` unchanged. The
// caller must pass models of the same season, as no dates are compared here.
void FoldSameSeason(SeasonPassModel& into, const SeasonPassModel& other) {
    if (&into == &other) return;
    // The first end found on a clock that was right is the end.
    if (other.EndStands() && (!into.EndStands() || *other.EndFoundAt < *into.EndFoundAt))
        into.EndFoundAt = other.EndFoundAt;
    else if (!into.EndFoundAt)
        into.EndFoundAt = other.EndFoundAt;
    if (other.IsEnrolled() && !into.IsEnrolled()) into.SetIsEnrolled(true);
    // A date of 0 counts as not set; one that `into` already has is kept, even if the other
    // differs.
    if (into.EnrollmentDate == 0) into.EnrollmentDate = other.EnrollmentDate;

    const auto otherStage = other.CurrentMilestone();
    const auto intoStage = into.CurrentMilestone();
    // Must be worked out before IsPassComplete is merged below, or a complete `other` could no
    // longer hand over its stage. The stage outranks points: milestone 4 with 5 points beats
    // milestone 3 with 60, and points decide only between equal stages.
    const bool otherFurther =
        !into.IsPassComplete && otherStage && intoStage &&
        (other.IsPassComplete || otherStage->Number > intoStage->Number ||
         (otherStage->Number == intoStage->Number && other.Points() > into.Points()));
    if (otherFurther) {
        // Finds the milestone of that number in `into`, so that the current one belongs to its own
        // list. Points move only together with the stage; if the number is missing, both stay.
        if (const auto stage = into.FindMilestone(otherStage->Number)) {
            into.SetCurrentMilestone(stage);
            into.SetPoints(other.Points());
        }
    }
    into.IsPassComplete = into.IsPassComplete || other.IsPassComplete;
    for (const auto& milestone : into.Milestones()) {
        const auto theirs = other.FindMilestone(milestone->Number);
        if (!theirs) continue;
        // Compares the enum values themselves, so later states of MilestoneState must have greater
        // values. SetState is needed because a merge may skip a step, such as Inactive to
        // Completed.
        milestone->SetState(std::max(milestone->CurrentState, theirs->CurrentState));
        for (const SeasonPassPathType path : {SeasonPassPathType::Free, SeasonPassPathType::Premium}) {
            const auto reward = milestone->GetRewardForPath(path);
            const auto theirReward = theirs->GetRewardForPath(path);
            // A reward Claimed on either side ends up Claimed, so it cannot be collected a second
            // time from the merged pass.
            if (reward && theirReward && Progress(theirReward->CurrentState) > Progress(reward->CurrentState))
                reward->SetState(theirReward->CurrentState);
        }
    }
    for (const auto& [type, path] : other.Paths()) {
        const auto mine = into.Paths().find(type);
        if (path && path->IsActive && mine != into.Paths().end() && mine->second) mine->second->Activate();
    }
    // The greater value and not the sum: 30 and 50 give 50, so what both sides recorded is not
    // counted twice. A claim on either side marks the bank as claimed.
    into.Bank.Value = std::max(into.Bank.Value, other.Bank.Value);
    into.Bank.IsClaimed = into.Bank.IsClaimed || other.Bank.IsClaimed;
    // A stage reached only on the side without the premium path came over with its premium reward still waiting to
    // be earned; with the path on it is paid like every completed stage. A season that has turned over never plays
    // again to set this right, and only a paid reward is collected at its end.
    PremiumPathActivationStrategy().Execute(into, 0);
}

void ActivatePremium(SeasonPassModel& pass) {
    const auto premium = pass.Paths().find(SeasonPassPathType::Premium);
    if (premium == pass.Paths().end() || !premium->second) return;
    // Switched on before the strategy runs, so that it meets the pass with the premium path
    // active.
    premium->second->Activate();
    PremiumPathActivationStrategy().Execute(pass, 0);
}

} // namespace SeasonPassStateExtensions
} // namespace pitfold
