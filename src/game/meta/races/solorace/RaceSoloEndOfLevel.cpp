#include "game/meta/races/solorace/RaceSoloEndOfLevel.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/RaceSoloEventState.h"

namespace pitfold {

REGISTER_TYPE(UIRaceSoloLossWarningInfoItem);

bool RaceSoloEndOfLevelScreenViewModel::IsActive() const {
    const Ref<RaceSoloManager> manager = RaceSoloManager::Instance();
    return manager && manager->IsActive();
}

int RaceSoloEndOfLevelScreenViewModel::PointsPlayerWillLoseIfTheyLoseLevel() const {
    const Ref<RaceSoloManager> manager = RaceSoloManager::Instance();
    return manager ? manager->GetPointsPlayerWillLoseIfTheyLoseLevel() : 0;
}

int RaceSoloEndOfLevelScreenViewModel::GetCurrentScore() const {
    const Ref<RaceSoloManager> manager = RaceSoloManager::Instance();
    if (!manager || !PfdSaveGame::Instance) return 0;
    const int shown = PfdSaveGame::Get<RaceSoloEventState>().ScreenState.ScoreProgressionCount;
    return RaceSoloUtils::GetScoreAt(manager->CurrentEntryScoreProgression(), shown - 1);
}

int RaceSoloEndOfLevelScreenViewModel::GetLastCheckpointPoints() const {
    const Ref<RaceSoloManager> manager = RaceSoloManager::Instance();
    if (!manager) return 0;
    const auto& checkpoints = manager->CurrentEntryCheckpoints();
    const int next = RaceSoloUtils::GetLastCheckpointReachedIndex(GetCurrentScore(), checkpoints) + 1;
    return next >= 0 && next < int(checkpoints.size()) ? checkpoints[size_t(next)].PointsRequired : 0;
}

void UIRaceSoloLossWarningInfoItem::OnCreate() {
    // The row comes with the loss list, before the race may have bound its own view model to it.
    if (!ViewModel) ViewModel = std::make_shared<RaceSoloEndOfLevelScreenViewModel>();
}

bool UIRaceSoloLossWarningInfoItem::ShouldShowLossInfo() const {
    if (ABTestManager::Instance && ABTestManager::Instance->EolFailScreenPriorityToggle()) return false;
    return ShouldShowLossInfoInQuitScreen();
}

std::string UIRaceSoloLossWarningInfoItem::GetLossInfoString() const {
    const int points = ViewModel ? ViewModel->PointsPlayerWillLoseIfTheyLoseLevel() : 0;
    return points >= 1 ? std::to_string(points) : std::string();
}

} // namespace pitfold
