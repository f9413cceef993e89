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
std::string KeyOf(FeatureId feature);

bool Enabled(const ABTestManager& tunables, FeatureId feature);
int MinLevel(const ABTestManager& tunables, FeatureId feature);
bool IsPermanent(const ABTestManager& tunables, FeatureId feature);
int Cooldown(const ABTestManager& tunables, FeatureId feature);
int OnboardingDeadline(const ABTestManager& tunables, FeatureId feature);
bool ShowBadgeWhenCannotOnboard(const ABTestManager& tunables, FeatureId feature);
bool RequiresOnlineConnection(const ABTestManager& tunables, FeatureId feature);
bool AutoClaim(const ABTestManager& tunables, FeatureId feature);
int AutoClaimLevelGap(const ABTestManager& tunables, FeatureId feature);
int AutoHideBadgeLevelGap(const ABTestManager& tunables, FeatureId feature);
int OneShotMode(const ABTestManager& tunables, FeatureId feature);
bool OnboardingTutorial(const ABTestManager& tunables, FeatureId feature);
int OnboardingMode(const ABTestManager& tunables, FeatureId feature);
/// Empty, and logged, for a schedule that cannot be read.
std::vector<EventStartDateAndDuration> StartDateAndDuration(const ABTestManager& tunables, FeatureId feature);
std::vector<int> WeekAppearance(const ABTestManager& tunables, FeatureId feature);
std::string AssetVariantLabel(const ABTestManager& tunables, FeatureId feature);
std::map<LevelDifficulty, int> ItemsAmounts(const ABTestManager& tunables, FeatureId feature);
int FetchTimeoutSeconds(const ABTestManager& tunables, FeatureId feature);
int RefetchIntervalMinutes(const ABTestManager& tunables, FeatureId feature);
int FinishedRefetchIntervalSeconds(const ABTestManager& tunables, FeatureId feature);
int MinTeamMembers(const ABTestManager& tunables, FeatureId feature);
std::string ProgressionSteps(const ABTestManager& tunables, FeatureId feature);

/// The feature's milestones; none, and logged, for steps that cannot be read.
template <class T>
std::vector<T> Milestones(const ABTestManager& tunables, FeatureId feature) {
    std::vector<T> milestones;
    const std::string text = ProgressionSteps(tunables, feature);
    if (!text.empty()) Log::Guarded([&] { milestones = FromJson<std::vector<T>>(Json::Parse(text)); });
    return milestones;
}

/// The items for a normal, a hard and an extra hard level: empty unless the text has at least three numbers.
std::map<LevelDifficulty, int> ParseItemAmounts(std::string_view text);

} // namespace MetaFeatureTunables
} // namespace pitfold
