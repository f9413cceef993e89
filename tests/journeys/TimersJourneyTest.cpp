#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "platform/signin/GamesSignIn.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/ServerJourney.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A Friday past level 60, with the daily gift open.
constexpr const char* Friday = "2027-01-08T10:00:00Z";
/// A year and four days on: further than the year and a day that the services let a timer run from their clock.
constexpr const char* AYearAhead = "2028-01-12T10:00:00Z";
/// Back on the right clock, later that Friday.
constexpr const char* FridayAgain = "2027-01-08T11:00:00Z";

/// Answers what home opens by itself, the day's gift among it, and claims the gift from its button if it has not
/// opened.
void SettleHomeOf(DrivenGame& game) {
    game.Do("until home");
    game.Do("wait 5");
    ASSERT_TRUE(game.CloseOthersUntil(""));
    if (game.Try("tap DailyRewardsButton")["ok"].AsBool()) {
        game.ClaimTodaysDailyReward();
        ASSERT_TRUE(game.CloseOthersUntil(""));
    }
}

/// The player's clock is theirs to move, and the local services run on it: a timer granted on a clock a year ahead
/// must not keep what is played on the right clock from reaching the services.
class TimersJourney : public EngineTest {
protected:
    void TearDown() override {
        if (Game) EXPECT_THAT(Game->Errors(), IsEmpty());
    }

    void Launch(const std::string& clock) {
        Game.emplace(DataFolder(), std::vector<std::string>{"--clock", clock});
    }

    /// The game's clock, as its state tells it.
    DateTime Now() {
        return DateTime::TryParseUtc(Game->Do("stats")["utc"].StringOr("")).value_or(DateTime());
    }

    static DateTime UnlimitedLives(const Json& state) {
        return DateTime::TryParseUtc(state["UnlimitedLivesTimer"].StringOr("")).value_or(DateTime());
    }

    void SettleHome() { SettleHomeOf(*Game); }

    /// Starts on the Friday past level 60, wins a level there, and takes the day's gift on home.
    void StartPastLevel60OnFriday() {
        Launch(Friday);
        Game->Do("until playing");
        Game->Do("skip 59");
        Game->Do("until home");
        ASSERT_TRUE(Game->CloseOthersUntil(""));
        Game->Do("advance 1");
        SettleHome();
    }

    void Quit() {
        // A refused upload is logged as an error.
        EXPECT_THAT(Game->Errors(), IsEmpty());
        Game->Quit();
        Game.reset();
    }

    /// How many minutes of unlimited lives were paid since the last call, by what paid them.
    std::map<std::string, int> UnlimitedLivesPaid() {
        std::map<std::string, int> minutes;
        for (const Json& flow : Game->TakeEvents("resource_flow"))
            if (flow["flow_type"] == "Source" && flow["item_id"] == "lives_unlimited")
                minutes[flow["item_type"].AsString()] += flow["flow_amount"].AsInt();
        return minutes;
    }

    Json Saved(const char* file) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().filename() == file) return Json::Parse(Files::Read(entry.path()));
        return {};
    }

    Json OnServer(const char* key) {
        server::Database db(DataFolder() / "services");
        return Json::Parse(db.Row("SELECT document FROM states WHERE key = ?", {std::string(key)})["document"].StringOr(
            "null"));
    }

    std::optional<DrivenGame> Game;
};

TEST_F(TimersJourney, UnlimitedLivesGrantedAYearAheadHoldNoProgressBackOnceTheClockIsRight) {
    StartPastLevel60OnFriday();
    ASSERT_GT(UnlimitedLivesPaid()["DailyRewards"], 0) << "the first day's gift";
    Quit();

    // The gift opens there too, a year having broken the streak, and pays a quarter of an hour of unlimited lives
    // from that clock, which go up with the claim, before any level.
    Launch(AYearAhead);
    SettleHome();
    ASSERT_EQ(UnlimitedLivesPaid(), (std::map<std::string, int>{{"DailyRewards", 15}}));
    Quit();
    ASSERT_GT(Saved("PlayerState.save")["UnlimitedLivesTimer"].StringOr(""), std::string("2028-01-12T10:1"))
        << "they run from that clock";
    ASSERT_GT(OnServer("Main")["UnlimitedLivesTimer"].StringOr(""), std::string("2028-01-12T10:1"))
        << "and are on the services";

    // Back on the right clock, a level won reaches the services, and the lives run on for what was granted, and for
    // what the level's treasure hunt may add.
    Launch(FridayAgain);
    SettleHome();
    const int wonBefore = Saved("PlayerState.save")["Score"].AsInt();
    Game->WinALevel();
    Game->Do("wait 5");
    int paidBack = 0;
    for (const auto& [source, minutes] : UnlimitedLivesPaid())
        paidBack += minutes;
    Quit();

    const Json stored = OnServer("Main");
    EXPECT_EQ(stored["Score"], wonBefore + 1);
    EXPECT_EQ(stored["Score"], Saved("PlayerState.save")["Score"]);
    const auto lives = UnlimitedLives;
    EXPECT_GT(lives(stored), DateTime::Utc(2027, 1, 8, 11)) << "not lost";
    // The lives follow the clock as the start reads them; the level and what comes after it take a few minutes.
    EXPECT_LE(lives(stored), DateTime::Utc(2027, 1, 8, 11, 20) + TimeSpan::FromMinutes(paidBack))
        << "and no longer than granted";
    EXPECT_EQ(lives(stored), lives(Saved("PlayerState.save")));
}

TEST_F(TimersJourney, UnlimitedLivesThatRanOutRunNoSecondTimeOnAStartWithTheClockSetBackToBeforeTheirEnd) {
    StartPastLevel60OnFriday();
    ASSERT_EQ(UnlimitedLivesPaid()["DailyRewards"], 15) << "the day's gift";
    const DateTime gift = Now();
    // Left on home until they have run out, with what the level added to them, and a while after.
    Game->Do("away 3600");
    Game->Do("wait 5");
    const DateTime left = Now();
    Quit();
    const DateTime end = UnlimitedLives(Saved("PlayerState.save"));
    ASSERT_GT(end, DateTime::Utc(2027, 1, 8, 10));
    ASSERT_LT(end, left);
    ASSERT_GT(end - TimeSpan::FromMinutes(10), gift);

    // A start on a clock set back to ten minutes before their end, after the gift: they stay spent, there and once
    // the clock is right again.
    for (const DateTime clock : {end - TimeSpan::FromMinutes(10), DateTime::Utc(2027, 1, 8, 12)}) {
        SCOPED_TRACE(clock.ToIso());
        Launch(clock.ToIso());
        SettleHome();
        const DateTime now = Now();
        Quit();
        EXPECT_LE(UnlimitedLives(Saved("PlayerState.save")), now + TimeSpan::FromMinutes(1)) << "they run again";
        EXPECT_LE(UnlimitedLives(OnServer("Main")), now + TimeSpan::FromMinutes(1)) << "on the services";
    }
}

TEST_F(TimersJourney, UnlimitedLivesLivedThroughOnHomeRunNoSecondTimeOnAStartWithTheClockSetBackAfterTheGameWasKilled) {
    StartPastLevel60OnFriday();
    ASSERT_EQ(UnlimitedLivesPaid()["DailyRewards"], 15) << "the day's gift";
    const DateTime gift = Now();
    // Five minutes on home, the lives ticking on, and killed while they run, as a phone may do with a game left open.
    // (A jump of the clock in one tick was saved before; minutes lived tick by tick were not.)
    Game->Do("wait 300");
    const DateTime left = Now();
    const DateTime end = UnlimitedLives(Saved("PlayerState.save"));
    ASSERT_GT(end - TimeSpan::FromMinutes(2), left);
    Game->Kill();
    Game.reset();

    // A start on a clock set back to a minute after the gift: what was lived through before stays spent.
    Launch((gift + TimeSpan::FromMinutes(1)).ToIso());
    SettleHome();
    const DateTime now = Now();
    Quit();
    EXPECT_LE(UnlimitedLives(Saved("PlayerState.save")) - now, end - left + TimeSpan::FromMinutes(1))
        << "runs for what it had left when the game was killed";
}

/// Two devices of one player against shared services, whose clock the player cannot move: each start finds them on
/// by the time that passed since the last. A device that takes the player's state from them has its timers marked
/// with their clock by the time that it saves that state, so that its own clock set back later, offline, finds the
/// time lived through on the other device.
class TimersAcrossDevicesJourney : public ServerJourney {
protected:
    void SetUp() override {
        ServerJourney::SetUp();
        server.Kill();
        UseLoginFlow();
    }

    /// The services, as they stand at `clock`.
    void ServicesAt(const std::string& clock) {
        services.reset();
        services.emplace(serverFolder.Path(), clock);
    }

    void Start(const std::string& device, const std::string& clock, bool offline = false) {
        std::vector<std::string> options{"--server", services->Origin(), "--clock", clock};
        if (offline) options.push_back("--offline");
        game.emplace(DataFolder() / device, std::move(options));
    }

    void Quit() {
        game->Quit();
        game.reset();
    }

    void SettleHome() { SettleHomeOf(*game); }

    DateTime Now() { return DateTime::TryParseUtc(game->Do("stats")["utc"].StringOr("")).value_or(DateTime()); }

    DateTime UnlimitedLivesSavedOn(const std::string& device) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder() / device))
            if (entry.path().filename() == "PlayerState.save")
                return DateTime::TryParseUtc(
                           Json::Parse(Files::Read(entry.path()))["UnlimitedLivesTimer"].StringOr(""))
                    .value_or(DateTime());
        return {};
    }

    std::optional<ServerProcess> services;
    std::optional<DrivenGame> game;
};

TEST_F(TimersAcrossDevicesJourney, UnlimitedLivesSpentOnOneDeviceRunNoSecondTimeOnAnotherOfflineWithTheClockSetBack) {
    // The phone takes the day's gift past level 60, with what a level adds, and wins one more so that they reach the
    // services.
    ServicesAt(Friday);
    Start("phone", Friday);
    game->Do("until playing");
    game->Do("skip 59");
    game->Do("until home");
    ASSERT_TRUE(game->CloseOthersUntil(""));
    game->Do("advance 1");
    SettleHome();
    game->Do("advance 1");
    SettleHome();
    Quit();
    const DateTime end = UnlimitedLivesSavedOn("phone");
    ASSERT_GT(end, DateTime::Utc(2027, 1, 8, 10, 10)) << "the gift's lives";
    {
        server::Database db(serverFolder.Path());
        const Json stored =
            Json::Parse(db.Row("SELECT document FROM states WHERE key = 'Main'")["document"].AsString());
        ASSERT_EQ(DateTime::TryParseUtc(stored["UnlimitedLivesTimer"].StringOr("")), end) << "on the services";
    }

    // Once they have run out, a second device signed in to the same account takes the player's state from the
    // services, and is killed at the first frame that finds it saved.
    ServicesAt((end + TimeSpan::FromMinutes(20)).ToIso());
    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    Start("tablet", (end + TimeSpan::FromMinutes(20)).ToIso());
    game->Do("until loading");
    for (int frame = 0; frame < 600 && UnlimitedLivesSavedOn("tablet") < end; ++frame)
        game->Do("wait 0.0166");
    const DateTime left = Now();
    game->Kill();
    game.reset();
    const DateTime there = UnlimitedLivesSavedOn("tablet");
    ASSERT_GE(there, end) << "the phone's timer, downloaded";

    // Offline, on a clock set back to while they ran on the phone: what ran out there stays spent.
    Start("tablet", (end - TimeSpan::FromMinutes(10)).ToIso(), true);
    SettleHome();
    const DateTime now = Now();
    Quit();
    EXPECT_LE(UnlimitedLivesSavedOn("tablet") - now,
              std::max(there - left, TimeSpan::Zero()) + TimeSpan::FromMinutes(1))
        << "they run again";
}

} // namespace
} // namespace pitfold
