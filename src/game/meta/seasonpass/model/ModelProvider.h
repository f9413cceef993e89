#pragma once

#include "game/meta/seasonpass/model/SeasonPassBackendModel.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"

namespace pitfold {

struct BonusBankConfig;
struct MilestoneConfig;
struct SeasonPassConfigObject;

/// Builds a season's model. The ladder and the rewards always come from today's configuration; a saved pass or a
/// snapshot gives only states, points and flags, matched to the ladder by milestone number.
namespace ModelProvider {

using MilestoneList = SeasonPassModel::MilestoneList;

std::shared_ptr<SeasonPassModel> CreateModel(const std::optional<SeasonPassConfigObject>& config);
std::shared_ptr<SeasonPassModel> CreateModelFromState(const std::optional<SeasonPassConfigObject>& config,
                                                      const SeasonPassModel& modelState, bool isPremiumPurchased);
std::shared_ptr<SeasonPassModel> CreateModelFromBackendModel(const std::optional<SeasonPassConfigObject>& config,
                                                             const SeasonPassBackendModel& backendModel,
                                                             bool isPremiumPurchased);
std::shared_ptr<SeasonPassModel> CreateModelFromBackendModel(const std::optional<SeasonPassConfigObject>& config,
                                                             const PreviousSeasonPassBackendModel& backendModel,
                                                             bool isPremiumPurchased);

MilestoneList ProcessMilestones(const std::vector<MilestoneConfig>& milestones);
MilestoneList ProcessMilestonesFromState(const std::vector<MilestoneConfig>& milestoneConfigs,
                                         const MilestoneList& modelStateMilestones);
/// Nothing when the snapshot lacks a configured number.
std::optional<MilestoneList> ProcessMilestonesFromBackend(const std::vector<MilestoneConfig>& milestoneConfigs,
                                                          uint32_t currentMilestoneNumber,
                                                          const BackendMilestoneStates& backendMilestones,
                                                          bool isPassComplete);
SeasonPassMilestone::Rewards GetRewards(const MilestoneConfig& milestoneConfig, const SeasonPassMilestone* milestoneState);
SeasonPassMilestone::Rewards GetRewardsFromBackendModel(const MilestoneConfig& milestoneConfig,
                                                        const BackendMilestoneRewardState* rewardState);
void AdjustMilestoneStates(const SeasonPassMilestone* milestoneState, SeasonPassMilestone& milestone);
SeasonPassModel::PathMap GetPaths(bool isPremiumPurchased);
BonusBank GetBonusBank(const BonusBankConfig& config, const BonusBank* modelStateBonusBank);

} // namespace ModelProvider

namespace SeasonPassStateExtensions {

/// One of the ids, read as Unix seconds, falls within the season.
bool IsInPurchasedPasses(const std::vector<int64_t>* purchasedSeasonPasses,
                         const std::optional<SeasonPassConfigObject>& config);
bool IsInPurchasedPasses(const std::vector<int64_t>* purchasedSeasonPasses, DateTime startDate, DateTime endDate);
/// Takes into `into` what `other`, the same season as another device or the services hold it, has over it: the
/// enrolment, every reward claimed or waiting, the further stage, the premium path, the vault's fill and claim, and an
/// end that stands. Nothing either has claimed is offered again.
void FoldSameSeason(SeasonPassModel& into, const SeasonPassModel& other);
/// Turns the premium path on and pays it for every stage already completed.
void ActivatePremium(SeasonPassModel& pass);

} // namespace SeasonPassStateExtensions
} // namespace pitfold
