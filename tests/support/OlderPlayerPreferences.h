/*
 * Builds one flat record of preferences as input for the migration to game states. The keys are
 * spelled as the older version wrote them, and the values keep its several ways of writing a
 * switch, a date or a nested state. The dates are chosen against the clock that `EngineTest` sets,
 * 4 January 2027 at 09:00 UTC: the ladder and the star tournament, for instance, have ended by
 * then. Counting 27 December as day 1, the last gift claim on day 8 falls on 3 January, so moving
 * the clock means moving these dates too.
 */
#pragma once

#include "core/data/Json.h"
#include "core/time/DateTime.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {

/// The preferences of a player of the older version, at level 14, in the middle of several events, as its
/// `preferences.json` held them.
inline Json OlderPlayerPreferences() {
    Json keys = Json::Object();
    // Stores a time as two numbers, under the key with `_lowBits` and `_highBits` added; the plain
    // key is never set. Bit 62 is set on top of the ticks, as .NET's binary form marks a UTC time.
    // The ticks of a date stay below that bit, so the two do not mix. The split is done by the
    // migration's own `SplitLong`, which keeps both sides on the same layout.
    const auto packed = [&](const char* key, DateTime utc) {
        int low = 0;
        int high = 0;
        MigrateFromPreferencesToGameStates::LegacyPreferenceArrays::SplitLong(
            (int64_t(1) << 62) | utc.Ticks(), low, high);
        keys.Set(std::string(key) + "_lowBits", low);
        keys.Set(std::string(key) + "_highBits", high);
    };
    // The kind of each value matters as much as the value. Switches are 0 or 1, not booleans, and
    // lists and states are JSON text within a string, so a reader has to parse them a second time.
    // Dates come as ISO text with and without fractions, as month-first text in
    // `BO_DailyPopUpAutoOpened`, and as ticks written out in `TeamEvent_StartTimestamp`. Some
    // entries belong together: `TeamId` is also the key within `TeamsInfoCache`, and the id listed
    // in `SocialEventsKey` ends the name of the `SocialEvent_` key. Level 14 is held as 13 in
    // `Level`, but as 14 in `SegmentationDatas_LastLevelTried`.
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, Json>>{
             // The player
             {"First", 0}, {"Lives", 3}, {"Coins", 1234}, {"Bonus", R"({"Magnet":4,"Chrono":2})"}, {"Level", 13},
             {"DefeatCount", 5}, {"Flags", "TUTO_B_Magnet;TUTO_Profile"}, {"SessionsCount", 41},
             {"DaysPlayedCount", 9}, {"FirstDefeatLevels", "[3,7]"}, {"WinStreak", 2},
             {"GameManager_NumberOfRevivesLastLevel", 1}, {"Stars", 27}, {"TotalPointsCollected", 9000},
             {"FirstTryWinCount", 6},
             // The application
             {"Vibrations", 0}, {"Music", 0}, {"Sounds", 1}, {"TargetedAds", 0},
             {"LastLaunchTime", "2026-12-20T08:00:00.0000000Z"}, {"LaunchTime", "2026-12-21T09:30:00.0000000Z"},
             {"SettingsOpen", 1}, {"FacebookLiked", 1},
             // The store
             {"HAS_SHOWN_ADS_CHOICE_POPUP", 1}, {"BO_DailyPopUpAutoOpened", "12/19/2026 10:00:00"},
             {"TSO_OffersBoughtAmount", 2}, {"Key_HasPayedBeforeTSO", 1}, {"TSO_HighestLevel", 3},
             {"TSO_LastPurchaseDate", "2026-12-18T10:00:00Z"},
             // The account
             {"DisplayName", "Marta"}, {"AvatarPictureId", "ap_07"}, {"AvatarFrameId", "af_02"}, {"Country", "PT"},
             {"playfabConnectionId", "conn-42"},
             // Leaderboards, chat, team, profiles and social events
             {"pooledLeaderboard", 3}, {"LeaderBoards", R"({"weekly":[{"Id":"p1","Score":40}]})"},
             {"LAST_READ_MESSAGE_ID", "m-9"}, {"MODERATED_CHAT", R"(["m-2","m-5"])"}, {"ChatEnabled", 0},
             {"Banned", 1}, {"LIFE_REQUEST_AVAILABILITY_SEEN", 1}, {"WeeklyScore", 77}, {"TeamId", "t-1"},
             {"TeamName", "Moles"}, {"TeamEmblemId", "e-3"}, {"SendHelpCount", 11}, {"ReceivedHelpCount", 4},
             {"PendingTeamHelp", R"(["g-1","g-2"])"},
             {"TeamsInfoCache", R"({"t-1":{"groupId":"t-1","groupName":"Moles","memberCount":5}})"},
             {"PF_PlayerProfiles", R"({"p1":{}})"}, {"SocialEventsKey", R"(["se-1"])"}, {"SocialEvent_se-1", "{}"},
             // Analytics, segmentation and meta
             {"UnlimitedBonusChronoAnalyticsCount", 2}, {"SavedInfosForAnalyticsForLevelEnd", R"({"tries":3})"},
             {"com.tarvogames.D1_progression.last_level_sent", 12}, {"SegmentationDatas_FailsCurrentLevel", 2},
             {"SegmentationDatas_LastLevelTried", 14}, {"SegmentationDatas_NumberOfIapPurchased", 1},
             {"SegmentationDatas_MaxPriceOfIapPurchased", 4.0}, {"SegmentationDatas_TotalIapSpent", 4.0},
             {"SegmentationDatas_IapHistory", R"({"Purchases":[{"productId":"coins_s","price":4.99}]})"},
             {"SegmentationDatas_TotalTimePlayedInSeconds", 5400}, {"LastWeeklyRank", 2},
             // Star tournament, systems and debug
             {"StarTournamentRank", 8}, {"StarsWonByPlayer", 19}, {"StarTournamentJoined", 1},
             {"StarTournamentEndDate", "2026-12-31T00:00:00Z"}, {"StarTournamentAnalyticsDict", R"({"joined":1})"},
             {"com.tarvo.notifications.userPreference", 1}, {"RATE_US_POPUP_SHOWN_TIMES_COUNT", 1},
             {"RATE_US_FIRST_TIME_RATE_LATER_SELECTED_DAY", 4}, {"DEBUG_COUNTRY", "FR"}, {"DEBUG_NEW_LEVELS", 1},
             {"DEBUG_EASEMECHANIC_SIZECOEF", 3.0},
             // The older events
             {"CLASSIC_RACE_STATE_DATA",
              R"({"IsParticipatingInRace":true,"EventEntriesCount":3,"CurrentEntryState":{"_data":{"StageIndex":1}},
                  "CompletedAllStagesEvents":[{"WeekInYearIndex":50,"EventInWeekIndex":2}]})"},
             {"CLASSIC_RACE_BUTTON_STATE", R"({"PlayerScore":4,"IsParticipating":true})"},
             {"CLASSIC_RACE_EVENT_HAS_JOIN_REMINDER_BEEN_SCHEDULED", 1},
             {"FLASH_EVENT_STATE_DATA", R"({"IsParticipating":true,"BotSystemSeed":77})"},
             {"FLASH_EVENT_BUTTON_STATE", R"({"EntryIndex":2,"Score":6})"},
             {"NumberOfLaddersJoined", 4}, {"LadderCurrentRewardIndex", 2}, {"LadderEverythingUnlocked", 1},
             {"LadderEndDateTime", "2027-01-03T00:00:00Z"},
             {"RACE_SOLO_STATE_DATA",
              R"({"IsParticipating":true,"EventEntriesCount":2,"CurrentEntryState":{
                  "_cachedScoreProgression":[1,2,3],"_cachedLastCheckpointReachedIndex":0,
                  "_data":{"Configuration":{"Checkpoints":[{"PointsRequired":2},{"PointsRequired":4}]}}}})"},
             {"RACE_SOLO_BUTTON_STATE", R"({"Score":3,"AvailableRewardsCount":1})"},
             {"RACE_SOLO_SCREEN_STATE", R"({"ScoreProgressionCount":2})"},
             {"SOLO_EVENT_STATE", R"({"_isParticipating":true,"_localPlayerScore":12})"},
             {"SOLO_EVENT_BUTTON_STATE", R"({"Score":10})"}, {"SOLO_EVENT_PARTICIPATION_COUNT", 5},
             {"SOLO_EVENT_LAST_FINAL_POSITION", 2},
             {"TeamEvent_IsPlayerInTeamEvent", 1}, {"TeamEvent_StartTimestamp", "639000000000000000"},
             {"TeamEvent_RewardClaimed_1", 1}, {"TeamEvent_LastProgressShown", 350},
             {"CurrentDailyRewardDayToClaim", 4}, {"LastDayDailyRewardClaimed", 8}, {"CurrentDailyRewardWeek", 2},
             {"DailyRewards_ConsecutiveDaysClaimed", 3},
         })
        keys.Set(key, value);
    // The day count of the gifts runs from the first launch, which the older version kept under the same key: the
    // last claim, on day 8, was the day before the tests' clock.
    keys.Set("DayManager_FirstLaunch_Time", fmt::to_string(DateTime::Utc(2026, 12, 27).Ticks()));
    // Five days, 20 hours and 30 minutes before the tests' clock, so this time is well past when a
    // test begins.
    packed("livesTimer", DateTime::Utc(2026, 12, 29, 12, 30));
    packed("Created", DateTime::Utc(2025, 3, 1));
    return keys;
}

} // namespace pitfold
