/*
 * Numbers the kinds of change that `GameRecordData` queues, and leaves their names to
 * `GameRecordType.cpp`.
 */
#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The kinds of change that the inventory upload sends. Saves hold the numbers.
enum class GameRecordType {
    UpdateDisplayName = 0,
    UpdateCustomData = 1,
    UpdateLives = 2,
    UpdateCoins = 3,
    UpdateInventory = 4,
    UpdateStars = 5,
    UpdateScore = 6,
    UpdateWinStreak = 7,
    UpdateFirstDefeatLevelsList = 8,
    UpdateIapsBoughtList = 9,
    UpdateTeamSentHelp = 10,
    UpdatePendingTeamHelp = 11,
    UpdateUnlimitedLivesTimer = 12,
    UpdateUnlimitedBonusChronoTimer = 13,
    UpdateUnlimitedBonusLightningTimer = 14,
    UpdateSpecialItem_x2Timer = 15,
    UpdateUnlimitedBonusChronoAnalyticsCount = 16,
    UpdateUnlimitedBonusLightningAnalyticsCount = 17,
    UpdateChatEnabled = 18,
    UpdateFirstWeeklyEventInitialized = 19,
    UpdatePendingWeeklyScore = 20,
    UpdateNbOpenedLevelChest = 21,
    UpdateNbOpenedStarChest = 22,
    PersistentSettings = 23,
    LastTournamentRank = 24,
    LastTournamentDifficultyTiers = 25,
    LastTournamentDifficultyTiersLevel = 26,
    // The numbers jump from 26 to 51 here. Without the explicit value this kind would become 27,
    // and a 51 in an existing save would no longer stand for it. A new kind needs a number that is
    // not in use.
    UpdateTeamEvent = 51,
    UpdateDailyRewards = 52,
    UpdateGameVersion = 53,
    UpdateSegmentationState = 54,
    UpdateSeasonPassState = 55,
    UpdateStrikeRushState = 56,
    UpdateChainOffersState = 57,
    UpdateBattleRoyaleState = 58,
    UpdateActiveDeviceId = 59,
    UpdateMetaFeatureState = 60,
};
// Matches the declaration beside the forward declaration in `GameRecordData.h`, for code that
// includes this header instead.
ENUM_NAMES_ELSEWHERE(GameRecordType)

} // namespace pitfold
