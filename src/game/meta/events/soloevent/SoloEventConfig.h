#pragma once

#include "game/config/RewardsForward.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

/// One milestone table: the points of each milestone, rising, and what each pays. The last milestone's points are the
/// most an entry counts towards.
struct SoloEventConfiguration {
    std::vector<int> MilestonePointsRequired;
    std::vector<std::vector<RewardSettings>> MilestoneRewards;

    bool operator==(const SoloEventConfiguration&) const = default;
};

/// Every tunable of the solo event, read again each time its manager sets up. Its members are defined beside the
/// reward record, so that holding one needs only the record's name.
class SoloEventConfigParameters {
public:
    SoloEventConfigParameters();
    SoloEventConfigParameters(const SoloEventConfigParameters& other);
    SoloEventConfigParameters(SoloEventConfigParameters&& other) noexcept;
    SoloEventConfigParameters& operator=(const SoloEventConfigParameters& other);
    SoloEventConfigParameters& operator=(SoloEventConfigParameters&& other) noexcept;
    ~SoloEventConfigParameters();

    /// Reads the remote values; without a configuration facade the record keeps what it holds.
    void Cache();
    /// The milestone tables of a remote document; empty, with the reason logged, for one that cannot be read.
    static std::vector<SoloEventConfiguration> ParseConfigurations(std::string_view json);

    bool IsCached = false;
    bool Enabled = true;
    /// Offered once the player's level plus one reaches this.
    int LevelAppearance = 3;
    /// Indexed by the ISO week itself.
    std::vector<int> WeekAppearance;
    EventSchedule StartDatesAndDurations;
    int DifficultyVariationStart = 0;
    /// The worst final rank that raises the next difficulty, then the worst that keeps it.
    std::vector<int> DifficultyVariationRule{1, 2};
    /// One table per difficulty.
    std::vector<SoloEventConfiguration> ProgressionRewardConfigurations;
    bool AutomaticReward = true;
    int AutomaticRewardGamesRequired = 1;
    int NoAutomaticRewardButtonDisappears = 1;
};

/// The event's log lines, each after its tag.
namespace SoloEventLog {
inline constexpr const char* Prefix = "[Solo Event] ";
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
} // namespace SoloEventLog

} // namespace pitfold
