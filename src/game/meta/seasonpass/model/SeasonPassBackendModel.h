#pragma once

#include <map>
#include <optional>

#include "core/time/DateTime.h"
#include "game/meta/seasonpass/model/PassEnums.h"

namespace pitfold {

class SeasonPassModel;
class SeasonPassState;

/// The states of one milestone's two rewards, as numbers.
struct BackendMilestoneRewardState {
    void Describe(Fields& fields);

    RewardState Free = RewardState::Default;
    RewardState Premium = RewardState::Locked;
};

using BackendMilestoneStates = std::map<uint32_t, BackendMilestoneRewardState>;

/// What the backend keeps of the previous season: only what the configuration cannot give again.
struct PreviousSeasonPassBackendModel {
    void Describe(Fields& fields);

    int Points = 0;
    BackendMilestoneStates MilestoneRewardStates;
    uint32_t CurrentMilestoneNumber = 0;
    bool IsEnrolled = false;
    int64_t EnrollmentDate = 0;
    bool IsPassComplete = false;
    int BonusBankValue = 0;
    bool IsBonusBankClaimed = false;
    /// As `SeasonPassModel::EndFoundAt`; none in a copy of an older version.
    std::optional<DateTime> EndFoundAt;
};

/// The season pass as the backend keeps it, under "SeasonPass" and as the player data "seasonPassState".
struct SeasonPassBackendModel {
    void Describe(Fields& fields);

    int Points = 0;
    BackendMilestoneStates MilestoneRewardStates;
    uint32_t CurrentMilestoneNumber = 0;
    bool IsEnrolled = false;
    int64_t EnrollmentDate = 0;
    bool IsPassComplete = false;
    int BonusBankValue = 0;
    /// Null reads as an empty list.
    std::optional<std::vector<int64_t>> PurchasedSeasonPassIds;
    std::optional<PreviousSeasonPassBackendModel> PreviousPass;
    std::optional<DateTime> EndFoundAt;
};

namespace BackendModelConvertor {

std::optional<SeasonPassBackendModel> ToBackendModel(const SeasonPassState* state,
                                                     const std::vector<int64_t>& purchasedSeasonPasses);
std::optional<PreviousSeasonPassBackendModel> ToBackendModel(const SeasonPassModel* model);
std::optional<BackendMilestoneStates> GetMilestoneStates(const SeasonPassModel* model);

} // namespace BackendModelConvertor
} // namespace pitfold
