/*
 * Carries the values that older players kept in the platform preferences into the game states, and
 * checks what arrives. The migration tests lay down a preference file, call MigrateIfNeeded and
 * compare the states in memory; the fullest of them also runs the later field moves, saves and
 * reopens before it compares. Bad input is covered from two sides: text that does not parse ends
 * one step of the migration, and numbers out of range are brought within bounds. The last tests
 * leave the migration aside and call its helpers for wide numbers, tagged arrays and packed dates,
 * whose formats have to stay readable. A marker among the preferences ties the runs together,
 * since a start that finds it carries nothing over.
 */
#include <gmock/gmock.h>

#include "core/data/CountLimits.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabLeaderboardsState.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/migration/SaveMigrations.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/save/states/SystemsState.h"
#include "platform/device/Preferences.h"
#include "support/OlderPlayerPreferences.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

namespace Migration = MigrateFromPreferencesToGameStates;
using Migration::LegacyPreferenceArrays::GetLong;
using Migration::LegacyPreferenceArrays::SetLong;
using testing::ElementsAre;
using testing::HasSubstr;

class PreferenceMigrationTest : public SavedGameTest {
protected:
    // The reload has to follow the write, so that the keys read from here on are those of the new
    // file.
    void WritePreferences(const Json& keys) {
        Files::Write(DataFolder() / "preferences.json", keys.Dump(true));
        Preferences::Reload();
    }
    // Gives the live state by reference, so an expectation sees whatever the last step left in it.
    template <class T>
    static T& S() {
        return PfdSaveGame::Get<T>();
    }
};

// After OpenSave the values come from the state files, so the long list of expectations checks the
// migration, the field moves, the writing and the reading back at one go.
TEST_F(PreferenceMigrationTest, AnOlderPlayerArrivesWholeOnceAndKeepsItThroughTheFieldMoves) {
    WritePreferences(OlderPlayerPreferences());
    // True says that old keys were found and carried over. It is asserted, since without it the
    // rest of the test would compare defaults.
    ASSERT_TRUE(Migration::MigrateIfNeeded());
    // Neither of these reaches the files: the debug state is never written, and each load counts a session.
    EXPECT_EQ(S<DebugState>().Country, "FR");
    EXPECT_EQ(S<DebugState>().EaseMechanicSizeCoef, 3.0f);
    EXPECT_EQ(Player().SessionsCount(), 41);
    // The moves that a new save goes through must not put the defaults back over what was just carried over.
    Await(SaveMigrations::Run(PfdSaveGame::Instance, "9.0.0"));
    // A forced save writes states whether or not they are marked dirty, so the test does not hang
    // on which ones the migration marked.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();

    const PlayerState& player = Player();
    EXPECT_EQ(player.Lives(), 3);
    EXPECT_EQ(player.Coins(), 1234);
    EXPECT_EQ(player.Level(), 13);
    EXPECT_EQ(player.GetBonusInventoryCount("Magnet"), 4);
    EXPECT_EQ(player.GetBonusInventoryCount("Chrono"), 2);
    EXPECT_THAT(player.Flags, ElementsAre("TUTO_B_Magnet", "TUTO_Profile"));
    EXPECT_THAT(player.FirstDefeatLevels, ElementsAre(3, 7));
    EXPECT_EQ(player.DaysPlayedCount(), 9);
    EXPECT_EQ(player.Stars, 27);
    EXPECT_EQ(player.LivesTimer, DateTime::Utc(2026, 12, 29, 12, 30));
    EXPECT_EQ(player.AccountCreationDate, DateTime::Utc(2025, 3, 1));

    const AccountState& account = S<AccountState>();
    EXPECT_EQ(account.DisplayName(), "Marta");
    EXPECT_EQ(account.AvatarPictureId(), "ap_07");
    EXPECT_EQ(account.AvatarFrameId(), "af_02");
    // The debug state's country was FR before the reopening: the two countries are separate
    // values, and neither may end up in the other's place.
    EXPECT_EQ(account.Country, "PT");
    EXPECT_EQ(account.FirstTryWinCount, 6);
    EXPECT_EQ(S<PlayFabState>().PlayFabConnectionId, "conn-42");
    // The size is asserted because the next expectation indexes into the list.
    ASSERT_EQ(S<StoreState>().IapHistory.Purchases.size(), 1u);
    EXPECT_EQ(S<StoreState>().IapHistory.Purchases[0].productId, "coins_s");

    EXPECT_FALSE(S<ApplicationState>().IsFirstLaunch);
    EXPECT_FALSE(S<ApplicationState>().IsMusicEnabled);
    EXPECT_EQ(S<ApplicationState>().LaunchTime, DateTime::Utc(2026, 12, 21, 9, 30));
    EXPECT_EQ(S<StoreState>().LastTimeBeginnerOfferPopupShown, DateTime::Utc(2026, 12, 19, 10));
    EXPECT_EQ(S<StoreState>().TimedSpecialOffer.HighestPurchasedLevel, 3);
    // Reading with at throws on a missing key, so a board that did not come over fails the test
    // here and is not quietly added as an empty one.
    EXPECT_EQ(S<PlayFabLeaderboardsState>().CachedLeaderboards.at("weekly").at(0).Score, 40);
    EXPECT_THAT(S<PlayFabChatState>().ModeratedChatMessages, ElementsAre("m-2", "m-5"));
    EXPECT_TRUE(S<PlayFabChatState>().IsBanned);
    EXPECT_EQ(S<PlayFabTeamState>().TeamName, "Moles");
    EXPECT_THAT(S<PlayFabTeamState>().PendingTeamHelp, ElementsAre("g-1", "g-2"));
    EXPECT_EQ(S<PlayFabTeamState>().CachedTeamEntries.at("t-1").MembersCount, 5);
    EXPECT_TRUE(S<PlayFabSocialEventsState>().EventsData.contains("se-1"));
    EXPECT_EQ(S<AnalyticsState>().LastLevelSentD1ProgressionEvent, 12);
    EXPECT_EQ(S<SegmentationState>().LastLevelTried, 14);
    EXPECT_EQ(S<SegmentationState>().TotalIapSpent, 4.0f);
    EXPECT_EQ(S<MetaState>().LastWeeklyRank, 2);
    EXPECT_EQ(S<StarTournamentState>().StarsWonByPlayer, 19);
    EXPECT_EQ(S<StarTournamentState>().StarTournamentEndDate, DateTime::Utc(2026, 12, 31));
    EXPECT_TRUE(S<SystemsState>().NotificationsUserPreference);
    EXPECT_EQ(S<SystemsState>().FirstTimeRateLaterSelectedDay, 4);
    // The marker is what makes the second MigrateIfNeeded, at the end of this test, return false.
    EXPECT_EQ(Preferences::GetInt(Migration::MarkerKey), 1);

    const ClassicRaceEventState& classic = S<ClassicRaceEventState>();
    EXPECT_TRUE(classic.State->IsParticipatingInRace);
    EXPECT_EQ(classic.State->CurrentEntryState->Data.StageIndex, 1);
    // The outer braces are the list, the inner ones a single event identifier made of 50 and 2.
    EXPECT_EQ(classic.State->CompletedAllStagesEvents, (std::vector<EventIdentifier>{{50, 2}}));
    EXPECT_EQ(classic.ButtonState.PlayerScore, 4);
    EXPECT_TRUE(classic.HasJoinReminderBeenScheduled);
    EXPECT_FALSE(classic.HasClaimReminderBeenScheduled);
    const FlashEventState& flash = S<FlashEventState>();
    EXPECT_EQ(flash.LocalState->BotSystemSeed, 77);
    EXPECT_EQ(flash.ButtonState.Score, 6);
    EXPECT_EQ(flash.ScreenState.EntryIndex, 2) << "the screen state comes from the button's key";
    const LadderEventState& ladder = S<LadderEventState>();
    EXPECT_EQ(ladder.NumberOfLaddersJoined, 4);
    EXPECT_EQ(ladder.LadderCurrentRewardIndex, 2);
    EXPECT_TRUE(ladder.IsEverythingUnlocked);
    EXPECT_EQ(ladder.LadderEndDateTime, DateTime::Utc(2027, 1, 3));
    const RaceSoloEventState& race = S<RaceSoloEventState>();
    EXPECT_TRUE(race.State->IsParticipating);
    EXPECT_THAT(race.State->CurrentEntryState->ScoreProgression(), ElementsAre(1, 2, 3));
    EXPECT_EQ(race.State->CurrentEntryState->MaxScore(), 4);
    EXPECT_EQ(race.ButtonState.AvailableRewardsCount, 1);
    EXPECT_EQ(race.ScreenState.ScoreProgressionCount, 2);
    const SoloEventState& solo = S<SoloEventState>();
    EXPECT_EQ(solo.State->_localPlayerScore, 12);
    EXPECT_EQ(solo.State->_difficultyIndex, -1) << "a member that the text leaves out keeps its default";
    EXPECT_EQ(solo.ButtonState.Score, 10);
    EXPECT_EQ(solo.EventsPlayedCount, 5);
    EXPECT_EQ(solo.LastFinishedEventFinalPosition, 2);
    const TeamEventState& team = S<TeamEventState>();
    EXPECT_TRUE(team.PlayerIsInTeamEvent);
    // The number needs far more than 32 bits, so a start cut down to one int on the way would show
    // here.
    EXPECT_EQ(team.CurrentTeamEventStartTimestamp, 639000000000000000);
    // The lowest 64-bit number has nothing but its top bit set, so a lost sign or a lost upper
    // half would turn it into something else.
    EXPECT_EQ(team.PlayerExcludedFromEventsUntil, std::numeric_limits<int64_t>::min());
    EXPECT_THAT(team.RewardsClaimed, ElementsAre(false, true, false));
    EXPECT_EQ(team.CurrentProgress, 350);
    const DailyRewardsState& daily = S<DailyRewardsState>();
    EXPECT_EQ(daily.CurrentDayToClaim, 4);
    EXPECT_EQ(daily.LastDayClaimed, 8);
    EXPECT_EQ(daily.CurrentWeek, 2);
    EXPECT_EQ(daily.ConsecutiveDaysClaimed, 3);

    // A later start finds the marker and touches nothing, whatever the old keys now say.
    Preferences::SetInt("Coins", 5);
    // Coins now says 5 in the preferences. Had the migration run again, the player would hold 5
    // and not 1234.
    EXPECT_FALSE(Migration::MigrateIfNeeded());
    EXPECT_EQ(Player().Coins(), 1234);
    // The old key is still readable: the migration copied the name and left the preference in
    // place.
    EXPECT_EQ(Preferences::GetString("DisplayName"), "Marta");
}

// With no old keys there is nothing to carry, so the call gives false and the states keep their
// defaults. The marker is set all the same, which lets later starts skip the work too.
TEST_F(PreferenceMigrationTest, ANewPlayerIsOnlyMarked) {
    EXPECT_FALSE(Migration::MigrateIfNeeded());
    EXPECT_EQ(Preferences::GetInt(Migration::MarkerKey), 1);
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_EQ(S<AccountState>().DisplayName(), "");
}

// The player's step gets as far as Coins, fails on the broken Bonus text and does not reach Level,
// which therefore stays 0 and does not become 9. What was set before the failure is kept, not
// rolled back.
TEST_F(PreferenceMigrationTest, AValueThatDoesNotParseEndsItsStepThereAndTheNextStepsRun) {
    WritePreferences(Json::Object({{"First", 1},
                                   {"Coins", 70},
                                   {"Lives", 2},
                                   {"Bonus", "{not json"},
                                   {"Level", 9},
                                   {"MODERATED_CHAT", "[oops"},
                                   {"Banned", 1},
                                   {"DisplayName", "Ilse"}}));
    // A failed step does not turn the result to false: the migration as a whole still took place.
    EXPECT_TRUE(Migration::MigrateIfNeeded());
    EXPECT_EQ(Player().Coins(), 70);
    EXPECT_EQ(Player().Level(), 0) << "members after the bad one keep their values";
    // The chat list is read leniently: the step goes on past it.
    EXPECT_TRUE(S<PlayFabChatState>().IsBanned);
    EXPECT_EQ(S<AccountState>().DisplayName(), "Ilse");
    const std::vector<std::string> errors = TakeErrors();
    // Two values are unreadable but one error is logged: the broken chat list is passed over
    // without one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("[SaveSystem-Migration]: Migration failed for step MigratePlayer. Exception:"));
}

// A number out of range is moved to the nearest bound, not refused: counts below zero become 0,
// and 2147483647 comes down to MaxCount, or to MaxLevel for the level. Coins at 70 lies within and
// stays.
TEST_F(PreferenceMigrationTest, NumbersBeyondWhatTheyStandForArriveWithinTheBoundsOfASave) {
    WritePreferences(Json::Object({{"First", 1},
                                   {"Coins", 70},
                                   {"Lives", 2147483647},
                                   {"Bonus", R"({"Magnet": -3, "Chrono": 2})"},
                                   {"Level", 2147483647},
                                   {"WinStreak", -1},
                                   {"NumberOfLaddersJoined", -2147483648},
                                   {"LadderCurrentRewardIndex", 2147483647},
                                   {"LastLadder", -7},
                                   {"SegmentationDatas_TotalTimePlayedInSeconds", -1}}));
    ASSERT_TRUE(Migration::MigrateIfNeeded());
    EXPECT_EQ(Player().Coins(), 70);
    EXPECT_EQ(Player().Lives(), CountLimits::MaxCount);
    // The bounds are applied entry by entry: minus three magnets become none, while the two
    // chronos in the same map stay.
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 0);
    EXPECT_EQ(Player().GetBonusInventoryCount("Chrono"), 2);
    EXPECT_EQ(Player().Level(), CountLimits::MaxLevel);
    EXPECT_EQ(Player().WinStreak, 0);
    EXPECT_EQ(S<LadderEventState>().NumberOfLaddersJoined, 0);
    EXPECT_EQ(S<LadderEventState>().LadderCurrentRewardIndex, CountLimits::MaxCount);
    EXPECT_EQ(S<LadderEventState>().LastLadder, -7) << "a number that the bounds do not know is left as it is";
    EXPECT_EQ(S<SegmentationState>().TotalTimePlayedInSeconds, 0);
    TakeWarnings();
}

// The race's state text breaks off after its colon, so that step ends before it reads the button's
// score of 3. The solo event's text is the word null, which does parse, so its step goes on to the
// participation count.
TEST_F(PreferenceMigrationTest, AnEventRecordThatDoesNotReadLeavesItsStateAndTheNextEventStillArrives) {
    WritePreferences(Json::Object({{"First", 1},
                                   {"Coins", 70},
                                   {"RACE_SOLO_STATE_DATA", "{\"IsParticipating\":"},
                                   {"RACE_SOLO_BUTTON_STATE", R"({"Score":3})"},
                                   {"SOLO_EVENT_STATE", "null"},
                                   {"SOLO_EVENT_PARTICIPATION_COUNT", 2}}));
    EXPECT_TRUE(Migration::MigrateIfNeeded());
    EXPECT_FALSE(S<RaceSoloEventState>().State->IsParticipating);
    EXPECT_EQ(S<RaceSoloEventState>().ButtonState.Score, 0) << "the step ended at its first record";
    // A record that reads as nothing is a new one.
    ASSERT_TRUE(S<SoloEventState>().State);
    // The text gave no value, so -1 is what a new record starts with.
    EXPECT_EQ(S<SoloEventState>().State->_joinSessionIndex, -1);
    // The count has a key of its own and still arrives beside a record that reads as nothing.
    EXPECT_EQ(S<SoloEventState>().EventsPlayedCount, 2);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Migration failed for step MigrateRaceSolo."));
}

TEST_F(PreferenceMigrationTest, WideValuesReadBackFromTheirTwoHalves) {
    // The values try the halves apart: -1 sets every bit, 1 << 32 leaves the low half zero, and
    // 0x7123456789abcdef has a low half that is negative as an int, so joining it with its sign
    // extended would spoil the high half. The 5 comes last, over the same key, and reads back as 5
    // only if the high half was overwritten with zero.
    for (const int64_t value : {int64_t(-1), int64_t(1) << 32, int64_t(0x7123456789abcdef), int64_t(5)}) {
        SetLong("wide", value);
        EXPECT_EQ(GetLong("wide", 0), value);
    }
    // The halves are looked at under their own keys too, because a writer and a reader that
    // swapped them would still agree with each other.
    SetLong("wide", -1);
    EXPECT_EQ(Preferences::GetInt("wide_lowBits"), -1);
    EXPECT_EQ(Preferences::GetInt("wide_highBits"), -1);
    SetLong("wide", int64_t(1) << 32);
    EXPECT_EQ(Preferences::GetInt("wide_lowBits"), 0);
    EXPECT_EQ(Preferences::GetInt("wide_highBits"), 1);
    // The default has both halves set, 7 and 9, so it must come back whole and not be put together
    // from one missing half and one default.
    EXPECT_EQ(GetLong("missing", int64_t(7) << 32 | 9), int64_t(7) << 32 | 9);
}

TEST_F(PreferenceMigrationTest, ArraysAreKeptAsTaggedBase64Blocks) {
    namespace Arrays = Migration::LegacyPreferenceArrays;
    ASSERT_TRUE(Arrays::SetIntArray("ints", {1, 2}));
    // The length 9 is passed because the literal holds zero bytes, at the first of which a plain C
    // string would end. It is one leading byte and four bytes for each of the two numbers.
    EXPECT_EQ(Preferences::GetString("ints"), Digest::ToBase64(std::string("\x01\x01\0\0\0\x02\0\0\0", 9)));
    ASSERT_TRUE(Arrays::SetBoolArray("flags", {true, false, false, false, false, false, false, false, true}));
    // Nine flags are one more than a byte holds. Packed as bits they take two bytes, after five
    // bytes that go before them, which makes 7.
    EXPECT_EQ(Digest::FromBase64(Preferences::GetString("flags"))->size(), 7u);
    ASSERT_TRUE(Arrays::SetStringArray("names", {"ab", "c"}));
    // The lengths 2 and 1 stand before the bar and the characters run together after it, so the
    // reader needs the lengths to cut abc into ab and c.
    EXPECT_EQ(Preferences::GetString("names"), Digest::ToBase64("\x03\x02\x01") + "|abc");

    EXPECT_THAT(Arrays::GetIntArray("ints"), ElementsAre(1, 2));
    EXPECT_THAT(Arrays::GetBoolArray("flags"),
                ElementsAre(true, false, false, false, false, false, false, false, true));
    EXPECT_THAT(Arrays::GetStringArray("names"), ElementsAre("ab", "c"));
    ASSERT_TRUE(Arrays::SetColor("tint", {0.5f, 0.25f, 1, 0}));
    EXPECT_EQ(Arrays::GetColor("tint"), (Color{0.5f, 0.25f, 1, 0}));
    ASSERT_TRUE(Arrays::SetVector3Array("path", {{1, 2, 3}, {-4, 5.5f, 0}}));
    EXPECT_THAT(Arrays::GetVector3Array("path"), ElementsAre(Vec3(1, 2, 3), Vec3(-4, 5.5f, 0)));
    // For a missing key the second argument is the value to repeat and the third how often, hence
    // three sevens.
    EXPECT_THAT(Arrays::GetIntArray("missing", 7, 3), ElementsAre(7, 7, 7));
    EXPECT_EQ(Arrays::GetVector2("missing"), Vec2(0, 0));
    // Reading the missing keys above logged nothing: a key that is not there is no damage.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PreferenceMigrationTest, ADamagedOrForeignArrayReadsAsEmptyWithALoggedReason) {
    namespace Arrays = Migration::LegacyPreferenceArrays;
    Arrays::SetFloatArray("floats", {1.5f});
    // Three bytes are one leading byte and two more, fewer than the four that a single int takes.
    Preferences::SetString("short", Digest::ToBase64(std::string("\x01\x01\0", 3)));
    // The count in this block reads 2147483647, but a single byte of bits follows it, so the
    // reader has to stop at 8 flags and must not make room for the count.
    Preferences::SetString("flags", Digest::ToBase64(std::string("\x02\xff\xff\xff\x7f\x01", 6)));
    // The block promises a string of 5 characters and the text after the bar has 3.
    Preferences::SetString("names", Digest::ToBase64("\x03\x05") + "|abc");
    struct Case {
        // Gives the size and not the array, so that the int, string and bool readers fit one
        // table.
        std::function<size_t()> Read;
        const char* Logged;
    };
    for (const auto& [read, logged] : std::initializer_list<Case>{
             {[] { return Arrays::GetIntArray("floats").size(); }, "floats is not a Int32 array"},
             {[] { return Arrays::GetIntArray("short").size(); }, "Corrupt preference file for short"},
             {[] { return Arrays::GetStringArray("names").size(); }, "Corrupt preference file for names"},
             {[] { return Arrays::GetBoolArray("floats").size(); }, "floats is not a boolean array"},
         }) {
        EXPECT_EQ(read(), 0u) << logged;
        // The errors are taken in each round, so one case's message cannot count for the next.
        // ElementsAre asks for exactly one.
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(logged)));
    }
    // A count larger than the bits that follow it reads only those bits.
    EXPECT_EQ(Arrays::GetBoolArray("flags").size(), 8u);
    // 256 is the first length that does not fit the single byte kept for it. The call gives false
    // and logs, where the writes above give true.
    EXPECT_FALSE(Arrays::SetStringArray("names", {std::string(256, 'x')}));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("Strings cannot be longer than 255 characters when setting names")));
    Preferences::SetString("broken", "***");
    // Text that is not base64 throws to the caller, unlike the damaged blocks above, which log and
    // read as empty.
    EXPECT_THROW(Arrays::GetIntArray("broken"), std::invalid_argument);
}

TEST_F(PreferenceMigrationTest, OlderDatesBecomeTheSameMomentInUtc) {
    // The device is put two hours ahead of UTC. At an offset of zero, device time and UTC would be
    // the same number and the cases below could not be told apart.
    Clock::SetUtcOffset(TimeSpan::FromHours(2));
    const int64_t ticks = DateTime::Utc(2026, 6, 1, 12).Ticks();
    const DateTime utcNoon = DateTime::Utc(2026, 6, 1, 12);
    const DateTime tenUtc = DateTime::Utc(2026, 6, 1, 10);
    struct Case {
        int64_t Packed;
        DateTime Expected;
    };
    // The kind sits in the two bits above the ticks: 1 for UTC, 2 for local, 0 for none. Of the
    // three, the last is shifted by the device's offset, so noon without a kind becomes 10:00 UTC.
    for (const auto& [packed, expected] : std::initializer_list<Case>{
             {int64_t(1) << 62 | ticks, utcNoon}, // stored as UTC
             {int64_t(2) << 62 | ticks, utcNoon}, // local, kept as its UTC moment
             {ticks, tenUtc},                     // no kind: device time
         })
        EXPECT_EQ(Migration::ParseBinaryDateTimeUtc(packed), expected) << packed;

    // Text without an offset is taken as UTC and stays at noon, unlike bare ticks, which are
    // device time. With +02:00 written out it becomes 10:00.
    EXPECT_EQ(Migration::TryParseUtcOrDefault("2026-06-01 12:00:00", DateTime::MinValue()), utcNoon);
    EXPECT_EQ(Migration::TryParseUtcOrDefault("2026-06-01T12:00:00+02:00", DateTime::MinValue()), tenUtc);
    EXPECT_EQ(Migration::TryParseUtcOrDefault("soon", DateTime::Utc(2026, 1, 1)), DateTime::Utc(2026, 1, 1));
    EXPECT_EQ(Migration::ParseFromTicksUtc(ticks), tenUtc);
    // Zero is midnight of the calendar's first day in device time, and two hours earlier there is
    // no date at all. The test therefore asks for a moment within the first day and not for an
    // exact one.
    EXPECT_LT(Migration::ParseBinaryDateTimeUtc(0), DateTime::Utc(1, 1, 2)) << "a missing timer is long passed";
}

} // namespace
} // namespace pitfold
