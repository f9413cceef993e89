#include "game/save/states/LadderEventState.h"

#include "core/data/CountLimits.h"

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

// The ladder adds its counts together, and steps its indices on: from a damaged or tampered copy, either could run
// past the end of its type.
void LadderEventState::OnAfterDeserialize() {
    _readOutOfBounds = false;
    for (int* count :
         {&NumberOfLaddersJoined, &LadderCurrentItemsProgress, &PendingItemsProgress, &LadderCurrentRewardIndex,
          &LadderCurrentSpecialItemIndex, &TotalNumberOfSpecialItemsGetForThisLadder, &CollectedSpecialItems}) {
        _readOutOfBounds |= *count < 0 || *count > CountLimits::MaxCount;
        *count = std::clamp(*count, 0, CountLimits::MaxCount);
    }
}

} // namespace pitfold
