/*
 * Each tunable has a remote value, registered under a key with its default, and a reader that
 * hands the local parameter and that remote value to a shared selection helper. The readers take
 * the manager as an argument, and loading this unit also hooks the on/off answer into the item
 * spawn.
 */
#include "game/meta/social/teamevent/TeamEventTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/meta/social/teamevent/TeamEventServices.h"

namespace pitfold::TeamEventTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("TEAM_EVENT_ENABLED", true);
}
Observable<bool>& Remote::AutomaticRewards() {
    return DVR::Bool("TEAM_EVENT_AUTOMATIC_REWARDS", true);
}
Observable<int>& Remote::AutomaticRewardsGamesRequired() {
    return DVR::Int("TEAM_EVENT_AUTOMATIC_REWARDS_GAMES_REQUIRED", 1);
}
Observable<int>& Remote::AutomaticRewardIconDisappears() {
    return DVR::Int("TEAM_EVENT_AUTOMATIC_REWARD_ICON_DISAPPEARS", 5);
}
Observable<std::string>& Remote::Infos() {
    return DVR::Document("TEAM_EVENT_INFOS");
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("TEAM_EVENT_LEVEL_APPEARANCE", 23);
}

using namespace tunables;

namespace {

// The constant exists only so that its initializer runs at start-up; nothing reads it. It stores a
// function, not a result, so the spawn gets the answer that holds when it asks, after the tunables
// may have changed.
[[maybe_unused]] const bool ReadByTheSpawn = [] {
    LiveEventItems::Switches.TeamEventOn = [] { return Enabled(*TeamEventServices::Tunables()); };
    return true;
}();

} // namespace

bool Enabled(const ABTestManager& tunables) {
    // The feature switch is tested first and wins: with the feature disabled the result is false
    // even if both the local and the remote value say true, and neither is looked up.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::TeamEvent) &&
           Select(tunables.LocalParameters->teamEventEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->teamEventLevelAppearance, Remote::LevelAppearance());
}

std::string Infos(const ABTestManager& tunables) {
    // The document is returned as text, unparsed, and its remote entry is the one registered
    // without a default here.
    return SelectDocument(tunables.LocalParameters->teamEventInfos, Remote::Infos());
}

bool AutomaticRewards(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->teamEventAutomaticRewards, Remote::AutomaticRewards());
}

int AutomaticRewardGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->teamEventAutomaticRewardGamesRequired,
                  Remote::AutomaticRewardsGamesRequired());
}

int TeamEventNoAutomaticRewardIconDisappears(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->teamEventAutomaticRewardIconDisappears,
                  Remote::AutomaticRewardIconDisappears());
}

} // namespace pitfold::TeamEventTunables
