/*
 * Names the entries under which `PlayerDataRecords` uploads and restores the player's progress.
 * The texts are a stored format with mixed casing: change one and data saved under the old key is
 * no longer found.
 */
#pragma once

/// The keys of the player's data on the backend.
namespace pitfold::PlayerDataKeys {

inline constexpr const char* USER_DATA_STARS = "stars";
// Holds the level despite its text; restoring raises a negative one to 0.
inline constexpr const char* USER_DATA_LEVEL = "score";
// Also the member name for the bounds check on restore, as are the coins and bonus inventory keys.
inline constexpr const char* USER_DATA_LIVES = "Lives";
// Travels as date text, unlike the unlimited timers' binary form; unreadable text leaves the
// current timer.
inline constexpr const char* USER_DATA_LIVES_TIMER = "LivesTimer";
inline constexpr const char* USER_DATA_COINS = "Coins";
inline constexpr const char* USER_DATA_BONUS_INVENTORY = "BonusInventory";
inline constexpr const char* USER_DATA_GAME_VERSION = "GameVersion";
// Restored after the other keys, since an unreadable list is rebuilt from the level.
inline constexpr const char* USER_DATA_PROGRESSION = "progression";
inline constexpr const char* USER_DATA_DYNAMIC_DIFFICULTY = "dynamic_difficulty";
// Uploaded as an empty list, "[]", whatever the state holds.
inline constexpr const char* USER_DATA_FIRST_DEFEAT_LEVEL_LIST = "firstDefeatLevelList";
inline constexpr const char* USER_DATA_WIN_STREAK = "winStreak";
inline constexpr const char* USER_DATA_TIMER_UNLIMITED_LIVES = "unlimitedLivesTimer";
inline constexpr const char* USER_DATA_TIMER_UNLIMITED_BONUS_CHRONO = "unlimitedBonusChronoTimer";
inline constexpr const char* USER_DATA_TIMER_UNLIMITED_BONUS_LIGHTNING = "unlimitedBonusLightningTimer";
inline constexpr const char* USER_DATA_TIMER_SPECIAL_ITEM_X2 = "specialItem_x2Timer";
inline constexpr const char* USER_DATA_TIMER_UNLIMITED_BONUS_CHRONO_ANALYTICS_COUNT =
    "unlimitedBonusChronoAnalyticsCount";
inline constexpr const char* USER_DATA_TIMER_UNLIMITED_BONUS_LIGHTNING_ANALYTICS_COUNT =
    "unlimitedBonusLightningAnalyticsCount";
inline constexpr const char* USER_DATA_CHATENABLED = "chatEnabled";
inline constexpr const char* USER_DATA_PENDING_WEEKLY_SCORE = "pendingWeeklyScore";
inline constexpr const char* USER_DATA_PERSISTENT_SETTINGS = "persistentSettings";
inline constexpr const char* USER_DATA_FIRST_TRY_WIN_COUNT = "FirstTryWin";
inline constexpr const char* USER_DATA_HELP_RECEIVED = "ReceivedHelp";
inline constexpr const char* USER_DATA_HELP_SENT = "SentHelp";
inline constexpr const char* USER_DATA_TOTAL_CLAIMED_LIVES = "TotalClaimedLives";
// Joins every non-empty upload as "{}", and counts towards the ten keys of a batch.
inline constexpr const char* USER_DATA_SEGMENTATION_STATE = "SegmentationState";

} // namespace pitfold::PlayerDataKeys
