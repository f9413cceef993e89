#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// The least of each kind that lives at home after each of `levels` more levels won. What shows at home (a badge's
/// reward, a timer) changes from one visit to the next and brings its own; what piles up raises the least as well.
std::map<std::string, int> LeastLiveThings(DrivenGame& game, int levels) {
    std::map<std::string, int> least;
    for (int level = 0; level < levels; ++level) {
        game.Do("advance 1");
        game.Do("wait 5");
        const Json stats = game.Do("stats");
        for (const char* kind : {"tasks", "tweens", "subscriptions"})
            least[kind] = level == 0 ? stats[kind].AsInt() : std::min(least[kind], stats[kind].AsInt());
    }
    return least;
}

TEST(LongJourney, ANewPlayerReachesLevel31AndNothingPilesUp) {
    const TempFolder folder;
    // The star tournament opens before the first count, so that both counts hold it.
    DrivenGame game(folder.Path(), {"--remote", "STAR_TOURNAMENT_LEVEL_APPEARANCE=20"});
    game.Do("advance 20");
    auto early = LeastLiveThings(game, 3);

    game.Do("advance 4");
    auto late = LeastLiveThings(game, 3);
    EXPECT_EQ(game.State()["level"], 31);

    for (const char* kind : {"tasks", "tweens", "subscriptions"})
        EXPECT_LE(late[kind], early[kind] + 5) << kind;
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
