#include "game/meta/events/flashevent/FlashEventEndOfLevel.h"

#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(UIFlashEventLossWarningInfoItem);

int FlashEventEndOfLevelScreenViewModel::GetPointsPlayerWillLoseIfTheyLoseLevel() const {
    const Ref<FlashEventManager> manager = FlashEventManager::Instance();
    if (!manager || !PfdSaveGame::Instance) return 0;
    return manager->GetPointsPlayerWillNotGainIfTheyLoseLevel(PfdSaveGame::Get<PlayerState>().DefeatCount);
}

void UIFlashEventLossWarningInfoItem::OnCreate() {
    // The row comes with the loss list, before the event may have bound its own view model to it.
    if (!ViewModel) ViewModel = std::make_shared<FlashEventEndOfLevelScreenViewModel>();
}

bool UIFlashEventLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    return Points() > 0;
}

std::string UIFlashEventLossWarningInfoItem::GetLossInfoString() const {
    const int points = Points();
    return points >= 1 ? std::to_string(points) : std::string();
}

} // namespace pitfold
