#include "game/levelplay/superhole/SBHProxy.h"

#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/superhole/SbhConfigProvider.h"
#include "game/levelplay/superhole/SuperBlackHole.h"
#include "game/levelplay/superhole/SuperBlackHoleTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold::SBHProxy {

namespace {

constexpr const char* OnboardingFlag = "TUTO_SUPER_BLACK_HOLE";

PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}

/// The spawn steps load its booster with the level.
const struct FillsRunningLevel {
    FillsRunningLevel() {
        RunningLevel::Filled().isSuperHoleAvailable = [] { return IsAvailable(); };
    }
} fillsRunningLevel;

bool IsBreaktime() {
    IGameManager* const game = IGameManager::Instance();
    return game && game->IsBreaktimeLevel;
}

} // namespace

bool IsEnabled() {
    return SuperBlackHoleTunables::Enabled(*ABTestManager::Instance);
}

int MinimumLevel() {
    return SuperBlackHoleTunables::LevelAppearance(*ABTestManager::Instance);
}

int WinStreak() {
    return SuperBlackHoleTunables::SupperBlackHoleWinStreak(*ABTestManager::Instance);
}

std::string ConfigString() {
    return SuperBlackHoleTunables::Config(*ABTestManager::Instance);
}

const SuperBlackHoleConfigObject* Config() {
    static std::optional<SuperBlackHoleConfigObject> config;
    if (!config) config = SbhConfigProvider::GetConfigObject();
    return config ? &*config : nullptr;
}

bool CanBeSeen() {
    return IsEnabled() && Player().Level() + 1 >= MinimumLevel() && !IsBreaktime();
}

bool IsAvailable() {
    return IsAvailable(Player().SBHWin);
}

bool IsAvailable(int sbhWins) {
    return CanBeSeen() && sbhWins >= WinStreak();
}

bool HasSBHActivated() {
    return IsEnabled() && Player().SBHWin == WinStreak() && !IsBreaktime();
}

Ref<SuperBlackHole> SBH() {
    IGameManager* const game = IGameManager::Instance();
    return game && game->LocalPlayer() ? game->LocalPlayer()->SuperBlackHole() : nullptr;
}

bool IsActiveInGameplay() {
    return SBH() && SBH()->IsActive();
}

bool HasSeenOnboarding() {
    return Player().HasFlag(OnboardingFlag);
}

void SetSeenOnboarding() {
    PfdSaveGame::SetDirty<PlayerState>();
    Player().Flags.emplace_back(OnboardingFlag);
}

int GetSbhTimerModifier(int aps) {
    if (!Player().SBHTimerModificationActive) return 0;
    const std::optional<SuperBlackHoleConfigObject> config = SbhConfigProvider::GetConfigObject();
    if (!config || config->SbhTimerModifications.empty()) return 0;
    return config->SbhTimerModifications[std::clamp(aps, 0, int(config->SbhTimerModifications.size()) - 1)];
}

} // namespace pitfold::SBHProxy
