/*
 * Buys through the store's test sheet and checks that the same purchase agrees in the player's
 * coins and boosters, the services' purchases table, the events and the shop's cards. Recorded
 * gives the orders taken and the orders paid, and most tests rest on the two being equal once a
 * game has started. The kill tests end a game during a purchase or a delivery, then start again,
 * twice where KillTable runs them, to catch a payment that is lost or repeated. LossBannerJourney,
 * at the end, covers the offers shown after a lost level.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "core/io/Files.h"
#include "core/math/Random.h"
#include "engine/assets/Assets.h"
#include "platform/store/LocalStore.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/KillTable.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

// The full product id, as the remote list and the events use it. The buttons go by its last part,
// as in coins_0/buyPackButton.
constexpr const char* Coins = "app.pitfold.iap.coins_0";

/// Coins first, then the large pack and the beginner's, so that each card is in view without scrolling.
std::vector<std::string> ShopOptions() {
    // The two raw strings are joined into one argument of the form NAME=JSON, so a break between
    // them must not split or drop a character of the JSON.
    return {"--remote", R"(IAP_SHOP_CONTENT_MAIN={"Products": ["app.pitfold.iap.coins_0", "app.pitfold.iap.pack_2",)"
                        R"( "app.pitfold.iap.beginner.pack"]})"};
}

class ShopJourney : public EngineTest {
protected:
    static void OpenShop(DrivenGame& game) {
        game.Do("until home");
        game.Do("wait 3");
        game.Press("shopTab");
        game.Do("wait 2");
    }

    /// The same, turning down first whatever the home visit brings up.
    static void OpenShopPastPopups(DrivenGame& game) {
        // Waits for home first, then makes up to six attempts to clear the way.
        game.Do("until home");
        game.Do("wait 3");
        for (int step = 0; step < 6; ++step) {
            const std::string buttons = game.Do("ui")["buttons"].Dump();
            // The quotes are part of the search, so that a longer button name containing shopTab
            // does not end the loop early.
            if (buttons.find("\"shopTab\"") != std::string::npos) break;
            // The question about notifications is turned down by its own button; anything else is
            // closed. Try allows for a popup that is gone by the time of the tap.
            game.Try(buttons.find("disableButton") != std::string::npos ? "tap disableButton" : "tap closeButton");
            game.Do("wait 1");
        }
        game.Press("shopTab");
        game.Do("wait 2");
    }

    static std::vector<std::string> Texts(DrivenGame& game) {
        std::vector<std::string> texts;
        // Held in a variable so that the array outlives the expression that fetched it while the
        // loop walks over it.
        const Json ui = game.Do("ui");
        for (const Json& text : ui["texts"].Items())
            texts.push_back(text.AsString());
        return texts;
    }

    /// The purchases that the local services recorded, and how many of them the game has paid.
    static std::pair<int, int> Recorded(const std::filesystem::path& folder) {
        server::Database db(folder / "services");
        std::pair<int, int> counts;
        db.Transaction([&] {
            // Both counts come from one query, so a delivery that happens meanwhile cannot fall
            // between them.
            const Json row = db.Row("SELECT count(*) AS bought, count(delivered) AS paid FROM purchases");
            counts = {int(row["bought"].AsInt64()), int(row["paid"].AsInt64())};
        });
        return counts;
    }

    /// The boosters that the player's saved state holds, by name.
    static Json SavedBoosters(const std::filesystem::path& folder) {
        // Reads the file and not the running game, so callers quit the game first. Without a save
        // the result is an empty Json, which the caller's IsObject check tells apart.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "Tarvo" / "SaveGame"))
            if (entry.path().filename() == "PlayerState.save")
                return Json::Parse(Files::Read(entry.path()))["BonusInventory"];
        return {};
    }

    static std::string Log(const std::filesystem::path& folder) {
        std::ifstream file(folder / "pitfold.log");
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

TEST_F(ShopJourney, BuyingCoinsAndALargePackPaysEachOnceAndCancellingPaysNothing) {
    DrivenGame game(DataFolder(), ShopOptions());
    game.Do("advance 3");
    OpenShop(game);
    const std::vector<std::string> texts = Texts(game);
    // Gives the position of a text on the page, or the number of texts when it is missing. Missing
    // coins or a missing large pack therefore fail one of the two comparisons.
    const auto at = [&](const char* text) { return std::ranges::find(texts, text) - texts.begin(); };
    EXPECT_LT(at("Coins (Very Small)"), at("Large Pack")) << "in the remote order";
    EXPECT_LT(at("Large Pack"), at("Beginner Pack"));
    const int coins = game.State()["coins"].AsInt();
    game.TakeEvents("");

    game.Press(std::string("coins_0/buyPackButton"));
    EXPECT_TRUE(game.ShowsText("Test purchase: no money is taken"));
    game.Press("closeStoreSheetButton");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("You cancelled the purchase. Nothing was paid."));
    const std::vector<Json> cancelled = game.TakeEvents("iap_purchase_finished");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0]["iap_status"], false);
    EXPECT_EQ(cancelled[0]["fail_reason"], "PlayerCancelled");
    game.Press("okButton");
    EXPECT_EQ(game.State()["coins"].AsInt(), coins);

    game.Press("coins_0/buyPackButton");
    game.Press("storeBuyButton");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("Your purchase is successful!"));
    // Takes the whole stream and not one kind of event, because the order of initiated and
    // finished is checked too.
    const Json answer = game.Do("events");
    const Json& events = answer["events"];
    std::vector<std::string> names;
    for (const Json& event : events.Items())
        if (event["name"].AsString().starts_with("iap_purchase")) names.push_back(event["name"].AsString());
    // Exact in number and order, so a second finished event for the same purchase would fail here.
    EXPECT_THAT(names, testing::ElementsAre("iap_purchase_initiated", "iap_purchase_finished"));
    for (const Json& event : events.Items())
        if (event["name"] == "iap_purchase_finished") {
            EXPECT_EQ(event["data"]["fail_reason"], "no_error");
            EXPECT_EQ(event["data"]["product_id"], Coins);
        }
    // Checked before collectButton is pressed: the purchase itself pays the coins, and the chest
    // that follows presents them.
    EXPECT_EQ(game.State()["coins"].AsInt(), coins + 1000);

    game.Press("collectButton");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("+1000")) << "the chest shows what was bought, on the home page";
    game.Press("claimButton");
    game.Do("wait 4");
    const std::vector<Json> design = game.TakeEvents("iap_shop_design");
    ASSERT_EQ(design.size(), 1u) << "sent when the shop page is left";
    EXPECT_EQ(design[0]["shop_info"][0]["shop_presented_product"], Coins);
    EXPECT_EQ(design[0]["shop_info"][0]["shop_transaction_complete"], 1);

    OpenShop(game);
    game.Press("pack_2/buyPackButton");
    game.Press("storeBuyButton");
    game.Do("wait 1");
    // The 1000 of the first purchase plus the 25000 of the large pack. Had the chest paid the
    // coins again, the sum would be 1000 higher.
    EXPECT_EQ(game.State()["coins"].AsInt(), coins + 1000 + 25000);
    EXPECT_TRUE(game.ShowsText("Large Pack")) << "its card stays";
    game.Press("collectButton");
    game.Press("claimButton");
    game.Do("wait 4");
    // Buying was begun three times, but the cancelled attempt left no order behind.
    EXPECT_EQ(Recorded(DataFolder()), std::make_pair(2, 2));
    EXPECT_THAT(game.Errors(), IsEmpty());
    // The log is searched after the game has ended, so that its last lines are there.
    game.Quit();
    EXPECT_NE(Log(DataFolder())
                  .find("pfd.iap.processed - sku=app.pitfold.iap.pack_2, name=Large Pack, Compass="
                        "RewardPurchaseMediator"),
              std::string::npos);
    EXPECT_NE(Log(DataFolder()).find("GC=RewardPurchaseMediator, UnlimitedLives_06=RewardPurchaseMediator"),
              std::string::npos);
}

TEST_F(ShopJourney, TheBeginnerPackIsSoldOnceAndThenLeavesTheShop) {
    {
        DrivenGame game(DataFolder(), ShopOptions());
        game.Do("advance 3");
        OpenShop(game);
        const int coins = game.State()["coins"].AsInt();
        game.Press("beginner.pack/buyPackButton");
        game.Press("storeBuyButton");
        game.Do("wait 1");
        EXPECT_EQ(game.State()["coins"].AsInt(), coins + 5000);
        game.Press("collectButton");
        game.Press("claimButton");
        game.Do("wait 4");
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    DrivenGame game(DataFolder(), ShopOptions());
    OpenShop(game);
    // Proves that the shop's cards are up, without which the missing Beginner Pack would mean
    // nothing.
    EXPECT_TRUE(game.ShowsText("Large Pack"));
    EXPECT_FALSE(game.ShowsText("Beginner Pack")) << "offered again after a restart";
    EXPECT_EQ(Recorded(DataFolder()), std::make_pair(1, 1));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(ShopJourney, NoAdsLeavesTheShopOnceBoughtAndIsNotSoldAgain) {
    // The first entry is a card that sells two packs, at $3.99 and $5.99. Buying the cheaper one
    // must remove that price and leave the other.
    const std::vector<std::string> options = {
        "--remote",
        R"(IAP_SHOP_CONTENT_MAIN={"Products": ["noads_regular_and_special_packs", "app.pitfold.iap.coins_0"]})"};
    constexpr const char* NoAdsPrice = "$3.99";
    {
        DrivenGame game(DataFolder(), options);
        // The no-ads packs come with level 20.
        game.Do("advance 3");
        game.Do("skip 20");
        game.Do("advance 1");
        OpenShop(game);
        ASSERT_TRUE(game.ShowsText(NoAdsPrice));
        game.Press("Plain/buyPackButton");
        game.Press("storeBuyButton");
        game.Do("wait 1");
        EXPECT_TRUE(game.ShowsText("Your purchase is successful!"));
        EXPECT_FALSE(game.ShowsText(NoAdsPrice)) << "its card goes with the purchase";
        game.Press("collectButton");
        game.Do("wait 2");
        // Leaving the page and coming back checks that the sold pack does not return when the shop
        // is shown again.
        game.Press("homeTab");
        game.Do("wait 2");
        game.Press("shopTab");
        game.Do("wait 2");
        EXPECT_FALSE(game.ShowsText(NoAdsPrice)) << "home and back";
        EXPECT_TRUE(game.ShowsText("$5.99")) << "the other pack of the card is still for sale";
        game.Do("advance 1");
        // The level just won can bring popups to the home visit, so the plain OpenShop might not
        // reach the tab.
        OpenShopPastPopups(game);
        EXPECT_FALSE(game.ShowsText(NoAdsPrice)) << "after a level";
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
    DrivenGame game(DataFolder(), options);
    OpenShopPastPopups(game);
    EXPECT_FALSE(game.ShowsText(NoAdsPrice)) << "after a restart";
    EXPECT_TRUE(game.ShowsText("$5.99"));
    EXPECT_EQ(Recorded(DataFolder()), std::make_pair(1, 1));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// The rounds share one folder, so the orders add up. Each round first judges what the kill before
// it left, then buys and is killed in turn.
TEST_F(ShopJourney, AKillAtAnyStepOfAPurchaseNeverPaysTwiceAndNeverLosesWhatWasPaid) {
    int coins = 0;
    {
        DrivenGame game(DataFolder(), ShopOptions());
        game.Do("advance 3");
        coins = game.State()["coins"].AsInt();
        // With the store's sheet up nothing is bought yet.
        OpenShop(game);
        game.Press("coins_0/buyPackButton");
        game.Kill();
    }
    // A fixed seed gives the same delays on each run, though the step that a delay reaches still
    // depends on the machine.
    SeededRandom random(7);
    constexpr int Kills = 6;
    // Seven rounds for six kills: the last one judges the sixth kill and leaves the loop.
    for (int kill = 0; kill <= Kills; ++kill) {
        DrivenGame game(DataFolder(), ShopOptions());
        OpenShop(game);
        const auto [bought, paid] = Recorded(DataFolder());
        EXPECT_EQ(bought, paid) << "after kill " << kill << ", whatever was bought is paid at the next start";
        // The expected sum follows the orders on record: with three of them it is the starting
        // coins plus 3000, whichever kills they survived.
        EXPECT_EQ(game.State()["coins"].AsInt(), coins + 1000 * bought) << "after kill " << kill;
        if (kill == Kills) break;
        game.Press("coins_0/buyPackButton");
        // Followed by a random delay below or about 400 ms, so that the kills land at different
        // steps of the purchase.
        game.Send("tap storeBuyButton");
        std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(400)));
        game.Kill();
    }
}

TEST_F(ShopJourney, AKillAtAnyFrameAfterTheBuyTapStartsHomeWithTheBeginnerPackPaidOnce) {
    constexpr int PackCoins = 5000;
    // And one of each booster.
    const char* packBoosters[] = {"Compass", "Magnet", "TimeFreeze", "Enlarge", "Chrono", "Lightning"};
    {
        DrivenGame game(DataFolder(), ShopOptions());
        game.Do("advance 3");
        game.Quit();
    }
    // The boosters before the purchase, read once the game has quit. The rows are compared with
    // these numbers, not with zero.
    const Json boosters = SavedBoosters(DataFolder());
    ASSERT_TRUE(boosters.IsObject());
    const std::vector<int> frames = KillTable::FramesUpTo(30);
    std::atomic<int> paidRows = 0;
    KillTable::Run(
        DataFolder(), frames,
        [](KillTable::Row& row) {
            auto game = std::make_unique<DrivenGame>(row.Folder, ShopOptions());
            OpenShop(*game);
            // Noted before the tap, as the base for the coins after the restarts.
            row.Noted = game->State();
            game->Press("beginner.pack/buyPackButton");
            game->Press("storeBuyButton");
            return game;
        },
        [&](const KillTable::Row& row) {
            // The second start finds the purchase settled, and pays nothing again.
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(fmt::format("start {}", start));
                DrivenGame game(row.Folder, ShopOptions());
                OpenShop(game);
                const auto [bought, paid] = Recorded(row.Folder);
                EXPECT_LE(bought, 1);
                EXPECT_EQ(paid, bought) << "what was bought is paid at the start";
                EXPECT_EQ(game.State()["coins"].AsInt(), row.Noted["coins"].AsInt() + PackCoins * paid);
                // The card must agree with the order: still on sale if the kill came before it,
                // gone if it came after.
                EXPECT_EQ(game.ShowsText("Beginner Pack"), paid == 0) << "a bought pack leaves the shop";
                EXPECT_THAT(game.Errors(), IsEmpty());
                // Quitting comes before SavedBoosters, which reads what the game has put on disk.
                game.Quit();
                const Json saved = SavedBoosters(row.Folder);
                for (const char* booster : packBoosters)
                    EXPECT_EQ(saved[booster].IntOr(0), boosters[booster].IntOr(0) + paid) << booster;
                // The second start sees the same order again, so counting it too would let the
                // total pass the number of frames.
                if (start == 1) paidRows += paid;
            }
        });
    // These bounds fail the test if the frames all lie on one side of the order, where half of the
    // cases would go unseen.
    EXPECT_GT(paidRows, 0) << "some kills come after the order is taken";
    EXPECT_LT(paidRows, int(frames.size())) << "and some before";
}

TEST_F(ShopJourney, AStartKilledAtAnyStepOfDeliveringAPurchaseLeftFromBeforeStillPaysItOnce) {
    constexpr int PackCoins = 5000;
    const char* packBoosters[] = {"Compass", "Magnet", "TimeFreeze", "Enlarge", "Chrono", "Lightning"};
    int coins = 0;
    {
        DrivenGame game(DataFolder(), ShopOptions());
        coins = game.Do("advance 3")["coins"].AsInt();
        game.Quit();
    }
    const Json boosters = SavedBoosters(DataFolder());
    // Paid on the services and never delivered, as a kill just after the buy tap leaves it.
    {
        server::Database db(DataFolder() / "services");
        db.Transaction([&] {
            // Selecting from players fills in the id of the player already there. The final NULL
            // is the delivered column, so Recorded would now give (1, 0).
            db.Run("INSERT INTO purchases SELECT 'left-from-before', id, 'app.pitfold.iap.beginner.pack', 0, "
                   "'2027-01-04T08:00:00Z', NULL FROM players");
        });
    }
    const auto launch = [](KillTable::Row& row) { return std::make_unique<DrivenGame>(row.Folder, ShopOptions()); };
    // The requests seen after a launch carry their frames, so the kills follow the real course of
    // a start and not fixed numbers.
    const std::vector<KillTable::Request> requests = KillTable::RequestsAfter(DataFolder(), 120, launch);
    // The kills run from the order found pending through its delivery and through the upload that the delivery
    // starts, where a kill was once seen to pay it twice, whichever of the two comes last.
    const std::vector<KillTable::Request> toDeliver =
        KillTable::RequestsBetween(requests, "/store/v1/Pending", "/store/v1/Deliver");
    const std::vector<KillTable::Request> toUpload =
        KillTable::RequestsBetween(requests, "/store/v1/Pending", "/SetPlayerState");
    // These checks also guard the calls to back() below, which are undefined on an empty vector.
    ASSERT_FALSE(toDeliver.empty());
    ASSERT_FALSE(toUpload.empty());
    // With the delivery at frame 14 and the upload at frame 20, for example, the kills run up to
    // the upload.
    const char* last = toUpload.back().Frame > toDeliver.back().Frame ? "/SetPlayerState" : "/store/v1/Deliver";
    const std::vector<int> frames = KillTable::FramesAround(requests, "/store/v1/Pending", last, 1, 3);
    // With no frames the table would have no rows, and the test would pass without having judged
    // anything.
    ASSERT_FALSE(frames.empty());
    // Both tables use this. The order exists before the first kill, so one payment is expected in
    // every row, unlike the test above, where a kill may come before the order.
    const auto judge = [&](const KillTable::Row& row) {
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(fmt::format("start {}", start));
            DrivenGame game(row.Folder, ShopOptions());
            OpenShop(game);
            EXPECT_EQ(Recorded(row.Folder), std::make_pair(1, 1));
            EXPECT_EQ(game.State()["coins"].AsInt(), coins + PackCoins) << "paid once";
            EXPECT_FALSE(game.ShowsText("Beginner Pack"));
            EXPECT_THAT(game.Errors(), IsEmpty());
            game.Quit();
            const Json saved = SavedBoosters(row.Folder);
            for (const char* booster : packBoosters)
                EXPECT_EQ(saved[booster].IntOr(0), boosters[booster].IntOr(0) + 1) << booster;
        }
    };
    KillTable::Run(DataFolder(), frames, launch, judge);
    // The same stretch again, this time with the kills placed by the requests' answers and not by
    // frames.
    KillTable::RunAtAnswers(DataFolder(), KillTable::RequestsBetween(requests, "/store/v1/Pending", last), launch,
                            judge);
}

TEST_F(ShopJourney, AnOrderOfAnyProductLeftPaidFromBeforeIsDeliveredAtTheNextStartWithNoShopBuilt) {
    int before = 0;
    {
        DrivenGame game(DataFolder(), ShopOptions());
        before = game.Do("advance 3")["coins"].AsInt();
        game.Quit();
    }
    std::string player;
    {
        server::Database db(DataFolder() / "services");
        db.Transaction([&] { player = db.Row("SELECT id FROM players")["id"].AsString(); });
    }
    // Every product that the catalogue holds, with the coins that it gives.
    const StoreSettings store = StoreSettings::Load();
    const Json catalogue = Assets::ReadJson("config/remote/PLAYFAB_STORE_CATALOG_BUNDLES");
    std::vector<std::pair<std::string, int>> products;
    // A priced product that the catalogue does not hold is left out, since Find then gives null.
    // One without a GC entry stays in with 0 coins: its order must still be delivered, with the
    // coins unchanged.
    for (const auto& [suffix, price] : store.Prices)
        if (const Json* bundle = catalogue.Find(store.ProductPrefix + suffix))
            products.emplace_back(store.ProductPrefix + suffix, (*bundle)["Content"]["GC"].IntOr(0));
    // Keeps the test from passing on a catalogue that came out empty or nearly so.
    ASSERT_GT(products.size(), 40u);

    // Each product gets its own copy of the folder, so the parallel games share neither a save nor
    // a database. The list itself is only read.
    KillTable::InParallel(products.size(), [&](size_t index) {
        const auto& [product, coins] = products[index];
        // Set inside the callback because a trace belongs to the thread that sets it.
        SCOPED_TRACE(product);
        const TempFolder copy;
        std::filesystem::copy(DataFolder(), copy.Path(), std::filesystem::copy_options::recursive);
        {
            server::Database db(copy.Path() / "services");
            db.Transaction([&] {
                db.Run("INSERT INTO purchases VALUES ('left-from-before', ?, ?, 0, '2027-01-04T08:00:00Z', NULL)",
                       {player, product});
            });
        }
        try {
            DrivenGame game(copy.Path(), ShopOptions());
            // The test goes no further than home, so the delivery cannot rely on the shop page
            // having been opened.
            game.Do("until home");
            game.Do("wait 3");
            EXPECT_EQ(Recorded(copy.Path()), std::make_pair(1, 1));
            EXPECT_EQ(game.State()["coins"].AsInt(), before + coins);
            EXPECT_THAT(game.Errors(), IsEmpty());
            // Quits inside the try block, so that a failure while ending is also reported against
            // this product.
            game.Quit();
        } catch (const std::exception& error) {
            // A launch that throws becomes a failure of this product, with its name from the
            // trace, and does not leave the callback.
            ADD_FAILURE() << error.what();
        }
    });
}

} // namespace
} // namespace pitfold

namespace pitfold {
namespace {

// LoseOnTime begins at home and starts the level itself, while RunOutOfTime needs a level that is
// already being played. Both end with the play_on screen up, and GiveUp leads on from there.
class LossBannerJourney : public ShopJourney {
protected:
    /// Starts the next level and lets its time run out.
    static void LoseOnTime(DrivenGame& game) {
        game.Do("until home");
        game.Do("wait 3");
        game.Do("start");
        game.Do("stick 0.2 0");
        game.Do("wait 0.5");
        game.Do("stick 0 0");
        // The number is a limit and not a sleep: the wait ends as soon as the screen appears.
        game.Do("until play_on 400");
        game.Do("wait 1");
    }

    /// Declines every warning, and leaves the game-over screen by `way`: home, or straight into the level again.
    static void GiveUp(DrivenGame& game, const std::string& way = "homeButton") {
        for (int screen = 0; screen < 6; ++screen) {
            const std::string buttons = game.Do("ui")["buttons"].Dump();
            // Looked for before giveUpButton, so that the loop ends as soon as the game-over
            // screen offers the way out.
            if (buttons.find(way) != std::string::npos) return game.Press(way);
            if (buttons.find("giveUpButton") != std::string::npos) game.Press("giveUpButton");
            game.Do("wait 1");
        }
    }

    /// Lets the time of the level being played run out.
    static void RunOutOfTime(DrivenGame& game) {
        game.Do("stick 0.2 0");
        game.Do("wait 0.5");
        game.Do("stick 0 0");
        game.Do("until play_on 400");
        game.Do("wait 1");
    }
};

TEST_F(LossBannerJourney, EveryLossAfterTheFirstOffersTimeWithAFullMinuteWhetherThePlayerWentHomeOrTriedAgain) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Do("skip 20");
    game.Do("advance 1");

    LoseOnTime(game);
    EXPECT_TRUE(game.ShowsText("Beginner Pack")) << "the first loss";
    GiveUp(game);
    LoseOnTime(game);
    EXPECT_TRUE(game.ShowsText("Tivvy's Offer")) << "the second loss, after going home";
    // LoseOnTime waits one second after the screen appears, which takes a full minute from 01:00
    // to 00:59. A minute that had been running since an earlier loss would show less.
    EXPECT_TRUE(game.ShowsText("00:59")) << "its minute starts with the banner";
    GiveUp(game, "retryButton");
    game.Do("wait 2");
    game.Do("start");
    // Trying again leads into the level without a visit home, so LoseOnTime, which waits for home,
    // does not fit here.
    RunOutOfTime(game);
    EXPECT_TRUE(game.ShowsText("Tivvy's Offer")) << "the third loss, after trying again";
    EXPECT_TRUE(game.ShowsText("00:59"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(LossBannerJourney, OffersThePackAtTheFirstLossAndTimeAtTheSecondWhichPlaysOn) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Do("skip 20");
    game.Do("advance 1");

    LoseOnTime(game);
    EXPECT_TRUE(game.ShowsText("Beginner Pack")) << "the first loss";
    // Read with the banner up, so that the difference after the purchase is the pack's 5000.
    const int coins = game.State()["coins"].AsInt();
    game.Press("IAPOffer/purchaseButton");
    game.Press("storeBuyButton");
    game.Do("wait 1");
    EXPECT_EQ(game.State()["coins"].AsInt(), coins + 5000);
    EXPECT_FALSE(game.ShowsText("Beginner Pack")) << "bought, the banner goes for the rest of this loss";
    GiveUp(game);

    LoseOnTime(game);
    EXPECT_TRUE(game.ShowsText("Tivvy's Offer")) << "the second loss in a row";
    // The shortened text accepts 00:50 to 00:59, so a slow step does not fail the test.
    EXPECT_TRUE(game.ShowsText("00:5")) << "with its minute on the clock";
    game.Press("IAPOffer/purchaseButton");
    game.Press("storeBuyButton");
    game.Do("wait 2");
    const Json state = game.State();
    EXPECT_EQ(state["phase"], "playing") << "the time that was bought plays on";
    // Of the minute bought about two seconds have gone, which leaves some room above 55 for a slow
    // run.
    EXPECT_GE(state["timeLeft"].AsInt(), 55);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
