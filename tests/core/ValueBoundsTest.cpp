#include <gtest/gtest.h>

#include "core/data/ValueBounds.h"

namespace pitfold {
namespace {

TEST(ValueBounds, BringEachNumberWithinWhatItStandsForAndLeaveTheRestAlone) {
    struct Case {
        const char* state;
        const char* document;
        /// Null when the document is within bounds as it is.
        const char* bounded;
        const char* firstOutside = "";
    };
    const Case cases[] = {
        // The player's level stops where the services' bounds do, and the level played one past it.
        {"Main", R"({"Score": 2147483647, "LastPlayedLevel": 2147483647, "FirstDefeatLevels": [3, -1]})",
         R"({"Score": 1000000, "LastPlayedLevel": 1000001, "FirstDefeatLevels": [3, 0]})", "Score"},
        {"Main", R"({"Score": 1000000, "LastPlayedLevel": 1000001})", nullptr},
        {"Main", R"({"ProgressionData": [{"PackId": "a", "CurrentLevel": 2147483647, "Completed": -2147483648}]})",
         R"({"ProgressionData": [{"PackId": "a", "CurrentLevel": 1000000, "Completed": 0}]})", "CurrentLevel"},
        // A map of ids takes its holder's kind.
        {"Main", R"({"Coins": -1, "Lives": 1e308, "BonusInventory": {"Chrono": -5, "Magnet": 3}})",
         R"({"Coins": 0, "Lives": 1000000000, "BonusInventory": {"Chrono": 0, "Magnet": 3}})", "Coins"},
        // A seed, a revision, a time or an enumeration may hold anything its type does.
        {"Main", R"({"StateVersion": -2147483648, "ClientStateRevision": 9007199254740993, "Seed": -1})", nullptr},
        {"Flash", R"({"LocalState": {"BotSystemSeed": 2147483647, "EnrollmentDate": -2147483648}})", nullptr},
        // An index may say "none", and no more than that below nothing.
        {"Solo", R"({"ButtonState": {"ConfigurationIndex": -1}, "State": {"JoinSessionIndex": -2}})",
         R"({"ButtonState": {"ConfigurationIndex": -1}, "State": {"JoinSessionIndex": -1}})", "JoinSessionIndex"},
        // Where a state steps its indices on from the first, they are counts.
        {"ClassicRace", R"({"State": {"CurrentEntryState": {"_data": {"StageIndex": -1, "JoinLevel": 1e12}}}})",
         R"({"State": {"CurrentEntryState": {"_data": {"StageIndex": 0, "JoinLevel": 1000001}}}})", "StageIndex"},
        {"Ladder", R"({"LadderCurrentRewardIndex": -1, "PendingItemsProgress": 9223372036854775807})",
         R"({"LadderCurrentRewardIndex": 0, "PendingItemsProgress": 1000000000})", "LadderCurrentRewardIndex"},
        // Counts, points and scores of any state, at any depth.
        {"TeamEvents", R"({"NumberOfTeamEventJoined": -1, "Members": [{"Score": -3, "SendHelpCount": 2e9}]})",
         R"({"NumberOfTeamEventJoined": 0, "Members": [{"Score": 0, "SendHelpCount": 1000000000}]})",
         "NumberOfTeamEventJoined"},
        {"SeasonPassLocalViewState", R"({"BadgeViewModelSavedModel": {"LastViewPoints": 2147483647}})",
         R"({"BadgeViewModelSavedModel": {"LastViewPoints": 1000000000}})", "LastViewPoints"},
        // Ranks, positions and milestones may say "none"; a day claimed may be none yet, but a day to claim is one.
        {"DailyRewards", R"({"LastDayClaimed": -1, "Day": -5, "ConsecutiveDaysClaimed": 2147483647})",
         R"({"LastDayClaimed": -1, "Day": 0, "ConsecutiveDaysClaimed": 1000000000})", "Day"},
        {"StrikeRush", R"({"LatestMultiplierSeenOnOnboarding": -1, "LastLeaderboardRank": -2, "LevelMax": -1})",
         R"({"LatestMultiplierSeenOnOnboarding": -1, "LastLeaderboardRank": -1, "LevelMax": -1})",
         "LastLeaderboardRank"},
        // A level of any state stops where the player's does.
        {"Flash", R"({"LocalState": {"JoinLevel": 2147483647, "GamesPlayedSinceEventEnded": -1}})",
         R"({"LocalState": {"JoinLevel": 1000001, "GamesPlayedSinceEventEnded": 0}})", "JoinLevel"},
        // A made-up opponent's points stray either way from the board's, as its state keeps them.
        {"SocialEvents", R"({"Entries": [{"PointVariance": -5, "Score": 3}, {"PointVariance": 5}]})", nullptr},
        {"SocialEvents", R"({"Entries": [{"PointVariance": -2147483648}]})",
         R"({"Entries": [{"PointVariance": -1000000000}]})", "PointVariance"},
        // The same name in another state is another thing: a score of a board is no level.
        {"Team", R"({"PendingWeeklyScore": 5000000})", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.document);
        const Json document = Json::Parse(test.document);
        EXPECT_EQ(ValueBounds::FirstOutOfBounds(test.state, document), test.firstOutside);
        Json bounded = document;
        EXPECT_EQ(ValueBounds::Clamp(test.state, bounded), test.bounded != nullptr);
        EXPECT_EQ(bounded, test.bounded ? Json::Parse(test.bounded) : document);
        EXPECT_EQ(ValueBounds::FirstOutOfBounds(test.state, bounded), "") << "once within bounds, it stays";
    }
}

} // namespace
} // namespace pitfold
