/*
 * Reads the count of event items in the current level live from the manager for the level-end
 * views, with zero when there is no manager.
 */
#include "game/meta/events/soloevent/SoloEventEndOfLevel.h"

#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"

namespace pitfold {

REGISTER_TYPE(UISoloEventLossWarningInfoItem);

int SoloEventEndOfLevelViewModel::ItemsCollectedDuringLevel() const {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    return manager ? manager->ItemsCollectedDuringLevel : 0;
}

std::string UISoloEventLossWarningInfoItem::GetLossInfoString() const {
    const int items = ViewModel ? ViewModel->ItemsCollectedDuringLevel() : 0;
    // A count of 3 gives "3", while zero gives empty text.
    return items >= 1 ? std::to_string(items) : std::string();
}

} // namespace pitfold
