#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
#include "game/save/states/IapHistory.h"

namespace pitfold {

/// The statistics that sort players into segments.
class SegmentationState : public IGameState {
public:
    SegmentationState();

    int GetDaysSinceLastIapPurchased(DateTime today) const { return (today - DateOfLastIapPurchased).Days(); }

    std::string_view ServerStateKey() const override { return "Segmentation"; }
    void Describe(Fields& fields) override;

    int TotalTimePlayedInSeconds = 0;
    int CurrentSessionPlayTimeInSeconds = 0;
    int CurrentLevelsWinStreak = 0;
    int FailsCurrentLevel = 0;
    int LastLevelTried = 0;
    DateTime DateFirstTryCurrentLevel;
    DateTime DateOfLastIapPurchased;
    int NumberOfIapPurchased = 0;
    float MaxPriceOfIapPurchased = 0;
    float TotalIapSpent = 0;
    /// Moved to `StoreState`. It stays so that old saves can be migrated.
    std::optional<pitfold::IapHistory> IapHistory = pitfold::IapHistory();
    DateTime BattleRoyalePlayerRevivesFirstCountTime;
    int LastBattleRoyalePlayerRevives = 0;
};

} // namespace pitfold
