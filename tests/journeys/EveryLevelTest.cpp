#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

constexpr int LevelCount = 150;
/// Bombs land at random, and now and then where they cannot be avoided.
constexpr int SeedsTried = 3;

/// A player who skipped here has no winning streak, and so no bag and no super hole.
Json PlayAsAFirstAttempt(int level, int seed) {
    const TempFolder folder;
    DrivenGame game(folder.Path(), {"--seed", std::to_string(seed)});
    if (level > 1) game.Do(fmt::format("skip {}", level - 1));
    game.Do("start");
    const Json end = game.Do("play");
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
    return end;
}

class EveryLevel : public testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsWonByTheBotWithoutHelp) {
    Json end;
    for (int seed = 1; seed <= SeedsTried && end["phase"] != "won"; ++seed)
        end = PlayAsAFirstAttempt(GetParam(), seed);

    EXPECT_EQ(end["phase"], "won") << end;
    EXPECT_EQ(end["level"], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Level, EveryLevel, testing::Range(1, LevelCount + 1), testing::PrintToStringParamName());

} // namespace
} // namespace pitfold
