#include <gmock/gmock.h>

#include <map>

#include "core/data/CountLimits.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersAnalyticsHandler.h"
#include "game/meta/offers/chainoffers/ChainOffersController.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/meta/offers/chainoffers/ChainOffersTunables.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreen.h"
#include "game/meta/offers/chainoffers/UIChainOfferScreenAnimationsConfigSo.h"
#include "game/meta/offers/purchase/PlayfabIAPModule.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/util/ITime.h"
#include "game/util/async/Timer.h"
#include "platform/store/IStore.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

const DateTime Monday = DateTime::Utc(2025, 6, 16);

DateTime At(int day, int hour, int minute = 0) {
    return Monday.AddDays(day).AddHours(hour).AddMinutes(minute);
}

TEST(ChainOffersScheduleTest, FindsTheWindowThatHoldsNowOrElseTheNextToBegin) {
    const DateTime none = DateTime::MinValue();
    const struct {
        const char* schedule;
        DateTime now;
        DateTime start, end;
    } cases[] = {
        {"1_8_168", At(0, 7, 59), At(-7, 8), At(0, 8)},
        {"1_8_168", At(0, 8), At(0, 8), At(7, 8)},
        {"1_8_168", At(1, 10), At(0, 8), At(7, 8)},
        {"3_10_24|5_10_24", At(2, 12), At(2, 10), At(3, 10)},
        {"3_10_24|5_10_24", At(3, 12), At(4, 10), At(5, 10)},
        {"3_10_24|5_10_24", At(5, 12), none, none},
        {"0_20_10", At(6, 21), none, none},
        {"", At(1, 0), none, none},
        {"abc", At(1, 0), none, none},
        {"1_8", At(1, 0), none, none},
    };
    for (const auto& [schedule, now, start, end] : cases) {
        const auto window = ChainOffersScheduleProcessor::GetStartAndEndDate(schedule, now);
        EXPECT_EQ(window.first, start) << schedule << " at " << now;
        EXPECT_EQ(window.second, end) << schedule << " at " << now;
    }
    // A piece beyond the week, or a window of more than a year, is refused as a piece that is no number is.
    for (const char* schedule :
         {"1_x_168", "-2147483648_8_168", "9_8_168", "1_-1_24", "1_2147483647_24", "1_8_-1", "1_8_2147483647"})
        EXPECT_THROW(ChainOffersScheduleProcessor::GetStartAndEndDate(schedule, At(1, 0)), std::invalid_argument)
            << schedule;
}

class ChainOffersTest : public SavedGameTest {
protected:
    ChainOffersTest() {
        Clock::Set(At(1, 10));
        ChainOffersTunables::Remote::ScheduleConfig().SetValue("1_8_168");
    }

    ~ChainOffersTest() override {
        for (const auto& [value, text] : _changed)
            value->SetValue(text);
    }

    void SetConfig(Observable<std::string>& value, std::string text) {
        _changed.emplace_back(&value, value.Value());
        value.SetValue(std::move(text));
    }

    /// A chain of `count` free slots with one coin each, starting again at `loopStart`.
    static std::string Chain(int count, int loopStart, std::string_view id = "Test") {
        Json slots = Json::Array();
        for (int i = 0; i < count; ++i)
            slots.Add(Json::Parse(
                fmt::format(R"({{"Type": "Free", "Rewards": [{{"RewardType": "Coin", "Quantity": {}}}]}})", i + 1)));
        return Json::Object({{"ChainOfferId", std::string(id)}, {"LoopStartIndex", loopStart}, {"Slots", slots}})
            .Dump();
    }

    /// The shipped chains, in the shipped weekly layout.
    static ChainOffersConfigObject ShippedConfig() { return *Require(ChainOffersProxy::GetConfigObject(), "a config"); }

    static ChainOffersConfigObject ConfigOf(std::string chainJson) {
        ChainOffersConfigObject config;
        config.StartDate = At(0, 8);
        config.EndDate = At(7, 8);
        config.ChainOffersConfigs.push_back(FromJson<ChainOffersConfigObjectByLayout>(Json::Parse(chainJson)));
        return config;
    }

    static ChainOffersState& State() { return PfdSaveGame::Get<ChainOffersState>(); }

    /// As a start of the game scene at `at` would: the chain's controller made again, and its first second run.
    static void Relaunch(std::shared_ptr<ChainOffersController>& controller, DateTime at) {
        if (controller) controller->Dispose();
        Clock::Set(at);
        controller = std::make_shared<ChainOffersController>();
        RunSeconds(1);
    }

    /// A start at `at`, the chain's controller made again, that takes first, when `synced`, the services' copy as the
    /// last start left it; `answered` runs once the clock is set, as the services' answer there. Whether a chain shows.
    static bool StartWithTheCopy(std::shared_ptr<ChainOffersController>& controller, DateTime at, bool synced,
                                 const std::function<void()>& answered = {}) {
        if (controller) controller->Dispose();
        const std::optional<Json> stored = synced ? State().CreateServerSnapshot() : std::nullopt;
        Clock::Set(at);
        if (answered) answered();
        if (stored) State().ProcessServerSnapshot(stored->Dump());
        controller = std::make_shared<ChainOffersController>();
        RunSeconds(1);
        return controller->IsInitialized();
    }
    /// Claims the current slot, and tells the coins that it paid.
    static int ClaimTheCurrentSlot() {
        const int before = Player().Coins();
        State().ClaimRewardFromSlot(State().GetCurrentSlot());
        return Player().Coins() - before;
    }
    static void StartFromAFreshSave() {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
    }

    /// A fresh save whose start a week on keeps aside, as an older file did, the first week's chain with two slots
    /// claimed and these marks.
    static void KeepTheFirstWeeksChainAsAnOlderFileDid(std::shared_ptr<ChainOffersController>& controller,
                                                       std::optional<bool> started, std::optional<bool> ended) {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Relaunch(controller, At(7, 10));
        State().KeptChains = {{.StartDate = At(0, 8),
                               .ChainOfferId = "Test",
                               .CurrentSlotIndex = 2,
                               .NumberOfSlotsClaimed = 2,
                               .EnrollmentDate = At(0, 8).ToUnixSeconds() + 60,
                               .StartReported = started,
                               .EndReported = ended}};
        PfdSaveGame::SetDirty<ChainOffersState>();
    }

    static std::string States(const ChainOffersState& state) {
        std::string states;
        for (const auto& slot : state.Slots)
            states += "LCX"[int(slot->CurrentState())];
        return states;
    }

    std::vector<std::pair<Observable<std::string>*, std::string>> _changed;
};

TEST_F(ChainOffersTest, WalksTheChainAndComesRoundFromTheLoopStart) {
    const int cases[][3] = {{0, 2, 5}, {1, 2, 5},  {4, 2, 5}, {5, 2, 5}, {7, 2, 5},
                            {7, 0, 5}, {-1, 0, 5}, {3, 9, 3}, {3, 0, 0}};
    const int expected[] = {0, 1, 4, 2, 4, 2, 4, 0, 0};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ChainOffersState::GetLoopedIndex(cases[i][0], cases[i][1], cases[i][2]), expected[i]) << i;

    ChainOffersState& state = State();
    ChainOffersStateProvider::CreateNewEventState(state, ConfigOf(Chain(5, 2)));
    EXPECT_EQ(States(state), "CLLLL");
    state.ForceCurrentIndex(4);
    const auto visible = state.GetVisibleSlots(4);
    std::vector<std::string> ids;
    for (const auto& slot : visible)
        ids.push_back(slot->SlotId());
    EXPECT_THAT(ids, ElementsAre("Slot_4", "Slot_2", "Slot_3", "Slot_4"));
    EXPECT_EQ(state.GetLastSlotInVisibleRange(4)->SlotId(), "Slot_4");

    std::vector<std::string> claimed;
    state.OnSuccessfulSlotClaim.Subscribe(Forever, [&](const std::shared_ptr<ChainOfferSlot>& slot) {
        claimed.push_back(slot->SlotId() + ">" + std::to_string(state.CurrentSlotIndex));
    });
    state.ClaimRewardFromSlot(state.GetCurrentSlot());
    state.ClaimRewardFromSlot(state.GetCurrentSlot());
    EXPECT_THAT(claimed, ElementsAre("Slot_4>2", "Slot_2>3"));
    EXPECT_EQ(States(state), "LLLCL");
    EXPECT_EQ(state.NumberOfSlotsClaimed, 2);
    state.OnSuccessfulSlotClaim.Clear();
}

TEST_F(ChainOffersTest, AClaimThatASlotRefusesLeavesTheChainWhereItWas) {
    ChainOffersState& state = State();
    ChainOffersStateProvider::CreateNewEventState(state, ConfigOf(Chain(4, 0)));
    state.ClaimRewardFromSlot(state.Slots[2]);
    EXPECT_EQ(state.CurrentSlotIndex, 0) << "a locked slot, as a second tap during a purchase finds it";
    EXPECT_EQ(state.NumberOfSlotsClaimed, 0);
    EXPECT_EQ(States(state), "CLLL");
    state.ClaimRewardFromSlot(std::make_shared<ChainOfferSlot>());
    state.ClaimRewardFromSlot(nullptr);
    EXPECT_EQ(TakeErrors().size(), 3u);
    TakeWarnings();
    EXPECT_EQ(state.CurrentSlotIndex, 0);
}

TEST_F(ChainOffersTest, AKillDuringTheSaveOfAClaimedSlotKeepsItsCoinsAndTheChainsStepTogether) {
    std::shared_ptr<ChainOffersController> controller;
    int coins = 0;
    const int writes = CutEachWrite(
        [&] {
            if (controller) controller->Dispose();
            controller = std::make_shared<ChainOffersController>();
            ChainOffersStateProvider::CreateNewEventState(State(), ConfigOf(Chain(3, 0)));
            PfdSaveGame::SetDirty<ChainOffersState>();
            coins = Player().Coins();
        },
        [] {
            State().ClaimRewardFromSlot(State().GetCurrentSlot());
            RunSeconds(1);
        },
        [&](int cut) {
            const bool paid = Player().Coins() == coins + 1;
            EXPECT_TRUE(paid || Player().Coins() == coins) << "cut " << cut;
            EXPECT_EQ(State().NumberOfSlotsClaimed, paid ? 1 : 0) << "cut " << cut;
        });
    controller->Dispose();
    EXPECT_GE(writes, 3) << "the journal, the player and the chain";
}

TEST_F(ChainOffersTest, BuildsSlotsFromTheConfigurationAndLeavesOutRewardsItCannotName) {
    const auto config = ConfigOf(R"({"ChainOfferId": "C", "Slots": [
        {"Type": "Free", "Rewards": [{"RewardType": "coin", "Quantity": 5}, {"RewardType": "Bonus_Magnet", "Quantity": 2}]},
        {"Type": "Paid", "Sku": "app.pitfold.iap.event_offer_2.99", "Rewards": [{"RewardType": "8", "Quantity": 3000}],
         "DisplayChest": "CHAIN_OFFERS_CHEST_2"},
        {"Rewards": []}]})");
    ChainOffersState& state = State();
    ChainOffersStateProvider::CreateNewEventState(state, config);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Invalid RewardType: coin for Slot 0")));
    ASSERT_EQ(state.Slots.size(), 3u);
    EXPECT_EQ(States(state), "CLL");
    EXPECT_THAT(state.Slots[0]->RewardSettingsList(),
                ElementsAre(RewardSettings{.Type = RewardType::Bonus_Magnet, .Quantity = 2}));
    EXPECT_EQ(state.Slots[1]->SlotId(), "Slot_1");
    EXPECT_TRUE(state.Slots[1]->IsPaid());
    EXPECT_EQ(state.Slots[1]->DisplayChest, ChestType::CHAIN_OFFERS_CHEST_2);
    EXPECT_EQ(state.Slots[1]->RewardSettingsList().at(0).Type, RewardType::Coin);
    EXPECT_EQ(state.Slots[2]->DisplayChest, ChestType::NONE);
    EXPECT_EQ(state.EnrollmentDate, Clock::UtcNow().ToUnixSeconds());

    EXPECT_THROW(ChainOffersStateProvider::CreateNewEventState(state, ConfigOf(R"({"ChainOfferId": "C"})")),
                 std::invalid_argument);
    EXPECT_THROW(ChainOffersStateProvider::CreateNewEventState(state, ConfigOf(R"({"Slots": [{"Type": "Free"}]})")),
                 std::invalid_argument);
}

TEST_F(ChainOffersTest, ASavedChainKeepsItsSlotsButStartsThemOverFromItsCurrentOne) {
    ChainOffersState& state = State();
    ChainOffersStateProvider::CreateNewEventState(state, ShippedConfig());
    for (int i = 0; i < 3; ++i)
        state.ClaimRewardFromSlot(state.GetCurrentSlot());
    PfdSaveGame::SetDirty<ChainOffersState>();
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<ChainOffersState>("test"));
    OpenSave();

    ChainOffersState& read = State();
    ASSERT_EQ(read.Slots.size(), 51u);
    EXPECT_EQ(States(read).substr(0, 5), "LLLLL") << "states are not read back";
    read.Initialize();
    EXPECT_EQ(States(read).substr(0, 5), "LLLCL");
    EXPECT_EQ(read.NumberOfSlotsClaimed, 3);
    EXPECT_EQ(read.Slots[2]->DisplayChest, ChestType::CHAIN_OFFERS_CHEST_1);
    EXPECT_EQ(
        read.CreateServerSnapshot()->Dump(),
        fmt::format(
            R"({{"CurrentSlotIndex":3,"NumberOfSlotsClaimed":3,"EnrollmentDate":{},"ChainOfferId":"ChainOffer_01"}})",
            read.EnrollmentDate));
}

// The longest chain shipped, claimed through, ends with a record of every reward it paid, longer than any other text
// of a state. Still waiting for the collector when the game stops (offline, or killed before it went), it is read whole
// at the next start and sent once from there.
TEST_F(ChainOffersTest, TheEndRecordOfTheLongestChainClaimedThroughIsKeptWholeUntilItGoes) {
    ChainOffersState& state = State();
    ChainOffersStateProvider::CreateNewEventState(state, ShippedConfig());
    ASSERT_EQ(state.Slots.size(), 51u);
    state.StartReported = true;
    state.NumberOfSlotsClaimed = int(state.Slots.size());
    state.CurrentSlotIndex = int(state.Slots.size()) - 1;
    ASSERT_TRUE(state.IsCompleted());
    ASSERT_TRUE(state.KeepEndRecord());
    ASSERT_EQ(state.EndRecords.size(), 1u);
    const KeptEndRecord kept = state.EndRecords[0];
    EXPECT_GT(kept.Record.size(), CountLimits::MaxTextBytes) << "the case this holds: longer than any other text";
    // The start that kept it wrote it and stopped before it went: a start after it holds nothing back.
    KeptEndRecords::Written({kept.Id});
    PfdSaveGame::SetDirty<ChainOffersState>();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    OpenSave();

    ASSERT_EQ(State().EndRecords.size(), 1u);
    EXPECT_EQ(State().EndRecords[0].Id, kept.Id);
    EXPECT_EQ(State().EndRecords[0].Record.size(), kept.Record.size()) << "read whole";
    EXPECT_TRUE(State().EndRecords[0].Record == kept.Record);
    TrackedEvents events;
    EndRecordsKeptIn<ChainOffersState>::SendKept(PfdSaveGame::Instance);
    EndRecordsKeptIn<ChainOffersState>::SendKept(PfdSaveGame::Instance);
    const std::vector<Json> sent = events.Take("live_ops_event_ended");
    ASSERT_EQ(sent.size(), 1u) << "sent once";
    const Json record = Json::Parse(kept.Record);
    const std::vector<JsonMember>& members = record.Members();
    ASSERT_FALSE(members.empty());
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(sent[0][members[i].Name], members[i].Value) << members[i].Name;
}

TEST_F(ChainOffersTest, ASnapshotOfThisWeekBringsItsProgressAndOneOfAnEarlierWeekDoesNot) {
    const int64_t windowStart = At(0, 8).ToUnixSeconds();
    const struct {
        const char* what;
        int64_t enrolled;
        int index, claims;
        bool localIsThisWeek;
        int expectedIndex, expectedClaims;
    } cases[] = {
        {"this week's", windowStart + 60, 5, 7, false, 5, 7},
        {"enrolled at the start itself", windowStart, 5, 7, true, 5, 7},
        {"past the end, into the loop", windowStart + 60, 60, 60, false, 45, 60},
        {"the first slot", windowStart + 60, 0, 0, false, 0, 0},
        {"last week's, over this week's own progress", windowStart - 1, 9, 9, true, 2, 2},
        {"last week's, over last week's progress", windowStart - 1, 9, 9, false, 0, 0},
    };
    for (const auto& [what, enrolled, index, claims, localIsThisWeek, expectedIndex, expectedClaims] : cases) {
        ChainOffersState& state = State();
        // A device that knows of no end of this week's chain: the chain claimed past its end by an earlier row's copy
        // names one.
        state.EndsSent.clear();
        ChainOffersStateProvider::CreateNewEventState(state, ShippedConfig());
        state.ClaimRewardFromSlot(state.GetCurrentSlot());
        state.ClaimRewardFromSlot(state.GetCurrentSlot());
        if (!localIsThisWeek) state.StartDate = At(-7, 8);
        state.ProcessServerSnapshot(ToJson(ChainOffersBackendState{.CurrentSlotIndex = index,
                                                                   .NumberOfSlotsClaimed = claims,
                                                                   .EnrollmentDate = enrolled})
                                        .Dump());
        EXPECT_EQ(state.CurrentSlotIndex, expectedIndex) << what;
        EXPECT_EQ(state.NumberOfSlotsClaimed, expectedClaims) << what;
        EXPECT_EQ(std::ranges::count_if(state.Slots, &ChainOfferSlot::IsClaimable), 1) << what;
        EXPECT_TRUE(state.GetCurrentSlot()->IsClaimable()) << what;
        EXPECT_EQ(state.StartDate, At(0, 8)) << what;
    }
    TakeWarnings();

    ChainOffersState& state = State();
    state.ProcessServerSnapshot("rubbish");
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(state.CurrentSlotIndex, 0);
}

// The clock may leave the chain's week and come back to it, between starts: each start takes the services' copy of
// the chain, as the last start left it, and then builds the controller. Whichever weeks the clock shows on the way, a
// chain's slots are paid once, and the claims of each week's chain stay with it. A week before the chain's own, which
// the player never had a chain in, offers none and leaves the chain as it was.
TEST_F(ChainOffersTest, AChainKeepsItsClaimsWhenTheClockLeavesItsWeekAndComesBack) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const DateTime week = At(8, 10);
    const struct {
        const char* what;
        DateTime away;
        bool offered;
    } cases[] = {
        {"back a day, into the week before", At(7, 7), false},
        {"back a week", At(1, 10), false},
        {"back two months", At(8 - 63, 10), false},
        {"ahead a year", At(8 + 364, 10), true},
    };
    std::shared_ptr<ChainOffersController> controller;
    const auto start = [&](DateTime at) {
        if (controller) controller->Dispose();
        const std::optional<Json> stored = State().CreateServerSnapshot();
        Clock::Set(at);
        State().ProcessServerSnapshot(stored->Dump());
        controller = std::make_shared<ChainOffersController>();
        return controller->IsInitialized();
    };
    const auto claim = [&] { State().ClaimRewardFromSlot(State().GetCurrentSlot()); };

    ASSERT_TRUE(start(week));
    const DateTime weeksStart = State().StartDate;
    claim();
    claim();
    for (const auto& [what, away, offered] : cases) {
        const int claimed = State().NumberOfSlotsClaimed;
        const int coins = Player().Coins();
        EXPECT_EQ(start(away), offered) << what;
        int awayClaimed = 0;
        if (offered) {
            EXPECT_EQ(State().StartDate, ChainOffersProxy::GetConfigObject()->StartDate) << what;
            awayClaimed = State().NumberOfSlotsClaimed;
            claim();
            EXPECT_EQ(Player().Coins(), coins + awayClaimed + 1) << what << ": the next slot of that week's chain";
        } else {
            EXPECT_EQ(State().StartDate, weeksStart) << what << ": the chain held stays";
            EXPECT_EQ(State().NumberOfSlotsClaimed, claimed) << what;
            EXPECT_EQ(Player().Coins(), coins) << what << ": nothing paid";
        }

        ASSERT_TRUE(start(week)) << what;
        EXPECT_EQ(State().NumberOfSlotsClaimed, claimed) << what;
        EXPECT_EQ(State().CurrentSlotIndex, claimed) << what;
        const int before = Player().Coins();
        claim();
        EXPECT_EQ(Player().Coins(), before + claimed + 1) << what << ": the next slot, not the first again";

        EXPECT_EQ(start(away), offered) << what << ": again";
        if (offered)
            EXPECT_EQ(State().NumberOfSlotsClaimed, awayClaimed + 1) << what << ": that week's claim is kept too";
        else
            EXPECT_EQ(State().NumberOfSlotsClaimed, claimed + 1) << what << ": again, the chain held stays";
        ASSERT_TRUE(start(week)) << what;
    }
    controller->Dispose();
    TakeWarnings();
}

// A chain kept aside while the clock was in the next week, with a claim made here that never went up: the other
// device's copy of that week's chain, as the player chose it over this device's progress, comes down with its claims
// alone, for the claim's coins went with this device's wallet, and the slot is to be had again. An ordinary exchange
// keeps the claims made here.
TEST_F(ChainOffersTest, AClaimKeptAsideHereIsToBeHadAgainOnTheOtherDevicesCopyWhenThePlayerKeepsIt) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    std::shared_ptr<ChainOffersController> controller;
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the player keeps the other device's progress" : "an ordinary exchange");
        StartFromAFreshSave();
        ASSERT_TRUE(StartWithTheCopy(controller, At(8, 10), false));
        ASSERT_EQ(ClaimTheCurrentSlot(), 1);
        const std::string theirs = State().CreateServerSnapshot()->Dump();
        ASSERT_EQ(ClaimTheCurrentSlot(), 2);
        ASSERT_TRUE(StartWithTheCopy(controller, At(15, 10), false));
        ASSERT_EQ(State().KeptChains.size(), 1u);

        controller->Dispose();
        Clock::Set(At(8, 11));
        if (whole)
            State().TakeServerSnapshotWhole(theirs);
        else
            State().ProcessServerSnapshot(theirs);
        controller = std::make_shared<ChainOffersController>();
        ASSERT_TRUE(controller->IsInitialized());
        EXPECT_EQ(State().NumberOfSlotsClaimed, whole ? 1 : 2);
        EXPECT_EQ(ClaimTheCurrentSlot(), whole ? 2 : 3);
    }
    controller->Dispose();
    TakeWarnings();
}

// The chain's file cut, with none, one or two slots of this week's chain claimed on the services: the fresh chain
// that stands in until their copy comes would offer its first slot, which may have been paid already, and a claim
// there would be paid again once the copy moves the chain back. Until the copy comes, no slot pays and the panel does
// not open, by the badge or at the start; the copy brings the chain as the services hold it, and the next slot pays.
// The chain started before the loss, and sends no second start, then or at a later start.
TEST_F(ChainOffersTest, AChainLostFromItsFilePaysNoSlotUntilTheServicesCopyComes) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(true, "test");
    for (const int claimedBefore : {0, 1, 2}) {
        SCOPED_TRACE(claimedBefore);
        StartFromAFreshSave();
        std::shared_ptr<ChainOffersController> controller;
        TrackedEvents events;
        ASSERT_TRUE(StartWithTheCopy(controller, At(1, 10), false));
        for (int slot = 1; slot <= claimedBefore; ++slot)
            ASSERT_EQ(ClaimTheCurrentSlot(), slot);
        ASSERT_EQ(events.Take("live_ops_event_started").size(), 1u);
        const std::string theirs = State().CreateServerSnapshot()->Dump();
        controller->Dispose();
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        PfdSaveGame::Close();
        const std::filesystem::path file = SaveFolder() / "ChainOffersState.save";
        Files::Write(file, Files::Read(file).substr(0, 20));
        OpenSave();
        ASSERT_TRUE(Player().AwaitsServicesCopySince("ChainOffers"));

        ASSERT_TRUE(StartWithTheCopy(controller, At(1, 11), false));
        EXPECT_FALSE(ChainOffersController::ArePurchasesAvailable()) << "the panel waits";
        EXPECT_EQ(ClaimTheCurrentSlot(), 0);
        const int coins = Player().Coins();
        controller->ViewModel()->ClaimReward(State().GetCurrentSlot());
        EXPECT_EQ(Player().Coins(), coins) << "nor does a tap on the slot pay";
        EXPECT_EQ(State().NumberOfSlotsClaimed, 0);

        // The exchange takes the copy, and lets the mark go.
        State().ProcessServerSnapshot(theirs);
        Player().StopAwaitingServicesCopy("ChainOffers");
        EXPECT_TRUE(ChainOffersController::ArePurchasesAvailable());
        EXPECT_EQ(State().NumberOfSlotsClaimed, claimedBefore);
        EXPECT_EQ(ClaimTheCurrentSlot(), claimedBefore + 1) << "the slot after those paid, once";
        ASSERT_TRUE(StartWithTheCopy(controller, At(1, 12), false));
        EXPECT_EQ(State().NumberOfSlotsClaimed, claimedBefore + 1);
        EXPECT_THAT(events.Take("live_ops_event_started"), IsEmpty());
        controller->Dispose();
    }
    TakeWarnings();
    TakeErrors();
}

// A start on a clock a year ahead takes up that week's chain, and the clock put right takes this week's back. The
// weeks between are still to come: each offers its own chain, those just before the week joined ahead too, and that
// week keeps its claims for when it really comes, so that none of its slots is paid twice. So with each start taking
// the services' copy as the last one left it, or not.
TEST_F(ChainOffersTest, AChainTakenUpAYearAheadLeavesTheWeeksBeforeItTheirOwnChains) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    constexpr int WeeksAhead = 52;
    for (const bool synced : {false, true}) {
        StartFromAFreshSave();
        const std::string how = synced ? "synced starts" : "starts";
        std::shared_ptr<ChainOffersController> controller;
        const auto start = [&](DateTime at) { return StartWithTheCopy(controller, at, synced); };
        const auto claim = &ClaimTheCurrentSlot;

        ASSERT_TRUE(start(At(1, 10))) << how;
        EXPECT_EQ(claim(), 1) << how;
        ASSERT_TRUE(start(At(7 * WeeksAhead + 1, 10))) << how << ": a year ahead";
        EXPECT_EQ(claim(), 1) << how;
        EXPECT_EQ(claim(), 2) << how;
        ASSERT_TRUE(start(At(1, 11))) << how << ": put right";
        EXPECT_EQ(State().NumberOfSlotsClaimed, 1) << how;
        EXPECT_EQ(claim(), 2) << how << ": this week's next slot";
        for (int week = 1; week < WeeksAhead; ++week) {
            ASSERT_TRUE(start(At(7 * week + 1, 10))) << how << ": real week " << week;
            EXPECT_EQ(State().StartDate, At(7 * week, 8)) << how << ": week " << week;
            EXPECT_EQ(State().NumberOfSlotsClaimed, 0) << how << ": week " << week;
            EXPECT_EQ(claim(), 1) << how << ": week " << week;
        }
        ASSERT_TRUE(start(At(7 * WeeksAhead + 1, 12))) << how << ": the week joined ahead, for real";
        EXPECT_EQ(State().NumberOfSlotsClaimed, 2) << how;
        EXPECT_EQ(claim(), 3) << how << ": the slot after those claimed ahead";
        // The week before the chain held, which the player had a chain in, takes it back; none is made afresh.
        ASSERT_TRUE(start(At(7 * (WeeksAhead - 1) + 1, 12))) << how;
        EXPECT_EQ(State().NumberOfSlotsClaimed, 1) << how;
        controller->Dispose();
        TakeWarnings();
    }
}

// A device's very first chain, taken up on its own clock a year ahead before the services ever answered: nothing held
// before it tells that the clock ran ahead, but their clock does once they answer in an earlier week. The real weeks
// then offer their chains, and the week joined ahead keeps its claims for when it comes. A first chain taken up on the
// right clock still keeps a clock set back from offering the week before it. So with each start taking the services'
// copy as the last one left it, or not.
TEST_F(ChainOffersTest, AFirstChainTakenUpOnTheDevicesClockAheadLeavesTheRealWeeksTheirChainsOnceTheServicesAnswer) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    constexpr int WeeksAhead = 52;
    const std::shared_ptr<ITime> before = ITime::Default;
    for (const bool synced : {false, true}) {
        StartFromAFreshSave();
        auto time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        const std::string how = synced ? "synced starts" : "starts";
        std::shared_ptr<ChainOffersController> controller;
        // A start at `at` on the device's clock, the services answering there or not.
        const auto start = [&](DateTime at, bool answered) {
            return StartWithTheCopy(controller, at, synced, [&] {
                if (answered) time->UpdateBaseTime(at);
            });
        };
        const auto claim = &ClaimTheCurrentSlot;

        ASSERT_TRUE(start(At(7 * WeeksAhead + 1, 10), false)) << how << ": a year ahead, offline";
        EXPECT_EQ(claim(), 1) << how;
        EXPECT_EQ(claim(), 2) << how;
        ASSERT_TRUE(start(At(1, 11), true)) << how << ": the services answer with this week";
        EXPECT_EQ(State().NumberOfSlotsClaimed, 0) << how;
        EXPECT_EQ(claim(), 1) << how << ": this week's first slot";
        for (int week = 1; week <= 3; ++week) {
            ASSERT_TRUE(start(At(7 * week + 1, 10), true)) << how << ": real week " << week;
            EXPECT_EQ(State().NumberOfSlotsClaimed, 0) << how << ": week " << week;
            EXPECT_EQ(claim(), 1) << how << ": week " << week;
        }
        ASSERT_TRUE(start(At(7 * WeeksAhead + 1, 12), true)) << how << ": the week joined ahead, for real";
        EXPECT_EQ(State().NumberOfSlotsClaimed, 2) << how;
        EXPECT_EQ(claim(), 3) << how << ": the slot after those claimed ahead";

        // On the right clock, offline, and then set back a week: that week had no chain here, and gets none.
        StartFromAFreshSave();
        time = std::make_shared<PlayfabTime>();
        ITime::Default = time;
        ASSERT_TRUE(start(At(8, 10), false)) << how << ": the right clock, offline";
        EXPECT_EQ(claim(), 1) << how;
        EXPECT_FALSE(start(At(1, 10), false)) << how << ": set back a week";
        controller->Dispose();
        TakeWarnings();
    }
    ITime::Default = before;
}

// Each week's chain reports its start once, however often a clock moved back and forth takes it up again.
TEST_F(ChainOffersTest, AChainTakenUpAgainByAClockThatMovedReportsNoSecondStart) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(6, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    TrackedEvents events;
    std::shared_ptr<ChainOffersController> controller;
    // The week before this one's chain offers none, so starts none.
    const std::pair<DateTime, bool> clocks[] = {{At(8, 10), true},  {At(8 + 364, 10), true}, {At(8, 11), true},
                                                   {At(1, 10), false}, {At(8, 12), true},       {At(8 + 364, 11), true}};
    for (const auto& [at, offered] : clocks) {
        if (controller) controller->Dispose();
        Clock::Set(at);
        controller = std::make_shared<ChainOffersController>();
        ASSERT_EQ(controller->IsInitialized(), offered);
        if (offered) State().ClaimRewardFromSlot(State().GetCurrentSlot());
        RunSeconds(1);
    }
    controller->Dispose();
    TakeWarnings();
    std::map<std::string, int> starts;
    for (const Json& record : events.Take("live_ops_event_started"))
        ++starts[record["event_id"].AsString()];
    EXPECT_EQ(starts.size(), 2u) << "this week's and the one a year ahead";
    for (const auto& [id, count] : starts)
        EXPECT_EQ(count, 1) << id;
}

/// The chain's records that went, by their name and the chain's id.
std::map<std::string, std::map<std::string, int>> ChainRecords(TrackedEvents& events) {
    std::map<std::string, std::map<std::string, int>> records;
    for (const char* name : {"live_ops_event_started", "live_ops_event_ended"})
        for (const Json& record : events.Take(name))
            if (record["event_name"].StringOr() == ChainOffersAnalyticsHandler::EventName)
                ++records[name][record["event_id"].AsString()];
    return records;
}

/// One moment of a player's week, for the table of chain records below.
struct ChainStep {
    enum Kind {
        /// A start of the game scene.
        Launch,
        /// A start that first takes the services' copy of the chain, as this device last sent it.
        SyncedLaunch,
        /// A start that first takes the services' copy that another device sent, with `Claims` claimed.
        Download,
        /// A start that first takes the services' copy of the table's week's chain as another device sent it, with
        /// `Claims` claimed and the chain's end sent there as its window closed while that device ran.
        EndedThere,
        /// A start that first takes the services' copy of the chain of its own week, with `Claims` claimed, from
        /// another device that sent the table's week's end as its window closed and has taken the next chain since.
        MovedOnThere,
        /// `Claims` slots of the chain held claimed, one after another.
        Claim,
        /// The window closes while the game runs: the countdown's next tick finds it over.
        CloseRunning,
    };
    Kind What;
    DateTime At;
    int Claims = 0;
};

// Each week's chain reports one start and one end, the end with what the chain had when it ended: claimed through or
// not, its window closed while the game runs or while it does not, whatever the launches in its week and after it,
// a clock that ran ahead and was put right the same day, a clock set back into an earlier week and then on past both,
// and a chain that another device brought.
TEST_F(ChainOffersTest, EachChainReportsOneStartAndOneEndWithWhatItHadWhateverTheLaunches) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    using enum ChainStep::Kind;
    const ChainStep closeRunning{CloseRunning, At(7, 8, 1)};
    // Starts past the window, the second a day on from the first.
    const ChainStep twoStartsAfter[] = {{Launch, At(7, 10)}, {Launch, At(8, 11)}};
    const struct {
        const char* what;
        std::vector<ChainStep> steps;
        /// The records of this week's chain that another device sent: its start, and its end.
        int startsThere = 0, endsThere = 0;
    } cases[] = {
        {"claimed through, running at the close",
         {{Launch, At(0, 10)}, {Claim, {}, 3}, {Launch, At(0, 12)}, closeRunning, twoStartsAfter[0], twoStartsAfter[1]}},
        {"claimed through, away at the close",
         {{Launch, At(0, 10)}, {Claim, {}, 3}, {Launch, At(0, 12)}, twoStartsAfter[0], twoStartsAfter[1]}},
        {"a slot claimed, running at the close",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {Launch, At(0, 12)}, closeRunning, twoStartsAfter[0], twoStartsAfter[1]}},
        {"a slot claimed, away at the close",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {Launch, At(0, 12)}, twoStartsAfter[0], twoStartsAfter[1]}},
        {"nothing claimed, away at the close", {{Launch, At(0, 10)}, {Launch, At(0, 12)}, twoStartsAfter[0], twoStartsAfter[1]}},
        {"a start a week ahead, the clock put right and a slot claimed, running at the close",
         {{Launch, At(0, 10)},
          {Claim, {}, 1},
          {Launch, At(8, 10)},
          {Claim, {}, 1},
          // A level played there builds the scene again on that clock.
          {Launch, At(8, 10, 20)},
          {Launch, At(1, 10)},
          {Claim, {}, 1},
          closeRunning,
          twoStartsAfter[0],
          twoStartsAfter[1]}},
        {"a synced start a week ahead, the clock put right and a slot claimed, away at the close",
         {{SyncedLaunch, At(0, 10)},
          {Claim, {}, 1},
          {SyncedLaunch, At(8, 10)},
          {SyncedLaunch, At(8, 10, 20)},
          {SyncedLaunch, At(1, 10)},
          {Claim, {}, 1},
          {SyncedLaunch, At(7, 10)},
          {SyncedLaunch, At(8, 11)}}},
        {"a start a year ahead, the clock put right and a slot claimed",
         {{Launch, At(0, 10)},
          {Claim, {}, 1},
          {Launch, At(8 + 364, 10)},
          {Claim, {}, 2},
          {Launch, At(8 + 364, 13)},
          {Launch, At(1, 10)},
          {Claim, {}, 1},
          twoStartsAfter[0],
          twoStartsAfter[1]}},
        {"claimed through on another device and brought by the download",
         {{Download, At(0, 10), 3}, closeRunning, twoStartsAfter[0], twoStartsAfter[1]},
         1,
         1},
        {"a slot claimed here, claimed through on another device and brought by the download",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {Download, At(0, 12), 3}, twoStartsAfter[0], twoStartsAfter[1]},
         0,
         1},
        {"a slot claimed here, its end sent by another device running at the close, and brought by the next start",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {EndedThere, At(7, 10), 2}, {Launch, At(8, 11)}},
         0,
         1},
        {"a slot claimed here, a start past the window, and its end sent by another device brought by the next",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {Launch, At(7, 10)}, {EndedThere, At(8, 11), 2}, {Launch, At(9, 12)}},
         0,
         1},
        {"a slot claimed here, its end sent by another device that has taken the next week's chain since",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {MovedOnThere, At(7, 10), 0}, {Launch, At(8, 11)}, {Launch, At(9, 12)}},
         0,
         1},
        {"a slot claimed here, a start past the window, then the copy of another device that has moved on since",
         {{Launch, At(0, 10)}, {Claim, {}, 1}, {Launch, At(7, 10)}, {MovedOnThere, At(8, 11), 1}, {Launch, At(9, 12)}},
         0,
         1},
        {"the week before's chain taken up again by a clock set back, then the clock on past both weeks",
         {{SyncedLaunch, At(-6, 10)},
          {Claim, {}, 1},
          {SyncedLaunch, At(1, 10)},
          {Claim, {}, 1},
          {SyncedLaunch, At(-6, 12)},
          {Claim, {}, 1},
          {SyncedLaunch, At(15, 10)},
          {SyncedLaunch, At(16, 11)}}},
    };
    for (const auto& [what, steps, startsThere, endsThere] : cases) {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        TrackedEvents events;
        std::shared_ptr<ChainOffersController> controller;
        // The claims of each week's chain, as made here and brought from the other device.
        std::map<std::string, int> claimed;
        const auto chainId = [] { return ChainOffersAnalyticsHandler::GetEventId(State()); };
        const auto take = [](ChainOffersState& state) { return state.CreateServerSnapshot()->Dump(); };
        for (const ChainStep& step : steps) {
            switch (step.What) {
            case Launch: Relaunch(controller, step.At); break;
            case SyncedLaunch:
            case Download:
            case EndedThere:
            case MovedOnThere: {
                if (controller) controller->Dispose();
                std::string stored = take(State());
                Clock::Set(step.At);
                if (step.What == EndedThere) {
                    stored = ToJson(ChainOffersBackendState{.CurrentSlotIndex = step.Claims % 3,
                                                            .NumberOfSlotsClaimed = step.Claims,
                                                            .EnrollmentDate = At(0, 8).ToUnixSeconds() + 60,
                                                            .ChainOfferId = "Test",
                                                            .EndReported = true})
                                 .Dump();
                    claimed["Chained Offers_25-06-16_attempt_1"] = step.Claims;
                }
                if (step.What == Download || step.What == MovedOnThere) {
                    const auto [start, end] = ChainOffersScheduleProcessor::GetStartAndEndDate("1_8_168", step.At);
                    ChainOffersBackendState copy{.CurrentSlotIndex = step.Claims % 3,
                                                 .NumberOfSlotsClaimed = step.Claims,
                                                 .EnrollmentDate = start.ToUnixSeconds() + 60,
                                                 .ChainOfferId = "Test"};
                    if (step.What == MovedOnThere) copy.EndsSent = {{.ChainOfferId = "Test", .StartDate = At(0, 8)}};
                    stored = ToJson(copy).Dump();
                    claimed[fmt::format("Chained Offers_{}_attempt_1", start.ToString("yy-MM-dd"))] = step.Claims;
                }
                State().ProcessServerSnapshot(stored);
                controller = std::make_shared<ChainOffersController>();
                RunSeconds(1);
                break;
            }
            case Claim:
                for (int claim = 0; claim < step.Claims; ++claim) {
                    State().ClaimRewardFromSlot(State().GetCurrentSlot());
                    ++claimed[chainId()];
                    RunSeconds(1);
                }
                break;
            case CloseRunning: {
                Clock::Set(step.At);
                const std::shared_ptr<Timer>& countdown = controller->ViewModel()->GetTimer();
                countdown->CalculateRemainingTime();
                countdown->Update(1);
                RunSeconds(1);
                break;
            }
            }
        }
        if (controller) controller->Dispose();
        RunSeconds(1);
        const DateTime last = Clock::UtcNow();
        std::map<std::string, int> starts, ends;
        std::map<std::string, std::vector<int>> scores;
        for (const Json& record : events.Take("live_ops_event_started"))
            ++starts[record["event_id"].AsString()];
        for (const Json& record : events.Take("live_ops_event_ended")) {
            ++ends[record["event_id"].AsString()];
            scores[record["event_id"].AsString()].push_back(record["players_score"].AsInt());
        }
        const auto recorded = [](const std::map<std::string, int>& records, const std::string& id) {
            return records.contains(id) ? records.at(id) : 0;
        };
        const std::string week = "Chained Offers_25-06-16_attempt_1";
        EXPECT_EQ(recorded(starts, week) + startsThere, 1) << what;
        EXPECT_EQ(recorded(ends, week) + endsThere, 1) << what;
        for (const auto& [id, count] : starts) {
            EXPECT_EQ(count, 1) << what << ": starts of " << id;
            // Each window is a week, from Monday 08:00, and those of the table are all of 2025 or 2026.
            const DateTime monday = DateTime::Parse("20" + id.substr(15, 8) + "T08:00:00Z");
            const bool over = last > monday.AddDays(7);
            if (id != week || !endsThere) EXPECT_EQ(recorded(ends, id), over ? 1 : 0) << what << ": ends of " << id;
        }
        for (const auto& [id, count] : ends) {
            EXPECT_EQ(count, 1) << what << ": ends of " << id;
            EXPECT_EQ(scores[id], std::vector<int>{claimed[id]}) << what << ": what " << id << " had when it ended";
        }
    }
    TakeWarnings();
}

// A chain put aside unended by the build that marked the chains' records, before a chain kept aside kept its window's
// end and its end record, ends once its window has closed for good, with the claims it holds and the rewards of its
// slots where the configuration still has the chain. A chain whose marks say that its end went, or that it never
// started, sends none; nor does one of a file older still, without marks, whose end may have gone as its window
// closed while the game ran.
TEST_F(ChainOffersTest, AChainKeptAsideByAnOlderFileEndsOnceWhereItsMarksSayItHasNot) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const std::string week = "Chained Offers_25-06-16_attempt_1";
    const struct {
        const char* what;
        std::optional<bool> started, ended;
        int ends;
    } cases[] = {
        {"marked started and not ended", true, false, 1},
        {"marked started and ended", true, true, 0},
        {"marked never started", false, false, 0},
        {"from before the marks", std::nullopt, std::nullopt, 0},
    };
    for (const auto& [what, started, ended, ends] : cases) {
        std::shared_ptr<ChainOffersController> controller;
        KeepTheFirstWeeksChainAsAnOlderFileDid(controller, started, ended);
        TrackedEvents events;
        Relaunch(controller, At(8, 11));
        EXPECT_THAT(ChainRecords(events)["live_ops_event_ended"], testing::IsEmpty())
            << what << ": the first start past the window only notes it";
        Relaunch(controller, At(9, 12));
        Relaunch(controller, At(10, 12));
        controller->Dispose();
        RunSeconds(1);
        std::vector<Json> sent;
        for (const Json& record : events.Take("live_ops_event_ended"))
            if (record["event_id"] == week) sent.push_back(record);
        ASSERT_EQ(sent.size(), size_t(ends)) << what;
        if (ends == 0) continue;
        EXPECT_EQ(sent[0]["players_score"], 2) << what;
        EXPECT_EQ(sent[0]["rewards_collected"], 2) << what << ": the rewards of its first two slots";
        EXPECT_EQ(sent[0]["end_reason"].StringOr(), "expired") << what;
    }
    TakeWarnings();
}

// A chain kept aside, by an older file without its window's end or by this build, whose end another device sent ends
// without a record here, whether the copy is of that chain with its mark or of a later chain that names it.
TEST_F(ChainOffersTest, AKeptChainWhoseEndWentElsewhereSendsNoneWhicheverCopyTellsIt) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const std::string week = "Chained Offers_25-06-16_attempt_1";
    for (const bool older : {true, false})
        for (const bool named : {false, true}) {
            const std::string what = std::string(older ? "kept by an older file" : "kept by this build") +
                                     (named ? ", named by a later chain's copy" : ", its own copy marked");
            std::shared_ptr<ChainOffersController> controller;
            KeepTheFirstWeeksChainAsAnOlderFileDid(controller, true, false);
            TrackedEvents events;
            if (!older) {
                State().KeptChains[0].EndDate = At(7, 8);
                State().KeptChains[0].EndRecord = Json::Object({{"event_id", week}, {"players_score", 2}});
            }
            controller->Dispose();
            controller.reset();
            Clock::Set(At(8, 11));
            ChainOffersBackendState copy{.CurrentSlotIndex = 2,
                                         .NumberOfSlotsClaimed = 2,
                                         .EnrollmentDate = At(0, 8).ToUnixSeconds() + 60,
                                         .ChainOfferId = "Test",
                                         .EndReported = true};
            if (named)
                copy = {.EnrollmentDate = At(7, 8).ToUnixSeconds() + 60,
                        .ChainOfferId = "Test",
                        .EndsSent = {{.ChainOfferId = "Test", .StartDate = At(0, 8)}}};
            State().ProcessServerSnapshot(ToJson(copy).Dump());
            Relaunch(controller, At(8, 11));
            Relaunch(controller, At(9, 12));
            Relaunch(controller, At(10, 12));
            controller->Dispose();
            RunSeconds(1);
            int sent = 0;
            for (const Json& record : events.Take("live_ops_event_ended"))
                if (record["event_id"] == week) ++sent;
            EXPECT_EQ(sent, 0) << what;
            // Passed on with this device's copy, for the next device that still holds the chain.
            const Json up = *State().CreateServerSnapshot();
            ASSERT_TRUE(up["EndsSent"].IsArray()) << what;
            EXPECT_EQ(FromJson<ChainOffersBackendState>(up).EndsSent.front().StartDate, At(0, 8)) << what;
        }
    TakeWarnings();
}

// The services' copy names a chain's end only once the write that keeps its end record holds it: named before, a kill
// would leave the disk without the end and another device that took the copy without its own record.
TEST_F(ChainOffersTest, TheCopyNamesAChainsEndOnlyOnceItsRecordIsWritten) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    std::shared_ptr<ChainOffersController> controller;
    Relaunch(controller, At(0, 10));
    State().ClaimRewardFromSlot(State().GetCurrentSlot());
    RunSeconds(1);
    controller->Dispose();
    // The starts that find the chain held past its window, the second a day on, up to the moment that second keeps the
    // end record, before any write.
    EXPECT_FALSE(State().EndTheChainsOfClosedWindows(At(7, 10)));
    ASSERT_TRUE(State().EndTheChainsOfClosedWindows(At(8, 11)));
    const Json before = *State().CreateServerSnapshot();
    EXPECT_FALSE(before.Contains("EndReported")) << before.Dump();
    EXPECT_FALSE(before.Contains("EndsSent")) << before.Dump();
    EndRecordsKeptIn<ChainOffersState>::WriteAndSendKept(PfdSaveGame::Instance, "test");
    RunSeconds(1);
    const Json afterJson = *State().CreateServerSnapshot();
    const auto after = FromJson<ChainOffersBackendState>(afterJson);
    EXPECT_EQ(after.EndReported, true);
    ASSERT_EQ(after.EndsSent.size(), 1u);
    EXPECT_EQ(after.EndsSent[0].ChainOfferId, "Test");
    EXPECT_EQ(after.EndsSent[0].StartDate, At(0, 8));
    TakeWarnings();
}

// An end whose write failed is named in the copy, and its record goes, once a later write holds it, whatever asks
// for that write: the state stays dirty, and nothing waits for the next start.
TEST_F(ChainOffersTest, AnEndWhoseWriteFailedIsNamedAndSentOnceALaterWriteHoldsIt) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(2, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const std::string week = "Chained Offers_25-06-16_attempt_1";
    TrackedEvents events;
    std::shared_ptr<ChainOffersController> controller;
    Relaunch(controller, At(0, 10));
    State().ClaimRewardFromSlot(State().GetCurrentSlot());
    RunSeconds(1);
    const auto switchDisk = [](std::shared_ptr<IFileSystem> disk) {
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
            std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), std::move(disk))));
    };
    switchDisk(std::make_shared<CutShortDisk>(0));
    State().ClaimRewardFromSlot(State().GetCurrentSlot());
    RunSeconds(1);
    TakeErrors();
    const Json held = *State().CreateServerSnapshot();
    EXPECT_FALSE(held.Contains("EndsSent")) << held.Dump();
    EXPECT_THAT(ChainRecords(events)["live_ops_event_ended"], testing::IsEmpty());

    switchDisk(nullptr);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("a later save"));
    const auto copy = FromJson<ChainOffersBackendState>(*State().CreateServerSnapshot());
    EXPECT_EQ(copy.EndReported, true);
    ASSERT_EQ(copy.EndsSent.size(), 1u);
    EXPECT_EQ(copy.EndsSent[0].StartDate, At(0, 8));
    EXPECT_EQ(ChainRecords(events)["live_ops_event_ended"][week], 1) << "it goes as the copy names it";
    Relaunch(controller, At(0, 11));
    controller->Dispose();
    RunSeconds(1);
    EXPECT_THAT(ChainRecords(events)["live_ops_event_ended"], testing::IsEmpty()) << "and once";
    TakeWarnings();
}

// A window whose chain's end went, and of which this device holds nothing, offers no chain made afresh: its claims
// are not known here, so its slots would be paid again. A chain of that window that the services' copy brings with
// its claims, without the mark, sends no start and no end of its own.
TEST_F(ChainOffersTest, AWindowWhoseEndWentIsNeitherPaidAgainNorEndedAgain) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const std::string week = "Chained Offers_25-06-16_attempt_1";
    const ChainOffersEndSent weeksEnd{.ChainOfferId = "Test", .StartDate = At(0, 8)};
    const struct {
        const char* what;
        /// The services' copy that the first start takes.
        ChainOffersBackendState copy;
        /// The ends that this device knows to have gone before it.
        std::vector<ChainOffersEndSent> known;
        bool offered;
    } cases[] = {
        {"the copy of the next week's chain from a device whose clock ran ahead, naming this week's end",
         {.CurrentSlotIndex = 1,
          .NumberOfSlotsClaimed = 1,
          .EnrollmentDate = At(7, 8).ToUnixSeconds() + 60,
          .ChainOfferId = "Test",
          .EndsSent = {weeksEnd}},
         {},
         false},
        {"the copy of this week's chain without the mark, this device knowing that its end went",
         {.CurrentSlotIndex = 1,
          .NumberOfSlotsClaimed = 1,
          .EnrollmentDate = At(0, 8).ToUnixSeconds() + 60,
          .ChainOfferId = "Test"},
         {weeksEnd},
         true},
    };
    for (const auto& [what, copy, known, offered] : cases) {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        TrackedEvents events;
        State().EndsSent = known;
        Clock::Set(At(1, 10));
        State().ProcessServerSnapshot(ToJson(copy).Dump());
        std::shared_ptr<ChainOffersController> controller;
        Relaunch(controller, At(1, 10));
        EXPECT_EQ(controller->IsInitialized(), offered) << what;
        if (offered) {
            const int coins = Player().Coins();
            State().ClaimRewardFromSlot(State().GetCurrentSlot());
            EXPECT_EQ(Player().Coins(), coins + 2) << what << ": the next slot, not the first again";
        }
        for (const DateTime at : {At(1, 11), At(7, 10), At(8, 11), At(9, 12)})
            Relaunch(controller, at);
        controller->Dispose();
        RunSeconds(1);
        auto records = ChainRecords(events);
        EXPECT_EQ(records["live_ops_event_started"][week], 0) << what;
        EXPECT_EQ(records["live_ops_event_ended"][week], 0) << what;
    }
    TakeWarnings();
}

// A chain whose end went on another device, as its copy tells by the claims or by the mark, is named with the ends
// that went in this device's copies from then on, also once they are of a later chain.
TEST_F(ChainOffersTest, AChainEndedThereIsNamedInTheCopiesThatFollow) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const struct {
        const char* what;
        int claims;
        std::optional<bool> ended;
    } cases[] = {
        {"claimed through there, its copy without the mark", 3, std::nullopt},
        {"a slot claimed, its end sent there and marked", 1, true},
    };
    for (const auto& [what, claims, ended] : cases) {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Clock::Set(At(1, 10));
        State().ProcessServerSnapshot(ToJson(ChainOffersBackendState{.CurrentSlotIndex = claims % 3,
                                                                     .NumberOfSlotsClaimed = claims,
                                                                     .EnrollmentDate = At(0, 8).ToUnixSeconds() + 60,
                                                                     .ChainOfferId = "Test",
                                                                     .EndReported = ended})
                                          .Dump());
        std::shared_ptr<ChainOffersController> controller;
        Relaunch(controller, At(1, 10));
        for (const DateTime at : {At(7, 10), At(8, 11)}) {
            Relaunch(controller, at);
            const auto up = FromJson<ChainOffersBackendState>(*State().CreateServerSnapshot());
            EXPECT_TRUE(std::ranges::any_of(up.EndsSent,
                                            [](const ChainOffersEndSent& sent) {
                                                return sent.ChainOfferId == "Test" && sent.StartDate == At(0, 8);
                                            }))
                << what << " at " << at;
        }
        controller->Dispose();
    }
    TakeWarnings();
}

// A claim made while the chain's start waits for a write that holds it, its own having failed, reports its progress
// behind the start: both go once a later write holds them, the start first.
TEST_F(ChainOffersTest, TheProgressOfAClaimGoesAfterAStartWhoseWriteFailed) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    TrackedEvents tracked;
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    KillTheWrites();
    std::shared_ptr<ChainOffersController> controller;
    Relaunch(controller, At(1, 10));
    ASSERT_TRUE(controller->IsInitialized());
    TakeErrors();
    EXPECT_THAT(order(), testing::IsEmpty());
    ReviveTheWrites();
    State().ClaimRewardFromSlot(State().GetCurrentSlot());
    RunSeconds(1);
    EXPECT_THAT(order(), ElementsAre("live_ops_event_started", "live_ops_event_progress"));
    // With nothing held back, the next claim's progress goes as it is made.
    State().ClaimRewardFromSlot(State().GetCurrentSlot());
    RunSeconds(1);
    EXPECT_THAT(order(), ElementsAre("live_ops_event_started", "live_ops_event_progress", "live_ops_event_progress"));
    controller->Dispose();
    TakeWarnings();
}

// However many ends a file or a copy names, the state keeps the latest windows within the services' bound, so that
// its copy is never refused.
TEST_F(ChainOffersTest, TheEndsSentKeptAreTheLatestWithinTheBound) {
    std::vector<ChainOffersEndSent> many;
    for (int week = 0; week < int(ChainOffersState::MaxEndsSent) + 3; ++week)
        many.push_back({.ChainOfferId = "Test", .StartDate = At(7 * week, 8)});
    const auto latest = [&](const std::vector<ChainOffersEndSent>& ends) {
        ASSERT_EQ(ends.size(), ChainOffersState::MaxEndsSent);
        EXPECT_EQ(ends.front().StartDate, many.back().StartDate);
        EXPECT_EQ(ends.back().StartDate, many[3].StartDate);
    };
    {
        ChainOffersState fromCopy;
        fromCopy.TakeTheEndSentElsewhere({.ChainOfferId = "Test", .EndsSent = many});
        latest(fromCopy.EndsSent);
        const Json up = *fromCopy.CreateServerSnapshot();
        EXPECT_EQ(ValueBounds::FirstListTooLong("ChainOffers", up), "");
    }
    State().EndsSent = many;
    PfdSaveGame::SetDirty<ChainOffersState>();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    OpenSave();
    latest(State().EndsSent);
}

// A start whose disk dies after any file of the chain's first write, or of the claim of its last slot, and the start
// after it, send the chain's start and its end once each: a record goes only once the disk holds its mark.
TEST_F(ChainOffersTest, AKillAtAnyWriteOfTheChainsStartOrItsLastClaimSendsEachRecordOnce) {
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(2, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), "");
    const std::string week = "Chained Offers_25-06-16_attempt_1";
    std::optional<TrackedEvents> events;
    std::shared_ptr<ChainOffersController> controller;
    const auto relaunch = [&](DateTime at) { Relaunch(controller, at); };
    const int startWrites = CutEachWrite(
        [&] {
            if (controller) controller->Dispose();
            controller.reset();
            events.emplace();
            Clock::Set(At(0, 10));
        },
        [&] { relaunch(At(0, 10)); },
        [&](int cut) {
            relaunch(At(0, 11));
            EXPECT_EQ(ChainRecords(*events)["live_ops_event_started"][week], 1) << "cut at " << cut;
        });
    EXPECT_GE(startWrites, 1);
    const int claimWrites = CutEachWrite(
        [&] {
            events.emplace();
            relaunch(At(0, 10));
            State().ClaimRewardFromSlot(State().GetCurrentSlot());
        },
        [&] {
            State().ClaimRewardFromSlot(State().GetCurrentSlot());
            RunSeconds(1);
        },
        [&](int cut) {
            relaunch(At(0, 11));
            if (State().NumberOfSlotsClaimed < 2) State().ClaimRewardFromSlot(State().GetCurrentSlot());
            RunSeconds(1);
            Clock::Set(At(7, 8, 1));
            controller->ViewModel()->GetTimer()->CalculateRemainingTime();
            controller->ViewModel()->GetTimer()->Update(1);
            RunSeconds(1);
            relaunch(At(7, 10));
            auto records = ChainRecords(*events);
            EXPECT_EQ(records["live_ops_event_started"][week], 1) << "cut at " << cut;
            EXPECT_EQ(records["live_ops_event_ended"][week], 1) << "cut at " << cut;
        });
    EXPECT_GE(claimWrites, 2);
    controller->Dispose();
    TakeWarnings();
}

TEST_F(ChainOffersTest, PicksTheLayoutOfTheWindowsWeekAndDay) {
    const std::string shipped = ChainOffersProxy::LayoutConfigString();
    const struct {
        std::string layouts;
        DateTime start;
        int expected;
    } cases[] = {
        {shipped, DateTime::Utc(2025, 1, 1), 0},
        {shipped, DateTime::Utc(2025, 1, 8), 1},
        {shipped, DateTime::Utc(2025, 6, 16), 0},
        {shipped, DateTime::Utc(2026, 12, 28), 0},
        {R"({"WeeksConfig": ["0_1_0_1_0_1_0"]})", DateTime::Utc(2025, 6, 22), 0},
        {R"({"WeeksConfig": ["0_1_0_1_0_1_0"]})", DateTime::Utc(2025, 6, 17), 1},
        {R"({"WeeksConfig": ["0_1_0_1_0_x_0"]})", DateTime::Utc(2025, 6, 21), 0},
        {R"({"WeeksConfig": ["1_1_1"]})", DateTime::Utc(2025, 6, 17), 0},
        {"{}", DateTime::Utc(2025, 6, 17), 0},
        {"{", DateTime::Utc(2025, 6, 17), 0},
        {"", DateTime::Utc(2025, 6, 17), 0},
    };
    for (const auto& [layouts, start, expected] : cases)
        EXPECT_EQ(ChainOffersStateProvider::GetLayoutIndexFromConfig(layouts, start), expected)
            << layouts << " " << start;
}

TEST_F(ChainOffersTest, GivesNoConfigurationForTextItCannotUse) {
    const std::pair<const char*, std::string> broken[] = {{"empty", ""}, {"null", "null"}, {"not JSON", "[{"}};
    for (const auto& [what, text] : broken) {
        SetConfig(ChainOffersTunables::Remote::ConfigJson(), text);
        EXPECT_FALSE(ChainOffersProxy::GetConfigObject()) << what;
    }
    TakeErrors();
    TakeWarnings();
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), "[" + Chain(3, 0) + "]");
    SetConfig(ChainOffersTunables::Remote::ScheduleConfig(), "3_0_1");
    const auto config = ChainOffersProxy::GetConfigObject();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->StartDate, At(2, 0)) << "the next window to begin";
    SetConfig(ChainOffersTunables::Remote::ScheduleConfig(), "1_x_168");
    EXPECT_FALSE(ChainOffersProxy::GetConfigObject());
    EXPECT_FALSE(TakeErrors().empty());
}

TEST_F(ChainOffersTest, AChestThisVersionDoesNotHaveShowsTheRewardsAndTheChainGoesOn) {
    const auto chain = [](const char* slot) {
        return fmt::format(R"([{{"ChainOfferId": "C", "Slots": [
            {{"Type": "Free", "Rewards": [{{"RewardType": "Coin", "Quantity": 5}}], "DisplayChest": "CHAIN_OFFERS_CHEST_1"}},
            {}]}}])",
                           slot);
    };
    SetConfig(ChainOffersTunables::Remote::ConfigJson(),
              chain(R"({"Type": "Free", "Rewards": [], "DisplayChest": "CHAIN_OFFERS_CHEST_9"})"));
    const auto config = ChainOffersProxy::GetConfigObject();
    ASSERT_TRUE(config);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("CHAIN_OFFERS_CHEST_9")));
    ChainOffersStateProvider::CreateNewEventState(State(), *config);
    ASSERT_EQ(State().Slots.size(), 2u);
    EXPECT_EQ(State().Slots[0]->DisplayChest, ChestType::CHAIN_OFFERS_CHEST_1);
    EXPECT_EQ(State().Slots[1]->DisplayChest, ChestType::NONE);

    // A kind of slot it does not have is another matter: read as free it would give a paid slot away.
    SetConfig(ChainOffersTunables::Remote::ConfigJson(), chain(R"({"Type": "Bundle", "Rewards": []})"));
    EXPECT_FALSE(ChainOffersProxy::GetConfigObject());
    TakeErrors();
    TakeWarnings();
}

TEST_F(ChainOffersTest, AClockOffsetLeftInTheStateIsToldOfAndMovesNothing) {
    std::vector<std::string> lines;
    const Log::Listener listener([&](LogSeverity, std::string_view line) { lines.emplace_back(line); });
    const auto restored = [&] {
        return std::ranges::count_if(lines, [](const std::string& line) {
            return line.find("[Chain Offers]: [Debug] Time offset restored from state: 12.5 seconds") !=
                   std::string::npos;
        });
    };
    std::make_shared<ChainOffersController>()->Dispose();
    ASSERT_EQ(restored(), 0);
    const DateTime end = State().EndDate;
    State().DebugTimeOffsetSeconds = 12.5f;
    const auto controller = std::make_shared<ChainOffersController>();
    ASSERT_TRUE(controller->IsInitialized());
    EXPECT_EQ(restored(), 1);
    EXPECT_EQ(State().EndDate, end);
    controller->Dispose();
}

TEST_F(ChainOffersTest, ReportsEachScreenVisitWithTheStepsClaimedInIt) {
    TrackedEvents events;
    auto state = PfdSaveGame::Instance->Get<ChainOffersState>();
    ChainOffersStateProvider::CreateNewEventState(*state, ConfigOf(Chain(27, 24)));
    ChainOffersAnalyticsHandler handler(state);
    for (int i = 0; i < 3; ++i)
        state->ClaimRewardFromSlot(state->GetCurrentSlot());
    UIChainOfferScreen::OnChainOfferScreenOpened.Raise();
    state->ClaimRewardFromSlot(state->GetCurrentSlot());
    state->ClaimRewardFromSlot(state->GetCurrentSlot());
    UIChainOfferScreen::OnChainOfferScreenClosed.Raise();
    UIChainOfferScreen::OnChainOfferScreenOpened.Raise();
    UIChainOfferScreen::OnChainOfferScreenClosed.Raise();

    const std::vector<Json> closed = events.Take("menu_closed");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0]["menu_name"], "Chained Offers");
    EXPECT_EQ(closed[0]["milestone_reached"], 6);
    EXPECT_EQ(closed[0]["claimed_rewards"], 5);
    std::vector<int> steps;
    for (const Json& granted : closed[0]["granted_rewards"].Items())
        steps.push_back(granted["step"].AsInt());
    EXPECT_THAT(steps, ElementsAre(3, 4));
    EXPECT_EQ(closed[0]["granted_rewards"][0]["product_id"], "Coin");
    EXPECT_EQ(closed[0]["granted_rewards"][0]["coins_granted"], 4);
    EXPECT_EQ(closed[0]["chain_offer_info"]["chained_offer_layout"], 0);
    EXPECT_TRUE(closed[1]["granted_rewards"].Items().empty());

    EXPECT_EQ(handler.GetEventId(), "Chained Offers_25-06-16_attempt_1");
    for (int i = 5; i < 27; ++i)
        state->ClaimRewardFromSlot(state->GetCurrentSlot());
    const Json ended =
        ChainOffersAnalyticsHandler::EventEndRecord(*state, EventEndAnalyticsData::EndReasonType::Completed);
    EXPECT_EQ(ended["event_solo_progression"].AsDouble(), 1.0);
    EXPECT_EQ(ended["stage"], 28);
    EXPECT_EQ(ended["end_reason"], "completed");
    EXPECT_EQ(ended["rewards_granted"].Items().size(), 27u);
}

TEST_F(ChainOffersTest, ABoughtSlotIsPaidThroughThePurchaseGrantAndMovesTheChainOn) {
    IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
    const std::string product = "app.pitfold.iap.event_offer_2.99";
    const auto buy = [&] {
        const auto bundle = IIAPCatalogService::Instance->TryGetBundleById(product);
        ASSERT_TRUE(bundle);
        PlayfabIAPModule::HandleProductPurchase(product, *bundle);
    };
    TrackedEvents events;
    {
        const auto controller = std::make_shared<ChainOffersController>();
        ASSERT_TRUE(controller->IsInitialized());
        // The start's write stands before the purchase, so that the claim's progress goes as it is made.
        RunSeconds(1);
        ChainOffersState& state = State();
        state.ForceCurrentIndex(3);
        const int coins = Player().Coins();
        buy();
        EXPECT_EQ(Player().Coins(), coins + 3000);
        EXPECT_EQ(state.CurrentSlotIndex, 4);
        EXPECT_EQ(state.NumberOfSlotsClaimed, 1);
        EXPECT_EQ(events.Take("live_ops_event_progress").size(), 1u) << "the controller reports the claim";
        controller->Dispose();
    }

    // Delivered at a start, before any controller: the chain moves on and pays all the same.
    ChainOffersState& state = State();
    state.ForceCurrentIndex(3);
    const int coins = Player().Coins();
    buy();
    EXPECT_EQ(Player().Coins(), coins + 3000);
    EXPECT_EQ(state.CurrentSlotIndex, 4);
    EXPECT_FALSE(ChainOffersController::DeliverPurchase("app.pitfold.iap.coins_0")) << "no slot sells it";
    TakeWarnings();
    IIAPCatalogService::Instance.reset();
}

/// Sells everything, and holds each purchase at its sheet until the test answers; a bought product is delivered
/// through the purchase grant, as the local store does.
class HeldStore final : public IStore {
public:
    void Initialize(std::vector<std::string>, DeliveryHandler) override {}
    bool IsReady() const override { return true; }
    std::optional<StoreProduct> GetProduct(const std::string& id) const override {
        return StoreProduct{.Id = id, .Price = 2.99f, .LocalizedPriceString = "$2.99"};
    }
    bool IsAvailable(const std::string&) const override { return true; }
    Task<bool> Buy(std::string productId, std::string) override {
        ++Purchases;
        Sheet.emplace();
        const bool confirmed = co_await Sheet->GetTask();
        if (confirmed) PlayfabIAPModule::PurchaseOnPlayFab(*GetProduct(productId));
        co_return confirmed;
    }
    bool IsPurchasing() const override { return Sheet && !Sheet->GetTask().IsDone(); }
    bool OwnsNoAds() const override { return false; }

    std::optional<CompletionSource<bool>> Sheet;
    int Purchases = 0;
};

TEST_F(ChainOffersTest, APaidSlotWaitsForItsPurchaseWithTheScreenHeldAndIsPaidOnce) {
    IIAPCatalogService::Instance = std::make_shared<IAPCatalogService>();
    const auto store = std::make_shared<HeldStore>();
    IStore::Instance = store;
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(true, "test");

    const auto controller = std::make_shared<ChainOffersController>();
    const std::shared_ptr<ChainOffersViewModel> viewModel = controller->ViewModel();
    ChainOffersState& state = State();
    state.ForceCurrentIndex(3);
    std::vector<std::string> claimed;
    viewModel->OnSlotClaimed.Subscribe(
        Forever, [&](const std::shared_ptr<ChainOfferSlot>& slot) { claimed.push_back(slot->SlotId()); });
    const int coins = Player().Coins();

    viewModel->ClaimReward(state.GetCurrentSlot());
    EXPECT_FALSE(viewModel->CanUserInteract) << "no tap may reach the slots while the store's sheet is up";
    store->Sheet->SetResult(false);
    RunFrames(2);
    EXPECT_TRUE(viewModel->CanUserInteract);
    EXPECT_EQ(state.CurrentSlotIndex, 3) << "a cancelled purchase claims nothing";
    EXPECT_EQ(Player().Coins(), coins);

    viewModel->ClaimReward(state.GetCurrentSlot());
    store->Sheet->SetResult(true);
    RunFrames(2);
    EXPECT_TRUE(viewModel->CanUserInteract);
    EXPECT_EQ(state.CurrentSlotIndex, 4);
    EXPECT_EQ(state.NumberOfSlotsClaimed, 1);
    EXPECT_EQ(Player().Coins(), coins + 3000);
    EXPECT_EQ(store->Purchases, 2);
    EXPECT_THAT(claimed, ElementsAre("Slot_3"));

    viewModel->OnSlotClaimed.Clear();
    controller->Dispose();
    IStore::Instance.reset();
    IIAPCatalogService::Instance.reset();
    TakeWarnings();
}

TEST(ChainOffersAnimationsTest, StartsEachMoveAfterTheGapsBeforeItAndReusesTheLastDuration) {
    UIChainOfferScreenAnimationsConfigSo config;
    EXPECT_EQ(config.GetMoveStartSecondsForSlot(3), 0);
    EXPECT_EQ(config.GetMoveDurationSecondsForSlot(3), 0);
    config.SlotMoveStartSeconds = {0.1f, 0.1f, 0.2f};
    config.SlotMoveDurationSeconds = {9, 1, 2, 3, 4, 5, 6};
    std::vector<float> starts, durations;
    for (int slot = 1; slot <= 8; ++slot) {
        starts.push_back(config.GetMoveStartSecondsForSlot(slot));
        durations.push_back(config.GetMoveDurationSecondsForSlot(slot));
    }
    EXPECT_THAT(starts, ElementsAreArray({0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}));
    EXPECT_THAT(durations, ElementsAreArray({1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 6.f, 6.f}));
}

/// The events' reminders when the player leaves: the chain that opens next, in the look of its layout, and a day
/// before the running one ends.
TEST_F(ChainOffersTest, TheNextChainIsAnnouncedWhenItOpensAndTheRunningOneADayBeforeItEnds) {
    State().EndDate = At(7, 8);
    State().LayoutType = ChainOfferLayoutType::EndlessTreasure;
    const struct {
        const char* schedule;
        const char* weeklyLayout;
        std::vector<std::pair<std::string, DateTime>> expected;
    } cases[] = {
        {"1_8_168", nullptr, {{"endless_treasure_ending_soon", At(6, 8)}}},
        {"3_10_24",
         nullptr,
         {{"jungle_treasure_offer_available", At(2, 10)}, {"endless_treasure_ending_soon", At(6, 8)}}},
        {"3_10_24",
         R"({"WeeksConfig": ["1_1_1_1_1_1_1"]})",
         {{"endless_treasure_available", At(2, 10)}, {"endless_treasure_ending_soon", At(6, 8)}}},
    };
    for (const auto& [schedule, weeklyLayout, expected] : cases) {
        SetConfig(ChainOffersTunables::Remote::ScheduleConfig(), schedule);
        if (weeklyLayout) SetConfig(ChainOffersTunables::Remote::WeeklyLayoutConfig(), weeklyLayout);
        std::vector<Notification> notifications;
        EventsNotificationProcessor().GenerateNotifications(notifications);
        std::vector<std::pair<std::string, DateTime>> proposed;
        for (const Notification& notification : notifications)
            proposed.emplace_back(notification.Id, notification.ScheduledTime);
        EXPECT_THAT(proposed, ElementsAreArray(expected)) << schedule;
    }
}

} // namespace
} // namespace pitfold
