/*
 * Maps the play, level and purchase statistics to their save keys, and gives the last purchase
 * date a usable start value.
 */
#include "game/save/states/SegmentationState.h"

#include "core/time/Clock.h"

namespace pitfold {

// A date 100 years back makes GetDaysSinceLastIapPurchased return about 36,500 days for a player
// without a purchase, so they never look like a recent buyer.
SegmentationState::SegmentationState() : DateOfLastIapPurchased(Clock::Today().AddYears(-100)) {}

void SegmentationState::Describe(Fields& fields) {
    fields("TotalTimePlayedInSeconds", TotalTimePlayedInSeconds);
    fields("CurrentSessionPlayTimeInSeconds", CurrentSessionPlayTimeInSeconds);
    fields("CurrentLevelsWinStreak", CurrentLevelsWinStreak);
    fields("FailsCurrentLevel", FailsCurrentLevel);
    fields("LastLevelTried", LastLevelTried);
    fields("DateFirstTryCurrentLevel", DateFirstTryCurrentLevel);
    fields("DateOfLastIapPurchased", DateOfLastIapPurchased);
    fields("NumberOfIapPurchased", NumberOfIapPurchased);
    fields("MaxPriceOfIapPurchased", MaxPriceOfIapPurchased);
    fields("TotalIapSpent", TotalIapSpent);
    fields("IapHistory", IapHistory);
    fields("BattleRoyalePlayerRevivesFirstCountTime", BattleRoyalePlayerRevivesFirstCountTime);
    fields("LastBattleRoyalePlayerRevives", LastBattleRoyalePlayerRevives);
}

} // namespace pitfold
