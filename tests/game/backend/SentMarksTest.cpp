#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersController.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/store/StorePurchases.h"
#include "game/progression/download/ILoadingView.h"
#include "game/save/states/GameRecordType.h"
#include "platform/store/LocalStore.h"
#include "server/Database.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

using Policy = StateConflictResolutionPolicy;
using testing::Contains;

struct PlainLoadingView : ILoadingView {
    Task<> Show() override { return {}; }
    Task<> Hide() override { return {}; }
};

/// How the services' answer to an upload reaches the game.
struct AnswerKind {
    const char* What;
    /// Whether the services took the upload.
    bool Taken;
    /// In the services' place, before they see the request; none lets it through.
    std::optional<HttpResponseMessage> Instead;
    /// What the game hears once the services have taken it; none, their own answer. May throw.
    std::function<HttpResponseMessage(HttpResponseMessage)> After;
};

const std::vector<AnswerKind>& AnswerKinds() {
    static const std::vector<AnswerKind> kinds = {
        {"taken, its answer read", true},
        {"taken, its answer unreadable", true, std::nullopt,
         [](HttpResponseMessage answer) {
             answer.Content = answer.Content.substr(0, answer.Content.size() / 2);
             return answer;
         }},
        {"refused by the services (4xx)", false,
         HttpResponseMessage{.StatusCode = 400,
                             .Content = R"({"Error": "Refused", "Code": "InvalidParams", "Reason": "No."})"}},
        {"failed on the services, which undid it (5xx of theirs)", false,
         HttpResponseMessage{.StatusCode = 500, .Content = R"({"Error": "Failed", "Code": "ServiceUnavailable"})"}},
        {"taken, and a 5xx from something on the way", true, std::nullopt,
         [](HttpResponseMessage) { return HttpResponseMessage{.StatusCode = 502, .Content = "<html>Bad Gateway</html>"}; }},
        {"taken, and timed out", true, std::nullopt,
         [](HttpResponseMessage) -> HttpResponseMessage { throw HttpTransportError("Timed out.", true); }},
        {"taken, and the connection dropped", true, std::nullopt,
         [](HttpResponseMessage) -> HttpResponseMessage { throw HttpTransportError("Connection reset by peer."); }},
    };
    return kinds;
}

class SentMarksTest : public BackendTest {
protected:
    SentMarksTest() {
        ILoadingView::Current = std::make_shared<PlainLoadingView>();
        IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
    }
    ~SentMarksTest() override {
        if (controller) controller->Dispose();
        IIAPCatalogService::Instance.reset();
    }

    static ChainOffersState& Chain() { return PfdSaveGame::Get<ChainOffersState>(); }
    /// The coins and the boosters, one each.
    static int Wallet() {
        int boosters = 0;
        for (const auto& [id, count] : Player().BonusInventory)
            boosters += count;
        return Player().Coins() + boosters;
    }

    Task<StatesSyncResult> ExchangeAsync(Policy policy) { return sync->SynchronizeStatesInTurnAsync(policy, false, true); }

    /// As the game scene does for the hosted modules.
    void Load() {
        Manager().LoadingModule->ResetLoading();
        Manager().LoadingModule->OnSceneLoaded();
        Manager().TriggerLoginEvents(login, StatesSyncResult{true});
        RunSeconds(1);
    }

    /// The chain of offers as a start makes it, at `at`.
    void StartTheChain(DateTime at) {
        if (controller) controller->Dispose();
        Clock::Set(at);
        controller = std::make_shared<ChainOffersController>();
        RunSeconds(1);
        ASSERT_TRUE(controller->IsInitialized());
    }

    /// A device with nothing saved, at `at`.
    void StartOnANewInstall(DateTime at) {
        if (controller) controller->Dispose();
        controller.reset();
        PfdSaveGame::Close();
        std::filesystem::remove_all(SaveFolder());
        OpenSave();
        StartTheChain(at);
    }

    /// As a kill and a new launch: what is on disk is what the game finds.
    void Relaunch() {
        if (controller) controller->Dispose();
        controller.reset();
        OpenSave();
    }

    /// Pays an operator's gift, a purchase and, if asked, the chain's current free slot, with no exchange going up
    /// meanwhile, and gives their ids and what they paid, in `Wallet`.
    struct Paid {
        std::string Gift, Order;
        int Worth = 0;
        /// The coins before.
        int Coins = 0;
    };
    Paid PayAGiftAnOrderAndAChainClaim(const std::string& order, bool claimInTheChain = true) {
        const int coins = Player().Coins(), wallet = Wallet();
        const size_t gifts = Player().GiftsPaidHere.size();
        services.Intercept = [](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
            if (request.Url.ends_with("GetStateChanges")) throw HttpTransportError("Connection refused.");
            return {};
        };
        services.Operate().AddPendingReward(PlayerId(), "coin", 250, "Sorry!");
        bool claimed = false;
        Manager().RewardsModule->ClaimRewards([&] { claimed = true; });
        EXPECT_TRUE(RunUntil([&] { return claimed; }, 10));
        if (claimInTheChain) Chain().ClaimRewardFromSlot(Chain().GetCurrentSlot());
        Await(StorePurchases::Deliver({.Id = StoreSettings::Load().ProductPrefix + "coins_0", .Price = 1}, order));
        RunSeconds(1);
        services.Intercept = {};
        EXPECT_EQ(Player().GiftsPaidHere.size(), gifts + 1);
        EXPECT_EQ(Chain().NumberOfSlotsClaimed, claimInTheChain ? 1 : 0);
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins) << "nothing went up yet";
        return {Player().GiftsPaidHere.empty() ? "" : Player().GiftsPaidHere.back().Id, order, Wallet() - wallet,
                coins};
    }

    /// A new install that takes what the services hold, pays a gift and an order as above, and goes over to the older
    /// road.
    Paid PayOnTheOlderRoad(const std::string& order) {
        StartOnANewInstall(DateTime::Utc(2027, 3, 8, 10));
        LogIn();
        Load();
        EXPECT_TRUE(Await(ExchangeAsync(Policy::Download)).IsSuccess);
        const Paid paid = PayAGiftAnOrderAndAChainClaim(order, false);
        EXPECT_EQ(paid.Worth, 1250);
        DVR::UseNewStateSync().SetValue(false);
        sync = std::make_shared<StateSyncService>(backend, session);
        return paid;
    }

    /// The tablet began on the older road: its copy holds `coins`, those that the services took there, and no ids. The
    /// player keeps it at the next start, and has what `paid` paid once.
    void KeepTheTabletsCopyOfTheOlderRoad(int coins, const Paid& paid) {
        DVR::UseNewStateSync().SetValue(true);
        LogIn();
        TheTabletPlays(coins);
        KeepTheOtherDevicesProgress(DateTime::Utc(2027, 3, 8, 11));
        EXPECT_EQ(Player().Coins(), paid.Coins + paid.Worth) << "each paid once";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    }

    /// Answers the requests whose address ends so, and whose body holds `containing`, as `kind` says.
    void AnswerAs(const AnswerKind& kind, const std::string& ending, const std::string& containing = {}) {
        const auto matches = [ending, containing](const HttpRequestMessage& request) {
            return request.Url.ends_with(ending) &&
                   RunningServices::BodyOf(request).Dump().find(containing) != std::string::npos;
        };
        services.Intercept = [matches, kind](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
            if (kind.Instead && matches(request)) return kind.Instead;
            return {};
        };
        services.AfterDone = [matches, kind](const HttpRequestMessage& request, HttpResponseMessage answer) {
            return kind.After && matches(request) ? kind.After(std::move(answer)) : answer;
        };
    }
    void AnswerPlainly() {
        services.Intercept = {};
        services.AfterDone = {};
    }

    /// The tablet, which took what the services hold, plays a level of its own, lets the ids of the gifts and orders
    /// go and sends its progress, with `coins` if given and, if named, last week's chain, on the services' revisions.
    void TheTabletPlays(std::optional<int> coins, const std::string& lastWeeksChain = {}, DateTime lastWeek = {}) {
        Json tablets = StoredMain();
        tablets.Set("Score", tablets["Score"].AsInt() + 1);
        if (coins) tablets.Set("Coins", *coins);
        tablets.Set("GrantedServerRewards", Json::Array());
        tablets.Set("GrantedPurchases", Json::Array());
        const Json theirs = Json::Object({{"CurrentSlotIndex", 0},
                                          {"NumberOfSlotsClaimed", 0},
                                          {"EnrollmentDate", lastWeek.ToUnixSeconds()},
                                          {"ChainOfferId", lastWeeksChain}});
        Json revisions;
        {
            server::Database db(services.DataFolder());
            db.Transaction([&] { revisions = db.Row("SELECT client_revision, admin_revision FROM players"); });
        }
        const int64_t client = std::exchange(Player().ClientStateRevision, revisions["client_revision"].AsInt64());
        const int64_t admin = std::exchange(Player().AdminStateRevision, revisions["admin_revision"].AsInt64());
        std::vector<UploadState> uploads = {{{"Main"}, tablets}};
        if (!lastWeeksChain.empty()) uploads.push_back({{"ChainOffers"}, theirs});
        EXPECT_TRUE(SendFromTablet(std::move(uploads)));
        Player().ClientStateRevision = client;
        Player().AdminStateRevision = admin;
    }

    /// The next start, where the player keeps the other device's progress: what it lacks of what was paid here and
    /// never went up is paid, or to be had again.
    void KeepTheOtherDevicesProgress(DateTime at) { Start(at, Policy::Download); }
    /// A start whose exchange goes by `policy`.
    void Start(DateTime at, Policy policy) {
        LogIn();
        Load();
        ASSERT_TRUE(Await(ExchangeAsync(policy)).IsSuccess);
        StartTheChain(at);
        Await(PlayfabRewardsModule::PayWhatTheProgressLacks());
        Await(StorePurchases::PayWhatTheProgressLacks());
        RunSeconds(1);
    }

    std::shared_ptr<ChainOffersController> controller;
};

/// A gift, a purchase and a chain claim paid here go up in one upload, whose answer comes in each of the ways it can,
/// and the game is killed as soon as the exchange is over. What the services took stays marked sent; what they refused
/// is marked unsent again on disk. The player then keeps the other device's progress, made from what the services
/// hold: each of the three is in its wallet once, whether it came with it or is paid again here.
TEST_F(SentMarksTest, AnUploadsMarksStayForWhatTheServicesTookAndGoBackForWhatTheyRefused) {
    const auto thisWeekOf = [](size_t row) { return DateTime::Utc(2027, 3, 8, 10).AddDays(14 * int(row)); };
    for (size_t i = 0; i < AnswerKinds().size(); ++i) {
        const AnswerKind& kind = AnswerKinds()[i];
        SCOPED_TRACE(kind.What);
        const DateTime thisWeek = thisWeekOf(i), lastWeek = thisWeek.AddDays(-7);
        StartOnANewInstall(lastWeek);
        const std::string lastWeeksChain = Chain().ChainOfferId;
        StartOnANewInstall(thisWeek);
        LogIn();
        Load();
        ASSERT_TRUE(Await(ExchangeAsync(Policy::Download)).IsSuccess);
        const int coins = Player().Coins(), wallet = Wallet();
        const Paid paid = PayAGiftAnOrderAndAChainClaim(std::string("order ") + kind.What);
        ASSERT_GT(paid.Worth, 1250) << "the gift, the coin pack and the chain's slot";

        AnswerAs(kind, "SetPlayerState");
        EXPECT_EQ(Await(ExchangeAsync(Policy::Ignore)).IsSuccess, !kind.After && kind.Taken);
        AnswerPlainly();
        EXPECT_EQ(StoredMain()["Coins"].AsInt() - coins >= 1250, kind.Taken);
        // Killed here: the next launch finds what is on disk.
        Relaunch();
        EXPECT_EQ(Player().IsGiftPaidHereUnsent(paid.Gift), !kind.Taken) << "the gift";
        const auto order = std::ranges::find(Player().OrdersDeliveredHere, paid.Order, &OrderDeliveredHere::OrderId);
        ASSERT_NE(order, Player().OrdersDeliveredHere.end());
        EXPECT_EQ(order->Sent == true, kind.Taken) << "the order";
        ASSERT_TRUE(Chain().ClaimsSent);
        EXPECT_EQ(Chain().ClaimsSent->NumberOfSlotsClaimed, kind.Taken ? 1 : 0) << "the chain's claim";

        TheTabletPlays(std::nullopt, lastWeeksChain, lastWeek);
        KeepTheOtherDevicesProgress(thisWeek.AddHours(1));
        if (Chain().NumberOfSlotsClaimed == 0) {
            Chain().ClaimRewardFromSlot(Chain().GetCurrentSlot());
            RunSeconds(1);
        }
        EXPECT_EQ(Chain().NumberOfSlotsClaimed, 1);
        EXPECT_EQ(Wallet(), wallet + paid.Worth) << "each paid once";

        // It goes up, and no later start pays any of them again.
        ASSERT_TRUE(Await(ExchangeAsync(Policy::Ignore)).IsSuccess);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        Relaunch();
        Start(thisWeek.AddHours(2), Policy::Flag);
        EXPECT_EQ(Wallet(), wallet + paid.Worth) << "at the start after that";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    }
    TakeErrors();
    TakeWarnings();
}

/// The same on the older road, whose batch of the player data that holds the coins carries the gifts and orders paid
/// here so far: they are marked sent on disk before it goes, so that a game killed as the services' answer comes has
/// them sent, and marked unsent again at once if the services refuse it.
TEST_F(SentMarksTest, TheOlderRoadsCoinsMarkWhatTheyCarryBeforeTheyGoAndPutItBackOnlyIfRefused) {
    for (const AnswerKind& kind : AnswerKinds()) {
        SCOPED_TRACE(kind.What);
        const Paid paid = PayOnTheOlderRoad(std::string("older order ") + kind.What);
        const int coins = paid.Coins;
        bool answered = false;
        AnswerAs(kind, "EntryPoint", R"("Coins":)");
        const auto instead = services.Intercept;
        const auto after = services.AfterDone;
        services.Intercept = [&, instead](const HttpRequestMessage& request) {
            auto answer = instead(request);
            answered = answered || answer.has_value();
            return answer;
        };
        services.AfterDone = [&, after](const HttpRequestMessage& request, HttpResponseMessage answer) {
            if (RunningServices::BodyOf(request).Dump().find(R"("Coins":)") != std::string::npos) answered = true;
            return after(request, std::move(answer));
        };
        PlayerDataRecords::Send({GameRecordType::UpdateCoins});
        ASSERT_TRUE(RunUntil([&] { return answered; }, 10));
        // Killed as the answer comes; a refusal is given the moment that its own write takes.
        if (kind.Taken)
            KillTheWrites();
        else
            RunSeconds(1);
        AnswerPlainly();
        EXPECT_EQ(StoredOlderRoadCoins() == coins + 1250, kind.Taken);
        Relaunch();
        EXPECT_EQ(Player().IsGiftPaidHereUnsent(paid.Gift), !kind.Taken) << "the gift";
        const auto order = std::ranges::find(Player().OrdersDeliveredHere, paid.Order, &OrderDeliveredHere::OrderId);
        ASSERT_NE(order, Player().OrdersDeliveredHere.end());
        EXPECT_EQ(order->Sent == true, kind.Taken) << "the order";
        KeepTheTabletsCopyOfTheOlderRoad(kind.Taken ? coins + 1250 : coins, paid);
    }

    // A batch made while the game closes is never marked, and fails at once as never sent: what it carries stays
    // unsent.
    const Paid left = PayAGiftAnOrderAndAChainClaim("order paid as the game closes", false);
    DVR::UseNewStateSync().SetValue(false);
    sync = std::make_shared<StateSyncService>(backend, session);
    PlayfabManager::IsQuitting = true;
    PlayerDataRecords::Send({GameRecordType::UpdateCoins});
    RunSeconds(1);
    PlayfabManager::IsQuitting = false;
    Relaunch();
    EXPECT_TRUE(Player().IsGiftPaidHereUnsent(left.Gift));
    EXPECT_THAT(Player().OrdersDeliveredHere,
                Contains(testing::AllOf(testing::Field(&OrderDeliveredHere::OrderId, left.Order),
                                        testing::Field(&OrderDeliveredHere::Sent, testing::Ne(true)))));
    TakeErrors();
    TakeWarnings();
}

/// The older road's coins marked what they carry on disk, and their batch then never went: each way it can be lost
/// before it leaves puts the marks back on disk, and the player who keeps the other device's progress is paid each
/// once.
TEST_F(SentMarksTest, TheOlderRoadsCoinsPutBackWhatTheyCarryWhenTheirBatchNeverGoes) {
    bool answerHeld = false;
    const auto holdTheNextCall = [&] {
        answerHeld = true;
        services.HoldAnswersTo = "EntryPoint";
        services.HoldUntil = [&] { return !answerHeld; };
        PlayfabManager::CallServer("GetPlayerStateVersion", {}, {}, {});
    };
    const auto letItAnswer = [&] {
        answerHeld = false;
        RunSeconds(1);
        services.HoldAnswersTo = {};
        services.HoldUntil = {};
    };
    struct Gap {
        const char* What;
        /// From the moment that the batch is made, until what is on disk is what the next launch finds.
        std::function<void()> Lose;
        /// Once the next launch has read the disk.
        std::function<void()> After = {};
    };
    const Gap gaps[] = {
        {"the game closes while the marks are written",
         [] {
             PlayfabManager::BeginClosing();
             RunSeconds(1);
             PlayfabManager::IsQuitting = false;
         }},
        {"queued behind a slow call, handed over as the game closes",
         [&] {
             RunSeconds(0.5);
             PlayfabManager::IsQuitting = true;
             letItAnswer();
             PlayfabManager::IsQuitting = false;
         }},
        {"queued behind a slow call still out when the game has closed",
         [&] {
             RunSeconds(0.5);
             PlayfabManager::BeginClosing();
             RunSeconds(1);
             PlayfabManager::IsQuitting = false;
         },
         letItAnswer},
        {"the login lost while the marks are written",
         [] {
             HostedClient::ForgetAllCredentials();
             RunSeconds(1);
         }},
        // As the host closes: it steps while the close is held, and then stops. Last, for the game stays closed.
        {"the game closes for good while the marks are written, a slow call still out",
         [] {
             const double began = Time::Real();
             FrameLoop::BeginQuit();
             while (FrameLoop::IsQuitHeld() && Time::Real() < began + 10)
                 RunSeconds(1.0 / 60);
             EXPECT_LT(Time::Real() - began, 9.0) << "the close let go by itself";
             EXPECT_TRUE(PfdSaveGame::Instance->HasWritten(typeid(PlayerState),
                                                           PfdSaveGame::Instance->LastChange(typeid(PlayerState))))
                 << "on disk before the close let go";
             KillTheWrites();
             PlayfabManager::IsQuitting = false;
         },
         letItAnswer},
    };
    for (const Gap& gap : gaps) {
        SCOPED_TRACE(gap.What);
        const Paid paid = PayOnTheOlderRoad(std::string("order lost before it went: ") + gap.What);
        if (std::string_view(gap.What).find("slow call") != std::string_view::npos) holdTheNextCall();
        PlayerDataRecords::Send({GameRecordType::UpdateCoins});
        gap.Lose();
        EXPECT_NE(StoredOlderRoadCoins(), paid.Coins + paid.Worth) << "the batch never went";
        Relaunch();
        EXPECT_TRUE(Player().IsGiftPaidHereUnsent(paid.Gift)) << "the gift";
        EXPECT_THAT(Player().OrdersDeliveredHere,
                    Contains(testing::AllOf(testing::Field(&OrderDeliveredHere::OrderId, paid.Order),
                                            testing::Field(&OrderDeliveredHere::Sent, testing::Ne(true)))))
            << "the order";
        if (gap.After) gap.After();
        KeepTheTabletsCopyOfTheOlderRoad(paid.Coins, paid);
    }
    TakeErrors();
    TakeWarnings();
}

} // namespace
} // namespace pitfold
