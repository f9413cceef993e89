#include <gmock/gmock.h>

#include <set>

#include "game/meta/ladder/LadderEventState.h"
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

TEST_F(KeptEndRecordsTest, AKeptRecordThatCannotBeReadIsDroppedUnsent) {
    TrackedEvents tracked;
    Kept().push_back({.Id = "kept", .Record = "{not a record"});
    EndRecordsKeptIn<LadderEventState>::SendKept(PfdSaveGame::Instance);
    EXPECT_THAT(Kept(), IsEmpty());
    EXPECT_THAT(tracked.Ids("live_ops_event_ended"), IsEmpty());
    TakeWarnings();
}

} // namespace
} // namespace pitfold
