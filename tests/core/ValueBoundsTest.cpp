#include <gtest/gtest.h>

#include "core/data/ValueBounds.h"

#include <limits>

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

/// A moment is judged against the clock: neither before the game was, nor further ahead than a clock set wrong writes
/// its records. One outside comes back to the nearest end in its member's own form; small numbers and the older
/// versions' least number stand for none and stay.
TEST(ValueBounds, AMomentOutsideWhatAnyClockWritesComesBackToTheNearestEndInItsOwnForm) {
    const DateTime now = DateTime::Utc(2027, 1, 4, 9);
    const DateTime latest = now.AddDays(ValueBounds::MaxMomentDaysAhead);
    const DateTime earliest = DateTime::Utc(ValueBounds::EarliestMomentYear, 1, 1);
    const auto packed = [](DateTime moment) { return std::to_string(moment.ToBinary()); };
    const auto ticks = [](DateTime moment) { return std::to_string(moment.Ticks()); };
    const auto race = [](const std::string& join) { return R"({"State": {"EnrollmentDate": )" + join + "}}"; };
    const auto team = [](const std::string& start, const std::string& until) {
        return R"({"CurrentTeamEventStartTimestamp": )" + start + R"(, "PlayerExcludedFromEventsUntil": )" + until +
               "}";
    };
    const std::string none = std::to_string(std::numeric_limits<int64_t>::min());
    const auto text = [](const char* member, const std::string& moment) {
        return std::string(R"({")") + member + R"(": ")" + moment + R"("})";
    };
    const auto saved = [](const char* member, const std::string& moment) {
        return std::string(R"({"Records": {")") + member + R"(": {"SerializedValue": ")" + moment + R"("}}})";
    };
    struct Case {
        const char* State;
        std::string Document;
        /// Empty when the document holds no moment outside.
        std::string Bounded;
        const char* FirstOutside = "";
    };
    const Case cases[] = {
        // Joined now, on a clock a year ahead or one set back before the real week, and none.
        {"ClassicRace", race(packed(now)), ""},
        {"ClassicRace", race(packed(now.AddDays(400))), ""},
        {"ClassicRace", race(packed(now.AddDays(-400))), ""},
        {"ClassicRace", race("0"), ""},
        {"ClassicRace", race(packed(latest)), ""},
        // Joined in year 9999, or before the game was.
        {"ClassicRace", race(packed(DateTime::Utc(9999, 12, 31))), race(packed(latest)), "EnrollmentDate"},
        {"ClassicRace", race(packed(DateTime::Utc(2019, 12, 31))), race(packed(earliest)), "EnrollmentDate"},
        // Bare ticks stay bare ticks, and the least number stays none.
        {"TeamEvents", team(ticks(now), none), ""},
        {"TeamEvents", team(ticks(DateTime::Utc(9999, 1, 1)), none), team(ticks(latest), none),
         "CurrentTeamEventStartTimestamp"},
        {"TeamEvents", team(ticks(now), ticks(DateTime::Utc(2000, 1, 1))), team(ticks(now), ticks(earliest)),
         "PlayerExcludedFromEventsUntil"},
        // A time shut out that ends with the event left is kept; one further ahead than any event runs, which the
        // game reads as none, goes up as none.
        {"TeamEvents", team(ticks(now), ticks(now.AddDays(6))), ""},
        {"TeamEvents", team(ticks(now), ticks(now.AddDays(30))), team(ticks(now), "0")},
        {"TeamEvents", team(ticks(now), ticks(DateTime::Utc(9999, 1, 1))), team(ticks(now), "0"),
         "PlayerExcludedFromEventsUntil"},
        // A window at any depth of a map of events.
        {"SocialEvents",
         R"({"EventsData": {"weekly": {"StartDate": )" + packed(now) + R"(, "EndDate": )" +
             packed(DateTime::Utc(2200, 1, 1)) + "}}}",
         R"({"EventsData": {"weekly": {"StartDate": )" + packed(now) + R"(, "EndDate": )" + packed(latest) + "}}}",
         "EndDate"},
        // Moments kept as text, in a date field's form or a saved date's round-trip text, and none as either writes
        // it. Text that is no date comes back as none, and the purchases' last date stands a century back.
        {"Ladder", text("LadderEndDateTime", now.AddDays(400).ToIso()), ""},
        {"Ladder", text("LadderEndDateTime", DateTime::Utc(9999, 12, 31).ToIso()),
         text("LadderEndDateTime", latest.ToIso()), "LadderEndDateTime"},
        {"StarTournament", text("StarTournamentEndDate", DateTime::Utc(1970, 1, 1).ToIso()),
         text("StarTournamentEndDate", earliest.ToIso()), "StarTournamentEndDate"},
        {"SoloEvent", saved("DisabledUntilUtc", DateTime(9999, 1, 1).ToString("o")),
         saved("DisabledUntilUtc", DateTime(latest.Ticks()).ToString("o")), "SerializedValue"},
        {"SoloEvent", saved("JoinTimeUtc", DateTime(now.AddDays(-400).Ticks()).ToString("o")), ""},
        {"ChainOffers", R"({"Chains": [{"StartDate": "9999-01-01T00:00:00Z"}]})",
         R"({"Chains": [{"StartDate": ")" + latest.ToIso() + R"("}]})", "StartDate"},
        {"SoloEvent", saved("EndTimeUtc", DateTime().ToString("o")), ""},
        {"SoloEvent", saved("EndTimeUtc", ""), ""},
        {"Ladder", text("LadderEndDateTime", DateTime().ToIso()), ""},
        {"Ladder", text("LadderEndDateTime", "soon"), text("LadderEndDateTime", DateTime().ToString("o")),
         "LadderEndDateTime"},
        {"SoloEvent", saved("EndTimeUtc", "31/31/2027"), saved("EndTimeUtc", DateTime().ToString("o")),
         "SerializedValue"},
        {"Segmentation", text("DateOfLastIapPurchased", now.AddYears(-100).ToIso()), ""},
        // A life asked of the team in year 9999 would keep the next request off for good; the moment a developer sets
        // the clock to may be any, and a count of seconds keeps its own bound.
        {"Team", text("LastHelpRequestSentTime", DateTime::Utc(9999, 1, 1).ToIso()),
         text("LastHelpRequestSentTime", latest.ToIso()), "LastHelpRequestSentTime"},
        {"DebugState", text("ClientTimeOverrideMomentTime", DateTime::Utc(2100, 1, 1).ToIso()), ""},
        {"Main", R"({"NextLevelExtraTime": -5})", ""},
        // A number past any count that is no moment is another check's to judge; a moment's name elsewhere is none.
        {"ClassicRace", race(ticks(DateTime::Utc(9999, 1, 1))), ""},
        {"Main", R"({"Seed": 9000000000000000000})", ""},
    };
    EXPECT_EQ(ValueBounds::KindOf("Main", "NextLevelExtraTime"), ValueBounds::Kind::Count);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Document);
        const Json document = Json::Parse(test.Document);
        EXPECT_EQ(ValueBounds::FirstMomentOutside(test.State, document, now), test.FirstOutside);
        Json bounded = document;
        EXPECT_EQ(ValueBounds::ClampMoments(test.State, bounded, now), !test.Bounded.empty());
        EXPECT_EQ(bounded, test.Bounded.empty() ? document : Json::Parse(test.Bounded));
        EXPECT_EQ(ValueBounds::FirstMomentOutside(test.State, bounded, now), "") << "once within, it stays";
        EXPECT_EQ(ValueBounds::FirstNumberPastAnyCount(test.State, bounded),
                  ValueBounds::FirstNumberPastAnyCount(test.State, document))
            << "and keeps its form";
    }
}

/// What a device reads from its own files is judged by no clock, as its clock may be set to any year: a real moment
/// stays whatever the clock; one before any clock comes back to the earliest, and one centuries on reads as none. The
/// span around the services' clock never turns over, even on a clock that stands before the earliest year.
TEST(ValueBounds, AMomentIsJudgedWithoutAClockOrAroundOneThatCannotTurnTheSpanOver) {
    const DateTime latest = DateTime::Utc(ValueBounds::LatestMomentYear, 1, 1);
    const auto race = [](DateTime join) {
        return Json::Parse(R"({"State": {"EnrollmentDate": )" + std::to_string(join.ToBinary()) + "}}");
    };
    struct Case {
        DateTime Moment;
        DateTime Read;
    };
    const Case whateverTheClock[] = {
        {DateTime::Utc(2027, 1, 4, 10), DateTime::Utc(2027, 1, 4, 10)},
        {DateTime::Utc(2031, 6, 1), DateTime::Utc(2031, 6, 1)},
        {DateTime::Utc(2099, 12, 31), DateTime::Utc(2099, 12, 31)},
        // No clock stands so far on: an end there would keep a feature running for decades, and reads as none.
        {DateTime::Utc(9999, 12, 31), DateTime()},
        {latest.AddSeconds(1), DateTime()},
        {latest, latest},
        {DateTime::Utc(2019, 12, 31), DateTime::Utc(2019, 12, 31)},
        {DateTime::Utc(1970, 1, 1, 0, 5), DateTime::Utc(1970, 1, 1, 0, 5)},
        {DateTime::Utc(1969, 12, 31), DateTime::Utc(ValueBounds::EarliestClockYear, 1, 1)},
    };
    for (const Case& test : whateverTheClock) {
        SCOPED_TRACE(test.Moment.ToIso());
        Json read = race(test.Moment);
        EXPECT_EQ(ValueBounds::FirstMomentOutside("ClassicRace", read).empty(), test.Moment == test.Read);
        EXPECT_EQ(ValueBounds::ClampMoments("ClassicRace", read), test.Moment != test.Read);
        EXPECT_EQ(read, race(test.Read));
    }
    Json ladder = Json::Parse(R"({"LadderEndDateTime": "9999-12-31T00:00:00Z"})");
    EXPECT_TRUE(ValueBounds::ClampMoments("Ladder", ladder));
    EXPECT_EQ(ladder["LadderEndDateTime"], DateTime().ToString("o")) << "a text as well";
    // The services' clock before the earliest year, or past the latest: what comes back to an end stays within.
    for (const DateTime now : {DateTime::Utc(2000, 1, 1), DateTime::Utc(2016, 6, 1), DateTime::Utc(2099, 6, 1)}) {
        SCOPED_TRACE(now.ToIso());
        for (const DateTime join : {DateTime::Utc(2027, 1, 4), DateTime::Utc(9999, 1, 1), DateTime::Utc(2001, 1, 1)}) {
            Json sent = race(join);
            ValueBounds::ClampMoments("ClassicRace", sent, now);
            EXPECT_EQ(ValueBounds::FirstMomentOutside("ClassicRace", sent, now), "") << join.ToIso();
            EXPECT_EQ(ValueBounds::FirstMomentOutside("ClassicRace", sent), "") << join.ToIso();
        }
    }
}

/// A number past any count that its member does not keep goes up in its member's form: the bare ticks of a moment kept
/// packed are packed as the same moment; a packed moment where bare ticks belong, and any number at a member that
/// keeps no moment, become none. What each kind takes stays.
TEST(ValueBounds, ANumberPastAnyCountIsBroughtIntoItsMembersForm) {
    const DateTime moment = DateTime::Utc(2027, 1, 4, 10);
    const std::string none = std::to_string(std::numeric_limits<int64_t>::min());
    struct Case {
        const char* State;
        std::string Document;
        /// Empty when it is in form.
        std::string Formed;
    };
    const Case cases[] = {
        {"ClassicRace", R"({"State": {"EnrollmentDate": )" + std::to_string(moment.Ticks()) + "}}",
         R"({"State": {"EnrollmentDate": )" + std::to_string(moment.ToBinary()) + "}}"},
        {"ClassicRace", R"({"State": {"EnrollmentDate": )" + std::to_string(moment.ToBinary()) + "}}", ""},
        {"ClassicRace", R"({"State": {"EnrollmentDate": )" + none + "}}", R"({"State": {"EnrollmentDate": 0}})"},
        {"TeamEvents", R"({"PlayerExcludedFromEventsUntil": )" + std::to_string(moment.ToBinary()) + "}",
         R"({"PlayerExcludedFromEventsUntil": 0})"},
        {"TeamEvents", R"({"PlayerExcludedFromEventsUntil": )" + none + "}", ""},
        {"TeamEvents", R"({"CurrentTeamEventStartTimestamp": )" + std::to_string(moment.Ticks()) + "}", ""},
        {"SocialEvents", R"({"EventsData": {"weekly": {"EndDate": )" + std::to_string(moment.Ticks()) + "}}}",
         R"({"EventsData": {"weekly": {"EndDate": )" + std::to_string(moment.ToBinary()) + "}}}"},
        {"Main", R"({"Seed": 9000000000000000000, "Coins": 12})", R"({"Seed": 0, "Coins": 12})"},
        {"Team", R"({"Huge": [1e308, 3]})", R"({"Huge": [0, 3]})"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Document);
        Json formed = Json::Parse(test.Document);
        EXPECT_EQ(ValueBounds::BringIntoForm(test.State, formed), !test.Formed.empty());
        EXPECT_EQ(formed, Json::Parse(test.Formed.empty() ? test.Document : test.Formed));
        EXPECT_EQ(ValueBounds::FirstNumberPastAnyCount(test.State, formed), "");
    }
}

} // namespace
} // namespace pitfold
