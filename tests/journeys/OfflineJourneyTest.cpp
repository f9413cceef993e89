#include "core/data/CanonicalJson.h"
#include "drive/driver/Driver.h"
#include "platform/signin/GamesSignIn.h"
#include "server/Database.h"
#include "support/HostileValues.h"
#include "support/ServerJourney.h"

namespace pitfold {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The player's main state as the services of that data folder keep it.
Json MainStateIn(const std::filesystem::path& folder) {
    server::Database db(folder);
    std::vector<Json> rows;
    db.Transaction([&] { rows = db.Rows("SELECT document FROM states WHERE key = 'Main'"); });
    if (rows.size() != 1) return {};
    return Json::Parse(rows[0]["document"].AsString());
}

/// The network goes away and comes back while the game runs.
class OfflineJourney : public ServerJourney {
protected:
    /// The names of the start-up and reload steps that ran since the last call.
    static std::vector<std::string> StepsRun(DrivenGame& game) {
        std::vector<std::string> names;
        for (const Json& step : game.TakeEvents("init_step"))
            names.push_back(step["name"].AsString());
        return names;
    }

    Json OnServer() const { return MainStateIn(serverFolder.Path()); }

    /// Wins a level, tapping through whatever shows, and expects the coins that the win left to be kept: what comes
    /// after it, a reload and a sync among others, neither adds nor takes any.
    static Json WinOne(DrivenGame& game) {
        const Json before = game.Do("advance 0");
        const Json after = game.Do("advance 1");
        EXPECT_EQ(after["level"], before["level"].AsInt() + 1);
        EXPECT_EQ(after["lives"], before["lives"]) << "a win costs no life";
        const Json won = after["attempts"].Items().back();
        EXPECT_GT(won["coins"].AsInt(), before["coins"].AsInt());
        EXPECT_EQ(after["coins"], won["coins"]);
        return after;
    }

    /// Wins `levels` levels with no network. A player who was not logged in tries again after each of them.
    static void WinOffline(DrivenGame& game, int levels, bool isLoggedIn) {
        for (int won = 0; won < levels; ++won) {
            WinOne(game);
            EXPECT_EQ(std::ranges::count(StepsRun(game), "RetryLoginStep"), isLoggedIn ? 0 : 1);
        }
        game.Do("until home");
        EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty());
        EXPECT_THAT(game.Errors(), Each(AnyOf(HasSubstr("network"), HasSubstr("Login failed"))))
            << "only what needs the network fails";
    }

    /// The network comes back: the next reload logs in again if need be, and the one after that needs not. The server
    /// then has what was won meanwhile. Answers the state after those two levels.
    Json ComeBackOnline(DrivenGame& game, bool isLoggedIn) {
        game.Do("net on");
        WinOne(game);
        EXPECT_EQ(std::ranges::count(StepsRun(game), "RetryLoginStep"), isLoggedIn ? 0 : 1);
        const Json state = WinOne(game);
        EXPECT_THAT(StepsRun(game), Not(Contains("RetryLoginStep"))) << "logged in again";
        game.Do("wait 3");
        const Json stored = OnServer();
        EXPECT_EQ(stored["Score"].AsInt() + 1, state["level"]);
        EXPECT_EQ(stored["Coins"], state["coins"]);
        EXPECT_EQ(stored["Lives"], state["lives"]);
        EXPECT_THAT(game.Errors(), IsEmpty());
        return state;
    }

    /// A second device signed in to the same games account starts where the phone left off.
    void ExpectTabletToSee(const Json& phone) {
        Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                    DataFolder() / "tablet" / GamesSignIn::AccountFileName);
        const auto tablet = Launch("tablet");
        tablet->Do("until home");
        const Json there = tablet->State();
        EXPECT_EQ(there["level"], phone["level"]);
        EXPECT_EQ(there["coins"], phone["coins"]);
        EXPECT_THAT(tablet->Errors(), IsEmpty());
    }
};

enum class Moment { InALevel, AtAWin, AtHome };

class NetworkGoesAway : public OfflineJourney, public testing::WithParamInterface<Moment> {};

TEST_P(NetworkGoesAway, AndTheServerGetsWhatWasWonMeanwhileOnce) {
    UseLoginFlow();
    const auto phone = Launch("phone");
    phone->Do("advance 3");
    phone->Do("until home");
    EXPECT_THAT(phone->Errors(), IsEmpty());

    const Moment moment = GetParam();
    if (moment == Moment::AtHome) phone->Do("net off");
    phone->Press("playButton");
    phone->Press("StartGame/playButton");
    phone->Do("until playing");
    if (moment == Moment::InALevel) phone->Do("net off");
    ASSERT_EQ(phone->Do("play")["phase"], "won");
    phone->Do("until continueButton");
    if (moment == Moment::AtAWin) phone->Do("net off");
    phone->Do("advance 0");
    WinOffline(*phone, 2, true);

    const Json online = ComeBackOnline(*phone, true);
    phone->Quit();
    ExpectTabletToSee(online);
}

std::string NameOf(const testing::TestParamInfo<Moment>& info) {
    const char* names[] = {"InALevel", "AtAWin", "AtHome"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(OfflineJourney, NetworkGoesAway,
                         testing::Values(Moment::InALevel, Moment::AtAWin, Moment::AtHome), NameOf);

TEST_F(OfflineJourney, ALaunchWithoutTheNetworkPlaysOnAndCatchesUpWhenItComes) {
    UseLoginFlow();
    Launch("phone")->Do("advance 3");
    const auto phone = Launch("phone", {"--offline"});
    const int lives = phone->Do("advance 0")["lives"].AsInt();
    StepsRun(*phone);
    WinOffline(*phone, 1, false);

    // A level lost offline costs its life, and so does trying it again.
    phone->Do("start");
    phone->Do("stick 1 0");
    phone->Do("wait 1");
    phone->Do("stick 0 0");
    phone->Do("until giveUpButton 300");
    EXPECT_EQ(phone->State()["lives"], lives - 1);
    phone->Press("giveUpButton");
    const Json again = phone->Do("advance 0");
    ASSERT_EQ(again["phase"], "playing");
    EXPECT_EQ(again["lives"], lives - 2);
    ASSERT_EQ(phone->Do("play")["phase"], "won");
    EXPECT_EQ(phone->Do("advance 0")["lives"], lives - 1);
    EXPECT_EQ(std::ranges::count(StepsRun(*phone), "RetryLoginStep"), 2) << "after the loss, and after the win";
    WinOffline(*phone, 1, false);

    const Json online = ComeBackOnline(*phone, false);
    phone->Quit();
    ExpectTabletToSee(online);
}

TEST_F(OfflineJourney, AMainStateOfNullsOnTheServerIsReplacedByThePhonesOwnForTheTabletToFind) {
    UseLoginFlow();
    Json before;
    {
        const auto phone = Launch("phone");
        phone->Do("advance 3");
        phone->Do("wait 3");
        before = phone->State();
        phone->Quit();
    }
    const Json original = OnServer();
    {
        // As a bad rewrite on the server would leave it, and newer than what the phone last saw.
        const Json nulls = Poisoner(Nulls)(original);
        ASSERT_TRUE(nulls["Score"].IsNull());
        server::Database db(serverFolder.Path());
        db.Transaction([&] {
            db.Run("UPDATE states SET document = ?, hash = ? WHERE key = 'Main'",
                   {nulls.Dump(), JTokenExtensions::GetCanonicalHash(nulls)});
            db.Run("UPDATE players SET admin_revision = admin_revision + 1");
        });
    }
    Json won;
    {
        const auto phone = Launch("phone");
        const Json home = phone->Do("advance 0");
        EXPECT_EQ(home["level"], before["level"]);
        EXPECT_EQ(home["coins"], before["coins"]);
        won = WinOne(*phone);
        phone->Do("until home");
        phone->Do("wait 3");
        phone->Quit();
    }
    const Json stored = OnServer();
    EXPECT_EQ(stored["Score"].AsInt() + 1, won["level"]) << "the phone's own state took the place of the nulls";
    EXPECT_EQ(stored["Coins"], won["coins"]);
    // Whole, not patched over the nulls.
    for (const JsonMember& member : original.Members())
        if (!member.Value.IsNull()) EXPECT_FALSE(stored[member.Name].IsNull()) << member.Name;
    ExpectTabletToSee(won);
}

TEST_F(OfflineJourney, AFirstLaunchWithoutTheNetworkWaitsForItAndThenPlays) {
    const auto phone = Launch("phone", {"--offline"});
    phone->Do("until retryButton");
    // A new player has no account, and so nothing to play on yet; trying again without the network asks again.
    phone->Press("retryButton");
    phone->Do("wait 5");
    phone->Do("until retryButton");
    EXPECT_EQ(phone->State()["phase"], "loading");
    EXPECT_THAT(phone->Errors(), IsEmpty()) << "having no network is no error";

    phone->Do("net on");
    phone->Press("retryButton");
    phone->Do("until playing");
    WinOne(*phone);
    const Json state = WinOne(*phone);
    phone->Do("wait 3");
    EXPECT_EQ(OnServer()["Score"].AsInt() + 1, state["level"]);
    EXPECT_EQ(OnServer()["Coins"], state["coins"]);
    EXPECT_THAT(phone->Errors(), IsEmpty());
}

TEST_F(OfflineJourney, WhatWasWonOfflineWhileAnotherDevicePlayedCanBeKept) {
    UseLoginFlow();
    const auto phone = Launch("phone");
    phone->Do("advance 3");
    phone->Do("wait 2");
    phone->Do("net off");
    WinOffline(*phone, 2, true);
    const int offlineLevel = phone->State()["level"].AsInt();

    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    Launch("tablet")->Do("advance 1");

    // The phone hears of the other device when it syncs after its next level, and asks.
    phone->Do("net on");
    phone->Do("start");
    ASSERT_EQ(phone->Do("play")["phase"], "won");
    phone->Press("continueButton");
    phone->Press("SessionInvalidatedDialog/continueButton");
    phone->Press("chooseLocalButton");
    phone->Do("until home");
    EXPECT_EQ(phone->State()["level"], offlineLevel + 1);
    EXPECT_THAT(phone->Errors(), Each(HasSubstr("A newer session has replaced this one.")));
    const Json online = ComeBackOnline(*phone, true);
    phone->Quit();

    // The tablet has played nothing since its level went up: it takes the phone's progress without a question.
    const auto tablet = Launch("tablet");
    tablet->Do("until home");
    EXPECT_THAT(tablet->TakeEvents("cross_device_conflict_prompt_shown"), IsEmpty());
    EXPECT_EQ(tablet->State()["level"], online["level"]);
    EXPECT_EQ(tablet->State()["coins"], online["coins"]);
}

TEST_F(OfflineJourney, HoursAwayWithoutTheNetworkStartTheGameAfreshAndLoseNothing) {
    const auto phone = Launch("phone");
    phone->Do("advance 3");
    phone->Do("net off");
    WinOffline(*phone, 1, true);
    const Json before = phone->State();

    phone->Do("away 9000");
    phone->Do("until loading");
    phone->Do("until home");
    const Json after = phone->State();
    EXPECT_EQ(after["level"], before["level"]);
    EXPECT_EQ(after["coins"], before["coins"]);
    EXPECT_THAT(StepsRun(*phone), Contains("IdentityBasedLoginInitStep")) << "started afresh";
    WinOffline(*phone, 1, false);

    ComeBackOnline(*phone, false);
}

/// The hosted login answers but the game's own backend does not, as when the network goes away between the two.
TEST(BackendAwayAtTheStart, GetsASessionAndTheProgressAtTheFirstReloadAfterItIsBack) {
    RunningServices services;
    const TempFolder folder;
    DrivenGame(folder.Path(), {"--server", services.Server().Origin()}).Do("advance 3");

    bool isAway = true;
    services.Intercept = [&](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
        if (isAway && request.Url.ends_with("/api/v1/auth/Login"))
            throw HttpTransportError("The network is unreachable.");
        return std::nullopt;
    };
    Driver driver({.DataFolder = folder.Path(),
                   .ServerUrl = services.Server().Origin(),
                   .Clock = DateTime::Parse("2027-01-04T10:00:00Z")});
    ASSERT_EQ(driver.Execute("advance 1")["level"], 5);
    EXPECT_EQ(MainStateIn(services.DataFolder())["Score"], 3);

    isAway = false;
    services.TakeRequests();
    EXPECT_EQ(driver.Execute("advance 1")["level"], 6);
    EXPECT_EQ(services.TakeRequests("/api/v1/auth/Login").size(), 1u);
    EXPECT_EQ(MainStateIn(services.DataFolder())["Score"], 5);

    EXPECT_EQ(driver.Execute("advance 1")["level"], 7);
    EXPECT_THAT(services.TakeRequests("/api/v1/auth/Login"), IsEmpty()) << "the session is kept";
    EXPECT_EQ(MainStateIn(services.DataFolder())["Score"], 6);
}

} // namespace
} // namespace pitfold
