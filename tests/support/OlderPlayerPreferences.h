#pragma once

#include "core/data/Json.h"
#include "core/time/DateTime.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {

/// The preferences of a player of the older version, at level 14, as its `preferences.json` held them.
inline Json OlderPlayerPreferences() {
    Json keys = Json::Object();
    const auto packed = [&](const char* key, DateTime utc) {
        int low = 0;
        int high = 0;
        MigrateFromPreferencesToGameStates::LegacyPreferenceArrays::SplitLong(
            (int64_t(1) << 62) | utc.Ticks(), low, high);
        keys.Set(std::string(key) + "_lowBits", low);
        keys.Set(std::string(key) + "_highBits", high);
    };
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
         })
        keys.Set(key, value);
    packed("livesTimer", DateTime::Utc(2026, 12, 29, 12, 30));
    packed("Created", DateTime::Utc(2025, 3, 1));
    return keys;
}

} // namespace pitfold
