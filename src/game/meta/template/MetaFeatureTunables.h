#pragma once

#include "core/data/Fields.h"
#include "game/config/tunables/FeatureId.h"

namespace pitfold {

class ABTestManager;
class EventStartDateAndDuration;
enum class LevelDifficulty;

/// The getters of the tunables of the features that are built on the feature template: the testers' switches, then
/// in the editor the feature's entry of the local parameters, then the remote values, whose keys start with the
/// feature's name ("TEAM_BATTLE_MIN_LEVEL").
namespace MetaFeatureTunables {

/// The start of the feature's keys: "TEAM_BATTLE".
std::string GetFeatureString(FeatureId feature);

bool FeatureEnabled(const ABTestManager& tunables, FeatureId feature);
int FeatureMinLevel(const ABTestManager& tunables, FeatureId feature);
bool FeatureIsPermanent(const ABTestManager& tunables, FeatureId feature);
int FeatureCooldown(const ABTestManager& tunables, FeatureId feature);
int FeatureOnboardingDeadline(const ABTestManager& tunables, FeatureId feature);
bool FeatureShowBadgeWhenCannotOnboard(const ABTestManager& tunables, FeatureId feature);
bool FeatureRequiresOnlineConnection(const ABTestManager& tunables, FeatureId feature);
bool FeatureAutoClaim(const ABTestManager& tunables, FeatureId feature);
int FeatureAutoClaimLevelGap(const ABTestManager& tunables, FeatureId feature);
int FeatureAutoHideBadgeLevelGap(const ABTestManager& tunables, FeatureId feature);
int FeatureOneShotMode(const ABTestManager& tunables, FeatureId feature);
bool FeatureOnboardingTutorial(const ABTestManager& tunables, FeatureId feature);
int FeatureOnboardingMode(const ABTestManager& tunables, FeatureId feature);
/// Empty, and logged, for a schedule that cannot be read.
std::vector<EventStartDateAndDuration> FeatureStartDateAndDuration(const ABTestManager& tunables, FeatureId feature);
std::vector<int> FeatureWeekAppearance(const ABTestManager& tunables, FeatureId feature);
std::string FeatureAssetVariantLabel(const ABTestManager& tunables, FeatureId feature);
std::map<LevelDifficulty, int> FeatureItemsAmounts(const ABTestManager& tunables, FeatureId feature);
int OnlineFeatureFetchTimeoutSeconds(const ABTestManager& tunables, FeatureId feature);
int OnlineFeatureRefetchIntervalMinutes(const ABTestManager& tunables, FeatureId feature);
int OnlineFeatureFinishedRefetchIntervalSeconds(const ABTestManager& tunables, FeatureId feature);
int OnlineFeatureMinTeamMembers(const ABTestManager& tunables, FeatureId feature);
std::string ProgressionSteps(const ABTestManager& tunables, FeatureId feature);

/// The feature's milestones; none, and logged, for steps that cannot be read.
template <class T>
std::vector<T> FeatureMilestones(const ABTestManager& tunables, FeatureId feature) {
    std::vector<T> milestones;
    const std::string text = ProgressionSteps(tunables, feature);
    if (!text.empty()) Log::Guarded([&] { milestones = FromJson<std::vector<T>>(Json::Parse(text)); });
    return milestones;
}

/// The items for a normal, a hard and an extra hard level: empty unless the text has at least three numbers.
std::map<LevelDifficulty, int> ParseItemAmounts(std::string_view text);

} // namespace MetaFeatureTunables
} // namespace pitfold
