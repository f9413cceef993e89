/*
 * Gives the ladder's code one place to ask for its collaborators, each answered by that type's own
 * static instance. Nothing is kept here, so a result can be null or change between calls.
 */
#include "game/meta/ladder/LadderServices.h"

#include "game/meta/ladder/LadderHomeButton.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderPanel.h"
#include "game/ui/home/ThematicOverrideManager.h"

namespace pitfold {

LadderManager* LadderServices::Manager() {
    return LadderManager::Instance();
}

Ref<LadderPanel> LadderServices::Panel() {
    return LadderPanel::Instance();
}

Ref<LadderClaimRewardAnim> LadderServices::ClaimAnimation() {
    return LadderClaimRewardAnim::Instance();
}

Ref<ThematicOverrideManager> LadderServices::Themes() {
    return ThematicOverrideManager::Instance();
}

} // namespace pitfold
