/*
 * Translates between reward types and ids, and answers how long the player's unlimited timers
 * still run. A timer is stored as the moment at which it ends, so the time left is that moment
 * minus the current UTC time, and the yes-or-no questions compare it with zero.
 */
#include "game/save/resources/PlayerBonusesHelper.h"

#include "game/config/IApp.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/UnlimitedBooster.h"
#include "game/save/states/AnalyticsState.h"
#include "game/util/ITime.h"

namespace pitfold::PlayerBonusesHelper {

std::string GetBonusIdByType(RewardType rewardType) {
    const auto* info = IApp::Settings().GetRewardWithType(rewardType);
    return info ? info->Id : std::string();
}

RewardType GetBonusRewardTypeById(std::string_view bonusId) {
    const auto* info = IApp::Settings().GetRewardWithId(bonusId);
    return info ? info->Type : RewardType::None;
}

bool HasInfiniteLives() {
    return GetUnlimitedLivesTimer() > TimeSpan::Zero();
}

// More than a query: once the timer is over, it also closes the run in the player's records and in
// analytics.
bool HasInfiniteBonus(std::string_view bonusId) {
    const UnlimitedBooster* booster = UnlimitedBooster::Find(bonusId);
    if (!booster) return false;
    if (GetInfiniteBonusTimer(bonusId) > TimeSpan::Zero()) return true;

    // A count of 1 or more marks a run whose end is still to be reported. It is zeroed through the
    // reference before the report, so later calls return at the check below and report nothing
    // twice.
    int& reported = PfdSaveGame::Get<AnalyticsState>().*booster->AnalyticsCount;
    if (reported < 1) return false;
    reported = 0;
    PfdSaveGame::Get<PlayerState>().AddToRecordData(booster->AnalyticsCountRecord, ITime::Default->UtcNow());
    PfdSaveGame::SetDirty<AnalyticsState>();
    if (const auto& resources = IGameResourcesManager::Instance)
        resources->TrackSinkResource(GetBonusRewardTypeById(bonusId), UnlimitedBooster::AnalyticsAmount,
                                     "UnlimitedTimerEnded");
    return false;
}

TimeSpan GetInfiniteBonusTimer(std::string_view bonusId) {
    const UnlimitedBooster* booster = UnlimitedBooster::Find(bonusId);
    // An end at 12:30 gives 30 minutes at 12:00 and minus 10 at 12:40. An id without an unlimited
    // timer gives zero, which counts as not running.
    return booster ? PfdSaveGame::Get<PlayerState>().*booster->Timer - ITime::Default->UtcNow() : TimeSpan::Zero();
}

TimeSpan GetUnlimitedLivesTimer() {
    return PfdSaveGame::Get<PlayerState>().UnlimitedLivesTimer - ITime::Default->UtcNow();
}

int GetNumberOfBoosters() {
    int count = 0;
    for (const char* id : {"Compass", "Magnet", "TimeFreeze", "Enlarge"})
        count += PfdSaveGame::Get<PlayerState>().GetBonusInventoryCount(id);
    return count;
}

} // namespace pitfold::PlayerBonusesHelper
