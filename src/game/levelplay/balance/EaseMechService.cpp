/*
 * Lowers the experience that a hole level needs, and scales the number of bombs, by the defeats
 * counted in the player's save. A request picks a bracket by player level, then an entry in it by
 * APS, and reads that entry's lists at the defeat count. The running level reaches the service
 * through hooks that are installed during static initialization. The public result fields are
 * shared by all requests, so they show just the latest one.
 */
#include "game/levelplay/balance/EaseMechService.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/balance/BalanceTunables.h"
#include "game/levelplay/balance/ClampedAt.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

/// A level that is given up sooner was not really tried.
constexpr float MinSecondsOfCountedLoss = 10;

int CountedDefeats() {
    return PfdSaveGame::Get<PlayerState>().EaseMechanicDefeatCount;
}

// A total of zero gives false, which also avoids the division, so a level without one of the two
// totals adds no counted defeat. The comparison is strict: with a share of 0.5, 49 of 100 is below
// and 50 is not.
bool IsBelowShare(int collected, int total, float share) {
    return total != 0 && float(collected) / float(total) < share;
}

// Its constructor installs the hooks during static initialization, but the lambdas touch the
// singleton only when they are called, so the remote configuration is not read that early.
const struct FillsRunningLevel {
    FillsRunningLevel() {
        RunningLevel::Filled().isNewEaseMechanicActive = [] {
            return EaseMechService::Instance().IsNewEaseMechanicActive();
        };
        RunningLevel::Filled().easeBombModifier = [](int failNumberForActivation) {
            return EaseMechService::Instance().GetBombModifier(failNumberForActivation);
        };
    }
} fillsRunningLevel;

} // namespace

EaseMechService& EaseMechService::Instance() {
    static EaseMechService instance(BalanceTunables::EaseMechanicConfig(*ABTestManager::Instance));
    return instance;
}

void EaseMechService::OnConfigChanged(const std::string& newConfig) {
    // The assignment is reached only once parsing has succeeded, so a text that throws leaves the
    // previous configuration in place. A successful change invalidates references that the lookups
    // returned earlier.
    Log::Guarded([&] { _config = FromJson<EaseMechConfig>(Json::Parse(newConfig, "EASE_MECH_CONFIG")); });
}

bool EaseMechService::IsNewEaseMechanicActive() const {
    return BalanceTunables::IsNewEaseMechanicEnabled(*ABTestManager::Instance);
}

int EaseMechService::ApplyEaseMechanic(int xp, int holeLevel, int aps) {
    const EaseMechConfigData& config = GetCurrentConfig(aps);
    OriginalXP = xp;
    // The factors come from the remote values. The mechanic only ever eases a level: a factor above one would make it
    // harder, and at the end of its type unwinnable, and one below nothing would turn the requirement around.
    GrowthValue = std::clamp(ClampedAt(config.GrowthFactorFails, CountedDefeats(), 1), 0.0f, 1.0f);
    GrowthValueLevel = GrowthValue >= 1 ? 1 : std::clamp(ClampedAt(config.GrowthFactorLevel, holeLevel, 0), 0.0f, 1.0f);
    // The level factor decides how much of the reduction applies. With a fail factor of 0.6 and a
    // level factor of 0.5 this is 1 - 0.4 * 0.5 = 0.8, so 100 experience becomes 80.
    FinalGrowthValueLevel = 1 - (1 - GrowthValue) * GrowthValueLevel;
    ModifiedXP = Math::RoundToInt(FinalGrowthValueLevel * float(xp));
    return ModifiedXP;
}

float EaseMechService::GetBombModifier(int aps) {
    return ClampedAt(GetCurrentConfig(aps).BombMultiplier, CountedDefeats(), 1);
}

bool EaseMechService::ShouldTrackEaseMechanicDefeatCount(float timeSpentInLevel) const {
    if (!IsNewEaseMechanicActive() || timeSpentInLevel < MinSecondsOfCountedLoss) return false;
    const LevelState& level = *Require(RunningLevel::Manager(), "the level")->LevelState();
    return IsBelowShare(level.CollectedTargetItemXp, level.TotalTargetItemXp, FailCompletionPercent()) &&
           IsBelowShare(level.CollectedTargetItems, level.TotalTargetItems, FailItemPercentage());
}

const EaseMechConfigData& EaseMechService::GetCurrentConfig(int aps) {
    return GetCurrentConfig(PfdSaveGame::Get<PlayerState>().Level(), aps);
}

// Not const, because it notes the chosen brackets for inspection; a bomb request therefore
// overwrites them as well.
const EaseMechConfigData& EaseMechService::GetCurrentConfig(int playerLevel, int aps) {
    const EaseMechLevelMapping& levels = GetCurrentLevelRangeConfig(playerLevel);
    const EaseMechAPSMapping& mapping = GetCurrentAPSConfig(aps, levels);
    MaximumLevelBracket = levels.MaximumLevel;
    APSBracket = mapping.APS;
    return mapping.ConfigData;
}

// The first bracket whose maximum lies above the level wins, so the list must be in ascending
// order. With maxima 50 and 100, level 50 falls into the second bracket, and level 100 logs an
// error and gets that one too.
const EaseMechLevelMapping& EaseMechService::GetCurrentLevelRangeConfig(int playerLevel) const {
    static const EaseMechLevelMapping none;
    if (_config.LevelBrackets.empty()) return none;
    for (const EaseMechLevelMapping& bracket : _config.LevelBrackets)
        if (bracket.MaximumLevel > playerLevel) return bracket;
    Log::Error("could not find suitable ease mechanic config for playerLevel {} - fallback to last", playerLevel);
    return _config.LevelBrackets.back();
}

const EaseMechAPSMapping& EaseMechService::GetCurrentAPSConfig(int aps, const EaseMechLevelMapping& levelConfig) const {
    // Static because a reference to it is returned; its empty lists leave the factors at their
    // defaults.
    static const EaseMechAPSMapping none;
    if (levelConfig.ApsBrackets.empty()) return none;
    // A level with an APS of 0 shares the entry for 1.
    const int key = aps == 0 ? 1 : aps;
    for (const EaseMechAPSMapping& bracket : levelConfig.ApsBrackets)
        if (bracket.APS == key) return bracket;
    Log::Error("No APS Config for {} found in config for levelRange up to {} - fallback to last", key,
               levelConfig.MaximumLevel);
    return levelConfig.ApsBrackets.back();
}

} // namespace pitfold
