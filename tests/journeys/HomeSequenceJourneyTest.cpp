#include <gmock/gmock.h>

#include "support/DrivenGame.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// How soon, on the game's clock, Play must take a press once home shows with nothing over it.
constexpr double PlayAnswersWithin = 3;
constexpr double Step = 0.25;

const std::vector<std::string> Monday = {"--clock", "2027-01-04T09:00:00Z"};

/// Plays the level that the setup leads to and leaves it by its Continue, onto home and what home then pays.
void WinAndLeave(DrivenGame& game, const std::vector<std::string>& setup) {
    for (const std::string& command : setup) game.Do(command);
    for (const char* command : {"start", "play", "until continueButton", "tap continueButton"}) game.Do(command);
}

int Coins(DrivenGame& game) {
    return game.State()["coins"].AsInt();
}

/// Coins flying to their counter after a won level, and the treasure hunt pouring its finds into a step and paying it,
/// play while Play takes a press; the press hurries them to their end and leads on to the level, and what they pay
/// is paid once, as when they are watched to the end.
TEST(HomeSequenceJourney, PlayTakesAPressSoonAfterEveryAnimationOfHomeAndHurriesItWithNothingPaidTwice) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
    };
    const Case cases[] = {
        {"the coins of a bonus level", {"skip 15"}},
        {"a treasure hunt step paid in coins", {"skip 11", "advance 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder watchedFolder, hurriedFolder;
        DrivenGame watching(watchedFolder.Path(), Monday), hurrying(hurriedFolder.Path(), Monday);
        WinAndLeave(watching, c.setup);
        watching.Do("wait 20");
        const int watched = Coins(watching);

        WinAndLeave(hurrying, c.setup);
        double waited = 0;
        while (!hurrying.Try("tap playButton")["ok"].AsBool() && waited <= PlayAnswersWithin) {
            hurrying.Do("wait 0.25");
            waited += Step;
        }
        EXPECT_LE(waited, PlayAnswersWithin) << "Play took no press";
        // What the checks after the animations bring over home comes first, and then the level.
        hurrying.Do("start");
        EXPECT_EQ(hurrying.State()["phase"], "playing");
        EXPECT_EQ(Coins(hurrying), watched);
        EXPECT_THAT(watching.Errors(), testing::IsEmpty());
        EXPECT_THAT(hurrying.Errors(), testing::IsEmpty());
    }
}

} // namespace
} // namespace pitfold
