#include <gmock/gmock.h>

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
