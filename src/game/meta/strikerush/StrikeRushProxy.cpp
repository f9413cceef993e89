/*
 * Answers questions about the feature by going to the services on each call, so a replaced service
 * is picked up without any refresh here. When the tunables are missing, the getters fall back to
 * false, 0 or an empty string, while the clock is demanded through Require. The debug time offset
 * is the one value these methods keep between calls.
 */
#include "game/meta/strikerush/StrikeRushProxy.h"

#include "game/config/GameConstants.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

// A borrowed pointer, null without a manager. Callers test it and use it at once; it must not be
// stored, as it keeps nothing alive.
const ABTestManager* Tunables() {
    return StrikeRushServices::Tunables().get();
}

} // namespace

bool StrikeRushProxy::IsFeatureEnabled() {
    return Tunables() && StrikeRushTunables::Enabled(*Tunables());
}

int StrikeRushProxy::FeatureMinLevel() {
    return Tunables() ? StrikeRushTunables::StrikeRushMinLevel(*Tunables()) : 0;
}

// Counts from 1, so a stored level of 0 gives 1, and 0 is left to mean that there is no player
// state.
int StrikeRushProxy::PlayerLevelNumber() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() + 1 : 0;
}

// The enabled check also covers missing tunables, whose minimum level of 0 would otherwise let
// everyone in. With a minimum of 5, a stored level of 4 passes and 3 does not.
bool StrikeRushProxy::IsAvailable() {
    return IsFeatureEnabled() && PlayerLevelNumber() >= FeatureMinLevel();
}

bool StrikeRushProxy::IsInitialized() {
    const auto controller = Controller();
    return controller && controller->IsInitialized();
}

DateTime StrikeRushProxy::GetSecuredDateTime() {
    return Require(StrikeRushServices::Clock(), "the clock")->UtcNow().AddSeconds(_debugTimeOffsetSeconds);
}

void StrikeRushProxy::SetDebugTimeOffset(double seconds) {
    // Other builds ignore the call and keep the offset as it was.
    if (GameConstants::IsDevelopmentBuild()) _debugTimeOffsetSeconds = seconds;
}

void StrikeRushProxy::ClearDebugTimeOffset() {
    _debugTimeOffsetSeconds = 0;
}

std::string StrikeRushProxy::DateAndDuration() {
    return Tunables() ? StrikeRushTunables::StartDateAndDuration(*Tunables()) : std::string();
}

std::string StrikeRushProxy::WeekAppearance() {
    return Tunables() ? StrikeRushTunables::WeekAppearance(*Tunables()) : std::string();
}

int StrikeRushProxy::TimeRemainingThreshold() {
    return Tunables() ? StrikeRushTunables::TimeRemainingThreshold(*Tunables()) : 0;
}

std::string StrikeRushProxy::MultiplierValues() {
    return Tunables() ? StrikeRushTunables::StrikeRushMultipliers(*Tunables()) : std::string();
}

int StrikeRushProxy::OpponentsCount() {
    return Tunables() ? StrikeRushTunables::OpponentsCount(*Tunables()) : 0;
}

std::string StrikeRushProxy::SoloMilestones() {
    return Tunables() ? StrikeRushTunables::SoloConfig(*Tunables()) : std::string();
}

std::string StrikeRushProxy::LeaderboardRewards() {
    return Tunables() ? StrikeRushTunables::LeaderboardRewards(*Tunables()) : std::string();
}

std::string StrikeRushProxy::Bots() {
    return Tunables() ? StrikeRushTunables::Bots(*Tunables()) : std::string();
}

std::string StrikeRushProxy::DifficultyTiers() {
    return Tunables() ? StrikeRushTunables::DifficultyTiers(*Tunables()) : std::string();
}

// Null without a feature manager, so callers must check the result, as IsInitialized does.
std::shared_ptr<StrikeRushController> StrikeRushProxy::Controller() {
    const std::shared_ptr<MetaFeatureManager> manager = StrikeRushServices::Features();
    return manager ? manager->GetFeature<StrikeRushController>() : nullptr;
}

} // namespace pitfold
