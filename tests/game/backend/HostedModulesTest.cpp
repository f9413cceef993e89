/*
 * Plays the hosted modules against running services and checks the player's save, the services'
 * database and the log. A test sets up one side, goes through LogIn and Load as a start of the
 * game does, calls a module and runs frames until its callbacks have come. Failures are planted
 * with Answer and last until services.Intercept is cleared. A second device is played by a new
 * session with blank states, by a copy sent from the tablet, or by rows written straight to the
 * database. Logged errors and warnings pile up until taken, so tests drain them before they count.
 */
#include "core/data/CountLimits.h"
#include "core/data/ValueBounds.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiInspector.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/hosted/FunctionCallData.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabErrorModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/social/BotEvent.h"
#include "game/backend/hosted/social/BotNames.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/backend/hosted/social/SocialEventBot.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/progression/download/ILoadingView.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "platform/device/Device.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "server/Accounts.h"
#include "server/Database.h"
#include "support/BackendTest.h"
#include "support/CutShortDisk.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A loading view with no screen behind it: both methods return at once with an empty task, so
// loading has no animation to run.
struct PlainLoadingView : ILoadingView {
    Task<> Show() override { return {}; }
    Task<> Hide() override { return {}; }
};

// Holds what the tests share: one way to load, a reader for the cloud calls made, and switches for
// the older road and for being offline. The older road is the one taken while UseNewStateSync is
// off.
class HostedModulesTest : public BackendTest {
protected:
    HostedModulesTest() {
        ILoadingView::Current = std::make_shared<PlainLoadingView>();
        // Several tests look for this name later, in the profile cache or on a second device that
        // has to get it from the services.
        PfdSaveGame::Get<AccountState>().SetDisplayName("Player 7");
        // Drops the requests made while the fixture was built, so that TakeCalls gives a test only
        // the calls made since.
        services.TakeRequests();
    }

    /// As the game scene does. Gives how often the loading callbacks ran.
    int Load(bool synced = true) {
        // Shared with the callback rather than held on the stack, since the callback is registered
        // for Forever and may outlive this method.
        const auto runs = std::make_shared<int>();
        Manager().LoadingModule->ResetLoading();
        // Registered before the scene and the login report in, so that it is already there when
        // they bring the loading to its end.
        Manager().LoadingModule->RegisterLoadingCallback(Forever, [runs] { ++*runs; });
        Manager().LoadingModule->OnSceneLoaded();
        Manager().TriggerLoginEvents(login, StatesSyncResult{synced});
        // A full second rather than a single frame, so that a second run of the callback would
        // still be counted and spoil the expected 1.
        RunSeconds(1);
        return *runs;
    }

    /// The arguments of the cloud functions called since the last time.
    std::vector<Json> TakeCalls() {
        // The services' client wraps a function's own arguments in FunctionArgument. The func and
        // data fields that the tests read lie inside it.
        std::vector<Json> calls;
        for (const HttpRequestMessage& request : services.TakeRequests("EntryPoint"))
            calls.push_back(RunningServices::BodyOf(request)["FunctionArgument"]);
        return calls;
    }

    // The sync service is made again after the flag changes, so that no service built under the
    // other setting stays in use.
    void UseOlderRoad() {
        DVR::UseNewStateSync().SetValue(false);
        sync = std::make_shared<StateSyncService>(backend, session);
    }

    // The connectivity test follows at once, so that the monitor reports the loss now and does not
    // wait for its next timed ping.
    static void GoOffline() {
        HttpTransport::SetOffline(true);
        ConnectivityManager::Instance()->PseudoinstantConnectivityTest();
    }

    static PlayfabSocialEventsModule& Events() { return *Manager().SocialEventsModule; }
    // The event starts at the present clock and ends the given hours later, so 48 makes a two-day
    // event. Note the order of the arguments: the end goes before the start.
    static std::shared_ptr<SocialEventData> CreateEvent(const std::string& id, double hours) {
        return Events().CreateSocialEventAndGetData(id, 1, Clock::UtcNow().AddHours(hours), Clock::UtcNow());
    }
};

// The same calls go through the direct road and the other one. Both must keep the order and hold
// to one request at a time; they differ only in the cause they give for an unknown function.
TEST_F(HostedModulesTest, CallsRunOneAtATimeInOrderOnBothRoadsAndLogNoSecret) {
    std::string log;
    // Listens from before the first call, so that the search for secrets at the end covers both
    // roads and the quit.
    const Log::Listener listener([&](LogSeverity, std::string_view line) { log += line; });
    for (bool direct : {true, false}) {
        DVR::UseDirectBackendCalls().SetValue(direct);
        std::vector<std::string> order;
        const auto call = [&](
                              const char* function, std::string name, Action then = [] {}) {
            // The name is noted before then runs, so that a callback that throws still leaves its
            // mark. The name and then are copied because the answer comes after this lambda has
            // returned; order may be held by reference, since the frames run within the same pass.
            PlayfabManager::CallServer(
                function, {}, [&order, name, then](auto&) { order.push_back(name), then(); },
                [&order, name](auto& failure) { order.push_back(name + " " + EnumName(failure.FailureCause)); });
        };
        // Asked for from within the first answer, "last" goes behind the calls already waiting,
        // which gives first, second, link, last. The throw after it must not stop the calls that
        // follow.
        call("GetPlayerStateVersion", "first", [&] {
            call("GetPlayerStateVersion", "last");
            throw std::runtime_error("A careless callback");
        });
        // One whose asker has gone is still made in its turn, and answers nobody.
        auto gone = std::make_unique<Object>();
        PlayfabManager::CallServer(
            gone.get(), "GetPlayerStateVersion", {}, [&order](auto&) { order.push_back("gone"); },
            [&order](auto&) { order.push_back("gone failed"); });
        // Destroyed before any frame has run. Neither callback may add to order, so the exact list
        // below would show a "gone" or "gone failed".
        gone.reset();
        call("NoSuchFunction", "second");
        // An account link takes its turn in the same queue as the function calls. The credential
        // it carries is one of the secrets looked for in the log.
        Manager().CallPlayfabAPI<PlayGamesLinkRequest, HostedLinkResult>(
            "Link", HostedClient::LinkPlayGamesAccount, {"ann:s3cret"}, [&](auto&) { order.push_back("link"); }, {});
        RunSeconds(0.5);
        EXPECT_THAT(order, ElementsAre("first", direct ? "second Other" : "second PlayFabError", "link", "last"));
        EXPECT_THAT(TakeErrors(), SizeIs(2));
    }
    // Read once after both passes, so one pair of overlapping requests on either road is enough to
    // fail it.
    EXPECT_EQ(services.MostInFlight, 1);

    DVR::UseDirectBackendCalls().SetValue(true);
    Load();
    // Asked for just before the quit begins. Neither callback may run during the ten frames that
    // follow: an answer arriving then would find the game coming down.
    PlayfabManager::CallServer("GetPlayerStateVersion", {}, [](auto&) { FAIL(); }, [](auto&) { FAIL(); });
    FrameLoop::BeginQuit();
    RunFrames(10);
    EXPECT_THAT(log, HasSubstr("Called function while quitting"));
    // The quotes around tester limit the search to the quoted value, as the bare word could turn
    // up elsewhere. The token at the end is read from a call that was really sent, so the search
    // is for the very value that travelled.
    for (const std::string& secret : {login->Result.SessionTicket, login->Result.EntityToken, std::string("s3cret"),
                                      std::string("\"tester\""), TakeCalls().back()["tgtoken"].AsString()})
        EXPECT_FALSE(Text::Contains(log, secret)) << secret;
}

// A failure must reach the caller's callback in words, whether it comes from the answer, the
// connection or a missing login.
TEST_F(HostedModulesTest, EveryFailureReachesTheCaller) {
    // Passes no success callback. An empty text back means that no failure was reported within ten
    // frames, which none of the checks below would accept.
    const auto failureText = [] {
        std::string text;
        PlayfabManager::CallServer("GetPlayerStateVersion", {}, {},
                                   [&](auto& failure) { text = failure.FormatMessage("M", "ask"); });
        RunFrames(10);
        return text;
    };
    // A 200 whose body cannot be read counts as a failure too. The 408 is the one put down to
    // connectivity, which fits the two errors counted below for three cases.
    const std::pair<int, const char*> cases[] = {
        {200, "Other (HTTP 200 OK)"},
        {404, "Other (HTTP 404 NotFound)"},
        {408, "RequestBodyTimeout (HTTP 408 RequestTimeout) due to connectivity."},
    };
    for (const auto& [status, reason] : cases) {
        Answer("EntryPoint", status, "<html>");
        EXPECT_EQ(failureText(), std::string("[M]: Failed to ask. Reason: ") + reason);
    }
    EXPECT_THAT(TakeErrors(), SizeIs(2));
    HttpTransport::SetOffline(true);
    EXPECT_THAT(failureText(), HasSubstr("ConnectionError due to connectivity."));
    // The transport is still offline here. With neither a login nor a connection, the missing
    // login is the reason given.
    HostedClient::ForgetAllCredentials();
    EXPECT_THAT(failureText(), HasSubstr("NotLoggedIn"));
}

// However the start goes, the loading callbacks must run exactly once: no run would leave the
// player at the loading screen, and a second would repeat the work. Whether the player then counts
// as logged in and loaded is checked apart from that.
TEST_F(HostedModulesTest, LoadingEndsOnceWhateverHappens) {
    EXPECT_EQ(Load(), 1) << "A new player";
    EXPECT_TRUE(Manager().IsLoggedInAndLoaded);
    // A new player has nothing to fetch, so the first load calls no cloud function, while the
    // returning player's load below makes one.
    EXPECT_THAT(TakeCalls(), IsEmpty());

    LogIn();
    // A login step that throws is logged and passed over. It must neither hold up the loading nor
    // keep the player from counting as logged in.
    Manager().SetLoginCallback([] { throw std::runtime_error("A broken step"); });
    EXPECT_EQ(Load(), 1) << "A returning player";
    EXPECT_TRUE(Manager().IsLoggedInAndLoaded);
    EXPECT_THAT(TakeCalls(), SizeIs(1));
    EXPECT_EQ(Manager().CacheModule->GetDisplayName(PlayerId()), "Player 7");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("A broken step")));

    // A failed sync still ends the loading, so that the player can go on, but leaves the player
    // not logged in and loaded.
    EXPECT_EQ(Load(false), 1) << "A failed sync";
    EXPECT_FALSE(Manager().IsLoggedInAndLoaded);
    Answer("EntryPoint", 200, "<html>");
    EXPECT_EQ(Load(), 1) << "An unreadable answer";
    EXPECT_FALSE(Manager().IsLoggedInAndLoaded);
    TakeErrors();
    // Four loads within one day still make a single day played.
    EXPECT_EQ(Player().DaysPlayedCount(), 1);
}

// Records eight kinds of change, has one upload refused, and checks what is called, in which
// order, and what is left to send again.
TEST_F(HostedModulesTest, TheOlderRoadUploadsInBatchesAndRecordsAFailedOneAgain) {
    UseOlderRoad();
    using enum GameRecordType;
    const std::vector kinds = {UpdateLives,     UpdateCoins, UpdateInventory,   UpdateStars,
                               UpdateWinStreak, UpdateScore, UpdateChatEnabled, UpdateUnlimitedLivesTimer};
    std::ranges::for_each(kinds, PlayerDataRecords::Record);
    // Only requests that mention winStreak are refused, so one batch fails while the other calls
    // go through.
    Answer("EntryPoint", 500, "{}", "winStreak");
    for (int request = 0; request < 3; ++request) {
        // Each request starts the wait afresh. After three of them, 4.5 seconds have passed with
        // nothing sent; the calls go out between 1.5 and 2.5 seconds after the last.
        Manager().InventoryModule->DebouncedSendInventoryChanges({}, true);
        RunSeconds(1.5);
    }
    EXPECT_THAT(TakeCalls(), IsEmpty());
    RunSeconds(1);

    std::vector<std::string> calls;
    for (const Json& call : TakeCalls())
        calls.push_back(fmt::format("{} {}", call["func"].AsString(), call["data"].Size()));
    // Eight recorded kinds become two batches of values, ten and then two, behind the version
    // check and the score, which has a call of its own.
    EXPECT_THAT(calls,
                ElementsAre("GetPlayerStateVersion 0", "UpdateScore 0", "UpdatePlayerData 10", "UpdatePlayerData 2"));
    // The refused batch of ten leaves the first seven kinds recorded again, in their old order.
    // The last kind went up with the batch of two and is gone from the list.
    EXPECT_EQ(Player().RecordData.Records, std::vector(kinds.begin(), kinds.end() - 1));
    TakeErrors();
}

// Two uploads are asked for at once, one by an object that goes away and one for Forever. Only the
// second may be answered.
TEST_F(HostedModulesTest, TheOlderRoadAnswersOnlyTheUploadsWhoseAskerIsStillThere) {
    UseOlderRoad();
    PlayerDataRecords::Record(GameRecordType::UpdateCoins);
    std::vector<std::string> answers;
    auto gone = std::make_unique<Object>();
    Manager().InventoryModule->SendCurrentInventoryChanges(gone.get(), [&](bool) { answers.push_back("gone"); });
    Manager().InventoryModule->SendCurrentInventoryChanges(
        Forever, [&](bool sent) { answers.push_back(sent ? "sent" : "failed"); }, true);
    // Gone before any frame has run, so its callback must stay silent however the upload ends.
    gone.reset();
    RunSeconds(2);
    EXPECT_THAT(answers, ElementsAre("sent"));
}

// A state whose file was lost waits for the services' copy, which only the newer road's exchange takes. On the older
// road its login ends the wait, or the features' claims would be held for good; a start that fails to log in keeps
// waiting, and on the newer road the login leaves the wait to the exchange.
TEST_F(HostedModulesTest, TheOlderRoadsLoginEndsTheWaitsForTheServicesCopies) {
    // The newer road goes first because UseOlderRoad turns the flag off for the rest of the test.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "the older road" : "the newer road");
        if (older) UseOlderRoad();
        Player().AwaitServicesCopy("SeasonPass", Clock::UtcNow());
        Player().AwaitServicesCopy("SoloEvent", Clock::UtcNow());
        // A load whose sync failed: it leaves the wait standing on both roads. Only the next load,
        // with a login that worked, tells the roads apart.
        Load(false);
        EXPECT_TRUE(Player().AwaitsServicesCopySince("SeasonPass")) << "no login";
        Load();
        EXPECT_EQ(Player().AwaitsServicesCopySince("SeasonPass").has_value(), !older);
        EXPECT_EQ(Player().AwaitsServicesCopySince("SoloEvent").has_value(), !older);
        // On the newer road the waits are still there after the login. They are cleared by hand so
        // that the second pass checks only the waits it sets up.
        Player().AwaitingServicesCopy.reset();
    }
    TakeErrors();
    TakeWarnings();
}

// What the older road sent from one device must replace the values of another, and values that
// cannot be read must change nothing there.
TEST_F(HostedModulesTest, TheOlderRoadRestoresASecondDevice) {
    UseOlderRoad();
    Player().SetLevel(12);
    Player().SetCoins(340);
    Player().SetInventoryCount("magnet", 2);
    const DateTime until = Player().UnlimitedLivesTimer = Clock::UtcNow().AddHours(1);
    using enum GameRecordType;
    for (auto kind : {UpdateScore, UpdateInventory, UpdateUnlimitedLivesTimer})
        PlayerDataRecords::Record(kind);
    Load();

    // A session under another device name, together with a blank player and account, plays the
    // second device.
    Await(backend->InitiateSessionWithStatusAsync({PlayerId(), "tablet"}));
    PfdSaveGame::Instance->Replace(std::make_shared<PlayerState>());
    PfdSaveGame::Instance->Replace(std::make_shared<AccountState>());
    // The tablet has coins of its own. They must give way to the 340 on the services, neither
    // added to them nor kept because they are more.
    Player().SetCoins(2000);
    LogIn();
    Load();
    EXPECT_EQ(Player().Level(), 12);
    EXPECT_EQ(Player().Coins(), 340);
    EXPECT_EQ(Player().GetBonusInventoryCount("magnet"), 2);
    EXPECT_EQ(Player().UnlimitedLivesTimer, until);
    EXPECT_EQ(PfdSaveGame::Get<AccountState>().DisplayName(), "Player 7");

    // Only the stars can be used here: three errors are logged, level, boosters and timer keep
    // what was restored above, and the stars still become 5. One bad value must not cost the good
    // ones beside it.
    const PlayerDataMap rubbish = {
        {"score", "x"}, {"unlimitedLivesTimer", ""}, {"BonusInventory", "{"}, {"stars", "5"}};
    Manager().InventoryModule->PreloadData(rubbish);
    Manager().CacheModule->LoadUserData(rubbish);
    EXPECT_THAT(TakeErrors(), SizeIs(3));
    EXPECT_EQ(Player().Level(), 12);
    EXPECT_EQ(Player().GetBonusInventoryCount("magnet"), 2);
    EXPECT_EQ(Player().UnlimitedLivesTimer, until);
    EXPECT_EQ(Player().Stars, 5);
}

// Each row restores one set of stored values. Values beyond what play can reach are refused and
// leave the player as before, while the last row, with ordinary values, must be taken whole.
TEST_F(HostedModulesTest, TheOlderRoadRefusesWhatNoPlayReachesAsEveryOtherReaderDoes) {
    UseOlderRoad();
    // The unlimited timers are stored as the text of a binary date, whereas LivesTimer is stored
    // as a readable date. The rows below keep to the form of each, so that they are refused for
    // their size and not for their form.
    const std::string farAhead = Text::ToString(DateTime::TryParseUtc("9999-01-01T00:00:00Z")->ToBinary());
    struct Case {
        const char* what;
        PlayerDataMap data;
        bool taken;
    };
    const Case cases[] = {
        {"an inventory of null", {{"BonusInventory", "null"}}, false},
        {"an inventory that is a list", {{"BonusInventory", "[]"}}, false},
        {"an inventory that is a number", {{"BonusInventory", "7"}}, false},
        {"boosters past any count", {{"BonusInventory", R"({"magnet": 2000000000})"}}, false},
        {"boosters below none", {{"BonusInventory", R"({"magnet": -5})"}}, false},
        {"lives past any count", {{"Lives", "2000000000"}}, false},
        {"lives below none", {{"Lives", "-1"}}, false},
        {"coins past any count", {{"Coins", "2000000000"}}, false},
        {"coins below none", {{"Coins", "-50"}}, false},
        {"unlimited lives until 9999", {{"unlimitedLivesTimer", farAhead}}, false},
        {"unlimited boosters until 9999", {{"unlimitedBonusChronoTimer", farAhead}}, false},
        {"stars past any count", {{"stars", "2000000000"}}, false},
        {"a win streak below none", {{"winStreak", "-3"}}, false},
        {"a team score past any count", {{"pendingWeeklyScore", "2000000000"}}, false},
        {"the next life in 9999", {{"LivesTimer", "9999-01-01T00:00:00Z"}}, false},
        {"what play reaches",
         {{"BonusInventory", R"({"magnet": 7})"}, {"Lives", "3"}, {"Coins", "120"}, {"stars", "40"}, {"winStreak", "2"},
          {"unlimitedLivesTimer", Text::ToString(Clock::UtcNow().AddHours(2).ToBinary())},
          {"LivesTimer", Clock::UtcNow().AddMinutes(10).ToString()}},
         true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row starts from values that differ from those of the row that is taken: 2 magnets
        // against 7, 5 lives against 3, 100 coins against 120. So what an earlier row left cannot
        // pass for a result of this one.
        Player().SetInventoryCount("magnet", 2);
        Player().SetLives(5);
        Player().SetCoins(100);
        Player().Stars = 9;
        Player().WinStreak = 1;
        PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore = 30;
        Player().UnlimitedLivesTimer = Player().UnlimitedBonusChronoTimer = Player().LivesTimer = Clock::UtcNow();
        // A copy of the player's data holds the inventory whole.
        PlayerDataMap data = row.data;
        // Adds the two magnets only where the row brings no inventory: try_emplace leaves an
        // existing entry alone. Without it, a row about coins would lack the inventory altogether.
        data.try_emplace("BonusInventory", R"({"magnet": 2})");
        PlayerDataRecords::RestoreInventory(data);
        PlayerDataRecords::RestoreProgress(data);
        // Worked out after the restore and checked for every row. A timer for the year 9999 may
        // not get past these limits, however the restore deals with it.
        const DateTime latest = Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays);
        EXPECT_LE(Player().UnlimitedLivesTimer, latest);
        EXPECT_LE(Player().UnlimitedBonusChronoTimer, latest);
        // The added minute leaves room around one life's regeneration time for the clock moving
        // between the restore and the check.
        EXPECT_LE(Player().LivesTimer, Clock::UtcNow().AddSeconds(IApp::Settings().SecondsPerLiveRegen).AddMinutes(1))
            << "no wait for a life longer than one life's";
        if (row.taken) {
            EXPECT_EQ(Player().GetBonusInventoryCount("magnet"), 7);
            EXPECT_EQ(Player().Lives(), 3);
            EXPECT_EQ(Player().Coins(), 120);
            EXPECT_EQ(Player().Stars, 40);
            EXPECT_EQ(Player().WinStreak, 2);
            // Two hours were stored here and ten minutes for the next life. The checks ask for
            // more than one hour and more than five minutes, so that the time the test takes does
            // not matter.
            EXPECT_GT(Player().UnlimitedLivesTimer, Clock::UtcNow().AddHours(1));
            EXPECT_GT(Player().LivesTimer, Clock::UtcNow().AddMinutes(5));
            EXPECT_THAT(TakeErrors(), IsEmpty());
        } else {
            EXPECT_EQ(Player().GetBonusInventoryCount("magnet"), 2);
            EXPECT_EQ(Player().Lives(), 5);
            EXPECT_EQ(Player().Coins(), 100);
            EXPECT_EQ(Player().Stars, 9);
            EXPECT_EQ(Player().WinStreak, 1);
            EXPECT_EQ(PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore, 30);
            // Drained for each row, or the row that is taken, which must log no error, would find
            // those of the refused rows before it.
            TakeErrors();
        }
    }
    TakeWarnings();
}

// Claims two slots of a chain offer on one device and expects the other device to arrive at the
// same place in the chain.
TEST_F(HostedModulesTest, TheOlderRoadCarriesAFeaturesStateAsItsSnapshot) {
    UseOlderRoad();
    // Sets the date, so that the offer built for the second device begins from the same clock as
    // the one played.
    Clock::Set(DateTime::Utc(2025, 6, 17, 10));
    // Puts a newly made offer into the save and hands back the same object, so that the test can
    // go on reading the state that the save uses.
    const auto build = [] {
        auto state = std::make_shared<ChainOffersState>();
        ChainOffersStateProvider::CreateNewEventState(*state, *ChainOffersProxy::GetConfigObject());
        PfdSaveGame::Instance->Replace(state);
        return state;
    };
    const auto played = build();
    played->ClaimRewardFromSlot(played->GetCurrentSlot());
    played->ClaimRewardFromSlot(played->GetCurrentSlot());
    PlayerDataRecords::Record(GameRecordType::UpdateChainOffersState);
    Load();

    Await(backend->InitiateSessionWithStatusAsync({PlayerId(), "tablet"}));
    PfdSaveGame::Instance->Replace(std::make_shared<PlayerState>());
    // The tablet's own offer, still at its first slot. The checks below read this object, so they
    // hold only if the restore fills in the state already in the save instead of putting another
    // in its place.
    const auto fresh = build();
    LogIn();
    Load();
    // Slots count from 0: after claims on slots 0 and 1, slot 2 is the current one and can be
    // claimed, while slot 0 cannot be claimed again.
    EXPECT_EQ(fresh->CurrentSlotIndex, 2);
    EXPECT_EQ(fresh->NumberOfSlotsClaimed, 2);
    EXPECT_TRUE(fresh->Slots[2]->IsClaimable());
    EXPECT_FALSE(fresh->Slots[0]->IsClaimable());
    TakeWarnings();
}

// Sends a whole battle royale state, the daily rewards and two separate tournament values, and
// expects all of them back on a blank device.
TEST_F(HostedModulesTest, TheOlderRoadCarriesFeaturesStatesInFormsAndUnderKeysOfTheirOwn) {
    UseOlderRoad();
    const auto royale = std::make_shared<BattleRoyaleState>();
    royale->TotalEventsPlayed = 4;
    royale->LastResult = BattleRoyaleState::Result::Won;
    royale->EventEndTime = DateTime::Utc(2027, 1, 5);
    PfdSaveGame::Instance->Replace(royale);
    const auto daily = std::make_shared<DailyRewardsState>();
    daily->CurrentDayToClaim = 5;
    daily->SetClaimed(1, 4, true);
    PfdSaveGame::Instance->Replace(daily);
    const auto tournament = std::make_shared<StarTournamentState>();
    // The tournament's rank and tier are recorded as two kinds of their own, unlike the two
    // features above, which have one kind each.
    tournament->LastTournamentRank = 3;
    tournament->LastTournamentDifficultyTiers = 2;
    PfdSaveGame::Instance->Replace(tournament);
    using enum GameRecordType;
    for (GameRecordType kind :
         {UpdateBattleRoyaleState, UpdateDailyRewards, LastTournamentRank, LastTournamentDifficultyTiers})
        PlayerDataRecords::Record(kind);
    Load();

    Await(backend->InitiateSessionWithStatusAsync({PlayerId(), "tablet"}));
    // Every state checked below is replaced by a blank one first, so that a value found there can
    // only have come down from the services.
    PfdSaveGame::Instance->Replace(std::make_shared<PlayerState>());
    PfdSaveGame::Instance->Replace(std::make_shared<BattleRoyaleState>());
    PfdSaveGame::Instance->Replace(std::make_shared<DailyRewardsState>());
    PfdSaveGame::Instance->Replace(std::make_shared<StarTournamentState>());
    LogIn();
    Load();
    const BattleRoyaleState& arrived = PfdSaveGame::Get<BattleRoyaleState>();
    EXPECT_EQ(arrived.TotalEventsPlayed, 4);
    EXPECT_EQ(arrived.LastResult, BattleRoyaleState::Result::Won);
    EXPECT_EQ(arrived.EventEndTime, DateTime::Utc(2027, 1, 5));
    EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().CurrentDayToClaim, 5);
    EXPECT_TRUE(PfdSaveGame::Get<DailyRewardsState>().IsRewardClaimed(1, 4));
    EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().LastTournamentRank, 3);
    EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().LastTournamentDifficultyTiers, 2);
    TakeWarnings();
}

// One gift can be paid and the other has a type that nobody knows. The claim must still finish
// once, pay the good gift and log the other.
TEST_F(HostedModulesTest, APendingRewardIsPaidOnceEvenIfItsChestCannotBeShown) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    // There is no reward type by this name. It must not keep the coins beside it from being paid
    // or leave the claim open.
    services.Operate().AddPendingReward(PlayerId(), "Unicorn", 1, "What?");
    LogIn();
    Load();
    ASSERT_TRUE(Manager().RewardsModule->HasReward());
    int completions = 0;
    Manager().RewardsModule->ClaimRewards([&] { ++completions; });
    RunSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(TakeErrors(), Contains("Invalid pending reward type: Unicorn"));

    // Opened again from the disk: the coins are found there, so they were saved and did not live
    // in memory alone. The player began with none, so 250 also means paid once.
    OpenSave();
    Load();
    EXPECT_EQ(Player().Coins(), 250);
    EXPECT_FALSE(Manager().RewardsModule->HasReward());
}

// Follows one gift through a lost acknowledgement. It is handed out a second time but paid once,
// and its id is kept until the services have both the acknowledgement and the progress that holds
// the payment.
TEST_F(HostedModulesTest, AGiftIsStruckOffOnlyOncePaidAndNeverPaidTwice) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    // A whole start of the game and one claim. Gives whether a gift was on offer before the claim,
    // since a gift already paid may still be offered.
    const auto claim = [&] {
        LogIn();
        Load();
        const bool offered = Manager().RewardsModule->HasReward();
        int completions = 0;
        Manager().RewardsModule->ClaimRewards([&] { ++completions; });
        RunSeconds(1);
        EXPECT_EQ(completions, 1);
        return offered;
    };
    // Counts the gifts not yet struck off, read from the services' own database and not from what
    // the game believes.
    const auto handedOut = [&] {
        server::Database db(services.DataFolder());
        return int(db.Row("SELECT count(*) AS n FROM rewards WHERE claimed = 0")["n"].AsInt64());
    };

    // Paid and on the disk, but the services never hear it.
    Answer("EntryPoint", 200, "{}", "AcknowledgePendingRewards");
    EXPECT_TRUE(claim());
    EXPECT_EQ(Player().Coins(), 250);
    EXPECT_EQ(handedOut(), 1) << "not struck off unheard";
    services.Intercept = {};

    // The payment's record has to come back from the disk along with the coins. Without it, the
    // gift handed out again below would be paid again.
    OpenSave();
    EXPECT_TRUE(claim()) << "handed out again";
    EXPECT_EQ(Player().Coins(), 250) << "and not paid again";
    EXPECT_EQ(handedOut(), 0) << "the claim that finds it paid acknowledges it";
    claim();
    EXPECT_THAT(Player().GrantedServerRewards, SizeIs(1)) << "kept while the progress that holds it has not gone up";
    // Sends the progress, and the gift's id with it. Only the claim after this one may let the id
    // go: dropped sooner, nothing in the stored progress would tell that the gift was paid.
    ASSERT_TRUE(Await(sync->SynchronizeStatesInTurnAsync(StateConflictResolutionPolicy::Ignore, false, true)).IsSuccess);
    claim();
    EXPECT_THAT(Player().GrantedServerRewards, IsEmpty()) << "an id struck off on the services is not kept";
    EXPECT_EQ(Player().Coins(), 250);
    TakeErrors();
}

// This device keeps a gift that was handed out and never opened. Each row gives the gift another
// fate on a second device and names the coins that this one still owes the player.
TEST_F(HostedModulesTest, AGiftKeptOnOneDeviceIsNotPaidThereOnceAnotherDeviceHasPaidIt) {
    // Claims for as long as a gift is offered, as a visit to the home screen does. The limit of
    // five turns an offer that never ends into a failed check instead of an endless loop.
    const auto claim = [&] {
        LogIn();
        Load();
        int completions = 0;
        while (Manager().RewardsModule->HasReward() && completions < 5) {
            Manager().RewardsModule->ClaimRewards([&] { ++completions; });
            RunSeconds(1);
        }
        EXPECT_LT(completions, 5) << "the visit home ends";
    };
    // Takes the oldest gift as the services store it, which is the form in which a device keeps
    // one that it has not paid.
    const auto firstGift = [&] {
        server::Database db(services.DataFolder());
        return Json::Parse(db.Row("SELECT document FROM rewards ORDER BY serial")["document"].AsString());
    };
    // Answers only the requests for pending gifts, with every one not struck off. For the rest it
    // gives no value, which lets them go on to the services.
    const auto olderServices = [this](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
        if (request.Content.find("ClaimPendingRewards") == std::string::npos) return {};
        server::Database db(services.DataFolder());
        Json handedOut = Json::Array();
        for (const Json& row : db.Rows("SELECT document FROM rewards WHERE claimed = 0 ORDER BY serial", {}))
            handedOut.Add(Json::Parse(row["document"].AsString()));
        return HttpResponseMessage{.StatusCode = 200, .Content = handedOut.Dump()};
    };
    // Holds every stored gift for a device called another, dated the given number of days back.
    // The rows use 0 for a hold that still stands and 8 for one that has lapsed.
    const auto handedTo = [&](int daysAgo) {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            db.Run("INSERT OR REPLACE INTO reward_holds SELECT player, json_extract(document, '$.Id'), 'another', ? "
                   "FROM rewards",
                   {Clock::UtcNow().AddDays(-daysAgo).ToUnixSeconds()});
        });
    };
    struct Case {
        const char* other;
        // What the other device did with the gift that this one keeps, and what this one is owed for it.
        std::function<void()> run;
        int owed;
    };
    const Case cases[] = {
        {"paid it and was heard", [&] { claim(); }, 0},
        {"paid it, was heard, and a later gift since", [&] {
             claim();
             services.Operate().AddPendingReward(PlayerId(), "coin", 100, "Again");
             claim();
         }, 0},
        {"paid it unheard", [&] {
             // The empty answer takes the place of the services' own, so the gift is paid in the
             // save but not struck off in the database.
             Answer("EntryPoint", 200, "{}", "AcknowledgePendingRewards");
             claim();
             services.Intercept = {};
         }, 0},
        {"never had it", [] {}, 250},
        // Services that hand gifts out until they hear of them, but know nothing of those kept: their answer leaves
        // the paid one out and says nothing of it.
        {"paid it and was heard, with services that are not told what is kept", [&] {
             claim();
             services.Intercept = olderServices;
         }, 0},
        {"paid it, and a later gift waits, with services that are not told what is kept", [&] {
             // This pays the 250 before the coins are counted. The 100 added afterwards is then
             // the only gift to pay, so 100 is owed and not 350.
             claim();
             services.Operate().AddPendingReward(PlayerId(), "coin", 100, "Again");
             services.Intercept = olderServices;
         }, 100},
        {"never had it, with services that are not told what is kept", [&] { services.Intercept = olderServices; },
         250},
        // Another device had it handed out and paid it offline, before it could say so: held for that one, it is
        // not paid here; should that device vanish, it is paid here once the hold lapses.
        {"had it handed out and paid it unheard", [&] { handedTo(0); }, 0},
        {"had it handed out and vanished a week ago", [&] { handedTo(8); }, 250},
        {"never had it, and the operator took it back", [&] {
             server::Database db(services.DataFolder());
             db.Transaction([&] { db.Run("DELETE FROM rewards"); });
         }, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.other);
        services.Intercept = {};
        // Closed before its folder is removed, so that the old save cannot write into the new one.
        // With the gifts deleted as well, each row starts from an empty save and a single gift.
        PfdSaveGame::Close();
        std::filesystem::remove_all(SaveFolder());
        {
            server::Database db(services.DataFolder());
            db.Transaction([&] { db.Run("DELETE FROM rewards"); });
        }
        OpenSave();
        services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
        // Read before the row runs, because the last row deletes the gift and would leave nothing
        // to read.
        const Json kept = firstGift();
        // The other device's play, with this device's states downloaded after it.
        row.run();
        // Counted after the other device's play, whose payments go into this same wallet. What is
        // gained from here on was paid by this device.
        const int coins = Player().Coins();
        // This device had the gift handed out, and quit with its chest unopened.
        Player().UngrantedServerRewards = {kept};
        // The list was set directly, so the state has to be marked by hand for the next save to
        // take it.
        PfdSaveGame::SetDirty<PlayerState>();
        claim();
        EXPECT_EQ(Player().Coins() - coins, row.owed);
        EXPECT_THAT(Player().UngrantedServerRewards, IsEmpty());
        // A second start, since a gift paid wrongly could also come with the next login, after the
        // list of kept gifts has been emptied.
        claim();
        EXPECT_EQ(Player().Coins() - coins, row.owed) << "and nothing more at the next start";
    }
    services.Intercept = {};
    TakeErrors();
    TakeWarnings();
}

/// The player's other device had the gift handed out: this one shows no gift for it (no badge, no chest with nothing
/// in it), finds nothing handed to it when the player claims anyway, and pays nothing, with nothing amiss in its log.
TEST_F(HostedModulesTest, AGiftHeldForAnotherDeviceIsNotPaidHereAndNothingIsAmiss) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            // Writes the hold as a claim by the other device would leave it: the gift is not
            // struck off, yet it belongs to another for now.
            db.Run("INSERT INTO reward_holds SELECT player, json_extract(document, '$.Id'), 'another', ? FROM rewards",
                   {Clock::UtcNow().ToUnixSeconds()});
        });
    }
    LogIn();
    Load();
    const int coins = Player().Coins();
    EXPECT_FALSE(Manager().RewardsModule->HasReward()) << "the gift held for the other device is not shown here";
    bool done = false;
    Manager().RewardsModule->ClaimRewards([&] { done = true; });
    RunUntil([&] { return done; });
    EXPECT_EQ(Player().Coins(), coins);
    EXPECT_THAT(Player().UngrantedServerRewards, IsEmpty());
    EXPECT_THAT(TakeWarnings(), IsEmpty());
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // The other device never came back for it: once its hold lapses, the gift shows here and is paid here.
    Clock::Set(Clock::UtcNow().AddDays(8));
    // Login and load are done again so that the services are asked at the new date, when the hold
    // of eight days ago no longer counts.
    LogIn();
    Load();
    ASSERT_TRUE(Manager().RewardsModule->HasReward());
    done = false;
    Manager().RewardsModule->ClaimRewards([&] { done = true; });
    RunUntil([&] { return done; });
    EXPECT_EQ(Player().Coins(), coins + 250);
    TakeErrors(); // the chest, with no screens to show it on
}

/// A gift held for this device, as one handed out here whose acknowledgement was lost with the save that kept it,
/// shows here, and is paid here once.
TEST_F(HostedModulesTest, AGiftHeldForThisDeviceShowsHereAndIsPaidOnce) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            // The hold carries this device's own identifier, which is the only difference from a
            // gift held for another and must be enough for it to be shown.
            db.Run("INSERT INTO reward_holds SELECT player, json_extract(document, '$.Id'), ?, ? FROM rewards",
                   {ApplicationInfo::DeviceUniqueIdentifier(), Clock::UtcNow().ToUnixSeconds()});
        });
    }
    LogIn();
    Load();
    // Counted after the load and before the claim, so that the 250 can only come from the claim
    // itself.
    const int coins = Player().Coins();
    ASSERT_TRUE(Manager().RewardsModule->HasReward());
    bool done = false;
    Manager().RewardsModule->ClaimRewards([&] { done = true; });
    RunUntil([&] { return done; });
    EXPECT_EQ(Player().Coins(), coins + 250);
    LogIn();
    Load();
    EXPECT_FALSE(Manager().RewardsModule->HasReward());
    TakeErrors(); // the chest, with no screens to show it on
}

/// A claim names the device that makes it, so that the gift handed out is held for this device alone until it says it
/// has it: with the acknowledgement lost, the hold stands, and it is this device's.
TEST_F(HostedModulesTest, AClaimHoldsTheGiftForTheDeviceThatMadeIt) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    LogIn();
    Load();
    // Only the acknowledgement is refused. The claim before it still reaches the services, which
    // write the hold that is read at the end.
    Answer("EntryPoint", 500, "{}", "AcknowledgePendingRewards");
    bool done = false;
    Manager().RewardsModule->ClaimRewards([&] { done = true; });
    RunUntil([&] { return done; });
    // The claim may report that it is done before the acknowledgement has been answered, so a
    // second more is run before the database is read.
    RunSeconds(1);
    services.Intercept = {};
    server::Database db(services.DataFolder());
    EXPECT_EQ(db.Row("SELECT device FROM reward_holds")["device"].StringOr(), Device::UniqueId());
    TakeErrors();
    TakeWarnings();
}

/// A gift that the phone paid, and whose payment came down here with the phone's state before the services heard of
/// it, is held for the phone: this device does not pay it, and lets its id go only once the services have heard that it
/// was paid, so that the phone, taking this device's state later, does not find it owed and pay it again.
TEST_F(HostedModulesTest, AGiftPaidOnAnotherDeviceWhoseStateCameDownIsHeardOfBeforeItsIdGoes) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    // Gives 0 while the gift is still open and 1 once it is struck off. The database is opened for
    // each question, so the answer is the present one.
    const auto claimed = [&] {
        server::Database db(services.DataFolder());
        return db.Row("SELECT claimed FROM rewards")["claimed"].AsInt();
    };
    std::string id;
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            // The id lies inside the stored document, so the document has to be parsed before the
            // id can be marked as paid below.
            id = Json::Parse(db.Row("SELECT document FROM rewards")["document"].AsString())["Id"].AsString();
            db.Run("INSERT INTO reward_holds SELECT player, json_extract(document, '$.Id'), 'another', ? FROM rewards",
                   {Clock::UtcNow().ToUnixSeconds()});
        });
    }
    const auto claim = [&] {
        LogIn();
        Load();
        bool done = false;
        Manager().RewardsModule->ClaimRewards([&] { done = true; });
        RunUntil([&] { return done; });
        // Leaves time for the acknowledgement to go out and be answered after the claim itself has
        // ended.
        RunSeconds(1);
    };
    // Only the id is set and no coins are added. The wallet noted below must therefore stay
    // unchanged through both claims, whatever happens to the id.
    Player().GrantedServerRewards = {id};
    PfdSaveGame::SetDirty<PlayerState>();
    const int coins = Player().Coins();

    // The first claim tries to report the payment and is refused. The id must stay, as it is all
    // that this device has to tell the services about it with the next claim.
    Answer("EntryPoint", 500, "{}", "AcknowledgePendingRewards");
    claim();
    services.Intercept = {};
    EXPECT_THAT(Player().GrantedServerRewards, ElementsAre(id)) << "kept while the services have not heard";
    EXPECT_EQ(claimed(), 0);
    claim();
    EXPECT_THAT(Player().GrantedServerRewards, IsEmpty());
    EXPECT_EQ(claimed(), 1) << "struck off, so the phone is not handed it again";
    EXPECT_EQ(Player().Coins(), coins) << "and nothing paid here";
    TakeErrors();
    TakeWarnings();
}

/// The player, asked which progress to keep, takes the other device's: a gift paid here, acknowledged, and not yet sent
/// went with this device's wallet, and the services hand it out no more. The next start of the game scene pays it on
/// the progress kept, once, and sends it; one that went up, or that the other device paid, is not paid again.
TEST_F(HostedModulesTest, AGiftPaidHereAndNotSentIsPaidOnceOnTheOtherDevicesProgressWhenThePlayerKeepsIt) {
    using Policy = StateConflictResolutionPolicy;
    // Gives the progress as the services hold it, which is what another device would take. Where
    // there is no row yet it gives a null document.
    const auto stored = [&] {
        server::Database db(services.DataFolder());
        Json row;
        db.Transaction([&] { row = db.Row("SELECT document FROM states WHERE key = 'Main'"); });
        return Json::Parse(row["document"].StringOr("null"));
    };
    const auto exchange = [&](Policy policy) {
        return Await(sync->SynchronizeStatesInTurnAsync(policy, false, true));
    };
    const auto claim = [&] {
        bool done = false;
        Manager().RewardsModule->ClaimRewards([&] { done = true; });
        RunUntil([&] { return done; });
        RunSeconds(1);
    };
    const auto handedOut = [&] {
        server::Database db(services.DataFolder());
        return int(db.Row("SELECT count(*) AS n FROM rewards WHERE claimed = 0")["n"].AsInt64());
    };
    // One way for a gift to have been paid before the player chose the tablet's progress.
    struct Row {
        const char* What;
        /// Pays the gift, on this device or the other, with the tablet's copy of the progress that the player keeps.
        std::function<void(int coins)> Play;
        // The coins that the next start has to pay on the kept progress: 250 where the tablet's
        // wallet lacks the gift, 0 where it already holds it.
        int Owed;
    };
    const Row rows[] = {
        {"paid here and not sent",
         [&](int coins) {
             // The tablet plays a level first, so that this device's exchange finds it and sends nothing.
             Json tablets = stored();
             tablets.Set("Score", tablets["Score"].AsInt() + 1);
             // The tablet's copy is newer and was sent first, so the claim below cannot send this
             // device's wallet over it. That is how the payment stays here alone.
             EXPECT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
             claim();
             EXPECT_EQ(Player().Coins(), coins + 250);
             EXPECT_EQ(stored()["Coins"].AsInt(), coins) << "not sent before the choice";
         },
         250},
        {"paid here and sent",
         [&](int coins) {
             claim();
             // Waits for the upload that follows the payment. The tablet's copy made below must
             // already hold the 250, or the row would play a gift that was never sent.
             EXPECT_TRUE(RunUntil([&] { return stored()["Coins"].AsInt() == coins + 250; }, 10)) << "it went up";
             // The tablet took it, heard since that the gift is struck off, and let its id go.
             Json tablets = stored();
             tablets.Set("Score", tablets["Score"].AsInt() + 1);
             tablets.Set("GrantedServerRewards", Json::Array());
             EXPECT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
         },
         0},
        {"paid here, its coins sent by the older road",
         [&](int coins) {
             UseOlderRoad();
             claim();
             // Sends the coins and nothing else, so the services learn the new total without
             // learning which gift it came from.
             PlayerDataRecords::Send({GameRecordType::UpdateCoins});
             RunSeconds(2);
             {
                 server::Database db(services.DataFolder());
                 const Json row = db.Row("SELECT value FROM player_data WHERE key = 'Coins'");
                 EXPECT_EQ(row["value"].StringOr(), std::to_string(coins + 250)) << "the coins went up";
             }
             // Back on the newer road with a new sync service, since the rest of this row and the
             // rows after it exchange whole states.
             DVR::UseNewStateSync().SetValue(true);
             sync = std::make_shared<StateSyncService>(backend, session);
             // The tablet began on the older road: its copy holds the coins and no id.
             Json tablets = stored();
             tablets.Set("Score", tablets["Score"].AsInt() + 1);
             tablets.Set("Coins", coins + 250);
             tablets.Set("GrantedServerRewards", Json::Array());
             EXPECT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
         },
         0},
        {"paid here, and its id asked about again before it went up",
         [&](int coins) {
             // Refuses every upload of the progress while the gift is claimed, so the payment and
             // its id are kept here unsent through both claims.
             Answer("SetPlayerState", 400, R"({"Error": "Refused", "Code": "InvalidParams"})");
             claim();
             // A claim with nothing handed out hears that the gift is struck off.
             claim();
             services.Intercept = {};
             // The upload goes through at last and must still carry the gift, although the
             // services have already said that it is struck off.
             ASSERT_TRUE(exchange(Policy::Ignore).IsSuccess);
             EXPECT_EQ(stored()["Coins"].AsInt(), coins + 250);
         },
         0},
        {"paid on the other device",
         [&](int coins) {
             server::Database db(services.DataFolder());
             std::string id;
             db.Transaction([&] {
                 id = Json::Parse(db.Row("SELECT document FROM rewards WHERE claimed = 0")["document"].AsString())["Id"]
                          .AsString();
                 // Strikes the gift off before this device claims, so the services have nothing to
                 // hand out here. The coins and the id come with the tablet's progress alone.
                 db.Run("UPDATE rewards SET claimed = 1");
             });
             Json tablets = stored();
             tablets.Set("Score", tablets["Score"].AsInt() + 1);
             tablets.Set("Coins", coins + 250);
             tablets.Set("GrantedServerRewards", Json::Array({Json(id)}));
             EXPECT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
             claim();
             EXPECT_EQ(Player().Coins(), coins) << "nothing handed out here";
         },
         0},
    };
    // As a start does: its exchange, and then claims go up as they are paid.
    const auto start = [&] {
        LogIn();
        Load();
        // A conflict is answered with Download, as a player does who keeps the other device's
        // progress. Without a conflict the first exchange is all there is.
        if (exchange(Policy::Flag).ConflictResolutionNeeded) ASSERT_TRUE(exchange(Policy::Download).IsSuccess);
        sync->SetInitSyncResult({.IsSuccess = true});
    };
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        // Sends what the row before left behind, so that this device and the services agree on the
        // wallet before its coins are noted.
        ASSERT_TRUE(exchange(Policy::Ignore).IsSuccess);
        const int coins = Player().Coins();
        services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
        row.Play(coins);
        EXPECT_EQ(handedOut(), 0) << "struck off on the services";

        // The next start finds the tablet's progress, and the player keeps it.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        OpenSave();
        start();
        // With 250 owed, the wallet is back at the coins it had before the gift; with 0 owed, it
        // already holds them. Either way the payment below must end at the same total.
        EXPECT_EQ(Player().Coins(), coins + 250 - row.Owed) << "the tablet's wallet";
        Await(PlayfabRewardsModule::PayWhatTheProgressLacks());
        EXPECT_EQ(Player().Coins(), coins + 250);
        ASSERT_TRUE(RunUntil([&] { return stored()["Coins"].AsInt() == coins + 250; }, 10)) << "and it goes up";

        // Nor does a later start, or a claim, pay it again.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        OpenSave();
        start();
        Await(PlayfabRewardsModule::PayWhatTheProgressLacks());
        // A claim between two further payments: whatever it learns or lets go must not make the
        // second one pay the gift again.
        claim();
        Await(PlayfabRewardsModule::PayWhatTheProgressLacks());
        EXPECT_EQ(Player().Coins(), coins + 250);
        EXPECT_EQ(stored()["Coins"].AsInt(), coins + 250);
    }
    TakeErrors();
    TakeWarnings();
}

// A gift that went up with the progress, where the game was killed once the services had taken it and before its next
// write: the tablet takes that progress and lets the gift's id go, and the player keeps the tablet's progress. The
// gift is in the tablet's wallet, and no start pays it again.
TEST_F(HostedModulesTest, AGiftThatWentUpJustBeforeAKillIsNotPaidAgainOnTheOtherDevicesProgress) {
    using Policy = StateConflictResolutionPolicy;
    const auto stored = [&] {
        server::Database db(services.DataFolder());
        Json row;
        db.Transaction([&] { row = db.Row("SELECT document FROM states WHERE key = 'Main'"); });
        return Json::Parse(row["document"].StringOr("null"));
    };
    const auto exchange = [&](Policy policy) { return Await(sync->SynchronizeStatesInTurnAsync(policy, false, true)); };
    // One whole start: login, load, the exchange with the tablet's progress kept on a conflict,
    // and then the payment of any gift that the kept progress lacks.
    const auto start = [&] {
        LogIn();
        Load();
        if (exchange(Policy::Flag).ConflictResolutionNeeded) ASSERT_TRUE(exchange(Policy::Download).IsSuccess);
        sync->SetInitSyncResult({.IsSuccess = true});
        Await(PlayfabRewardsModule::PayWhatTheProgressLacks());
    };
    start();
    ASSERT_TRUE(exchange(Policy::Ignore).IsSuccess);
    const int coins = Player().Coins();
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    // The gift is paid while the services refuse the progress: it is kept unsent.
    Answer("SetPlayerState", 400, R"({"Error": "Refused", "Code": "InvalidParams"})");
    bool claimed = false;
    Manager().RewardsModule->ClaimRewards([&] { claimed = true; });
    RunUntil([&] { return claimed; });
    RunSeconds(1);
    ASSERT_EQ(Player().Coins(), coins + 250);
    // The gift must count as unsent after the refusal. If it were marked as sent here, the
    // exchange below would not be the one that changes its standing, and the kill would test
    // nothing.
    ASSERT_TRUE(Player().IsGiftPaidHereUnsent(Player().GiftsPaidHere.at(0).Id)) << "a refused upload sent nothing";
    services.Intercept = {};
    // The next exchange sends the gift with its id; the game dies as the answer comes.
    ASSERT_TRUE(exchange(Policy::Ignore).IsSuccess);
    // Stops the disk only after the exchange. The services then hold the coins, while the save
    // keeps what was written before the answer came, in which the gift may still look unsent.
    KillTheWrites();
    ASSERT_EQ(stored()["Coins"].AsInt(), coins + 250);
    Json tablets = stored();
    tablets.Set("Score", tablets["Score"].AsInt() + 1);
    // The tablet's copy keeps the coins but no longer names the gift, so this device cannot tell
    // from the id that the gift is in that wallet.
    tablets.Set("GrantedServerRewards", Json::Array());
    ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
    // Two starts with a save between them, so that what the first one writes down cannot lead the
    // second to pay.
    for (const char* which : {"the start after the kill", "the start after that"}) {
        SCOPED_TRACE(which);
        OpenSave();
        start();
        EXPECT_EQ(Player().Coins(), coins + 250) << "paid once";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    }
    TakeErrors();
    TakeWarnings();
}

// Fills both lists, gifts paid and gifts kept, past the number of ids that one request may hold.
// The claim must still pay the new gift and report all of the old ones.
TEST_F(HostedModulesTest, MoreGiftsKeptOrPaidThanTheServicesTakeInOneRequestStopNoClaim) {
    LogIn();
    Load();
    // A hundred more than one request takes, so the ids of either list need at least two.
    const int many = int(CountLimits::MaxIdsPerRequest) + 100;
    const int coins = Player().Coins();
    {
        // Gifts kept here that the services no longer hand out, and gifts paid here that they have not yet heard of.
        server::Database db(services.DataFolder());
        // The rewards table refers to the account's own row id, not to the id by which the game
        // knows the player.
        const Json player = server::Accounts::Get(db, PlayerId())["id"];
        db.Transaction([&] {
            for (int i = 0; i < many; ++i) {
                const std::string id = "paid-" + std::to_string(i);
                // The paid gifts exist on the services and hold no items. The kept ones are known
                // only here and are worth one coin each, so paying a single one of them would push
                // the total past 250.
                db.Run("INSERT INTO rewards (player, document) VALUES (?, ?)",
                       {player, Json::Object({{"Id", id}, {"Claimed", false}, {"Items", Json::Array()}}).Dump()});
                Player().GrantedServerRewards.push_back(id);
                Player().UngrantedServerRewards.push_back(
                    Json::Object({{"Id", "gone-" + std::to_string(i)}, {"Claimed", false},
                                  {"Items", Json::Array({Json::Object({{"Item", "coin"}, {"Amount", 1}})})}}));
            }
        });
    }
    PfdSaveGame::SetDirty<PlayerState>();
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "New");

    Manager().RewardsModule->ClaimRewards({});
    RunSeconds(2);
    EXPECT_EQ(Player().Coins() - coins, 250) << "the new gift paid, and none of those no longer owed";
    EXPECT_THAT(Player().UngrantedServerRewards, IsEmpty());
    server::Database db(services.DataFolder());
    // The new gift is among those counted, so 0 means that its payment and every earlier one have
    // been acknowledged.
    EXPECT_EQ(db.Row("SELECT count(*) AS n FROM rewards WHERE claimed = 0")["n"].AsInt64(), 0)
        << "every gift paid here is heard of";
    TakeErrors();
    TakeWarnings();
}

// A gift kept from an earlier start is paid only when the services confirm it. If they are away or
// their answer makes no sense, it waits for the next start.
TEST_F(HostedModulesTest, AGiftKeptHereWaitsWhileTheServicesCannotSayItIsStillOwed) {
    services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
    const Json handed = [&] {
        server::Database db(services.DataFolder());
        return Json::Parse(db.Row("SELECT document FROM rewards")["document"].AsString());
    }();
    for (const auto& [way, status, answer] : {std::tuple{"the services away", 503, "{}"},
                                             std::tuple{"an answer that cannot be read", 200, "{\"FunctionResult\": 7}"}}) {
        SCOPED_TRACE(way);
        LogIn();
        Load();
        // Handed out earlier and kept, its chest left unopened.
        Player().UngrantedServerRewards = {handed};
        PfdSaveGame::SetDirty<PlayerState>();
        const int coins = Player().Coins();

        // Only the request for pending gifts gets this answer, so the login and load before it and
        // the other calls work as usual.
        Answer("EntryPoint", status, answer, "ClaimPendingRewards");
        int completions = 0;
        ASSERT_TRUE(Manager().RewardsModule->HasReward());
        Manager().RewardsModule->ClaimRewards([&] { ++completions; });
        RunSeconds(1);
        // The claim has to end even though nothing was paid, or whoever waits for it would wait
        // for good.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Player().Coins(), coins) << "not paid on the device's word alone";
        EXPECT_FALSE(Manager().RewardsModule->HasReward()) << "nor offered again and again meanwhile";
        EXPECT_THAT(Player().UngrantedServerRewards, SizeIs(1));
        services.Intercept = {};

        // A new start asks again. The gift must have been kept through the failure for it to be
        // offered here at all.
        LogIn();
        Load();
        ASSERT_TRUE(Manager().RewardsModule->HasReward());
        Manager().RewardsModule->ClaimRewards({});
        RunSeconds(1);
        EXPECT_EQ(Player().Coins(), coins + 250) << "paid once the services say it is still owed";
        EXPECT_THAT(Player().UngrantedServerRewards, IsEmpty());
        // Paid here, and then struck off: the next way starts from a gift handed out again.
        server::Database db(services.DataFolder());
        db.Transaction([&] { db.Run("UPDATE rewards SET claimed = 0"); });
        // Without this the second pass would find the gift's id among those already paid and would
        // add no coins.
        Player().GrantedServerRewards.clear();
    }
    TakeErrors();
    TakeWarnings();
}

// Some actions save the player at once. If coins from another claim are in the wallet at that
// moment, they must reach the disk together with that claim's record, wherever the writing is cut
// off.
TEST_F(HostedModulesTest, AWriteOfThePlayerAtOnceTakesAnotherClaimsCoinsOnlyWithThatClaimsRecord) {
    LogIn();
    Load();
    // A life that a mate gave waits in the bank.
    PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp = {"mate-1"};
    PfdSaveGame::SetDirty<PlayFabTeamState>();
    // Writes all that has changed so far, so that the copy made next is a complete save from which
    // every cut can start again.
    Await(Require(PfdSaveGame::Checkpoints, "the save")->TriggerAsync(GameFlowCheckpointKind::LevelVictory));
    const TempFolder before;
    std::filesystem::copy(SaveFolder(), before.Path(), std::filesystem::copy_options::recursive);
    // What saves the player's state at once, rather than with the next save.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"an operator's gift handed over",
         [&] {
             services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
             Manager().RewardsModule->ClaimRewards({});
         }},
        {"lives banked", [] { Manager().TeamModule->ClaimPendingLives({"mate-2"}); }},
        {"a life accepted", [] { Manager().TeamModule->AcceptLife("mate-1", true); }},
    };
    for (const auto& [write, run] : writes)
        // Killed after each file that it writes in turn.
        for (int cut = 0;; ++cut) {
            SCOPED_TRACE(fmt::format("{}, killed after {} files", write, cut));
            PfdSaveGame::Close();
            std::filesystem::remove_all(SaveFolder());
            std::filesystem::copy(before.Path(), SaveFolder(), std::filesystem::copy_options::recursive);
            OpenSave();
            const int coins = Player().Coins();
            // Another claim has just paid its coins and marked its day, and the save that takes both waits its turn.
            Player().AddCoins(100);
            PfdSaveGame::SetDirty<PlayerState>();
            PfdSaveGame::Get<DailyRewardsState>().CurrentDayToClaim = 2;
            PfdSaveGame::SetDirty<DailyRewardsState>();
            // Lets the given number of files through and then stops writing; 0 stops it before the
            // first. Counting up until a run is not stopped tries every place where this action
            // could be cut off.
            const auto disk = std::make_shared<CutShortDisk>(cut);
            // The limited disk is put in only now, so that the files written while the save was
            // opened do not use up the count.
            Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
                std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), disk)));
            run();
            RunSeconds(1);
            TakeErrors();

            // Reads what really reached the folder, as the next start after the kill would.
            OpenSave();
            // The remainder by 250 leaves the gift out of the sum. A gain of 350 with day 2 leaves
            // 100, and a gain of 250 with the day unmarked leaves 0; 100 left with the day
            // unmarked would be coins whose claim could be made again.
            const int day = PfdSaveGame::Get<DailyRewardsState>().CurrentDayToClaim;
            // A gift handed over again after a kill may be paid again here, since this disk lost its record too.
            EXPECT_EQ((Player().Coins() - coins) % 250, day == 2 ? 100 : 0)
                << "the day's coins are on the disk if and only if its claim is: " << Player().Coins() - coins
                << " coins more, day " << day;
            if (!disk->WasKilled()) break;
        }
}

// Names that must be refused, names that must be taken as they are, and one whose number is
// changed before it is kept.
TEST_F(HostedModulesTest, NamesAreCheckedAndYearsHidden) {
    PlayfabCacheModule& cache = *Manager().CacheModule;
    // Covers words hidden by digits, dots, mixed case, repeated letters or letters around them, as
    // well as an empty name, a web address, long capitals and a row of the same mark.
    for (const char* name :
         {"", "sh1t", "BigAss99", "xfuckx", "win.com", "SHOUTINGLOUD", "why????", "sHiT", "s.h.i.t", "Shiiit"})
        EXPECT_FALSE(cache.UpdateDisplayName(name)) << name;
    // These hold runs of letters that a plain search for bad words would find, short capitals,
    // dots or letters outside ASCII. The stored name is compared too, so a name taken but altered
    // fails.
    for (const char* name : {"Classy Essex", "Player 455", "Mr. Mole", "Zoë1999", "DJ", "OpenIsland", "J. R. Cook"})
        EXPECT_TRUE(cache.UpdateDisplayName(name) && PfdSaveGame::Get<AccountState>().DisplayName() == name) << name;
    cache.UpdateDisplayName("Ann2010");
    // The four digits are replaced by others that begin with 3 or more, so no recent year can be
    // read from them. Zoë1999 above is kept unchanged.
    EXPECT_THAT(PfdSaveGame::Get<AccountState>().DisplayName(), testing::MatchesRegex("Ann[3-9][0-9]{3}"));
}

TEST_F(HostedModulesTest, ProfilesAreFetchedOnlyWhenMissingOrStale) {
    int answers = 0;
    // Asks for one profile and gives the number of cloud calls that it took, which is 0 when the
    // profile at hand is still fresh.
    const auto callsMade = [&] {
        Manager().CacheModule->GetDatabaseProfiles(Forever, std::vector<std::string>{"SAMPLE-FR-1"}, [&] { ++answers; },
                                                   {});
        RunFrames(5);
        return TakeCalls().size();
    };
    EXPECT_EQ(callsMade(), 1u);
    EXPECT_EQ(Manager().CacheModule->GetProfileData("SAMPLE-FR-1")->Country, "FR");
    // A profile lasts about twelve hours: at 11.9 hours it is still used, and 0.2 later, at 12.1,
    // it is fetched again.
    Clock::Advance(TimeSpan::FromHours(11.9));
    EXPECT_EQ(callsMade(), 0u);
    Clock::Advance(TimeSpan::FromHours(0.2));
    EXPECT_EQ(callsMade(), 1u);
    // Three questions and three answers, although only two of them went to the services: a profile
    // at hand answers its asker as well.
    EXPECT_EQ(answers, 3);
}

// Boards stay unasked for at level 20 and load at 21. After that, a bad answer must not wipe what
// was loaded, and without a connection the player still has a place on the board.
TEST_F(HostedModulesTest, BoardsLoadFromTheirLevelOnAndSurviveBadAnswersAndBeingOffline) {
    PlayfabLeaderboardModule& boards = *Manager().LeaderboardModule;
    Player().SetLevel(20);
    boards.Preload();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    Player().SetLevel(21);
    // Exchanges the states first, so that the services know the new level before they are asked
    // for boards that include the player.
    Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true));
    boards.Preload();
    // Preload only starts the requests, so the flag must not be set before any answer has come.
    EXPECT_FALSE(boards.IsPreloaded);
    ASSERT_TRUE(RunUntil([&] { return boards.IsPreloaded; }, 1));
    for (const char* board : {"total_score", "local", "groups", "groups_local", "pool"})
        EXPECT_GE(boards.GetLeaderboardData(board).size(), 10u) << board;

    // An object where a number stands in the place of the list. It can be parsed as JSON but not
    // used as a board.
    Answer("EntryPoint", 200, R"({"all": 3})");
    for (const char* board : {"total_score", "groups"}) {
        // The board is copied before the bad answer arrives. It must come out unchanged, and the
        // caller's callback must not run.
        const auto before = boards.GetLeaderboardData(board);
        boards.LoadLeaderboardData(Forever, board, [](auto&) { FAIL(); });
        RunFrames(5);
        EXPECT_EQ(boards.GetLeaderboardData(board), before);
    }
    EXPECT_THAT(TakeErrors(), SizeIs(2));

    // Nothing can be fetched now, so the new level can only come from the player's own state. At
    // 999 it puts the player at the head of the stored board.
    GoOffline();
    Player().SetLevel(999);
    EXPECT_EQ(boards.GetLeaderboardData("total_score").at(0), (LeaderboardData{PlayerId(), 999}));
}

// Wins made before a board exists, after a new launch and after the week has ended must each count
// once, on the right board.
TEST_F(HostedModulesTest, WeeklyWinsCountAcrossLaunchesAndSeedTheNextWeek) {
    const auto win = [] { Manager().LeaderboardModule->UpdatePooledLeaderboardScore(); };
    const auto score = [] {
        return SocialEventManager::FindParticipant(SocialEventManager::FindEvent("pooledLeaderboard")->PlayersData,
                                                   PlayerId())
            ->Score;
    };
    // There is no board for these two wins yet. They wait until it is made and then become the
    // player's first score, 2.
    win();
    win();
    Manager().LeaderboardModule->InitializePooledLeaderboard();
    const auto week = SocialEventManager::FindEvent("pooledLeaderboard");
    EXPECT_EQ(DateTime::FromBinary(week->StartDate), DateTime::Utc(2027, 1, 4));
    EXPECT_EQ(DateTime::FromBinary(week->EndDate), DateTime::Utc(2027, 1, 11));
    EXPECT_THAT(week->PlayersData, SizeIs(10));
    EXPECT_EQ(score(), 2);
    EXPECT_FALSE(Events().GetRewardForRank("pooledLeaderboard", 3, 0).Empty());

    // A new manager from the template plays the next launch. The count goes on from 2 to 3, so it
    // was not lost with the old manager.
    PlayfabManager::InitializeInstance(Prefab<PlayfabManager>(PlayfabManager::TemplateKey).Instantiate());
    win();
    EXPECT_EQ(score(), 3);

    // The week is over, so this win leaves the old board at 3 and waits for the next one, which
    // starts from 1.
    Clock::Advance(TimeSpan::FromDays(7));
    win();
    EXPECT_EQ(score(), 3);
    Events().CleanSocialEventData("pooledLeaderboard");
    // Without event data there is no rank to give, which is told by -1.
    EXPECT_EQ(Events().GetPlayerRank("pooledLeaderboard"), -1);
    Manager().LeaderboardModule->InitializePooledLeaderboard();
    EXPECT_EQ(score(), 1);
    // The waiting win has moved to the new board. If it stayed here as well, it would be counted
    // again on the board after that.
    EXPECT_EQ(PfdSaveGame::Get<PlayFabTeamState>().PendingWeeklyScore, 0);
}

// Compares addresses, so modules that are merely alike would not pass: what a caller does through
// the interface must reach the modules that the manager itself runs.
TEST_F(HostedModulesTest, ThePlainInterfaceHandsOutTheRunningManagersOwnModules) {
    IPlayfabManager* const backend = IPlayfabManager::Instance();
    ASSERT_EQ(backend, &Manager());
    // Checked first because two null pointers are equal, and a module that was never made would
    // pass the comparisons below.
    ASSERT_TRUE(Manager().InventoryModule && Manager().LoadingModule && Manager().SocialEventsModule &&
                Manager().TeamModule);
    EXPECT_EQ(backend->Inventory(), Manager().InventoryModule.Get());
    EXPECT_EQ(backend->Loading(), Manager().LoadingModule.Get());
    EXPECT_EQ(backend->SocialEvents().Get(), Manager().SocialEventsModule.Get());
    EXPECT_EQ(backend->Team().Get(), Manager().TeamModule.Get());
    EXPECT_EQ(backend->Rewards(), Manager().RewardsModule.get());
}

// Feeds the opponents' rules in through a tunable and checks who gets which archetype and how the
// points add up over the hours.
TEST_F(HostedModulesTest, ArchetypeOpponentsScoreByTheHourAndEaseOffAtTheEnd) {
    DVR::PoolLeaderboardTitleDataBotRules().SetValue(R"({"nbOpponents": 9, "botRules": {
        "botDistributions": {"1": {"0": 15, "1": 35, "2": 40, "3": 10}},
        "botArchetypes": {"0": {"offlinePointMin": 4, "offlinePointMax": 4, "copyPlayerWinRate": 1, "copyPlayerPointMaxRate": 0.5}}}})");
    const auto event = CreateEvent("pooledLeaderboard", 48);
    std::vector<int> keys;
    for (const auto& entry : event->PlayersData)
        keys.push_back(entry->BotDifficulty);
    // Nine opponents at 15, 35, 40 and 10 percent give 1.35, 3.15, 3.6 and 0.9, which fits 1, 3, 3
    // and 0 once rounded down. The two left over get key 1. The 0 at the front is the player's own
    // entry.
    EXPECT_THAT(keys, ElementsAre(0, 0, 1, 1, 1, 2, 2, 2, 1, 1));
    EXPECT_THAT(event->PlayersData[1]->id, testing::MatchesRegex("F[A-Z0-9]{14}K"));
    EXPECT_THAT(BotEvent::GetBotLevelList("pooledLeaderboard", 5, 1), ElementsAre(1));

    // The hour of the last update, the present hour, the player's gain and rank, and the points
    // expected of the opponent.
    struct Case {
        double LastHour, NowHour;
        int Gain, Rank, Points;
    };
    const DateTime start = DateTime::FromBinary(event->StartDate);
    // At 4 points an hour plus half the player's gain, one hour and a gain of 10 give 4 + 5 = 9.
    // Thirty hours give 48, as twelve would. From 45 to 47, rank 1 gives 8 and rank 2 only 6.
    // Hours past the end at 48 do not count: 47 to 60 gives 4, and 50 to 60 nothing, whatever the
    // player gained.
    for (const Case& c : {Case{0, 30, 0, 1, 48}, Case{0, 1, 10, 1, 9}, Case{45, 47, 0, 1, 8}, Case{45, 47, 0, 2, 6},
                          Case{47, 60, 0, 1, 4}, Case{50, 60, 10, 1, 0}}) {
        std::static_pointer_cast<PlayfabTime>(ITime::Default)->UpdateBaseTime(start.AddHours(c.NowHour));
        EXPECT_EQ(BotEvent::CalculateScoreToAdd("pooledLeaderboard", 3, start.AddHours(c.LastHour).ToBinary(), c.Gain,
                                                c.Rank, 0),
                  c.Points)
            << c.LastHour << " to " << c.NowHour;
    }

    SocialEventManager::DistributeSeasonPassPremiumToBots(event->PlayersData, 101);
    // The player's entry comes first in the list. The pass is for opponents, so the player must
    // not get one from this.
    EXPECT_FALSE(event->PlayersData[0]->HasSeasonPass);
    EXPECT_TRUE(event->PlayersData[1]->HasSeasonPass);
    // With the player's entry gone, an opponent stands first. The new score must go to
    // LocalPlayerScore and must not land on whoever now has the player's place.
    event->PlayersData.erase(event->PlayersData.begin());
    Events().UpdateSocialEventScore("pooledLeaderboard", 77);
    EXPECT_EQ(event->LocalPlayerScore, 77);
    EXPECT_EQ(event->PlayersData[0]->Score, 0) << "An absent player's score is nobody else's.";
}

TEST_F(HostedModulesTest, ABoardMadeAgainGivesItsOpponentsNoPointsForTheHoursPastItsEnd) {
    // Every opponent an archetype that scores between 0 and 4 points an hour while the player is away.
    DVR::PoolLeaderboardTitleDataBotRules().SetValue(R"({"nbOpponents": 9, "botRules": {
        "botDistributions": {"1": {"0": 100}},
        "botArchetypes": {"0": {"offlinePointMin": 4, "offlinePointMax": 4}}}})");
    const auto event = CreateEvent("pooledLeaderboard", 48);
    const DateTime start = DateTime::FromBinary(event->StartDate);
    struct Case {
        double NowHour;
        int Most;
    };
    // Just before the end, and a week after it: the opponents played 47 hours, then 48.
    for (const Case& c : {Case{47, 47 * 4}, Case{48 + 24 * 5, 48 * 4}}) {
        std::static_pointer_cast<PlayfabTime>(ITime::Default)->UpdateBaseTime(start.AddHours(c.NowHour));
        // Emptied so that the rebuild has to make every opponent again and give it points for all
        // the hours since the start.
        event->PlayersData.clear();
        ASSERT_TRUE(SocialEventManager::RebuildSocialEvent("pooledLeaderboard", 1, {}));
        ASSERT_THAT(event->PlayersData, SizeIs(10));
        int top = 0;
        for (const auto& entry : event->PlayersData)
            if (entry->id != SocialEventManager::LocalPlayerId()) top = std::max(top, entry->Score);
        // At 4 points an hour the ceiling is 188 at hour 47. The second case stands at hour 168
        // but may reach only 48 times 4, or 192; counting every hour would allow up to 672.
        EXPECT_LE(top, c.Most) << "at hour " << c.NowHour;
        // The best of nine opponents has to pass a quarter of the ceiling, 47 and 48 points, so
        // that a board left at zero does not pass as one within its limit.
        EXPECT_GT(top, c.Most / 4) << "at hour " << c.NowHour << ": the opponents played nothing";
    }
}

// Checks the opponents' points and levels against fixed figures, and that the difficulty follows
// how the player ended the last tournament.
TEST_F(HostedModulesTest, TournamentOpponentsFollowTheirPlanAndThePlayersLastRank) {
    const auto event = CreateEvent("StarTournament", 72);
    ASSERT_THAT(event->PlayersData, SizeIs(50));
    const SocialEventBot bots("StarTournament");
    EXPECT_EQ(bots.GetBotPoints(10, 0), 0);
    EXPECT_EQ(bots.GetBotPoints(*event, 1, 0, 1), 1);
    EXPECT_NEAR(bots.GetBotPoints(*event, 10, 0, 10'000), 107, 1);
    EXPECT_EQ(bots.GenerateTargetScoreMatrix().at(72).at(29), 450);
    // Half of the 72 hours. By the time the event is read again, its first opponent must have
    // scored.
    Clock::Advance(TimeSpan::FromHours(36));
    EXPECT_GT(Events().GetSocialEventData("StarTournament")->PlayersData[1]->Score, 0);

    StarTournamentState& state = PfdSaveGame::Get<StarTournamentState>();
    state.LastTournamentDifficultyTiers = 2;
    // From tier 2, rank 11 leads down to 1, rank 5 stays at 2, and rank 1 leads up to 3.
    for (const auto& [rank, tier] : {std::pair(11, 1), {5, 2}, {1, 3}}) {
        state.LastTournamentRank = rank;
        EXPECT_EQ(bots.GetDifficultyTiers(0), tier);
    }
    // The last rank is still 1 here, which gave tier 3 for an argument of 0. With 1 the result is
    // tier 1 instead.
    EXPECT_EQ(bots.GetDifficultyTiers(1), 1);
    // One level for each of the 49 opponents, which with the player make up the 50 entries above.
    // The highest come first and the list ends at level 1.
    const std::vector<int> levels = bots.GetBotLevelList(49);
    EXPECT_THAT(std::span(levels).first(10), ElementsAre(13, 11, 10, 10, 10, 10, 9, 9, 9, 9));
    EXPECT_EQ(levels.back(), 1);
}

// Small lookups that features rely on: an event without opponents, ids turned into reward types,
// the next difficulty, and names for opponents and groups.
TEST_F(HostedModulesTest, FeaturesGetTheirEventsRewardTypesAndNames) {
    EXPECT_THAT(CreateEvent("Race", 1)->PlayersData, SizeIs(1));
    for (const auto& [id, expected] : {std::pair("GC", RewardType::Coin),
                                       {"magnet", RewardType::Bonus_Magnet},
                                       {"Unlimited Lives", RewardType::UnlimitedLives},
                                       {"Time Freeze", RewardType::None}}) {
        // Starts as None, so an id without a reward type must leave it at None and not at some
        // other type.
        RewardType type = RewardType::None;
        PlayfabSocialEventsModule::TryGetRewardType(id, type);
        EXPECT_EQ(type, expected) << id;
    }
    // With all else equal, ranks 1 and 3 give difficulty 2, while rank 6 gives 1.
    for (const auto& [rank, next] : {std::pair(1, 2), {3, 2}, {6, 1}})
        EXPECT_EQ(SocialEventsDifficultyHelper::GetNextDifficulty("Race", 2, 1, 5, rank), next);
    // The same number must always give the same name, or an opponent would be called something
    // else each time it is shown.
    EXPECT_EQ(BotNames::GetDeterministicName(7), BotNames::GetDeterministicName(7));
    // size counts bytes and not letters, so a name with letters outside ASCII reaches the limit of
    // 22 sooner.
    for (int index = 0; index < 375; ++index)
        EXPECT_LE(GroupDBEntryNames::GroupName(index).size(), 22u);
}

// The popup must show the error's number, the message and each detail on a line of its own, in a
// form that the inspector finds nothing wrong with.
TEST_F(HostedModulesTest, TheErrorPopupShowsTheServicesWords) {
    Manager().ErrorModule->Show(
        {.Error = HostedErrorCode::InvalidParams, .ErrorMessage = "No.", .ErrorDetails = {{"name", {"taken"}}}});
    RunSeconds(1);
    std::vector<std::string> texts;
    for (const auto& text : UiInspector::Texts())
        texts.push_back(text.Text);
    // Asks only that these two texts are among those on the screen; buttons and other labels may
    // be there too.
    EXPECT_THAT(texts, testing::IsSupersetOf({"Error 100", "No.\nname:[\"taken\"]"}));
    EXPECT_THAT(UiInspector::Problems(), IsEmpty());
}

// Steady answers must stay silent, while a loss and a return are each told once to the listeners
// and shown through the banner.
TEST_F(HostedModulesTest, TheConnectionIsReportedOnlyWhenItChanges) {
    ConnectivityManager& monitor = *ConnectivityManager::Instance();
    const Ref<Node> banner = Spawn(R"({"DisableOnNoConnection": {}})");
    std::vector<bool> changes;
    monitor.AddConnectivityListener(Forever, [&](bool connected, const std::string&) { changes.push_back(connected); });
    // Eleven seconds hold two timed pings. Both succeed, so they must add nothing to changes.
    RunSeconds(11);
    EXPECT_THAT(services.TakeRequests("/ping"), SizeIs(2));

    Answer("/ping", 503, "");
    std::vector<bool> fresh;
    // Two tests asked for at the same moment share one ping, and both askers still get its result.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(monitor.PseudoinstantConnectivityTest(
            [&](bool connected, const std::string&) { fresh.push_back(connected); }));
    RunFrames(3);
    EXPECT_THAT(services.TakeRequests("/ping"), SizeIs(1));
    EXPECT_THAT(fresh, ElementsAre(false, false));
    EXPECT_FALSE(banner->IsActive());

    services.Intercept = {};
    // Nobody asks for a test here. Six seconds are enough for the next timed ping to find the
    // services back and show the node again.
    RunSeconds(6);
    EXPECT_TRUE(banner->IsActive());
    GoOffline();
    // False came with the 503, true with the recovery and false with going offline. The good pings
    // at the start and the two shared askers added no entries of their own.
    EXPECT_THAT(changes, ElementsAre(false, true, false));
}

} // namespace
} // namespace pitfold
