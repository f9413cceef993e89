/*
 * Works out how many duel points are at stake in the current level and turns them into the text
 * and visibility of the loss warning row.
 */
#include "game/meta/events/flashevent/FlashEventEndOfLevel.h"

#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(UIFlashEventLossWarningInfoItem);

int FlashEventEndOfLevelScreenViewModel::GetPointsPlayerWillLoseIfTheyLoseLevel() const {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !FlashEventServices::Save()) return 0;
    // The defeat count is read on each call, so the answer follows the current attempt.
    return manager->GetPointsPlayerWillNotGainIfTheyLoseLevel(PfdSaveGame::Get<PlayerState>().DefeatCount);
}

int UIFlashEventLossWarningInfoItem::Points() const {
    // The list asks a row that it has never switched on, so one that nobody bound asks the event itself.
    static const FlashEventEndOfLevelScreenViewModel unbound;
    return (ViewModel ? *ViewModel : unbound).GetPointsPlayerWillLoseIfTheyLoseLevel();
}

bool UIFlashEventLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    return Points() > 0;
}

std::string UIFlashEventLossWarningInfoItem::GetLossInfoString() const {
    // Read once for both the test and the text: 7 gives "7", while 0 or less gives an empty
    // string.
    const int points = Points();
    return points >= 1 ? std::to_string(points) : std::string();
}

} // namespace pitfold
