#include <gmock/gmock.h>

#include <set>

#include "core/data/CountLimits.h"
#include "core/io/Files.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/battles/teambattle/TeamBattleState.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/ladder/LadderAnalyticsHandler.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/save/files/JsonSaveGameSerializer.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class KeptEndRecordsTest : public SavedGameTest {
protected:
    static std::vector<KeptEndRecord>& Kept() { return PfdSaveGame::Get<LadderEventState>().EndRecords; }
};

/// A record kept with a state goes once the write that holds both stands, under the id it was kept with; a launch
/// within the same process that finds it on the disk does not send it again while it is on its way, and it is
/// forgotten once the collector has it.
TEST_F(KeptEndRecordsTest, AKeptRecordGoesOnceItsWriteStandsUnderOneIdUntilTheCollectorHasIt) {
    TrackedEvents tracked;
    const std::vector<EventId>& sent = tracked.Ids("live_ops_event_ended");
    using Records = EndRecordsKeptIn<LadderEventState>;
    ASSERT_TRUE(Records::KeepAndSend(PfdSaveGame::Instance, {Json::Object({{"event_name", "TreasureHunt"}})}, "test"));
    EXPECT_THAT(sent, IsEmpty()) << "nothing goes before the write";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ASSERT_EQ(sent.size(), 1u);
    const EventId id = sent[0];

    OpenSave();
    ASSERT_EQ(Kept().size(), 1u) << "written with the state";
    EXPECT_EQ(Kept()[0].Id, id);
    Records::SendKept(PfdSaveGame::Instance);
    EXPECT_EQ(sent.size(), 1u) << "on its way already";

    AnalyticsEventTracker::EventDelivered.Raise(id);
    EXPECT_THAT(Kept(), IsEmpty()) << "nothing is kept once the collector has it";
    Records::SendKept(PfdSaveGame::Instance);
    EXPECT_EQ(sent.size(), 1u);
}

/// Two records kept one after the other, as an end's and the next instance's start, each go once a write that holds
/// it has taken, the second's coming later: whichever file the disk dies at, every record that went is on it.
TEST_F(KeptEndRecordsTest, ARecordKeptAfterAnotherWaitsForAWriteThatHoldsIt) {
    TrackedEvents tracked;
    const std::vector<EventId>& ended = tracked.Ids("live_ops_event_ended");
    const std::vector<EventId>& started = tracked.Ids("live_ops_event_started");
    using Records = EndRecordsKeptIn<LadderEventState>;
    size_t endedBefore = 0, startedBefore = 0;
    const int files =
        CutEachWrite([] {},
                     [&] {
                         endedBefore = ended.size();
                         startedBefore = started.size();
                         ASSERT_TRUE(Records::KeepAndSend(PfdSaveGame::Instance,
                                                          {Json::Object({{"event_name", "TreasureHunt"}})}, "test"));
                         ASSERT_TRUE(Records::KeepStartAndSend(PfdSaveGame::Instance,
                                                               Json::Object({{"event_name", "TreasureHunt"}}), "test"));
                         RunSeconds(1);
                     },
                     [&](int cut) {
                         std::set<EventId> held;
                         for (const KeptEndRecord& record : Kept())
                             held.insert(record.Id);
                         for (size_t i = endedBefore; i < ended.size(); ++i)
                             EXPECT_TRUE(held.contains(ended[i]))
                                 << "an end record went that the disk does not hold, cut at " << cut;
                         for (size_t i = startedBefore; i < started.size(); ++i)
                             EXPECT_TRUE(held.contains(started[i]))
                                 << "a start record went that the disk does not hold, cut at " << cut;
                     });
    EXPECT_GE(files, 2) << "the two went in writes of their own";
    EXPECT_EQ(ended.size() - endedBefore, 1u);
    EXPECT_EQ(started.size() - startedBefore, 1u) << "the start goes once its own write has taken";
    OpenSave();
    ASSERT_EQ(Kept().size(), 2u);
    EXPECT_EQ(Kept()[1].Name, KeptEndRecords::StartName()) << "kept as what it is";
}

/// While every write fails, the progress kept behind a start piles up no further than the most of one kind, the
/// oldest going first; the start and the end stay.
TEST_F(KeptEndRecordsTest, ProgressHeldWhileWritesFailIsCappedAtTheLatestAndNeverCostsTheStartOrTheEnd) {
    TrackedEvents tracked;
    using Records = EndRecordsKeptIn<LadderEventState>;
    const std::string progress = "live_ops_event_progress";
    const auto disk = std::make_shared<CutShortDisk>(0);
    Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
        std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), disk)));
    ASSERT_TRUE(Records::KeepAndSend(PfdSaveGame::Instance, {Json::Object({{"event_name", "end"}})}, "test"));
    ASSERT_TRUE(Records::KeepStartAndSend(PfdSaveGame::Instance, Json::Object({{"event_name", "start"}}), "test"));
    const int levels = int(KeptEndRecords::MaxOfOneKind) + 20;
    for (int level = 0; level < levels; ++level) {
        ASSERT_TRUE(Records::HoldsOneBack(PfdSaveGame::Instance));
        ASSERT_TRUE(Records::KeepAndSendAfterTheHeld(
            PfdSaveGame::Instance, Json::Object({{"event_name", fmt::format("level {}", level)}}), progress, "test"));
        RunSeconds(1);
    }
    TakeErrors();
    ASSERT_EQ(Kept().size(), KeptEndRecords::MaxOfOneKind + 2);
    EXPECT_EQ(Kept()[0].Name, "") << "the end";
    EXPECT_EQ(Kept()[1].Name, KeptEndRecords::StartName());
    EXPECT_THAT(Kept()[2].Record, testing::HasSubstr(fmt::format("level {}", levels - KeptEndRecords::MaxOfOneKind)))
        << "the oldest progress went first";
    EXPECT_THAT(Kept().back().Record, testing::HasSubstr(fmt::format("level {}", levels - 1)));
    EXPECT_THAT(tracked.Ids(progress), IsEmpty()) << "nothing went while no write took";
}

/// A record whose write failed is let go by the first later write that holds its state, whatever asks for that write;
/// one kept after that write waits for a write of its own.
TEST_F(KeptEndRecordsTest, ARecordWhoseWriteFailedGoesOnceALaterWriteHoldsIt) {
    TrackedEvents tracked;
    const std::vector<EventId>& sent = tracked.Ids("live_ops_event_ended");
    using Records = EndRecordsKeptIn<LadderEventState>;
    const auto switchDisk = [](std::shared_ptr<IFileSystem> disk) {
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
            std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), std::move(disk))));
    };
    switchDisk(std::make_shared<CutShortDisk>(0));
    ASSERT_TRUE(Records::KeepAndSend(PfdSaveGame::Instance, {Json::Object({{"event_name", "first"}})}, "test"));
    RunSeconds(1);
    TakeErrors();
    switchDisk(nullptr);
    Records::SendKept(PfdSaveGame::Instance);
    EXPECT_THAT(sent, IsEmpty()) << "the disk does not hold it yet";
    EXPECT_TRUE(Records::HoldsOneBack(PfdSaveGame::Instance));

    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("a later save"));
    // Asked whether one is held back, as an event is before it sends a record of its own at once, the state sends the
    // one that the later write holds first.
    EXPECT_FALSE(Records::HoldsOneBack(PfdSaveGame::Instance));
    ASSERT_EQ(sent.size(), 1u) << "the later write holds the first";
    EXPECT_EQ(sent[0], Kept()[0].Id);
    // Kept without a write of its own yet, as where no write could be asked for.
    KeptEndRecords::Keep(Kept(), Json::Object({{"event_name", "second"}}));
    Records::SendKept(PfdSaveGame::Instance);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Records::HoldsOneBack(PfdSaveGame::Instance)) << "the second waits for its own";
}

// The ladder's progress, made while its start waits for a write that holds it, goes after the start.
TEST_F(KeptEndRecordsTest, TheLaddersProgressGoesAfterAStartWhoseWriteFailed) {
    TrackedEvents tracked;
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    KillTheWrites();
    LadderAnalyticsHandler::TrackStarted();
    RunSeconds(1);
    TakeErrors();
    ReviveTheWrites();
    LadderAnalyticsHandler::TrackProgress(1, true);
    RunSeconds(1);
    EXPECT_THAT(order(), testing::ElementsAre("live_ops_event_started", "live_ops_event_progress"));
    LadderAnalyticsHandler::TrackProgress(1, true);
    EXPECT_EQ(order().size(), 3u) << "with nothing held back, the next goes as it is made";
}

TEST_F(KeptEndRecordsTest, AKeptRecordThatCannotBeReadIsDroppedUnsent) {
    TrackedEvents tracked;
    Kept().push_back({.Id = "kept", .Record = "{not a record"});
    EndRecordsKeptIn<LadderEventState>::SendKept(PfdSaveGame::Instance);
    EXPECT_THAT(Kept(), IsEmpty());
    EXPECT_THAT(tracked.Ids("live_ops_event_ended"), IsEmpty());
    TakeWarnings();
}

/// An end record of the form the events write, naming `rewards` rewards paid: some 190 bytes each.
std::string EndRecordNaming(int rewards) {
    Json granted = Json::Array();
    for (int i = 0; i < rewards; ++i)
        granted.Add(Json::Object({{"product_id", "Bonus_Enlarge"},
                                  {"claimed", true},
                                  {"rewards", Json::Array({Json::Object({{"reward_type", "Bonus_Enlarge"},
                                                                         {"quantity", i + 1},
                                                                         {"duration_minutes", 0},
                                                                         {"source", "live_ops_event_reward"}})})}}));
    return Json::Object({{"event_name", "Chained Offers"},
                         {"event_id", "Chained Offers_25-06-16_attempt_1"},
                         {"end_reason", "Completed"},
                         {"rewards_granted", granted}})
        .Dump();
}

/// Each place where a state keeps a record to send on, as a text, from which a reopened save reads it back.
struct KeptRecordPlace {
    const char* what;
    std::function<void(const std::string& record)> keep;
    std::function<std::string()> read;
};

template <class T>
KeptRecordPlace KeptIn(const char* what) {
    return {what,
            [](const std::string& record) {
                PfdSaveGame::Get<T>().EndRecords.push_back({.Id = "kept", .Record = record});
                PfdSaveGame::SetDirty<T>();
            },
            [] {
                const auto& kept = PfdSaveGame::Get<T>().EndRecords;
                return kept.empty() ? std::string("(none)") : kept[0].Record;
            }};
}

std::vector<KeptRecordPlace> EveryKeptRecordPlace() {
    return {
        KeptIn<LadderEventState>("ladder"),
        KeptIn<TeamEventState>("team event"),
        KeptIn<ChainOffersState>("chain of offers"),
        KeptIn<StrikeRushState>("strike rush"),
        KeptIn<SoloEventState>("solo event"),
        KeptIn<FlashEventState>("flash duel"),
        KeptIn<RaceSoloEventState>("solo race"),
        KeptIn<ClassicRaceEventState>("classic race"),
        KeptIn<BattleRoyaleState>("battle royale"),
        KeptIn<StarTournamentState>("star tournament"),
        {"battle royale run",
         [](const std::string& record) {
             PfdSaveGame::Get<BattleRoyaleState>().EndRecordId = "kept";
             PfdSaveGame::Get<BattleRoyaleState>().EndRecord = record;
             PfdSaveGame::SetDirty<BattleRoyaleState>();
         },
         [] { return PfdSaveGame::Get<BattleRoyaleState>().EndRecord; }},
        {"team battle",
         [](const std::string& record) {
             auto battle = std::make_shared<TeamBattleEventData>();
             battle->EndRecordId = "kept";
             battle->EndRecord = record;
             PfdSaveGame::Get<TeamBattleState>().EventsData["battle"] = battle;
             PfdSaveGame::SetDirty<TeamBattleState>();
         },
         [] {
             const auto battle = PfdSaveGame::Get<TeamBattleState>().BattleData("battle");
             return battle ? battle->EndRecord : std::string("(none)");
         }},
    };
}

/// A record that waits for the collector is read whole at the next load, however many rewards it names, in every state
/// that keeps one: read as empty, it would be dropped as unreadable and the end never counted. A text beyond any that
/// a record reaches is still read as empty.
TEST_F(KeptEndRecordsTest, EveryKeptRecordAtItsLargestIsReadWholeAfterTheSaveIsOpenedAgain) {
    // Several times the largest that shipped content makes: a chain of offers claimed through, about a hundred rewards.
    const std::string largest = EndRecordNaming(1000);
    ASSERT_GT(largest.size(), 8 * CountLimits::MaxTextBytes);
    ASSERT_LT(largest.size(), CountLimits::MaxRecordBytes);
    const std::string beyond(CountLimits::MaxRecordBytes + 1, 'x');
    for (const KeptRecordPlace& place : EveryKeptRecordPlace()) {
        for (const std::string* record : {&largest, &beyond}) {
            place.keep(*record);
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            OpenSave();
            const std::string read = place.read();
            EXPECT_TRUE(read == (record == &largest ? largest : std::string()))
                << place.what << ": a record of " << record->size() << " bytes read as one of " << read.size();
            PfdSaveGame::Close();
            Files::DeleteFolder(SaveFolder());
            OpenSave();
        }
    }
    TakeWarnings();
}

/// Only the record itself may run past the bound of other text: a kept record's name, or any other text, may not.
TEST_F(KeptEndRecordsTest, TheLargerBoundIsTheRecordsAlone) {
    const std::string overlong(CountLimits::MaxTextBytes + 1, 'x');
    EXPECT_FALSE(HoldsOverlongText(Json::Object({{"EndRecords", Json::Array({Json::Object({{"Record", overlong}})})}})));
    EXPECT_FALSE(HoldsOverlongText(Json::Object({{"EndRecord", overlong}})));
    EXPECT_TRUE(HoldsOverlongText(Json::Object({{"EndRecords", Json::Array({Json::Object({{"Name", overlong}})})}})));
    EXPECT_TRUE(HoldsOverlongText(Json::Object({{"Record", Json::Array({overlong})}})));
    EXPECT_TRUE(HoldsOverlongText(Json::Object({{"EventId", overlong}})));
    EXPECT_TRUE(HoldsOverlongText(Json::Array({overlong})));

    Kept().push_back({.Id = "kept", .Record = EndRecordNaming(10), .Name = overlong});
    PfdSaveGame::SetDirty<LadderEventState>();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    OpenSave();
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(Kept()[0].Name, "");
    EXPECT_EQ(Kept()[0].Record, EndRecordNaming(10));
    TakeWarnings();
}

} // namespace
} // namespace pitfold
