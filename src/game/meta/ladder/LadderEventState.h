#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// The weekly ladder of special items.
class LadderEventState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Ladder"; }
    void Describe(Fields& fields) override;

    int NumberOfLaddersJoined = 0;
    int LadderCurrentItemsProgress = 0;
    /// Items that the next home animation of the ladder adds to `CollectedSpecialItems`.
    int PendingItemsProgress = 0;
    int LadderCurrentRewardIndex = 0;
    int LadderCurrentSpecialItemIndex = 0;
    int LastLadder = 0;
    std::optional<DateTime> LastLadderEndTime;
    DateTime LadderEndDateTime;
    int TotalNumberOfSpecialItemsGetForThisLadder = 0;
    bool IsEverythingUnlocked = false;
    /// Swallowed in the level being played; 0 again once the home screen has handed them to the ladder.
    int CollectedSpecialItems = 0;
};

} // namespace pitfold
