#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr int Day = 24 * 60 * 60;

/// What normal play brings about, a scene loaded again, a start that finds no file for a feature not reached yet, a
/// lesson's level without a star table of its own, a race's place without a prize, is no warning: the log keeps those
/// for what should not have happened.
TEST(LogJourney, NormalPlayOverDaysAndStartsLogsNoWarning) {
    const TempFolder data;
    const auto launch = [&](const char* clock) {
        return std::make_unique<DrivenGame>(data.Path(), std::vector<std::string>{"--clock", clock});
    };
    auto game = launch("2027-01-04T09:00:00Z");
    game->Do("until playing");
    game->Do("advance 4");
    EXPECT_THAT(game->Warnings(), IsEmpty()) << "a new player's first levels";
    game->Quit();

    game = launch("2027-01-05T09:00:00Z");
    game->Do("until home");
    game->Do("wait 5");
    EXPECT_THAT(game->Warnings(), IsEmpty()) << "a returning start";
    game->Do(fmt::format("skip {}", 31 - game->State()["level"].AsInt()));
    game->Do("advance 2");
    game->Do(fmt::format("away {}", Day));
    game->Do("until home");
    game->Do("advance 1");
    game->Do("wait 10");
    EXPECT_THAT(game->Warnings(), IsEmpty()) << "the Sub Race, over a night";
    game->Quit();

    game = launch("2027-01-06T20:00:00Z");
    game->Do("until home");
    game->Do("wait 5");
    EXPECT_THAT(game->Warnings(), IsEmpty()) << "the next start";
    EXPECT_THAT(game->Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
