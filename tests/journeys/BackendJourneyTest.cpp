#include <regex>

#include "core/time/DateTime.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "platform/signin/GamesSignIn.h"
#include "server/Database.h"
#include "support/KillTable.h"
#include "support/ServerJourney.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class BackendJourney : public ServerJourney {
protected:
    /// Enough wins for the game to show its home screen between levels.
    static constexpr const char* ReachHome = "advance 3";
};

class TwoDevices : public BackendJourney, public testing::WithParamInterface<bool> {};

TEST_P(TwoDevices, EndUpWithWhatThePlayerChose) {
    const bool keepsRemote = GetParam();
    UseLoginFlow();

    const auto phone = Launch("phone");
    const int shared = phone->Do(ReachHome)["level"].AsInt();
    phone->Do("wait 2");

    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    auto tablet = Launch("tablet");
    tablet->Do("until home");
    EXPECT_EQ(tablet->State()["level"], shared);
    tablet->Do("advance 2");
    tablet->Do("wait 2");
    EXPECT_THAT(tablet->Errors(), IsEmpty());
    tablet.reset();

    // The phone hears that it is signed out when it next syncs, after a level.
    phone->Press("playButton");
    phone->Press("StartGame/playButton");
    phone->Do("until playing");
    phone->Do("play");
    phone->Press("continueButton");
    phone->Press("SessionInvalidatedDialog/continueButton");
    phone->Press(keepsRemote ? "chooseRemoteButton" : "chooseLocalButton");
    phone->Do("until home");
    const int expected = keepsRemote ? shared + 2 : shared + 1;
    EXPECT_EQ(phone->State()["level"], expected);
    phone->Quit();

    tablet = Launch("tablet");
    tablet->Do("wait 5");
    const bool asked = tablet->Try("until chooseRemoteButton 1")["ok"].AsBool();
    EXPECT_FALSE(asked) << "the tablet, with nothing new, was asked which progress to keep";
    if (asked) tablet->Press("chooseRemoteButton");
    tablet->Do("until home");
    EXPECT_EQ(tablet->State()["level"], expected);
}

INSTANTIATE_TEST_SUITE_P(BackendJourney, TwoDevices, testing::Bool());

TEST_F(BackendJourney, AStoredStateThatCannotBeServedLeavesTheOthersToASecondDevice) {
    UseLoginFlow();
    const int shared = Launch("phone")->Do(ReachHome)["level"].AsInt();

    // As an older program could have left it: nested deeper than any answer can carry.
    const std::string tooDeep = std::string(200, '[') + std::string(200, ']');
    std::string key;
    {
        server::Database db(serverFolder.Path());
        db.Transaction([&] {
            key = db.Row("SELECT key FROM states WHERE key != 'Main' ORDER BY key")["key"].AsString();
            db.Run("UPDATE states SET document = ? WHERE key = ?", {tooDeep, key});
        });
    }
    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    {
        const auto tablet = Launch("tablet");
        tablet->Do("until home");
        EXPECT_EQ(tablet->State()["level"], shared);
        tablet->Do("advance 1");
        tablet->Do("wait 2");
    }
    server::Database db(serverFolder.Path());
    db.Transaction([&] {
        EXPECT_EQ(db.Row("SELECT document FROM quarantined_states WHERE key = ?", {key})["document"], tooDeep) << key;
        const Json stored = db.Row("SELECT document FROM states WHERE key = ?", {key})["document"];
        EXPECT_TRUE(Json::TryParse(stored.StringOr()).has_value()) << "The tablet's own " << key << " went up.";
        const Json main = db.Row("SELECT document FROM states WHERE key = 'Main'")["document"];
        EXPECT_EQ(Json::Parse(main.AsString())["Score"].AsInt() + 1, shared + 1);
    });
}

TEST_F(BackendJourney, ASignInThatLeadsToAnotherPlayerAfterAnOfflineStartOverwritesNeither) {
    UseLoginFlow();
    const int phoneLevel = Launch("phone")->Do("advance 5")["level"].AsInt();
    Launch("tablet")->Do(ReachHome);

    // The tablet is signed in to the phone's games account while it is offline, and plays a level.
    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    const auto tablet = Launch("tablet", {"--offline"});
    tablet->Press("playButton");
    tablet->Press("StartGame/playButton");
    tablet->Do("until playing");
    tablet->Do("net on");
    tablet->Do("play");
    tablet->TakeEvents("init_step");
    tablet->Press("continueButton");

    tablet->Press("chooseRemoteButton");
    tablet->Do("until home");
    EXPECT_EQ(tablet->State()["level"], phoneLevel);
    const std::vector<Json> steps = tablet->TakeEvents("init_step");
    EXPECT_TRUE(std::ranges::any_of(steps, [](const Json& step) { return step["name"] == "Preloads"; }))
        << "the backend modules load that player's data";
    tablet->Quit();

    const auto phone = Launch("phone");
    phone->Do("until home");
    EXPECT_EQ(phone->State()["level"], phoneLevel);
}

TEST_F(BackendJourney, AGiftIsPaidOnceEvenIfTheGameDiesWithItsChestOpen) {
    const int coins = Launch("phone")->Do(ReachHome)["coins"].AsInt();
    server::Operator services(serverFolder.Path());
    services.AddPendingReward(services.PlayerIds().at(0), "Coin", 250, "A little gift");

    const auto launchUntilChest = [&] {
        auto game = Launch("phone");
        game->Do("wait 8");
        EXPECT_TRUE(game->ShowsText("A little gift"));
        EXPECT_EQ(game->State()["coins"], coins);
        return game;
    };
    launchUntilChest()->Kill();
    {
        const auto game = launchUntilChest();
        for (int tap = 0; tap < 5 && game->ShowsText("A little gift"); ++tap) {
            game->Do("touch 270 480");
            game->Do("wait 3");
        }
        EXPECT_EQ(game->State()["coins"], coins + 250);
    }

    const auto game = Launch("phone");
    game->Do("wait 8");
    EXPECT_FALSE(game->ShowsText("A little gift"));
    EXPECT_EQ(game->State()["coins"], coins + 250);
}

/// The seconds that the lives' badge counts down, or -1 while it shows none, as when it reads "Full".
int LivesBadgeSeconds(DrivenGame& game) {
    static const std::regex countdown("^(?:(\\d+):)?(\\d+):(\\d\\d)$");
    const Json ui = game.Do("ui");
    for (const Json& text : ui["texts"].Items()) {
        std::smatch parts;
        const std::string shown = text.StringOr();
        if (!std::regex_match(shown, parts, countdown)) continue;
        const int hours = parts[1].matched ? std::stoi(parts[1].str()) : 0;
        return (hours * 60 + std::stoi(parts[2].str())) * 60 + std::stoi(parts[3].str());
    }
    return -1;
}

TEST_F(BackendJourney, AGiftOfUnlimitedLivesAndCoinsShowsOnTheBadgesAsSoonAsItsChestIsCollected) {
    const int coins = Launch("phone")->Do(ReachHome)["coins"].AsInt();
    server::Operator services(serverFolder.Path());
    services.AddPendingReward(services.PlayerIds().at(0), "UnlimitedLives", 60, "An hour on us");
    services.AddPendingReward(services.PlayerIds().at(0), "Coin", 250, "A little gift");

    const auto game = Launch("phone");
    game->Do("wait 8");
    ASSERT_TRUE(game->ShowsText("An hour on us"));
    for (int tap = 0; tap < 10 && (game->ShowsText("An hour on us") || game->ShowsText("A little gift")); ++tap) {
        game->Do("touch 270 480");
        game->Do("wait 3");
    }
    ASSERT_FALSE(game->ShowsText("A little gift"));
    const int left = LivesBadgeSeconds(*game);
    EXPECT_GT(left, 58 * 60) << "the hour shows at once";
    EXPECT_LE(left, 60 * 60);
    EXPECT_TRUE(game->ShowsText(std::to_string(coins + 250))) << "and the coins";
    game->Do("away 1800");
    game->Do("wait 2");
    const int later = LivesBadgeSeconds(*game);
    // The services' clock, which the timer follows, need not have moved on by all of the time away.
    EXPECT_LT(later, left) << "and runs on";
    EXPECT_GT(later, 20 * 60);
    EXPECT_TRUE(game->ShowsText(std::to_string(coins + 250)));
}

/// The day's gift as the services hold it: -1 until a claim of it has reached them.
int LastDayClaimedOnTheServices(const std::filesystem::path& services) {
    server::Database db(services);
    const Json stored = db.Row("SELECT document FROM states WHERE key = 'DailyRewards'")["document"];
    const std::optional<Json> document = Json::TryParse(stored.StringOr());
    return document ? (*document)["LastDayClaimed"].IntOr(-1) : -1;
}

/// Opens the week of daily rewards, by itself or from its home button, claiming nothing; what else shows is closed.
/// Whether it then offers nothing: the week shows its close button only once no day is on offer.
bool TheWeekOffersNothing(DrivenGame& game) {
    for (int step = 0; step < 16 && !game.Try("until DailyRewardsPanel 0.5")["ok"].AsBool(); ++step)
        if (!game.Try("tap DailyRewardsButton")["ok"].AsBool() && !game.Try("tap closeButton")["ok"].AsBool())
            game.Try("key Escape");
    const Json ui = game.Do("ui");
    const auto shows = [](const Json& list, const char* name) {
        return std::ranges::any_of(list.Items(), [name](const Json& item) { return item == name; });
    };
    if (!shows(ui["screens"], "DailyRewardsPanel")) throw std::runtime_error("The week of daily rewards never opened.");
    return shows(ui["buttons"], "closeButton");
}

TEST_F(BackendJourney, TheDaysGiftClaimedRightBeforeAQuitIsNotOfferedAgainOnAnotherDevice) {
    UseLoginFlow();
    // The tablet was first launched days before the phone, so that the days that each counts from its own first
    // launch differ.
    Json preferences = Json::Object();
    preferences.Set("DayManager_FirstLaunch_Time", fmt::to_string(DateTime::Utc(2026, 12, 25).Ticks()));
    Files::Write(DataFolder() / "tablet" / "preferences.json", preferences.Dump());
    const std::vector<std::string> onTheServicesDay{"--clock", ServerProcess::DefaultClock};
    auto phone = Launch("phone", onTheServicesDay);
    phone->Do("until playing");
    phone->Do("skip 8");
    phone->Do("until home");
    ASSERT_TRUE(phone->CloseOthersUntil(""));
    // The win that opens the week has gone up before the gift is claimed, so only the claim is left to send.
    phone->WinALevel();
    const int level = phone->State()["level"].AsInt();
    ASSERT_EQ(LastDayClaimedOnTheServices(serverFolder.Path()), -1);
    ASSERT_TRUE(phone->ClaimTodaysDailyReward()) << "the week opens by itself";
    phone->Quit();
    phone.reset();
    const int claimed = LastDayClaimedOnTheServices(serverFolder.Path());
    EXPECT_GE(claimed, DailyRewardsState::CalendarDaysFrom) << "the claim went up before the game ended";

    Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    const auto tablet = Launch("tablet", onTheServicesDay);
    tablet->Do("until home");
    ASSERT_EQ(tablet->State()["level"].AsInt(), level) << "the week is open on the tablet too";
    const Json before = tablet->State();
    EXPECT_TRUE(TheWeekOffersNothing(*tablet)) << "the gift is offered again";
    for (int day = 1; day <= 7; ++day)
        tablet->Try(fmt::format("tap day{}", day));
    EXPECT_EQ(tablet->State()["coins"], before["coins"]);
    tablet->Press("DailyRewardsPanel/closeButton");
    EXPECT_THAT(tablet->Errors(), IsEmpty());
    tablet->Quit();
    EXPECT_EQ(LastDayClaimedOnTheServices(serverFolder.Path()), claimed);
}

/// An operator's reward waiting for a player of the game's own services, and the starts that pay it.
class OperatorRewardJourney : public EngineTest {
protected:
    static constexpr int GiftCoins = 250;
    static constexpr const char* Gift = "A little gift";

    OperatorRewardJourney() {
        DrivenGame game(DataFolder());
        coins = game.Do("advance 3")["coins"].AsInt();
        game.Quit();
        server::Operator services(DataFolder() / "services");
        services.AddPendingReward(services.PlayerIds().at(0), "Coin", GiftCoins, Gift);
    }

    static std::unique_ptr<DrivenGame> Launch(KillTable::Row& row) { return std::make_unique<DrivenGame>(row.Folder); }

    /// Waits at home for the reward's chest, and collects it if it comes: a tap while it opens only hurries it on.
    static void CollectAnyChest(DrivenGame& game) {
        game.Do("until home");
        if (!game.Try("until claimButton 3")["ok"].AsBool()) return;
        for (int tap = 0; tap < 5 && game.ShowsText(Gift); ++tap) {
            game.Press("claimButton");
            game.Do("wait 3");
        }
    }

    static int WaitingOnTheServices(const std::filesystem::path& folder) {
        server::Database db(folder / "services");
        int waiting = 0;
        db.Transaction([&] { waiting = int(db.Row("SELECT count(*) AS n FROM rewards WHERE claimed = 0")["n"].AsInt64()); });
        return waiting;
    }

    /// Two starts after the kill, each collecting whatever chest shows: the reward is paid once, and then struck off.
    void ExpectPaidOnce(const KillTable::Row& row) const {
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(fmt::format("start {}", start));
            DrivenGame game(row.Folder);
            CollectAnyChest(game);
            EXPECT_EQ(game.State()["coins"].AsInt(), coins + GiftCoins);
            EXPECT_FALSE(game.ShowsText(Gift));
            EXPECT_THAT(game.Errors(), IsEmpty());
            game.Quit();
        }
        EXPECT_EQ(WaitingOnTheServices(row.Folder), 0);
    }

    int coins = 0;
};

TEST_F(OperatorRewardJourney, AStartKilledAtAnyStepOfItsClaimStillPaysTheRewardOnce) {
    const std::vector<KillTable::Request> requests = KillTable::RequestsAfter(DataFolder(), 120, Launch);
    const std::vector<int> frames =
        KillTable::FramesAround(requests, "/ClaimPendingRewards", "/ClaimPendingRewards", 1, 5);
    ASSERT_FALSE(frames.empty());
    const auto judge = [&](const KillTable::Row& row) { ExpectPaidOnce(row); };
    KillTable::Run(DataFolder(), frames, Launch, judge);
    // Killed once the services have handed the reward over, before the game has it.
    KillTable::RunAtAnswers(DataFolder(),
                            KillTable::RequestsBetween(requests, "/ClaimPendingRewards", "/ClaimPendingRewards"), Launch,
                            judge);
}

TEST_F(OperatorRewardJourney, AKillAtAnyStepOfPayingTheRewardFromItsChestPaysItOnce) {
    const auto collect = [](KillTable::Row& row) {
        auto game = Launch(row);
        game->Do("until home");
        game->Do("until claimButton 5");
        // Once the chest has opened, so that this tap collects it.
        game->Do("wait 2");
        game->Press("claimButton");
        return game;
    };
    const std::vector<KillTable::Request> requests = KillTable::RequestsAfter(DataFolder(), 180, collect);
    const std::vector<int> frames =
        KillTable::FramesAround(requests, "/AcknowledgePendingRewards", "/AcknowledgePendingRewards", 4, 2);
    ASSERT_FALSE(frames.empty());
    const auto judge = [&](const KillTable::Row& row) { ExpectPaidOnce(row); };
    KillTable::Run(DataFolder(), frames, collect, judge);
    KillTable::RunAtAnswers(
        DataFolder(),
        KillTable::RequestsBetween(requests, "/AcknowledgePendingRewards", "/AcknowledgePendingRewards"), collect,
        judge);
}

} // namespace
} // namespace pitfold
