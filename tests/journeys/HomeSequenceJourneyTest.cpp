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

bool Has(const Json& list, std::string_view name) {
    return std::ranges::any_of(list.Items(), [&](const Json& item) { return item.AsString() == name; });
}

/// Answers with the back key what the home visit brings over home by itself, and presses Play once, at the first frame
/// at which it shows green with nothing over it; then answers only what comes over home: the press leads to the level's
/// start without a second one. Tells what was answered on the way.
std::vector<std::string> PressPlayOnceGreen(DrivenGame& game) {
    constexpr double Frame = 1.0 / 60;
    std::vector<std::string> answered;
    const auto answer = [&](const Json& ui) {
        answered.push_back(ui["screens"].Items()[0].AsString());
        game.Do("key Escape");
        game.Do("wait 0.5");
    };
    bool pressed = false;
    for (int frame = 0; !pressed && frame < 30 * 60; ++frame) {
        const Json ui = game.Do("ui");
        if (!ui["screens"].Items().empty())
            answer(ui);
        // A tap that something else would take is refused, and is no press of Play.
        else if (Has(ui["buttons"], "playButton"))
            pressed = game.Try("tap playButton")["ok"].AsBool();
        if (!pressed) game.Do(fmt::format("wait {}", Frame));
    }
    EXPECT_TRUE(pressed) << "Play never showed green";
    for (int step = 0; pressed && step < 60; ++step) {
        const Json ui = game.Do("ui");
        if (Has(ui["screens"], "StartGame")) return answered;
        if (ui["screens"].Items().empty())
            game.Do("wait 0.5");
        else
            answer(ui);
    }
    ADD_FAILURE() << "the press on Play was not answered; showing " << game.Do("ui").Dump();
    return answered;
}

/// Between home's checks, which run after every arrival, Play is green; a press then waits for them and opens the
/// level's start, where it used to be dropped for as long as the first round of checks ran.
TEST(HomeSequenceJourney, PlayOnceGreenAnswersTheFirstPressOnEveryArrivalAtHome) {
    struct Arrival {
        const char* name;
        /// Before the game is started again, if any; the arrival then is that start's.
        std::vector<std::string> before;
        std::vector<std::string> clock;
        /// From the home screen to the next arrival.
        std::vector<std::string> arrive;
        /// A screen that the arrival opens by itself first.
        const char* opens = nullptr;
    };
    // A duel of the week's first window, which ends within the hour that the player is away.
    const std::vector<std::string> inADuel = {"--clock", "2026-03-02T09:00:00Z"};
    const Arrival arrivals[] = {
        {"a start of the game", {"skip 5"}, Monday, {}},
        {"a won level", {}, Monday, {"skip 7", "start", "play", "until continueButton", "tap continueButton"}},
        {"a lost level", {}, Monday, {"skip 7", "start", "play pad 3", "until lost 240", "back home"}},
        {"a duel's end screen", {"skip 50", "advance 2"}, {"--clock", "2026-03-02T11:31:00Z"}, {},
         "FlashEventProgression"},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        const TempFolder folder;
        if (!arrival.before.empty()) {
            DrivenGame first(folder.Path(), arrival.opens ? inADuel : Monday);
            first.Do("until playing");
            for (const std::string& command : arrival.before) first.Do(command);
            first.Quit();
        }
        DrivenGame game(folder.Path(), arrival.clock);
        if (arrival.before.empty()) game.Do("until playing");
        for (const std::string& command : arrival.arrive) {
            if (command != "back home") {
                game.Do(command);
                continue;
            }
            // Past the loss's pages by their back key, stopping at the first frame of home.
            for (int press = 0; press < 10 && !game.Try("until home 1")["ok"].AsBool(); ++press) game.Do("key Escape");
        }
        game.Do("until home");
        const std::vector<std::string> answered = PressPlayOnceGreen(game);
        if (arrival.opens) EXPECT_THAT(answered, testing::Contains(arrival.opens));
        EXPECT_THAT(game.Errors(), testing::IsEmpty());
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
