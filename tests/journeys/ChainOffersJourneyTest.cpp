#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInspector.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreen.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/KillTable.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// A Tuesday of an odd ISO week, whose chain is the jungle's; its window opened on Monday at 08:00.
constexpr const char* Tuesday = "2025-06-17T10:00:00Z";

class ChainOffersJourney : public EngineTest {
protected:
    /// The Sub Race, the star tournament, the cooking party and the battle royale, which would invite a new player
    /// first, and the season pass, whose first season is shown around from level 37 on, are left out.
    std::unique_ptr<DrivenGame> Start(const std::string& clock) { return Start(clock, DataFolder()); }

    static std::unique_ptr<DrivenGame> Start(const std::string& clock, const std::filesystem::path& folder) {
        return std::make_unique<DrivenGame>(
            folder, std::vector<std::string>{"--clock", clock, "--remote", "CLASSIC_RACE_ENABLED=false", "--remote",
                                             "STAR_TOURNAMENT_ENABLED=false", "--remote", "SOLO_EVENT_ENABLED=false",
                                             "--remote", "SEASON_PASS_ENABLED=false", "--remote",
                                             "BATTLE_ROYALE_ENABLED=false"});
    }

    static std::vector<std::string> Buttons(DrivenGame& game) {
        std::vector<std::string> names;
        const Json ui = game.Do("ui");
        for (const Json& name : ui["buttons"].Items())
            names.push_back(name.AsString());
        return names;
    }

    static std::vector<Json> Events(DrivenGame& game) { return game.Do("events")["events"].Items(); }

    /// What the analytics said was given for the chain, by item.
    static std::map<std::string, double> Granted(const std::vector<Json>& events) {
        std::map<std::string, double> granted;
        for (const Json& event : events)
            if (event["name"] == "resource_flow" && event["data"]["item_type"] == "ChainOffer_01")
                granted[event["data"]["item_id"].AsString()] += event["data"]["flow_amount"].AsDouble();
        return granted;
    }

    /// Claims the front slot and lets its animation play out.
    static void ClaimFront(DrivenGame& game) {
        game.Do("tap anchor0/slotButton");
        game.Do("wait 3");
    }

    /// A rewards tooltip joins its rewards with these.
    static int Pluses(DrivenGame& game) {
        const Json texts = game.Do("ui")["texts"];
        return int(std::ranges::count_if(texts.Items(), [](const Json& text) { return text == "+"; }));
    }

    /// What the services keep of the chain.
    Json StoredChain() {
        server::Database db(DataFolder() / "services");
        return Json::Parse(
            db.Row("SELECT document FROM states WHERE key = ?", {std::string("ChainOffers")})["document"].StringOr(
                "null"));
    }
};

TEST_F(ChainOffersJourney, TheWeeksChainOpensByItselfOnceAndPaysItsFreeSlots) {
    auto game = Start(Tuesday);
    game->Do("until playing");
    game->Do("skip 58");
    game->Do("until home");
    game->Do("wait 5");
    // The first home visit after so many levels shows what each feature shows the first time.
    ASSERT_TRUE(game->CloseOthersUntil(""));
    EXPECT_THAT(Buttons(*game), Not(Contains("ChainOffersButton"))) << "before level 60";
    Events(*game);

    game->Do("skip 1");
    game->Do("until ChainOffersJungle");
    game->Do("wait 3");
    std::vector<Json> events = Events(*game);
    const auto started =
        std::ranges::find_if(events, [](const Json& e) { return e["name"] == "live_ops_event_started"; });
    ASSERT_NE(started, events.end());
    EXPECT_EQ((*started)["data"]["event_id"], "Chained Offers_25-06-16_attempt_1");

    game->Do("tap anchor1/slotButton");
    EXPECT_TRUE(game->ShowsText("Claim the offer before this one first."));
    game->Do("wait 2");
    const int plusesBefore = Pluses(*game);
    game->Do("tap anchor2/chestButton");
    game->Do("wait 1");
    EXPECT_EQ(Pluses(*game) - plusesBefore, 2) << "one tooltip, listing the chest's three rewards";
    game->Do("touch 270 170");
    game->Do("wait 1");
    EXPECT_EQ(Pluses(*game), plusesBefore);

    const int coins = game->State()["coins"].AsInt();
    for (int claim = 0; claim < 3; ++claim)
        ClaimFront(*game);
    EXPECT_EQ(game->State()["coins"].AsInt(), coins + 200);
    events = Events(*game);
    EXPECT_EQ(Granted(events),
              (std::map<std::string, double>{{"chrono", 1}, {"coins", 200}, {"enlarge", 1}, {"lightning", 1}}));
    int progress = 0;
    for (const Json& event : events)
        if (event["name"] == "live_ops_event_progress") {
            EXPECT_EQ(event["data"]["event_id"], "Chained Offers_25-06-16_attempt_1");
            ++progress;
        }
    EXPECT_EQ(progress, 3);

    // The fourth slot is bought. A purchase cancelled in the store's sheet is told once, by the chain's own screen.
    game->Do("tap anchor0/slotButton");
    EXPECT_TRUE(game->ShowsText("Test purchase: no money is taken"));
    game->Press("closeStoreSheetButton");
    game->Do("wait 1");
    EXPECT_TRUE(game->ShowsText("The purchase was cancelled. Nothing was paid."));
    EXPECT_FALSE(game->ShowsText("You cancelled the purchase. Nothing was paid.")) << "the store's popup as well";
    game->Press("okButton");
    game->Do("wait 1");
    EXPECT_FALSE(game->ShowsText("You cancelled the purchase. Nothing was paid."));
    EXPECT_EQ(game->State()["coins"].AsInt(), coins + 200);
    game->Do("tap closeButton");
    game->Do("wait 5");
    EXPECT_THAT(game->Errors(), IsEmpty());
    game->Quit();

    // The next start uploads the chain; the screen, seen before, may come back by itself once a day, and then waits
    // for its badge.
    game = Start("2025-06-17T11:00:00Z");
    game->Do("until home");
    game->Do("wait 5");
    ASSERT_TRUE(game->CloseOthersUntil(""));
    EXPECT_THAT(Buttons(*game), Contains("ChainOffersButton"));
    EXPECT_THAT(game->Errors(), IsEmpty());
    game->Quit();
    const Json stored = StoredChain();
    EXPECT_EQ(stored["CurrentSlotIndex"], 3) << stored;
    EXPECT_EQ(stored["NumberOfSlotsClaimed"], 3) << stored;
    EXPECT_EQ(stored["ChainOfferId"], "ChainOffer_01");
}

TEST_F(ChainOffersJourney, ACloseTappedAsSoonAsItShowsIsTakenOnceTheSlotsHaveComeIn) {
    auto game = Start(Tuesday);
    game->Do("until playing");
    game->Do("skip 59");
    // The screen lets its buttons be while its slots slide in; a tap waits for that, as a player would.
    ASSERT_TRUE(game->CloseOthersUntil("ChainOffersJungle"));
    game->Do("until closeButton");
    game->Do("tap closeButton");
    game->Do("wait 1");
    EXPECT_THAT(game->Do("ui")["screens"].Items(), Not(Contains(Json("ChainOffersJungle"))));
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(ChainOffersJourney, AKillInMidClaimNeitherPaysTwiceNorLosesTheClaim) {
    auto game = Start(Tuesday);
    game->Do("until playing");
    game->Do("skip 59");
    // The chain opens by itself the first time, after what the other features show the first time.
    ASSERT_TRUE(game->CloseOthersUntil("ChainOffersJungle"));
    game->Do("wait 3");
    const int coins = game->State()["coins"].AsInt();
    ClaimFront(*game);
    game->Send("tap anchor0/slotButton");
    game->Kill();

    // Slot 0 gives no coins and slot 1 a hundred: the coins tell how far the chain had gone.
    game = Start("2025-06-17T11:00:00Z");
    game->Do("until home");
    game->Do("wait 5");
    // The chain has opened by itself this week: it opens from its badge.
    ASSERT_TRUE(game->CloseOthersUntil("ChainOffersButton"));
    game->Press("ChainOffersButton");
    game->Do("until ChainOffersJungle");
    game->Do("wait 3");
    const int paid = game->State()["coins"].AsInt() - coins;
    ASSERT_TRUE(paid == 0 || paid == 100) << paid;
    if (paid == 0) ClaimFront(*game);
    ClaimFront(*game);
    EXPECT_EQ(game->State()["coins"].AsInt(), coins + 200) << "three slots in all, each paid once";
    game->Do("tap closeButton");
    game->Do("wait 5");
    EXPECT_THAT(game->Errors(), IsEmpty());
    game->Quit();
}

TEST_F(ChainOffersJourney, AKillAtAnyFrameAfterTheBuyTapOfAPaidSlotStartsHomeWithTheSlotPaidOnce) {
    constexpr int SlotCoins = 3000;
    constexpr const char* SlotPrice = "$2.99";
    {
        // The three free slots are claimed, so that the front one is the paid one.
        auto game = Start(Tuesday);
        game->Do("until playing");
        game->Do("skip 59");
        ASSERT_TRUE(game->CloseOthersUntil("ChainOffersJungle"));
        game->Do("wait 3");
        for (int claim = 0; claim < 3; ++claim)
            ClaimFront(*game);
        game->Do("tap closeButton");
        game->Do("wait 5");
        game->Quit();
    }
    // The chain, seen this week already, opens from its badge.
    const auto openChain = [](DrivenGame& game) {
        game.Do("until home");
        game.Do("wait 5");
        if (game.CloseOthersUntil("ChainOffersButton")) game.Press("ChainOffersButton");
        game.Do("until ChainOffersJungle");
        game.Do("wait 3");
    };
    const std::vector<int> frames = KillTable::FramesUpTo(30);
    std::atomic<int> paidRows = 0;
    KillTable::Run(
        DataFolder(), frames,
        [&](KillTable::Row& row) {
            auto game = Start("2025-06-17T11:00:00Z", row.Folder);
            openChain(*game);
            row.Noted = game->State();
            EXPECT_TRUE(game->ShowsText(SlotPrice));
            game->Do("tap anchor0/slotButton");
            game->Press("storeBuyButton");
            return game;
        },
        [&](const KillTable::Row& row) {
            for (const bool first : {true, false}) {
                SCOPED_TRACE(first ? "first start" : "second start");
                const auto game = Start(first ? "2025-06-17T11:30:00Z" : "2025-06-17T12:00:00Z", row.Folder);
                openChain(*game);
                server::Database db(row.Folder / "services");
                const Json purchases = db.Row("SELECT count(*) AS bought, count(delivered) AS paid FROM purchases");
                const int paid = int(purchases["paid"].AsInt64());
                EXPECT_LE(purchases["bought"].AsInt64(), 1);
                EXPECT_EQ(purchases["bought"].AsInt64(), paid) << "what was bought is paid at the start";
                EXPECT_EQ(game->State()["coins"].AsInt(), row.Noted["coins"].AsInt() + SlotCoins * paid);
                EXPECT_EQ(game->ShowsText(SlotPrice), paid == 0) << "a paid slot gives way to the next";
                // A kill between the chain's upload and its write to disk leaves the services a claim ahead: the
                // first start's upload, from before the purchase is paid again, is refused, and the next one agrees.
                // By the time the chain shows, the services hold the device's chain and coins, so nothing is stuck.
                const auto stored = [&](const char* key) {
                    return Json::Parse(
                        db.Row("SELECT document FROM states WHERE key = ?", {std::string(key)})["document"].AsString());
                };
                EXPECT_EQ(stored("ChainOffers")["NumberOfSlotsClaimed"].AsInt(), 3 + paid);
                EXPECT_EQ(stored("Main")["Coins"].AsInt(), game->State()["coins"].AsInt());
                const std::vector<std::string> errors = game->Errors();
                if (!first) EXPECT_THAT(errors, IsEmpty());
                game->Quit();
                if (first) paidRows += paid;
            }
        });
    EXPECT_GT(paidRows, 0) << "some kills come after the order is taken";
    EXPECT_LT(paidRows, int(frames.size())) << "and some before";
}

/// The week's chain, opening by itself on a home visit at level 72, in this process at each window shape.
class ChainOffersOpeningJourney : public testing::TestWithParam<const char*> {};

TEST_P(ChainOffersOpeningJourney, ThePageThatOpensByItselfCoversHomeAtOnceAndTakesPressesOnceInPlace) {
    const TempFolder folder;
    std::vector<std::string> options = {"--data-dir", folder.Path().string(), "--clock", Tuesday, "--size", GetParam()};
    for (const char* feature : {"CLASSIC_RACE", "STAR_TOURNAMENT", "SOLO_EVENT", "SEASON_PASS", "BATTLE_ROYALE"})
        options.insert(options.end(), {"--remote", fmt::format("{}_ENABLED=false", feature)});
    Driver driver(HostOptions::Parse(options, HostOptions::Program::Tool));
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    for (const char* command : {"until playing", "skip 71", "until home"})
        ASSERT_TRUE(run(command)) << command;
    // What each feature shows the first time comes before it.
    // Caught at the first frame that it shows.
    Ref<UIChainOfferScreen> page;
    const auto opened = [&] { return bool(page = Node::FindFirst<UIChainOfferScreen>()); };
    for (int step = 0; step < 40 && !Frames::RunUntil(opened, 0.5); ++step)
        if (!run("tap DailyRewardsPanel/closeButton") && !run("tap day1") && !run("tap disableButton") &&
            !run("tap closeButton"))
            run("key Escape");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->Background());
    EXPECT_EQ(page->Background()->Tint.a, 1) << "home does not show through the page as it comes in";
    // Its treasures slide in; until they are in place, they take no press. The layout check leaves what still moves
    // alone, so that the page's own buttons are measured against the screen here.
    const Rect screen = Rect::FromMinMax(Vec2(-1), Canvas::ScreenSize() + 1.0f);
    const auto inPlaceNow = [&] {
        if (!UiInspector::Problems().empty()) return false;
        for (const UiInspector::VisibleButton& button : UiInspector::Buttons()) {
            const Rect box = RectTransform::Of(button.Owner)->WorldRect();
            if (!screen.Contains(box.Min()) || !screen.Contains(box.Max())) return false;
        }
        return true;
    };
    bool pressedEarly = false;
    const bool settled = Frames::RunUntil(
        [&] {
            const bool inPlace = inPlaceNow();
            pressedEarly = pressedEarly || (page->CanUserInteract() && !inPlace);
            return inPlace && page->CanUserInteract();
        },
        2);
    EXPECT_TRUE(settled) << "in place within 2 s, as from its badge";
    EXPECT_FALSE(pressedEarly);
}

INSTANTIATE_TEST_SUITE_P(Size, ChainOffersOpeningJourney, testing::Values("540x960", "720x1280", "1280x720"),
                         [](const auto& shape) { return std::string(shape.param); });

} // namespace
} // namespace pitfold
