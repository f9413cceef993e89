#include "game/meta/battleroyale/BattleRoyaleServices.h"

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IPopupManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/gameflow/SessionStart.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

const std::shared_ptr<ABTestManager>& BattleRoyaleServices::Tunables() {
    return ABTestManager::Instance;
}

Ref<Bootstrapper> BattleRoyaleServices::Boot() {
    return Bootstrapper::Instance();
}

DynamicDifficultyService& BattleRoyaleServices::Difficulty() {
    return DynamicDifficultyService::Instance();
}

const std::shared_ptr<IGameResourcesManager>& BattleRoyaleServices::Resources() {
    return IGameResourcesManager::Instance;
}

IPlayfabManager* BattleRoyaleServices::Backend() {
    return IPlayfabManager::Instance();
}

const std::shared_ptr<IPopupManager>& BattleRoyaleServices::Popups() {
    return IPopupManager::Instance;
}

IProgressionService* BattleRoyaleServices::Progression() {
    return ProgressionService::Instance().get();
}

const std::shared_ptr<ISaveGame>& BattleRoyaleServices::Save() {
    return PfdSaveGame::Instance;
}

SessionStart* BattleRoyaleServices::Session() {
    return SessionStart::Instance();
}

Ref<UIManager> BattleRoyaleServices::Screens() {
    return UIManager::Instance();
}

} // namespace pitfold
