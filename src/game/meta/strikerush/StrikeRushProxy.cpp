#include "game/meta/strikerush/StrikeRushProxy.h"

#include "game/config/GameConstants.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

const ABTestManager* Tunables() {
    return ABTestManager::Instance.get();
}

} // namespace

bool StrikeRushProxy::IsFeatureEnabled() {
    return Tunables() && Tunables()->StrikeRushEnabled();
}

int StrikeRushProxy::FeatureMinLevel() {
    return Tunables() ? Tunables()->StrikeRushMinLevel() : 0;
}

int StrikeRushProxy::PlayerLevelNumber() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() + 1 : 0;
}

bool StrikeRushProxy::IsAvailable() {
    return IsFeatureEnabled() && PlayerLevelNumber() >= FeatureMinLevel();
}

bool StrikeRushProxy::IsInitialized() {
    const auto controller = Controller();
    return controller && controller->IsInitialized();
}

DateTime StrikeRushProxy::GetSecuredDateTime() {
    return Require(ITime::Default, "the clock")->UtcNow().AddSeconds(_debugTimeOffsetSeconds);
}

void StrikeRushProxy::SetDebugTimeOffset(double seconds) {
    if (GameConstants::IsDevelopmentBuild()) _debugTimeOffsetSeconds = seconds;
}

void StrikeRushProxy::ClearDebugTimeOffset() {
    _debugTimeOffsetSeconds = 0;
}

std::string StrikeRushProxy::DateAndDuration() {
    return Tunables() ? Tunables()->StrikeRushStartDateAndDuration() : std::string();
}

std::string StrikeRushProxy::WeekAppearance() {
    return Tunables() ? Tunables()->StrikeRushWeekAppearance() : std::string();
}

int StrikeRushProxy::TimeRemainingThreshold() {
    return Tunables() ? Tunables()->StrikeRushTimeRemainingThreshold() : 0;
}

std::string StrikeRushProxy::MultiplierValues() {
    return Tunables() ? Tunables()->StrikeRushMultipliers() : std::string();
}

int StrikeRushProxy::OpponentsCount() {
    return Tunables() ? Tunables()->StrikeRushOpponentsCount() : 0;
}

std::string StrikeRushProxy::SoloMilestones() {
    return Tunables() ? Tunables()->StrikeRushSoloConfig() : std::string();
}

std::string StrikeRushProxy::LeaderboardRewards() {
    return Tunables() ? Tunables()->StrikeRushLeaderboardRewards() : std::string();
}

std::string StrikeRushProxy::Bots() {
    return Tunables() ? Tunables()->StrikeRushBots() : std::string();
}

std::string StrikeRushProxy::DifficultyTiers() {
    return Tunables() ? Tunables()->StrikeRushDifficultyTiers() : std::string();
}

std::shared_ptr<StrikeRushController> StrikeRushProxy::Controller() {
    const std::shared_ptr<MetaFeatureManager> manager = MetaFeatureManager::Instance;
    return manager ? manager->GetFeature<StrikeRushController>() : nullptr;
}

} // namespace pitfold
