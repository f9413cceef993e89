#include <gmock/gmock.h>

#include <fstream>

#include "core/time/DateTime.h"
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

DateTime GameClock(DrivenGame& game) {
    return DateTime::Parse(game.Do("stats")["utc"].AsString());
}

/// The step of the treasure hunt whose reward comes next, as saved.
int SavedLadderStep(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == "LadderEventState.save") {
            std::ifstream in(entry.path());
            return Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}), "ladder")["LadderCurrentRewardIndex"]
                .AsInt();
        }
    ADD_FAILURE() << "no ladder record in " << folder;
    return -1;
}

/// Coins flying to their counter after a won level, and the treasure hunt pouring its finds into a step and paying it,
/// play while Play takes a press; the press hurries them to their end and leads on to the level, and what they pay
/// is paid once, as when they are watched to the end.
TEST(HomeSequenceJourney, PlayTakesAPressSoonAfterEveryAnimationOfHomeAndHurriesItWithNothingPaidTwice) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        /// What shows over home when Play is pressed, at once; by default the press comes as soon as Play takes one.
        const char* pressUnder = nullptr;
    };
    const Case cases[] = {
        {"the coins of a bonus level", {"skip 15"}},
        {"a treasure hunt step paid in coins", {"skip 11", "advance 3"}},
        // The step's claim dims home for some 3 s: Play stands above the dim.
        {"a treasure hunt step's claim", {"skip 11", "advance 3"}, "Step reached!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder watchedFolder, hurriedFolder;
        DrivenGame watching(watchedFolder.Path(), Monday), hurrying(hurriedFolder.Path(), Monday);
        WinAndLeave(watching, c.setup);
        watching.Do("wait 20");
        const int watched = Coins(watching);

        WinAndLeave(hurrying, c.setup);
        if (c.pressUnder) {
            for (int step = 0; step < 400 && !hurrying.ShowsText(c.pressUnder); ++step) hurrying.Do("wait 0.05");
            ASSERT_TRUE(hurrying.ShowsText(c.pressUnder));
            // A tap waits, as a player would, for what covers the button to go.
            const DateTime before = GameClock(hurrying);
            EXPECT_TRUE(hurrying.Try("tap playButton")["ok"].AsBool());
            EXPECT_LE((GameClock(hurrying) - before).TotalSeconds(), 1) << "Play was covered";
        } else {
            double waited = 0;
            while (!hurrying.Try("tap playButton")["ok"].AsBool() && waited <= PlayAnswersWithin) {
                hurrying.Do("wait 0.25");
                waited += Step;
            }
            EXPECT_LE(waited, PlayAnswersWithin) << "Play took no press";
        }
        // What the checks after the animations bring over home comes first, and then the level.
        hurrying.Do("start");
        EXPECT_EQ(hurrying.State()["phase"], "playing");
        EXPECT_EQ(Coins(hurrying), watched);
        EXPECT_THAT(watching.Errors(), testing::IsEmpty());
        EXPECT_THAT(hurrying.Errors(), testing::IsEmpty());
    }
}

/// The game killed while the coins of a paid step fly: the next start pays what was owed, and the step once.
TEST(HomeSequenceJourney, AGameKilledWhileAStepsCoinsFlyPaysTheStepOnceAtTheNextStart) {
    const std::vector<std::string> setup = {"skip 11", "advance 3"};
    const TempFolder watchedFolder, killedFolder;
    int watched = 0;
    {
        DrivenGame watching(watchedFolder.Path(), Monday);
        WinAndLeave(watching, setup);
        watching.Do("wait 20");
        watched = Coins(watching);
        watching.Quit();
    }
    {
        DrivenGame killed(killedFolder.Path(), Monday);
        WinAndLeave(killed, setup);
        bool flying = false;
        for (int step = 0; step < 400 && !flying; ++step) {
            killed.Do("wait 0.05");
            flying = killed.ShowsText("+200");
        }
        ASSERT_TRUE(flying) << "the step's coins flew";
        killed.Kill();
    }
    DrivenGame again(killedFolder.Path(), {"--clock", "2027-01-04T09:10:00Z"});
    again.Do("until home");
    again.Do("wait 20");
    EXPECT_EQ(Coins(again), watched);
    again.Quit();
    EXPECT_EQ(SavedLadderStep(killedFolder.Path()), SavedLadderStep(watchedFolder.Path()));
}

} // namespace
} // namespace pitfold
