/*
 * Supplies the names of the `GameRecordType` values in one place, so that code that merely passes
 * a kind along needs no list of them.
 */
#include "game/save/states/GameRecordType.h"

namespace pitfold {

// The names stand in the enum's order but without its numbers, so a position here is not a value:
// `UpdateTeamEvent` is 28th in this list and has the value 51. A new kind goes into both lists.
ENUM_NAMES_OUT_OF_LINE(GameRecordType, UpdateDisplayName, UpdateCustomData, UpdateLives, UpdateCoins, UpdateInventory,
                       UpdateStars, UpdateScore, UpdateWinStreak, UpdateFirstDefeatLevelsList, UpdateIapsBoughtList,
                       UpdateTeamSentHelp, UpdatePendingTeamHelp, UpdateUnlimitedLivesTimer,
                       UpdateUnlimitedBonusChronoTimer, UpdateUnlimitedBonusLightningTimer, UpdateSpecialItem_x2Timer,
                       UpdateUnlimitedBonusChronoAnalyticsCount, UpdateUnlimitedBonusLightningAnalyticsCount,
                       UpdateChatEnabled, UpdateFirstWeeklyEventInitialized, UpdatePendingWeeklyScore,
                       UpdateNbOpenedLevelChest, UpdateNbOpenedStarChest, PersistentSettings, LastTournamentRank,
                       LastTournamentDifficultyTiers, LastTournamentDifficultyTiersLevel, UpdateTeamEvent,
                       UpdateDailyRewards, UpdateGameVersion, UpdateSegmentationState, UpdateSeasonPassState,
                       UpdateStrikeRushState, UpdateChainOffersState, UpdateBattleRoyaleState, UpdateActiveDeviceId,
                       UpdateMetaFeatureState)

} // namespace pitfold
