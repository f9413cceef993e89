/*
 * Forwards each question about the running level to a hook, and gives a neutral answer while that
 * hook is empty. Hooks are tested one by one, so a partly filled set works too.
 */
#include "game/levelcontent/RunningLevel.h"

namespace pitfold {

// Built on first use, so it is ready however early a caller comes. The reference is to the one
// shared set, and writing through it changes the answers for everyone.
RunningLevel::Hooks& RunningLevel::Filled() {
    static Hooks hooks;
    return hooks;
}

Ref<IPlayerHole> RunningLevel::Player() {
    return Filled().player ? Filled().player() : nullptr;
}

Ref<ILevelManager> RunningLevel::Manager() {
    return Filled().manager ? Filled().manager() : nullptr;
}

bool RunningLevel::IsBreaktime() {
    return Filled().isBreaktime && Filled().isBreaktime();
}

bool RunningLevel::IsDebugForced() {
    return Filled().isDebugForced && Filled().isDebugForced();
}

int RunningLevel::LevelNumber() {
    return Filled().levelNumber ? Filled().levelNumber() : 0;
}

bool RunningLevel::IsNewEaseMechanicActive() {
    return Filled().isNewEaseMechanicActive && Filled().isNewEaseMechanicActive();
}

// The neutral factor is 1, which leaves the number of bombs as it is; 0 would remove them.
float RunningLevel::EaseBombModifier(int failNumberForActivation) {
    return Filled().easeBombModifier ? Filled().easeBombModifier(failNumberForActivation) : 1;
}

bool RunningLevel::IsSuperHoleAvailable() {
    return Filled().isSuperHoleAvailable && Filled().isSuperHoleAvailable();
}

void RunningLevel::AddGoal(const std::string& id, AssetRef<Sprite> icon, int count) {
    if (Filled().addGoal) Filled().addGoal(id, std::move(icon), count);
}

void RunningLevel::ResetGoals() {
    if (Filled().resetGoals) Filled().resetGoals();
}

} // namespace pitfold
