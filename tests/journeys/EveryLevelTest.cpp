#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

constexpr int LevelCount = 150;

class EveryLevel : public testing::TestWithParam<int> {};

// A player who skipped here has no winning streak, and so no bag and no super hole.
TEST_P(EveryLevel, IsWonByTheBotAtItsFirstTry) {
    const TempFolder folder;
    DrivenGame game(folder.Path());
    if (GetParam() > 1) game.Do(fmt::format("skip {}", GetParam() - 1));
    game.Do("start");

    const Json end = game.Do("play");

    EXPECT_EQ(end["phase"], "won") << end;
    EXPECT_EQ(end["level"], GetParam());
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Level, EveryLevel, testing::Range(1, LevelCount + 1), testing::PrintToStringParamName());

} // namespace
} // namespace pitfold
