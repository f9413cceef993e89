#include <gmock/gmock.h>

#include "engine/assets/Assets.h"
#include "game/backend/hosted/social/RankRewards.h"
#include "game/config/Rewards.h"
#include "game/meta/startournament/StarTournamentLeaderboard.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/startournament/StarTournamentViews.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "support/EngineTest.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

/// Monday 4 January 2027.
DateTime Monday(int dayOffset, int hour, int minute = 0) {
    return DateTime::Utc(2027, 1, 4 + dayOffset, hour, minute);
}

TEST(StarTournamentTest, AWindowIsFoundByTheWholeHourOfOneAndTheSameMoment) {
    const EventSchedule windows = EventStartDateAndDurationHelper::GetStartDatesAndDurations("3_12_24|5_8:30_2");
    struct Case {
        DateTime now;
        bool open;
    };
    const Case cases[] = {
        {Monday(2, 11, 59), false},
        {Monday(2, 12), true},
        // Past midnight it is Thursday everywhere: Wednesday's window is still open.
        {Monday(3, 0, 30), true},
        {Monday(3, 11, 59), true},
        {Monday(3, 12), false},
        // A window that starts at half past opens for the start test at the next whole hour.
        {Monday(4, 8, 45), false},
        {Monday(4, 9), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarTournamentManager::WindowAt(windows, c.now).has_value(), c.open) << c.now.ToIso();
}

TEST(StarTournamentTest, OnlyATournamentBegunWellPastTheNextWindowIsLetGo) {
    // Monday's tournament, begun on its local day, seen on a clock back a day, one, two or three weeks, inside its
    // window, and a year earlier, with the next window's start on that clock; windows open at 8 on Mondays, Wednesdays
    // and Fridays.
    const auto Day = [](int days, int hour) { return Monday(0, hour).AddDays(days); };
    struct Case {
        DateTime now, nextStart;
        bool letGo;
    };
    const DateTime begun = Day(0, 0);
    const Case cases[] = {
        {Day(-1, 10), Day(0, 8), false},   {Day(-7, 7), Day(-7, 8), false},    {Day(-7, 10), Day(-5, 8), false},
        {Day(-14, 10), Day(-12, 8), false}, {Day(0, 10), Day(2, 8), false},    {Day(-21, 10), Day(-19, 8), true},
        {Day(-364, 10), Day(-362, 8), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarTournamentManager::StartedWellPastTheNextWindow(begun, c.now, c.nextStart), c.letGo)
            << c.now.ToIso();
}

TEST(StarTournamentTest, TheTournamentSetAsideFurthestFromTheServicesClockIsTheOnePushedOut) {
    // Five set aside, by their windows' ends: which one goes. The right clock's tournaments stand near the services'
    // clock, whichever way it went since; one begun a year ahead, or a year behind, far from it.
    const auto Day = [](int days) { return Monday(2, 8).AddDays(days); };
    struct Case {
        const char* name;
        std::optional<DateTime> servicesClock;
        std::vector<DateTime> ends;
        size_t pushedOut;
    };
    const Case cases[] = {
        {"one a year ahead", Monday(0, 10), {Day(0), Day(2), Day(4), Day(364), Day(366)}, 4},
        {"one a year behind, the rest ahead", Monday(0, 10), {Day(-364), Day(0), Day(2), Day(4), Day(60)}, 0},
        {"the clock set back past all of them", Day(-60), {Day(0), Day(2), Day(4), Day(7), Day(364)}, 4},
        {"no services' clock known", std::nullopt, {Day(0), Day(2), Day(4), Day(364), Day(366)}, 0},
    };
    for (const Case& c : cases) {
        std::vector<StarTournamentSetAside> setAside;
        for (const DateTime end : c.ends)
            setAside.push_back({.StarTournamentEndDate = end});
        EXPECT_EQ(StarTournamentManager::PushedOut(setAside, c.servicesClock), c.pushedOut) << c.name;
    }
}

TEST(StarTournamentTest, TheNextDifficultyFollowsThePlaceAndAPlayerNeverPlacedKeepsIt) {
    struct Case {
        int current, place, next;
    };
    const Case cases[] = {{1, 1, 2}, {1, 7, 1}, {1, 25, 0}, {2, 1, 2}, {0, 3, 1}, {0, 0, 0}, {2, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(StarTournamentManager::NextDifficulty(c.current, c.place, 3, 10, 3), c.next)
            << c.current << " at " << c.place;
}

TEST(StarTournamentTest, EqualScoresPutThePlayerFirstThenGoByIdInAStrictOrder) {
    const auto participant = [](std::string id, int score) {
        SocialEventPlayersData data;
        data.id = std::move(id);
        data.Score = score;
        return data;
    };
    const std::string me = "ME";
    const SocialEventPlayersData player = participant(me, 5), a = participant("A", 5), b = participant("B", 5),
                                 better = participant("Z", 6);
    EXPECT_TRUE(StarTournamentLeaderboard::RanksBefore(player, a, me));
    EXPECT_FALSE(StarTournamentLeaderboard::RanksBefore(a, player, me));
    EXPECT_TRUE(StarTournamentLeaderboard::RanksBefore(a, b, me));
    EXPECT_FALSE(StarTournamentLeaderboard::RanksBefore(b, a, me));
    EXPECT_TRUE(StarTournamentLeaderboard::RanksBefore(better, player, me));
    for (const SocialEventPlayersData* one : {&player, &a, &b, &better})
        EXPECT_FALSE(StarTournamentLeaderboard::RanksBefore(*one, *one, me)) << one->id;
}

TEST(StarTournamentTest, PlacesShowFiveGroupsOfPictures) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 3}, {11, 4}, {50, 4}, {0, 4}};
    for (const auto& [place, group] : cases)
        EXPECT_EQ(StarTournamentLeaderboard::PlaceGroup(place), group) << place;
}

class StarTournamentStateTest : public SavedGameTest {};

TEST_F(StarTournamentStateTest, TheLastWindowSeenThroughElsewhereStaysSeenThroughAfterTheNextOneHere) {
    // The device saw Monday's window through; the last one seen through comes in from elsewhere as Wednesday's, with
    // no list beside it. Then another device's copy says Friday's, and the next Monday's is seen through here.
    const DateTime here = Monday(0, 12), elsewhere = Monday(2, 12), further = Monday(4, 12), next = Monday(7, 12);
    const auto copy = [](DateTime last) {
        StarTournamentState other;
        other.LastTournamentEndDate = last;
        return other.CreateServerSnapshot()->Dump();
    };
    struct Case {
        const char* name;
        std::function<void(StarTournamentState&)> comeIn;
        bool hereStillSeen;
    };
    const Case cases[] = {
        {"a save of a build without the list",
         [&](StarTournamentState& s) {
             s = StarTournamentState();
             ASSERT_TRUE(PfdSaveGame::Overwrite(s, copy(elsewhere)));
         },
         false},
        {"an ordinary exchange", [&](StarTournamentState& s) { s.ProcessServerSnapshot(copy(elsewhere)); }, true},
        // What was seen through on the progress given up blocks nothing on the progress kept.
        {"the other device's progress kept",
         [&](StarTournamentState& s) { s.TakeServerSnapshotWhole(copy(elsewhere)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarTournamentState state;
        state.SeeThrough(here);
        c.comeIn(state);
        state.ProcessServerSnapshot(copy(further));
        state.SeeThrough(next);
        for (const DateTime end : {elsewhere, further, next})
            EXPECT_TRUE(state.SawThrough(end)) << end.ToIso() << ": its tournament would begin again";
        EXPECT_EQ(state.SawThrough(here), c.hereStillSeen);
    }
    // Set with no list beside it, the last end stays seen through when the next one replaces it.
    StarTournamentState state;
    state.LastTournamentEndDate = elsewhere;
    state.SeeThrough(next);
    EXPECT_TRUE(state.SawThrough(elsewhere));
}

TEST_F(StarTournamentStateTest, WindowsSeenThroughFiveMonthsBackAreStillKnownAfterASave) {
    // Three windows a week for 21 weeks, and a save written and read again.
    StarTournamentState state;
    for (int week = 0; week < 21; ++week)
        for (const int day : {0, 2, 4})
            state.SeeThrough(Monday(day, 12).AddDays(7 * week));
    StarTournamentState read;
    ASSERT_TRUE(PfdSaveGame::Overwrite(read, PfdSaveGame::CreateSerializer()->Snapshot(state, false).Dump()));
    EXPECT_TRUE(read.SawThrough(Monday(0, 12)));
    EXPECT_TRUE(read.SawThrough(Monday(4, 12).AddDays(20 * 7)));
    EXPECT_FALSE(read.SawThrough(Monday(0, 12).AddDays(21 * 7)));
}

class StarTournamentRewardsTest : public EngineTest {};

TEST_F(StarTournamentRewardsTest, ThirdPlaceWinsCoinsLightningChronoAndAnHourOfLivesInThatOrder) {
    const auto table = FromJson<RewardsByDifficulty>(Assets::ReadJson("config/remote/STAR_TOURNAMENT_RANKED_REWARDS"));
    RewardsByRank ranks;
    ASSERT_TRUE(table.TryGetRewards(0, ranks));
    std::vector<RewardSettings> third;
    ASSERT_TRUE(ranks.TryGetRewards(3, third));
    EXPECT_THAT(StarTournamentPlayerRank::DisplayOrder(third),
                ElementsAre(RewardSettings{RewardType::Coin, 100}, RewardSettings{RewardType::Bonus_Lightning, 1},
                            RewardSettings{RewardType::Bonus_Chrono, 1},
                            RewardSettings{RewardType::UnlimitedLives, 60}));
    std::vector<RewardSettings> eleventh;
    EXPECT_FALSE(ranks.TryGetRewards(11, eleventh) && !eleventh.empty());
}

TEST_F(StarTournamentRewardsTest, OnlyAPlaceThatPaysIsCongratulatedAtTheEnd) {
    const auto table = FromJson<RewardsByDifficulty>(Assets::ReadJson("config/remote/STAR_TOURNAMENT_RANKED_REWARDS"));
    RewardsByRank ranks;
    ASSERT_TRUE(table.TryGetRewards(0, ranks));
    const std::pair<int, const char*> cases[] = {
        {1, "You ranked at place 1! Congratulation!"},
        {10, "You ranked at place 10! Congratulation!"},
        {11, "You ranked at place 11!"},
        {50, "You ranked at place 50!"},
    };
    for (const auto& [place, text] : cases) {
        std::vector<RewardSettings> rewards;
        const bool pays = ranks.TryGetRewards(place, rewards) && !rewards.empty();
        EXPECT_EQ(StarTournamentLeaderboard::TournamentOverText(place, pays), text);
    }
}

} // namespace
} // namespace pitfold
