/*
 * Checks how the states of the game's events are keyed for the server, split between device and
 * upload, written to files and read back. Most tests change the shared states that
 * PfdSaveGame::Get returns, save them, reopen the save with OpenSave and fetch the state again.
 * Others build a state directly to see its defaults and bounds, or feed it JSON as a download
 * would. A wait for the save has to come before OpenSave, or the file read may not be the one just
 * written.
 */
#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "game/config/Rewards.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

class EventStatesTest : public SavedGameTest {
protected:
    static void SaveAll() { Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test")); }
    // The second argument picks the form: true gives what goes up to the services, false what the
    // device keeps.
    static Json Upload(IGameState& state) { return PfdSaveGame::CreateSerializer()->Snapshot(state, true); }
};

// The expected keys are written out as literals, so a changed key fails here instead of quietly
// parting a player from the record stored under the old one.
TEST_F(EventStatesTest, EveryOlderEventHasItsOwnServerKey) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {PfdSaveGame::Get<BattleRoyaleState>().ServerStateKey(), "BattleRoyale"},
        {PfdSaveGame::Get<ClassicRaceEventState>().ServerStateKey(), "ClassicRace"},
        {PfdSaveGame::Get<FlashEventState>().ServerStateKey(), "Flash"},
        {PfdSaveGame::Get<LadderEventState>().ServerStateKey(), "Ladder"},
        {PfdSaveGame::Get<RaceSoloEventState>().ServerStateKey(), "RaceSolo"},
        {PfdSaveGame::Get<SoloEventState>().ServerStateKey(), "Solo"},
        {PfdSaveGame::Get<TeamEventState>().ServerStateKey(), "TeamEvents"},
    };
    for (const auto& [key, expected] : keys)
        EXPECT_EQ(key, expected);
}

TEST_F(EventStatesTest, WhatTheButtonsAndScreensShowedStaysOnTheDevice) {
    const std::pair<IGameState*, std::vector<const char*>> localOnly[] = {
        {&PfdSaveGame::Get<ClassicRaceEventState>(), {"ButtonState", "ProgressionScreenState"}},
        {&PfdSaveGame::Get<RaceSoloEventState>(), {"ButtonState", "ScreenState"}},
        {&PfdSaveGame::Get<SoloEventState>(), {"ButtonState", "ScreenState"}},
        {&PfdSaveGame::Get<FlashEventState>(), {"ButtonState", "ScreenState"}},
        {&PfdSaveGame::Get<TeamEventState>(), {"ItemsCollectedDuringLevel"}},
        {&PfdSaveGame::Get<BattleRoyaleState>(), {"EventEndTime"}},
    };
    for (const auto& [state, members] : localOnly) {
        const Json upload = Upload(*state);
        const Json local = PfdSaveGame::CreateSerializer()->Snapshot(*state, false);
        for (const char* member : members) {
            EXPECT_FALSE(upload.Contains(member)) << member;
            // Without this check, a renamed or misspelt member would pass the one above simply by
            // being in neither form.
            EXPECT_TRUE(local.Contains(member)) << member;
        }
    }
    // The race's standings are rebuilt from the social-event store, so they go no further either.
    const Json entry = Upload(PfdSaveGame::Get<ClassicRaceEventState>())["State"]["CurrentEntryState"];
    // Shows that the entry itself did go up, so the missing standings below are not just the
    // result of an empty object.
    EXPECT_TRUE(entry.Contains("_data"));
    EXPECT_FALSE(entry.Contains("Participants"));
}

TEST_F(EventStatesTest, AClimbInProgressComesBackAfterARestartWithItsLadder) {
    RaceSoloEntryData data;
    data.EndTimeUtc = DateTime::Utc(2026, 3, 9, 8, 0);
    data.Configuration.Checkpoints = {{2, {{"UnlimitedLives", 15}}}, {4, {{"Coin", 100}}}};
    auto& race = PfdSaveGame::Get<RaceSoloEventState>();
    race.State->IsParticipating = true;
    race.State->CurrentEntryState = std::make_shared<RaceSoloEntry>(data);
    // Three wins take the score through 1, 2 and 3: past the checkpoint at 2 but short of the one
    // at 4, so the last one reached is index 0.
    for (int i = 0; i < 3; ++i)
        race.State->CurrentEntryState->AddScoreEvent(RaceSoloScoreEvent::LevelWon);
    // Differs from the three scores in the entry, so a count rebuilt from the entry instead of
    // read from the file would be noticed.
    race.ScreenState.ScoreProgressionCount = 2;
    race.LastEventEndedTime = DateTime::Utc(2026, 2, 28);
    SaveAll();
    OpenSave();

    const auto& read = PfdSaveGame::Get<RaceSoloEventState>();
    ASSERT_TRUE(read.State->IsParticipating);
    const RaceSoloEntry& entry = *read.State->CurrentEntryState;
    EXPECT_THAT(entry.ScoreProgression(), ElementsAre(1, 2, 3));
    EXPECT_EQ(entry.LastCheckpointReachedIndex(), 0);
    EXPECT_EQ(entry.EndTimeUtc(), DateTime::Utc(2026, 3, 9, 8, 0));
    // Stops the test on a mismatch, because the next line indexes the first checkpoint.
    ASSERT_EQ(entry.CheckpointsCount(), 2);
    EXPECT_EQ(entry.Checkpoints()[0].Rewards.at(0).Type, RewardType::UnlimitedLives);
    EXPECT_EQ(read.ScreenState.ScoreProgressionCount, 2);
    EXPECT_EQ(read.LastEventEndedTime, DateTime::Utc(2026, 2, 28));
    // The file holds dates as their round-trip text, inside an object.
    const Json file = Json::Parse(Files::Read(SaveFolder() / "RaceSoloEventState.save"));
    // Looks at the file itself, since the round trip above would pass with any form that writer
    // and reader agree on.
    EXPECT_TRUE(file["State"]["CurrentEntryState"]["_data"]["EndTimeUtc"].Contains("SerializedValue"));
}

TEST_F(EventStatesTest, ANewRecordStartsWithTheDocumentedDefaults) {
    const SoloEventState solo;
    EXPECT_EQ(solo.LastFinishedEventFinalPosition, -1);
    EXPECT_EQ(solo.State->_difficultyIndex, -1);
    EXPECT_EQ(solo.State->_joinSessionIndex, -1);
    const TeamEventState team;
    EXPECT_THAT(team.RewardsClaimed, ElementsAre(false, false, false));
    const RaceSoloEventState race;
    // Index 0 already means that the first checkpoint was reached, so "none yet" needs -1. The
    // entry must also exist in a new record, as it is dereferenced here without a check.
    EXPECT_EQ(race.State->CurrentEntryState->LastCheckpointReachedIndex(), -1);
    EXPECT_EQ(race.State->LastEntryState, LastRaceSoloEntry{});
}

TEST_F(EventStatesTest, ATeamRewardFlagOutsideTheThreeIsRefused) {
    TeamEventState team;
    // The flags run from 0 to 2: this sets the last one, and 3 and -1 below fall just outside on
    // either side.
    team.SetRewardClaimed(2, true);
    EXPECT_THAT(team.RewardsClaimed, ElementsAre(false, false, true));
    EXPECT_THROW(team.SetRewardClaimed(3, true), std::out_of_range);
    EXPECT_THROW(team.SetRewardClaimed(-1, true), std::out_of_range);
}

// However long a list of team events let go a download or a file brings, the state keeps the latest few, as play does.
TEST_F(EventStatesTest, ALongListOfTeamEventsLetGoIsCutToTheLatestFewFromADownloadOrAFile) {
    // Ten ids, oldest first, against a limit of four: event-0 to event-5 are dropped from the
    // front and event-6 to event-9 stay in order.
    std::vector<Json> items;
    for (int i = 0; i < 10; ++i)
        items.emplace_back(fmt::format("event-{}", i));
    const Json ids = Json::Array(items);
    const auto latest = ElementsAre("event-6", "event-7", "event-8", "event-9");
    Json download = Json::Object();
    download.Set("LetGoEventIds", ids);
    ASSERT_TRUE(PfdSaveGame::Overwrite(PfdSaveGame::Get<TeamEventState>(), download.Dump()));
    EXPECT_THAT(PfdSaveGame::Get<TeamEventState>().LetGoEventIds, latest) << "a download";

    // The list is refilled with all ten ids directly, so the second check cannot pass on what the
    // download left behind.
    PfdSaveGame::Get<TeamEventState>().LetGoEventIds.clear();
    for (const Json& id : ids.Items())
        PfdSaveGame::Get<TeamEventState>().LetGoEventIds.push_back(id.AsString());
    // The list was changed through the member itself, so the test marks the state as changed
    // before saving it alone.
    PfdSaveGame::SetDirty<TeamEventState>();
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<TeamEventState>("test"));
    OpenSave();
    EXPECT_THAT(PfdSaveGame::Get<TeamEventState>().LetGoEventIds, latest) << "a file";
}

TEST_F(EventStatesTest, TheBattleRoyaleRecordFromTheOlderRoadReplacesTheStoredOneOnlyWhenItReads) {
    // A count that both refused payloads below must leave as it is.
    PfdSaveGame::Get<BattleRoyaleState>().TotalEventsPlayed = 4;
    BattleRoyaleState::SetFromBackend({{"other", "1"}});
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().TotalEventsPlayed, 4);

    BattleRoyaleState::SetFromBackend({{"battleRoyaleState", "{not json"}});
    // One error in all so far: the broken text reports it, while the payload without the record's
    // key was passed over silently.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().TotalEventsPlayed, 4);

    BattleRoyaleState::SetFromBackend({{"battleRoyaleState", R"({"TotalEventsPlayed":9,"LastResult":3})"}});
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().TotalEventsPlayed, 9);
    // The result travels as a number, 3 for Won, so renumbering the enumerators would change what
    // stored records mean.
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().LastResult, BattleRoyaleState::Result::Won);
}

} // namespace
} // namespace pitfold
