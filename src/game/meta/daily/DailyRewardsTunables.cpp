/*
 * Pairs each setting of the daily rewards with a local parameter and a remote value, and lets a
 * shared helper select between the two. The remote getters hold keys and defaults; the getters
 * that take the tunables manager go through them at each call and keep no result here.
 */
#include "game/meta/daily/DailyRewardsTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::DailyRewardsTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("DAILY_REWARD_ENABLED", true);
}
Observable<int>& Remote::StartAtLevel() {
    return DVR::Int("DAILY_REWARD_START_AT_LEVEL", 10);
}
Observable<bool>& Remote::AutomaticReward() {
    return DVR::Bool("DAILY_REWARD_AUTOMATIC_REWARD", false);
}
Observable<int>& Remote::AutomaticRewardGamesRequired() {
    return DVR::Int("DAILY_REWARD_AUTOMATIC_REWARD_GAMES_REQUIRED", 2);
}
Observable<std::string>& Remote::Rewards() {
    return DVR::Document("DAILY_REWARD_REWARDS");
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    // Both conditions must hold: with the social switch off the selected value is not even read,
    // so a remote true cannot turn the feature on.
    return tunables.IsSocialOn(LegacyFeatureId::DailyRewards) &&
           Select(tunables.LocalParameters->dailyRewardsEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    // The level is inclusive for the reminder: at the default of 10, a saved level of 10 qualifies
    // and 9 does not.
    return Select(tunables.LocalParameters->dailyRewardsLevelAppearance, Remote::StartAtLevel());
}

bool AutomaticReward(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->dailyRewardAutomaticReward, Remote::AutomaticReward());
}

int AutomaticRewardGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->dailyRewardAutomaticRewardGamesRequired,
                  Remote::AutomaticRewardGamesRequired());
}

std::string Rewards(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->dailyRewardRewards, Remote::Rewards());
}

} // namespace pitfold::DailyRewardsTunables
