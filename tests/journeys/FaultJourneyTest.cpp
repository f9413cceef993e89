#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "core/math/Random.h"
#include "drive/driver/Driver.h"
#include "support/DrivenGame.h"
#include "support/RunningServices.h"

namespace pitfold {
namespace {

namespace fs = std::filesystem;

TEST(FaultJourney, BeingKilledAtAnyMomentLosesNoFinishedLevelAndNoCoin) {
    constexpr int Kills = 8;
    const TempFolder folder;
    SeededRandom random(1);
    Json known = Json::Object({{"level", 1}, {"coins", 0}});
    for (int i = 0; i < Kills; ++i) {
        DrivenGame game(folder.Path());
        game.Do("advance 0");
        EXPECT_GE(game.State()["level"].AsInt(), known["level"].AsInt());
        EXPECT_GE(game.State()["coins"].AsInt(), known["coins"].AsInt());

        known = game.Do("advance 1");
        game.Send("advance 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(1000)));
        game.Kill();
    }
}

/// The parameter is part of the path of the files that are damaged.
class DamagedFiles : public testing::TestWithParam<const char*> {};

TEST_P(DamagedFiles, CostNoProgressAndTheGameCanBePlayed) {
    const TempFolder folder;
    Json before;
    {
        DrivenGame game(folder.Path());
        game.Do("skip 28");
        game.Do("advance 1");
        game.Do("wait 5");
        before = game.State();
    }

    for (const bool cutShort : {true, false}) {
        const TempFolder copy;
        fs::copy(folder.Path(), copy.Path(), fs::copy_options::recursive);
        int damaged = 0;
        for (const auto& file : fs::recursive_directory_iterator(copy.Path())) {
            if (!file.is_regular_file() || file.path().string().find(GetParam()) == std::string::npos) continue;
            fs::resize_file(file, cutShort ? file.file_size() / 2 : 0);
            if (!cutShort) std::ofstream(file.path()) << R"([1, {"a": null}])";
            ++damaged;
        }
        ASSERT_GT(damaged, 0);

        DrivenGame game(copy.Path());
        const Json after = game.Do("advance 0");
        EXPECT_EQ(after["level"], before["level"]);
        EXPECT_EQ(after["coins"], before["coins"]);
        game.Do("start");
    }
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, DamagedFiles,
                         testing::Values("/SaveGame/", "/SyncSystem/", "preferences.json", "/pfd-config/", "/cache/",
                                         "/services/"));

enum class ServerFault { Errors, Rubbish, WrongShape };

class FaultyServer : public testing::TestWithParam<ServerFault> {};

TEST_P(FaultyServer, DoesNotStopAPlayerInMidGame) {
    RunningServices services;
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .ServerUrl = services.Server().Origin()});
    ASSERT_EQ(driver.Execute("advance 4")["level"], 5);

    int faultyAnswers = 0;
    services.Intercept = [&](const HttpRequestMessage&) {
        ++faultyAnswers;
        HttpResponseMessage answer;
        answer.StatusCode = GetParam() == ServerFault::Errors ? 500 : 200;
        answer.Content = GetParam() == ServerFault::WrongShape ? R"([1, {"a": null}])" : "<html>\xff";
        return answer;
    };
    EXPECT_EQ(driver.Execute("advance 2")["level"], 7);
    EXPECT_GT(faultyAnswers, 0);

    services.Intercept = {};
    EXPECT_EQ(driver.Execute("advance 1")["level"], 8);
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, FaultyServer,
                         testing::Values(ServerFault::Errors, ServerFault::Rubbish, ServerFault::WrongShape));

} // namespace
} // namespace pitfold
