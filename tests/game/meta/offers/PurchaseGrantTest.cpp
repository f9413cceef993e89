#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/config/RewardType.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersController.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/purchase/PlayfabIAPModule.h"
#include "game/meta/offers/store/StorePurchases.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "platform/device/Device.h"
#include "platform/services/Attribution.h"
#include "platform/store/LocalStore.h"
#include "sdk/Nimbra.h"
#include "server/Database.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class PurchaseGrantTest : public SavedGameTest {
protected:
    PurchaseGrantTest() { IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>(); }
    ~PurchaseGrantTest() override { IIAPCatalogService::Instance.reset(); }

    static CatalogItemData Bundle(std::initializer_list<std::pair<const char*, int>> content) {
        CatalogItemData bundle{.Name = "Test Pack"};
        for (const auto& [id, amount] : content) bundle.Content[id] = amount;
        return bundle;
    }
    static std::string Prefixed(const char* suffix) { return StoreSettings::Load().ProductPrefix + suffix; }
    static float Minutes(RewardType type) { return Player().GetItemInventoryCount(type, ITime::Default->UtcNow()); }
};

TEST_F(PurchaseGrantTest, HandsEachItemToTheFirstMediatorThatTakesIt) {
    const auto labels = PlayfabIAPModule::HandleProductPurchase(
        "p", Bundle({{"GC", 5000}, {"Compass", 1}, {"UnlimitedLives_06", 1}, {"ExtraTime", 60}, {"p", 1},
                     {"Battlepass", 3}}));
    EXPECT_THAT(labels, ElementsAre(Pair("sku", "p"), Pair("name", "Test Pack"), Pair("GC", "RewardPurchaseMediator"),
                                    Pair("Compass", "RewardPurchaseMediator"),
                                    Pair("UnlimitedLives_06", "RewardPurchaseMediator"),
                                    Pair("Battlepass", "InventoryPurchaseMediator")));
    EXPECT_EQ(Player().Coins(), 5000);
    EXPECT_EQ(Player().GetBonusInventoryCount("Compass"), 1);
    EXPECT_EQ(Minutes(RewardType::UnlimitedLives), 360);
    EXPECT_EQ(Player().GetBonusInventoryCount("Battlepass"), 1) << "one, whatever the amount";
}

TEST_F(PurchaseGrantTest, ATimedItemWithoutHoursIsSkippedAndTheRestOfTheBundleIsPaid) {
    const auto labels = PlayfabIAPModule::HandleProductPurchase(
        "p", Bundle({{"UnlimitedLives", 1}, {"UnlimitedBonusChrono_x", 1}, {"GC", 100}, {"Magnet", 2}}));
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_FALSE(labels.contains("UnlimitedLives"));
    EXPECT_EQ(Player().Coins(), 100);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 2);
}

TEST_F(PurchaseGrantTest, TheLargePackPaysCoinsBoostersAndSixHoursOfLives) {
    PlayfabIAPModule::PurchaseOnPlayFab({.Id = Prefixed("pack_2"), .Price = 19.99f});
    EXPECT_EQ(Player().Coins(), 25000);
    for (const char* booster : {"Compass", "Magnet", "TimeFreeze", "Enlarge", "Chrono", "Lightning"})
        EXPECT_EQ(Player().GetBonusInventoryCount(booster), 6) << booster;
    EXPECT_EQ(Minutes(RewardType::UnlimitedLives), 360);
    EXPECT_THAT(PfdSaveGame::Get<StoreState>().PurchasedProducts, ElementsAre(Prefixed("pack_2")));
}

TEST_F(PurchaseGrantTest, AProductWithoutABundleGrantsNothing) {
    PlayfabIAPModule::PurchaseOnPlayFab({.Id = "nothing.like.it", .Price = 1});
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(Player().Coins(), 0);
}

TEST_F(PurchaseGrantTest, ANoAdsPackSwitchesAdsOffForGoodAndSaysSoOnce) {
    std::vector<bool> changes;
    NoAdsService::NoAdsChanged.Subscribe(Forever, [&](bool hasNoAds) { changes.push_back(hasNoAds); });
    EXPECT_FALSE(NoAdsService::HasNoAds());

    PlayfabIAPModule::PurchaseOnPlayFab({.Id = Prefixed("noads_special"), .Price = 5.99f});
    PlayfabIAPModule::PurchaseOnPlayFab({.Id = Prefixed("noads"), .Price = 3.99f});
    EXPECT_TRUE(NoAdsService::HasNoAds());
    EXPECT_THAT(changes, ElementsAre(true));
    EXPECT_EQ(Player().Coins(), 2500) << "the special pack's goods come with it";

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    EXPECT_TRUE(NoAdsService::HasNoAds());
    NoAdsService::NoAdsChanged.Clear();
}

/// Takes each state as the store hands it over, and then lets the player change something while the files are written.
class ChangingWhileWriting : public MultiFileHandler {
public:
    using MultiFileHandler::MultiFileHandler;

    Task<SaveStatesResult> WriteAsync(GameStateRecords states, bool threaded,
                                      std::shared_ptr<ISaveMonitor> monitor) override {
        Task<SaveStatesResult> write = MultiFileHandler::WriteAsync(std::move(states), threaded, std::move(monitor));
        PfdSaveGame::Get<PlayerState>().SetLevel(9);
        PfdSaveGame::SetDirty<PlayerState>();
        co_return co_await write;
    }
};

TEST_F(PurchaseGrantTest, ADeliveryFailsOnlyWhenTheWriteHoldingTheGoodsFails) {
    struct Case {
        const char* name;
        bool fileBlocked;
    };
    for (const Case& c : {Case{"a change while the save runs", false}, Case{"the file cannot be written", true}}) {
        OpenSave();
        const auto handler = std::make_shared<ChangingWhileWriting>(PfdSaveGame::CreateSerializer(), SaveFolder());
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(handler));
        // A folder in the file's place makes the rename fail.
        if (c.fileBlocked) {
            Files::Delete(SaveFolder() / "PlayerState.save");
            Files::Write(SaveFolder() / "PlayerState.save" / "blocker", "");
        }

        const std::string order = std::string("order-") + c.name;
        bool failed = false;
        try {
            Await(StorePurchases::Deliver({.Id = Prefixed("pack_2"), .Price = 19.99f}, order));
        } catch (const std::exception&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fileBlocked) << c.name;
        EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>()) << c.name << ": the later change waits its turn";
        TakeErrors();
        if (c.fileBlocked) {
            Files::DeleteFolder(SaveFolder() / "PlayerState.save");
            continue;
        }
        OpenSave();
        EXPECT_THAT(Player().GrantedPurchases, testing::Contains(order)) << c.name;
        EXPECT_EQ(Player().Coins(), 25000) << c.name;
    }
}

TEST_F(PurchaseGrantTest, AKillDuringTheSaveOfADeliveryKeepsTheGoodsAndTheOrderTogether) {
    const std::string order = "order-cut";
    const int writes = CutEachWrite([] {},
                                    [&] {
                                        try {
                                            Await(StorePurchases::Deliver({.Id = Prefixed("pack_2"), .Price = 19.99f},
                                                                          order));
                                        } catch (const std::exception&) {
                                        }
                                    },
                                    [&](int cut) {
                                        const bool paid = Player().Coins() == 25000;
                                        EXPECT_TRUE(paid || Player().Coins() == 0) << "cut " << cut;
                                        EXPECT_EQ(std::ranges::count(Player().GrantedPurchases, order), paid ? 1 : 0)
                                            << "cut " << cut;
                                        EXPECT_EQ(PfdSaveGame::Get<StoreState>().PurchasedProducts.size(), paid ? 1u : 0u)
                                            << "cut " << cut;
                                    });
    EXPECT_GE(writes, 3);
}

TEST_F(PurchaseGrantTest, ADeliveredLevelOfTheWeeklyOfferClosesItsWindowWithItsGoodsWhateverTheScreen) {
    // Saturday, inside the offer's shipped window; nothing of its screens is up, as at a start that delivers an
    // order left from a run that ended on the thank-you popup.
    const DateTime saturday = DateTime::Utc(2027, 3, 6, 10);
    IAPTimedSpecialOfferManager& offer = IAPTimedSpecialOfferManager::Instance();
    const std::string order = "order-weekly";
    const int writes = CutEachWrite([&] { Clock::Set(saturday); },
                                    [&] {
                                        try {
                                            Await(StorePurchases::Deliver(
                                                {.Id = Prefixed("special_offer_level_2"), .Price = 4.99f}, order));
                                        } catch (const std::exception&) {
                                        }
                                    },
                                    [&](int cut) {
                                        const bool paid = Player().Coins() == 6000;
                                        EXPECT_TRUE(paid || Player().Coins() == 0) << "cut " << cut;
                                        EXPECT_EQ(offer.CheckPurchasingAvailability(), !paid) << "cut " << cut;
                                        Clock::Set(saturday.AddDays(7));
                                        EXPECT_TRUE(offer.CheckPurchasingAvailability()) << "cut " << cut;
                                        Clock::Set(saturday);
                                    });
    EXPECT_GE(writes, 3);

    // Another product leaves the offer's week alone.
    OpenSave();
    PfdSaveGame::Get<StoreState>().TimedSpecialOffer = {};
    Await(StorePurchases::Deliver({.Id = Prefixed("pack_2"), .Price = 19.99f}, "order-pack"));
    EXPECT_TRUE(offer.CheckPurchasingAvailability());
    EXPECT_THAT(PfdSaveGame::Get<StoreState>().TimedSpecialOffer.WindowsBought, IsEmpty());
}

TEST_F(PurchaseGrantTest, AnOrderLeftFromBeforeClosesTheWindowItWasBoughtIn) {
    // A start on the Saturday a week after the one of the order's window; both windows are of the shipped schedule.
    const DateTime thisWeek = DateTime::Utc(2027, 3, 13, 10), lastWeek = DateTime::Utc(2027, 3, 6, 10);
    struct Case {
        const char* What;
        std::optional<DateTime> Bought;
        bool ThisWeekSells;
        std::vector<DateTime> Windows;
    };
    const Case cases[] = {
        {"bought in last week's window", lastWeek, true, {DateTime::Utc(2027, 3, 6, 6)}},
        {"bought in this week's window", thisWeek.AddHours(-1), false, {DateTime::Utc(2027, 3, 13, 6)}},
        {"bought in this run", std::nullopt, false, {DateTime::Utc(2027, 3, 13, 6)}},
    };
    IAPTimedSpecialOfferManager& offer = IAPTimedSpecialOfferManager::Instance();
    for (const Case& test : cases) {
        OpenSave();
        PfdSaveGame::Get<StoreState>().TimedSpecialOffer = {};
        Clock::Set(thisWeek);
        Await(StorePurchases::Deliver({.Id = Prefixed("special_offer_level_2"), .Price = 4.99f},
                                      std::string("order ") + test.What, test.Bought));
        const TimedSpecialOfferStorage& storage = PfdSaveGame::Get<StoreState>().TimedSpecialOffer;
        EXPECT_EQ(offer.CheckPurchasingAvailability(), test.ThisWeekSells) << test.What;
        EXPECT_EQ(storage.WindowsBought, test.Windows) << test.What;
        EXPECT_EQ(storage.CurrentLevel, 2) << test.What;
        Clock::Set(thisWeek.AddDays(7));
        EXPECT_TRUE(offer.CheckPurchasingAvailability()) << test.What << ": the week after";
    }
}

/// A purchase paid with the player logged in, so that the sync that its payment starts reaches the services.
class DeliveredPurchaseSyncTest : public BackendTest {
protected:
    DeliveredPurchaseSyncTest() { IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>(); }
    ~DeliveredPurchaseSyncTest() override { IIAPCatalogService::Instance.reset(); }
};

TEST_F(DeliveredPurchaseSyncTest, TheServicesNeverHoldAPurchasesGoodsWithoutItsOrder) {
    // A start after a kill takes the services' state when it is newer: coins there without their order are paid again.
    Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true));
    ASSERT_EQ(StoredMain()["Coins"].AsInt(), 0);
    Await(StorePurchases::Deliver({.Id = StoreSettings::Load().ProductPrefix + "beginner.pack", .Price = 1.99f},
                                  "order-left"));
    ASSERT_TRUE(RunUntil([&] { return StoredMain()["Coins"].AsInt() != 0; }, 10)) << "the payment's sync went up";
    const Json stored = StoredMain();
    EXPECT_EQ(stored["Coins"].AsInt(), 5000);
    EXPECT_THAT(stored["GrantedPurchases"].Items(), testing::Contains(Json("order-left")));
}

/// An order bought here and left undelivered is held on the services for this device, and one that another of the
/// player's devices bought and may have paid is not delivered here while it is held for that one.
TEST_F(DeliveredPurchaseSyncTest, AStartDeliversTheOrdersLeftHereAndNoneHeldForAnotherDevice) {
    const std::string pack = StoreSettings::Load().ProductPrefix + "pack_2";
    {
        LocalStore store(StoreSettings::Load(), [](StoreProduct) -> Task<bool> { co_return true; });
        store.Initialize({pack}, [](StoreProduct, std::string, std::optional<DateTime>) -> Task<> {
            throw std::runtime_error("killed before it paid");
            co_return;
        });
        EXPECT_FALSE(Await(store.Buy(pack, "test")));
    }
    std::string held;
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            held = db.Row("SELECT device FROM order_holds")["device"].StringOr();
            db.Run("INSERT INTO purchases SELECT 'the-tablets', id, ?, 0, '2027-01-04T08:00:00Z', NULL FROM players",
                   {pack});
            db.Run("INSERT INTO order_holds VALUES ('the-tablets', 'tablet', ?)", {Clock::UtcNow().ToUnixSeconds()});
        });
    }
    EXPECT_EQ(held, Device::UniqueId());

    LocalStore start(StoreSettings::Load(), [](StoreProduct) -> Task<bool> { co_return true; });
    int delivered = 0;
    const SubscriptionId watch =
        StoreEvents::PendingPurchaseSucceeded.Subscribe(Forever, [&](const StoreProduct&) { ++delivered; });
    start.Initialize({pack}, StorePurchases::Deliver);
    ASSERT_TRUE(RunUntil([&] { return delivered > 0; }, 10));
    RunSeconds(1);
    StoreEvents::PendingPurchaseSucceeded.Unsubscribe(watch);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Player().Coins(), 25000) << "this device's order, once";
    server::Database db(services.DataFolder());
    db.Transaction([&] {
        EXPECT_TRUE(db.Row("SELECT delivered FROM purchases WHERE order_id = 'the-tablets'")["delivered"].IsNull());
    });
    TakeErrors();
    TakeWarnings();
}

TEST_F(DeliveredPurchaseSyncTest, AWeekOfTheWeeklyOfferBoughtElsewhereIsRefusedAsOwnedAndClosesTheOfferHere) {
    // Saturday, in the offer's shipped window, on the clock of both the device and the services.
    Clock::Set(DateTime::Utc(2027, 3, 6, 10));
    IAPTimedSpecialOfferManager& offer = IAPTimedSpecialOfferManager::Instance();
    offer.Initialize();
    const std::string prefix = StoreSettings::Load().ProductPrefix;
    LocalStore store(StoreSettings::Load(), [](StoreProduct) -> Task<bool> { co_return true; });
    store.Initialize({prefix + "special_offer_level_2", prefix + "special_offer_level_3"}, StorePurchases::Deliver);
    std::vector<PurchaseFailureReason> failures;
    const SubscriptionId watch = StoreEvents::PurchaseFailed.Subscribe(
        Forever, [&](const StoreProduct&, PurchaseFailureReason reason) { failures.push_back(reason); });
    ASSERT_TRUE(Await(store.Buy(prefix + "special_offer_level_2", "test")));

    // Another device, or a new install, whose copy does not hold the week.
    PfdSaveGame::Get<StoreState>().TimedSpecialOffer = {};
    ASSERT_TRUE(offer.CheckPurchasingAvailability());
    EXPECT_FALSE(Await(store.Buy(prefix + "special_offer_level_3", "test")));
    offer.OnPurchaseComplete(false);
    EXPECT_THAT(failures, ElementsAre(PurchaseFailureReason::AlreadyOwned));
    EXPECT_FALSE(offer.CheckPurchasingAvailability()) << "the week is bought here too";
    EXPECT_FALSE(offer.IsEventAvailable());
    EXPECT_EQ(Player().Coins(), 6000) << "one level paid";
    StoreEvents::PurchaseFailed.Unsubscribe(watch);
    TakeWarnings();
}


/// A purchase paid here while the other device played on, and not sent before the player, asked which progress to keep,
/// takes the other device's: its goods went with this device's wallet, and the store holds the order as delivered, so
/// nothing else would pay it. The next start of the game scene pays it on the progress kept, once, and sends it.
TEST_F(DeliveredPurchaseSyncTest, APurchaseNotSentIsPaidOnceOnTheOtherDevicesProgressWhenThePlayerKeepsIt) {
    using Policy = StateConflictResolutionPolicy;
    // Saturday, in the weekly offer's shipped window, with a season on.
    Clock::Set(DateTime::Utc(2027, 3, 6, 10));
    auto lifetime = std::make_unique<Object>();
    auto season = std::make_shared<SeasonPassController>(Ref<IUIService>(), lifetime.get());
    SeasonPassProxy::SetController(season);
    IAPTimedSpecialOfferManager& offer = IAPTimedSpecialOfferManager::Instance();
    offer.Initialize();
    // The attribution hears of the season pass's purchase.
    Await(Nimbra::Initialization().PreInitializeAsync());
    const size_t attributedBefore = Attribution::Events.Entries().size();
    const std::string prefix = StoreSettings::Load().ProductPrefix;
    const auto count = [](const auto& list, const auto& item) { return int(std::ranges::count(list, item)); };
    // In turn: a payment starts an exchange of its own.
    const auto sync = [&](Policy policy) {
        return Await(this->sync->SynchronizeStatesInTurnAsync(policy, false, true));
    };
    struct Row {
        const char* What;
        const char* Product;
        int Coins;
        /// How many times the progress holds what the purchase leaves besides its coins.
        int (*Held)();
    };
    const Row rows[] = {
        {"the beginner pack", "beginner.pack", 5000,
         [] {
             return int(std::ranges::count(PfdSaveGame::Get<StoreState>().PurchasedProducts,
                                           StoreSettings::Load().ProductPrefix + "beginner.pack")) *
                    Player().GetBonusInventoryCount("Lightning");
         }},
        {"a coin pack", "coins_0", 1000, [] { return 1; }},
        {"the weekly offer", "special_offer_level_2", 6000,
         [] {
             const TimedSpecialOfferStorage& storage = PfdSaveGame::Get<StoreState>().TimedSpecialOffer;
             return int(std::ranges::count(storage.WindowsBought, DateTime::Utc(2027, 3, 6, 6))) *
                    (IAPTimedSpecialOfferManager::Instance().CheckPurchasingAvailability() ? 0 : 1);
         }},
        {"the season pass", "season_pass", 0,
         [] {
             const SeasonPassState& state = PfdSaveGame::Get<SeasonPassState>();
             return state.CurrentSeasonPass && state.CurrentSeasonPass->IsPremiumActive()
                        ? int(std::ranges::count(state.PurchasedSeasonPasses, state.CurrentSeasonPass->EnrollmentDate))
                        : 0;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        const std::string order = std::string("order of ") + row.What;
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        const int coins = Player().Coins();
        // The tablet plays a level; then the phone pays for its purchase, and its sync finds the tablet's progress.
        Json tablets = StoredMain();
        tablets.Set("Score", tablets["Score"].AsInt() + 1);
        ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
        Await(StorePurchases::Deliver({.Id = prefix + row.Product, .Price = 1}, order));
        RunSeconds(1);
        ASSERT_EQ(Player().Coins(), coins + row.Coins);
        ASSERT_EQ(count(StoredMain()["GrantedPurchases"].Items(), Json(order)), 0) << "sent before the choice";

        EXPECT_TRUE(sync(Policy::Flag).ConflictResolutionNeeded);
        ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        EXPECT_EQ(Player().Coins(), coins) << "the goods went with this device's progress";
        const size_t attributed = Attribution::Events.Entries().size();
        Await(StorePurchases::PayWhatTheProgressLacks());
        EXPECT_EQ(Player().Coins(), coins + row.Coins);
        EXPECT_EQ(Attribution::Events.Entries().size(), attributed) << "the attribution had it once";
        EXPECT_EQ(row.Held(), 1);
        EXPECT_EQ(count(Player().GrantedPurchases, order), 1);
        ASSERT_TRUE(RunUntil([&] { return count(StoredMain()["GrantedPurchases"].Items(), Json(order)) == 1; }, 10))
            << "the payment's sync went up";
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins + row.Coins);

        // Nor does any later start pay it again.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        OpenSave();
        LogIn();
        Await(StorePurchases::PayWhatTheProgressLacks());
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        EXPECT_EQ(Player().Coins(), coins + row.Coins);
        EXPECT_EQ(row.Held(), 1);
        EXPECT_EQ(count(Player().GrantedPurchases, order), 1);
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins + row.Coins);
    }
    EXPECT_GT(Attribution::Events.Entries().size(), attributedBefore) << "the season pass was attributed when bought";
    season->Dispose();
    SeasonPassProxy::SetController(nullptr);
    TakeWarnings();
}

/// A purchase that went up, and so reached the other device's progress whichever road carried it, is not paid again
/// on a copy that holds its goods without its order: such as the copy of a new install that started on the older road,
/// whose coins came from the player data with no order at all, kept over this device's progress.
TEST_F(DeliveredPurchaseSyncTest, APurchaseThatWentUpIsNotPaidAgainOnACopyThatHoldsItsGoodsWithoutItsOrder) {
    using Policy = StateConflictResolutionPolicy;
    const std::string product = StoreSettings::Load().ProductPrefix + "coins_0";
    const auto sync = [&](Policy policy) {
        return Await(this->sync->SynchronizeStatesInTurnAsync(policy, false, true));
    };
    const auto useRoad = [&](bool newer) {
        DVR::UseNewStateSync().SetValue(newer);
        this->sync = std::make_shared<StateSyncService>(backend, session);
    };
    struct Row {
        const char* What;
        bool OlderRoad;
        /// Whether the game is killed as the services' answer comes, before its next write.
        bool Killed = false;
    };
    for (const Row row : {Row{"sent with its order", false}, Row{"its coins sent by the older road", true},
                          Row{"sent with its order, the game killed as the answer came", false, true}}) {
        SCOPED_TRACE(row.What);
        const std::string order = std::string("order ") + row.What;
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        const int coins = Player().Coins();
        if (row.OlderRoad) useRoad(false);
        Await(StorePurchases::Deliver({.Id = product, .Price = 1}, order));
        ASSERT_EQ(Player().Coins(), coins + 1000);
        if (row.OlderRoad) {
            // As the older road's inventory upload sends them.
            PlayerDataRecords::Send({GameRecordType::UpdateCoins});
            ASSERT_TRUE(RunUntil([&] { return StoredOlderRoadCoins() == coins + 1000; }, 10)) << "the coins went up";
            RunSeconds(1);
            useRoad(true);
        } else {
            ASSERT_TRUE(RunUntil(
                [&] {
                    return StoredMain()["GrantedPurchases"].Items().size() != 0 &&
                           StoredMain()["Coins"].AsInt() == coins + 1000;
                },
                10))
                << "the payment's sync went up";
            if (row.Killed)
                KillTheWrites();
            else
                RunSeconds(1);
        }

        // The other device's copy holds the coins and no order; the player keeps it.
        Json tablets = StoredMain();
        tablets.Set("Score", tablets["Score"].AsInt() + 1);
        tablets.Set("Coins", coins + 1000);
        tablets.Set("GrantedPurchases", Json::Array());
        ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
        if (row.Killed) OpenSave();
        ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        ASSERT_EQ(Player().Coins(), coins + 1000);
        Await(StorePurchases::PayWhatTheProgressLacks());
        EXPECT_EQ(Player().Coins(), coins + 1000) << "paid once";
        if (row.Killed) {
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            OpenSave();
            Await(StorePurchases::PayWhatTheProgressLacks());
            EXPECT_EQ(Player().Coins(), coins + 1000) << "paid once at the start after that";
        }
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins + 1000);
    }

    // An entry kept before the device marked what went up is taken as sent: nearly every purchase went up with the
    // sync that its payment started, and one that did is on any copy made since.
    const int coins = Player().Coins();
    Player().OrdersDeliveredHere.push_back({.OrderId = "order kept unmarked", .ProductId = product});
    Await(StorePurchases::PayWhatTheProgressLacks());
    EXPECT_EQ(Player().Coins(), coins);
    TakeWarnings();
}

/// The same with the chain's slots, bought through the store as play buys them: a free slot claimed here is to be had
/// again on the progress kept, and a paid one is paid there once, its slot claimed, which the services take as bought.
TEST_F(DeliveredPurchaseSyncTest, AChainSlotNotSentIsToBeHadOrPaidOnceOnTheOtherDevicesProgressWhenThePlayerKeepsIt) {
    using Policy = StateConflictResolutionPolicy;
    // A Monday, in the shipped chain's window, whose first three slots are free and the fourth is paid.
    Clock::Set(DateTime::Utc(2027, 3, 8, 10));
    const std::string prefix = StoreSettings::Load().ProductPrefix;
    LocalStore store(StoreSettings::Load(), [](StoreProduct) -> Task<bool> { co_return true; });
    auto controller = std::make_shared<ChainOffersController>();
    ASSERT_TRUE(controller->IsInitialized());
    // The state is read again by each start.
    const auto chain = []() -> ChainOffersState& { return PfdSaveGame::Get<ChainOffersState>(); };
    store.Initialize({chain().Slots.at(3)->Sku()}, StorePurchases::Deliver);
    ASSERT_FALSE(chain().Slots[2]->IsPaid());
    ASSERT_TRUE(chain().Slots[3]->IsPaid());
    for (int slot = 0; slot < 2; ++slot)
        chain().ClaimRewardFromSlot(chain().GetCurrentSlot());
    // In turn: a claim or a payment starts an exchange of its own.
    const auto sync = [&](Policy policy) {
        return Await(this->sync->SynchronizeStatesInTurnAsync(policy, false, true));
    };
    struct Row {
        const char* What;
        /// Claims the chain's current slot here, as play does.
        std::function<void()> Claim;
        /// Whether it is paid again at the next start of the game scene, or is to be claimed again.
        bool PaidAgain;
        /// Whether a start a week ahead kept the chain aside before the clock came back and the player chose.
        bool KeptAside = false;
    };
    const Row rows[] = {
        {"a free slot", [&] { chain().ClaimRewardFromSlot(chain().GetCurrentSlot()); }, false},
        {"a paid slot", [&] { ASSERT_TRUE(Await(store.Buy(chain().GetCurrentSlot()->Sku(), "test"))); }, true},
        {"a free slot in a chain kept aside", [&] { chain().ClaimRewardFromSlot(chain().GetCurrentSlot()); }, false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        const int coins = Player().Coins(), claimed = chain().NumberOfSlotsClaimed;
        Json tablets = StoredMain();
        tablets.Set("Score", tablets["Score"].AsInt() + 1);
        ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}}));
        row.Claim();
        RunSeconds(1);
        const int paid = Player().Coins() - coins;
        ASSERT_GT(paid, 0);
        ASSERT_EQ(chain().NumberOfSlotsClaimed, claimed + 1);
        if (row.KeptAside) {
            // The next week's chain takes its place, and the chain goes aside with its claims; the clock comes back
            // before the next start's sync, which finds the other device's copy of the week.
            controller->Dispose();
            Clock::Set(DateTime::Utc(2027, 3, 15, 10));
            controller = std::make_shared<ChainOffersController>();
            RunSeconds(1);
            ASSERT_EQ(chain().KeptChains.size(), 1u);
            controller->Dispose();
            Clock::Set(DateTime::Utc(2027, 3, 8, 11));
        }

        EXPECT_TRUE(sync(Policy::Flag).ConflictResolutionNeeded);
        ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        if (row.KeptAside) {
            controller = std::make_shared<ChainOffersController>();
            ASSERT_TRUE(controller->IsInitialized());
        }
        EXPECT_EQ(Player().Coins(), coins) << "the goods went with this device's progress";
        EXPECT_EQ(chain().NumberOfSlotsClaimed, claimed) << "and the claim with them";
        Await(StorePurchases::PayWhatTheProgressLacks());
        if (!row.PaidAgain) chain().ClaimRewardFromSlot(chain().GetCurrentSlot());
        EXPECT_EQ(Player().Coins(), coins + paid);
        EXPECT_EQ(chain().NumberOfSlotsClaimed, claimed + 1);
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess) << "the services take the claim";
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins + paid);

        // Nor does a later start pay it again.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        controller->Dispose();
        OpenSave();
        LogIn();
        controller = std::make_shared<ChainOffersController>();
        Await(StorePurchases::PayWhatTheProgressLacks());
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        EXPECT_EQ(Player().Coins(), coins + paid);
        EXPECT_EQ(chain().NumberOfSlotsClaimed, claimed + 1);
    }
    controller->Dispose();
    TakeWarnings();
}

/// The other device's copy holds the chain of the week before: the tablet has not played this week. The claims made
/// here in this week's chain that never went up are to be had again on the progress kept, since their goods went with
/// this device's wallet; those that went up are not paid again.
TEST_F(DeliveredPurchaseSyncTest, AChainOfAnotherWeekOnTheOtherDevicesProgressLeavesTheClaimsMadeHereToBeHadOnce) {
    using Policy = StateConflictResolutionPolicy;
    const auto chain = []() -> ChainOffersState& { return PfdSaveGame::Get<ChainOffersState>(); };
    const auto sync = [&](Policy policy) {
        return Await(this->sync->SynchronizeStatesInTurnAsync(policy, false, true));
    };
    const auto claim = [&] {
        const int coins = Player().Coins();
        chain().ClaimRewardFromSlot(chain().GetCurrentSlot());
        RunSeconds(1);
        return Player().Coins() - coins;
    };
    std::shared_ptr<ChainOffersController> controller;
    const auto start = [&](DateTime at) {
        if (controller) controller->Dispose();
        Clock::Set(at);
        controller = std::make_shared<ChainOffersController>();
        RunSeconds(1);
        ASSERT_TRUE(controller->IsInitialized());
    };
    const auto startFresh = [&](DateTime at) {
        if (controller) controller->Dispose();
        controller.reset();
        PfdSaveGame::Close();
        std::filesystem::remove_all(SaveFolder());
        OpenSave();
        start(at);
    };
    struct Row {
        const char* What;
        /// Claimed here on this week's chain, in turn: those that went up, then those that did not.
        int Sent, NotSent;
        /// Claimed on the other device in last week's chain.
        int There;
        /// Whether this device had an exchange with the services in this week before the tablet's.
        bool Exchanged = true;
    };
    const Row rows[] = {
        {"claimed here and not sent", 1, 1, 0},
        {"claimed here and sent", 2, 0, 0},
        {"claimed on the other device", 0, 0, 2},
        {"claimed here in a chain made afresh, with no exchange in its week", 0, 2, 0, false},
    };
    // Each row in weeks of its own, which the services know nothing of: a Monday, in the shipped chain's window, and
    // the week before it.
    const auto thisWeekOf = [](size_t row) { return DateTime::Utc(2027, 3, 8, 10).AddDays(14 * int(row)); };
    // What the first free slots of each row's fresh chain pay, claimed in turn, and its week before's chain's id.
    std::vector<std::vector<int>> paysOf;
    std::vector<std::string> lastWeeksChainOf;
    for (size_t i = 0; i < std::size(rows); ++i) {
        startFresh(thisWeekOf(i).AddDays(-7));
        lastWeeksChainOf.push_back(chain().ChainOfferId);
        startFresh(thisWeekOf(i));
        paysOf.emplace_back();
        for (int slot = 0; slot < 3 && !chain().GetCurrentSlot()->IsPaid(); ++slot)
            paysOf.back().push_back(claim());
        ASSERT_EQ(paysOf.back().size(), 3u);
    }
    // The services' revisions as the last row left them, on which the tablet sends where this device had no exchange.
    int64_t servicesClient = 0, servicesAdmin = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.What);
        const DateTime thisWeek = thisWeekOf(i), lastWeek = thisWeek.AddDays(-7);
        const std::vector<int>& pays = paysOf[i];
        const std::string& lastWeeksChain = lastWeeksChainOf[i];
        startFresh(thisWeek);
        LogIn();
        if (row.Exchanged) ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        const int coins = Player().Coins();
        int sentHere = 0;
        for (int i = 0; i < row.Sent; ++i)
            sentHere += claim();
        if (row.Exchanged) ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        // The tablet, which took this device's progress, plays a level and claims in last week's chain.
        Json tablets = StoredMain();
        tablets.Set("Score", tablets["Score"].AsInt() + 1);
        tablets.Set("Coins", coins + sentHere + 10 * row.There);
        const Json theirs = Json::Object({{"CurrentSlotIndex", row.There},
                                          {"NumberOfSlotsClaimed", row.There},
                                          {"EnrollmentDate", lastWeek.ToUnixSeconds()},
                                          {"ChainOfferId", lastWeeksChain}});
        if (!row.Exchanged) {
            std::swap(Player().ClientStateRevision, servicesClient);
            std::swap(Player().AdminStateRevision, servicesAdmin);
        }
        ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}, {{"ChainOffers"}, theirs}}));
        if (!row.Exchanged) {
            std::swap(Player().ClientStateRevision, servicesClient);
            std::swap(Player().AdminStateRevision, servicesAdmin);
        }
        for (int i = 0; i < row.NotSent; ++i)
            claim();

        // The next start finds the tablet's progress, and the player keeps it.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        controller->Dispose();
        controller.reset();
        OpenSave();
        LogIn();
        EXPECT_TRUE(sync(Policy::Flag).ConflictResolutionNeeded);
        ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        start(thisWeek.AddHours(1));
        EXPECT_EQ(Player().Coins(), coins + sentHere + 10 * row.There) << "the tablet's wallet";
        EXPECT_EQ(chain().NumberOfSlotsClaimed, row.Sent) << "what went up stays claimed, and no more";
        EXPECT_EQ(claim(), pays[size_t(row.Sent)]) << "the next slot is the first that did not go up";
        ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
        EXPECT_EQ(StoredMain()["Coins"].AsInt(), coins + sentHere + 10 * row.There + pays[size_t(row.Sent)]);

        // Nor does a later start take a claim back again.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        controller->Dispose();
        controller.reset();
        OpenSave();
        LogIn();
        ASSERT_TRUE(sync(Policy::Flag).IsSuccess);
        start(thisWeek.AddHours(2));
        EXPECT_EQ(chain().NumberOfSlotsClaimed, row.Sent + 1);
        servicesClient = Player().ClientStateRevision;
        servicesAdmin = Player().AdminStateRevision;
    }
    controller->Dispose();
    TakeWarnings();
}

// Two chain claims that went up, where the game was killed once the services had taken them and before its next write:
// the player keeps the tablet's progress, of last week's chain, which holds their coins. Neither slot is to be had again.
TEST_F(DeliveredPurchaseSyncTest, AChainClaimThatWentUpJustBeforeAKillIsNotToBeHadAgainOnTheOtherDevicesProgress) {
    using Policy = StateConflictResolutionPolicy;
    const auto chain = []() -> ChainOffersState& { return PfdSaveGame::Get<ChainOffersState>(); };
    const auto sync = [&](Policy policy) { return Await(this->sync->SynchronizeStatesInTurnAsync(policy, false, true)); };
    const auto claim = [&] {
        const int coins = Player().Coins();
        chain().ClaimRewardFromSlot(chain().GetCurrentSlot());
        RunSeconds(1);
        return Player().Coins() - coins;
    };
    std::shared_ptr<ChainOffersController> controller;
    const auto start = [&](DateTime at) {
        if (controller) controller->Dispose();
        Clock::Set(at);
        controller = std::make_shared<ChainOffersController>();
        RunSeconds(1);
        ASSERT_TRUE(controller->IsInitialized());
    };
    const DateTime thisWeek = DateTime::Utc(2027, 3, 8, 10), lastWeek = thisWeek.AddDays(-7);
    start(lastWeek);
    const std::string lastWeeksChain = chain().ChainOfferId;
    controller->Dispose();
    controller.reset();
    PfdSaveGame::Close();
    std::filesystem::remove_all(SaveFolder());
    OpenSave();
    start(thisWeek);
    LogIn();
    ASSERT_TRUE(sync(Policy::Download).IsSuccess);
    const int coins = Player().Coins();
    Answer("SetPlayerState", 400, R"({"Error": "Refused", "Code": "InvalidParams"})");
    int sentHere = claim();
    sentHere += claim();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    services.Intercept = {};
    // The exchange sends both claims; the game dies as the answer comes.
    ASSERT_TRUE(sync(Policy::Ignore).IsSuccess);
    KillTheWrites();
    ASSERT_EQ(StoredMain()["Coins"].AsInt(), coins + sentHere);
    // The tablet took that progress and plays last week's chain.
    Json tablets = StoredMain();
    tablets.Set("Score", tablets["Score"].AsInt() + 1);
    const Json theirs = Json::Object({{"CurrentSlotIndex", 0},
                                      {"NumberOfSlotsClaimed", 0},
                                      {"EnrollmentDate", lastWeek.ToUnixSeconds()},
                                      {"ChainOfferId", lastWeeksChain}});
    ASSERT_TRUE(SendFromTablet({{{"Main"}, tablets}, {{"ChainOffers"}, theirs}}));
    for (const int hour : {1, 2}) {
        SCOPED_TRACE(hour == 1 ? "the start after the kill" : "the start after that");
        controller->Dispose();
        controller.reset();
        OpenSave();
        LogIn();
        if (sync(Policy::Flag).ConflictResolutionNeeded) ASSERT_TRUE(sync(Policy::Download).IsSuccess);
        start(thisWeek.AddHours(hour));
        EXPECT_EQ(Player().Coins(), coins + sentHere) << "the tablet's wallet, with both claims";
        EXPECT_EQ(chain().NumberOfSlotsClaimed, 2) << "both claims went up with the tablet's wallet";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    }
    controller->Dispose();
    TakeErrors();
    TakeWarnings();
}

} // namespace
} // namespace pitfold
