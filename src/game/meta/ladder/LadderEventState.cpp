#include "game/meta/ladder/LadderEventState.h"

namespace pitfold {

void LadderEventState::Describe(Fields& fields) {
    fields("NumberOfLaddersJoined", NumberOfLaddersJoined);
    fields("LadderCurrentItemsProgress", LadderCurrentItemsProgress);
    fields("PendingItemsProgress", PendingItemsProgress);
    fields("LadderCurrentRewardIndex", LadderCurrentRewardIndex);
    fields("LadderCurrentSpecialItemIndex", LadderCurrentSpecialItemIndex);
    fields("LastLadder", LastLadder);
    fields("LastLadderEndTime", LastLadderEndTime);
    fields("LadderEndDateTime", LadderEndDateTime);
    fields("TotalNumberOfSpecialItemsGetForThisLadder", TotalNumberOfSpecialItemsGetForThisLadder);
    fields("IsEverythingUnlocked", IsEverythingUnlocked);
    fields("CollectedSpecialItems", CollectedSpecialItems);
}

} // namespace pitfold
