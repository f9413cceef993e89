#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

Json LiveThings(DrivenGame& game) {
    game.Do("wait 5");
    return game.Do("stats");
}

TEST(LongJourney, ANewPlayerReachesLevel31AndNothingPilesUp) {
    const TempFolder folder;
    // The star tournament opens before the first count, so that both counts hold it.
    DrivenGame game(folder.Path(), {"--remote", "STAR_TOURNAMENT_LEVEL_APPEARANCE=20"});
    game.Do("advance 23");
    const Json early = LiveThings(game);

    EXPECT_EQ(game.Do("advance 7")["level"], 31);

    const Json late = LiveThings(game);
    for (const char* kind : {"tasks", "tweens", "subscriptions"})
        EXPECT_LE(late[kind].AsInt(), early[kind].AsInt() + 5) << kind;
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(LongJourney, TheSameSeedAndCommandsGiveTheSameRun) {
    const auto run = [] {
        const TempFolder folder;
        DrivenGame game(folder.Path());
        game.Do("skip 28");
        game.Do("start");
        game.Do("play 10");
        game.Do("monkey 100");
        return game.State();
    };
    EXPECT_EQ(run(), run());
}

TEST(LongJourney, TheSameSeedClockAndCommandsGiveTheSameStateAndLiveEvents) {
    // Past the levels of the weekly events, on a Friday, across a day's break.
    const auto run = [] {
        const TempFolder folder;
        DrivenGame game(folder.Path(), {"--clock", "2027-01-08T09:00:00Z", "--seed", "7"});
        for (const char* command : {"skip 44", "advance 2", "away 90000", "advance 1", "monkey 200"})
            game.Do(command);
        Json events = Json::Array();
        const Json tracked = game.Do("events");
        for (const Json& event : tracked["events"].Items())
            if (event["name"].AsString().starts_with("live_ops_event")) events.Add(event);
        return std::pair(game.State(), events);
    };
    const auto [state, events] = run();
    EXPECT_GE(events.Items().size(), 10u) << "the events did not run";
    const auto again = run();
    EXPECT_EQ(again.first, state);
    EXPECT_EQ(again.second, events);
}

/// The parameter is both the seed and the number of levels behind the player.
class MonkeyJourney : public testing::TestWithParam<int> {};

TEST_P(MonkeyJourney, BreaksNothingAndLeavesAGameThatCanBePlayed) {
    const TempFolder folder;
    DrivenGame game(folder.Path(), {"--seed", std::to_string(GetParam())});
    game.Do(fmt::format("skip {}", GetParam()));

    game.Do("monkey 1000");

    game.Do("advance 1");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seed, MonkeyJourney, testing::Values(0, 12, 23, 60), testing::PrintToStringParamName());

} // namespace
} // namespace pitfold
