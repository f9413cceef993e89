/*
 * Saves, damages, cuts short, converts and reopens the player's state files, and checks what the
 * next start reads. A change is made to a state in memory and marked dirty; a checkpoint or a
 * forced save hands the dirty or the whole set of states to a file handler, which writes one file
 * per state and ties several together with a journal. OpenSave stands for the next launch, so what
 * a test expects after it has come from disk. To reach the failing paths, the helpers put a folder
 * in a file's place, limit the room on the disk, or swap in a handler, disk or serializer of their
 * own. The older single-file layout goes through SaveLayoutConversion, and the moves of fields
 * between states through SaveMigrations.
 */
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/data/CountLimits.h"
#include "core/data/ValueBounds.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/progression/ProgressionService.h"
#include "game/save/checkpoints/GameFlowCheckpoints.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/files/JsonSaveGameSerializer.h"
#include "game/save/files/SaveBatchJournal.h"
#include "game/save/migration/SaveLayoutConversion.h"
#include "game/save/migration/SaveMigrations.h"
#include "game/save/monitoring/SaveSpaceReport.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/SaveMigrationsState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/save/store/SaveGame.h"
#include "sdk/foundation/FileSystem.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using Kind = GameFlowCheckpointKind;

class SaveGameTest : public SavedGameTest {
protected:
    // Reads the file and not the state in memory, so a test can tell what has been written while
    // the state already holds something newer.
    static Json Stored(const std::string& state) { return Json::Parse(Files::Read(SaveFolder() / (state + ".save"))); }
    // Waits for a save of the states whether dirty or not. A write that fails is logged and leaves
    // its state dirty; it does not throw here.
    static void SaveAll() { Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test")); }

    /// Nulls in the file of each saved state, one state at a time, the members that `nullOut` picks and names, and
    /// checks that the state is read, refuses the nulls and says so. Gives how many states it tried.
    size_t EachStateRefusesTheNulls(const std::function<std::vector<std::string>(StateType, Json&)>& nullOut) {
        size_t refused = 0;
        for (const StateType& type : PfdSaveGame::AllStateTypes()) {
            const Files::Path file = SaveFolder() / (type.Name() + ".save");
            const std::optional<std::string> saved = Files::TryRead(file);
            // A state without a file is passed over and not counted. The debug state is one, since
            // no save writes it.
            if (!saved) continue;
            Json nulled = Json::Parse(*saved);
            const std::vector<std::string> names = nullOut(type, nulled);
            // When nullOut finds nothing to null in a state, trying it would prove nothing, so it
            // does not count either.
            if (names.empty()) continue;
            SCOPED_TRACE(fmt::format("{}: {}", type.Name(), fmt::join(names, ", ")));
            Files::Write(file, nulled.Dump());
            OpenSave();
            // A damaged copy is put aside when a whole file cannot be read. Its absence shows that
            // the nulls were refused member by member.
            EXPECT_FALSE(Files::Exists(file.string() + ".damaged")) << "the rest of the state is read";
            EXPECT_TRUE(PfdSaveGame::Instance->Get(type)->WasReadOutOfBounds());
            EXPECT_THAT(TakeWarnings(),
                        testing::Contains(testing::HasSubstr("a null where a map or a record belongs")));
            // The good text goes back before the next state's turn, so that no more than one file
            // is spoilt at a time and the warnings of a round belong to that state.
            Files::Write(file, *saved);
            ++refused;
        }
        return refused;
    }

    // Changes the coins and marks the state, because a checkpoint writes the states that are
    // marked dirty.
    static void SetCoins(int coins) {
        Player().SetCoins(coins);
        PfdSaveGame::SetDirty<PlayerState>();
    }

    /// A folder in the file's place makes the rename fail, whoever runs the test.
    static void Block(const std::string& state) { Files::Write(SaveFolder() / (state + ".save") / "blocker", ""); }
    // Removes the folder with the file inside it. The state has no file at all until the next
    // write.
    static void Unblock(const std::string& state) { Files::DeleteFolder(SaveFolder() / (state + ".save")); }

    // The save is closed before the shared file is laid down, so that no open handler works on the
    // folder meanwhile. Each record stands under the full type name that the older layout used as
    // its key, and the conversion has to match those names to the states.
    static void WriteOlderLayout() {
        PfdSaveGame::Close();
        Files::Write(SaveFolder() / "Pitfold.save", R"({"States":{
            "Pitfold.Game.States.PlayerState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"Coins":777,"Score":41},
            "Tarvo.Pitfold.States.AccountState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"DisplayName":"Ada"}}})");
    }
    // Opens the save by the route that converts the older layout. With the shared file gone it
    // opens the separate files as they are.
    static void OpenConverting() {
        PfdSaveGame::Close();
        Await(SaveLayoutConversion::InitializeSaveGameHandlingMigrationToMultiFileHandler(SaveFolder()));
    }
};

/// Records the size of each batch, and can be made to throw.
class CountingHandler : public MultiFileHandler {
public:
    using MultiFileHandler::MultiFileHandler;

    // Not a coroutine: the exception leaves the call itself and does not arrive through the
    // returned task, so the save has to cope with a handler that fails before it gives a task. A
    // batch that throws is not recorded.
    Task<SaveStatesResult> WriteAsync(GameStateRecords states, bool threaded,
                                      std::shared_ptr<ISaveMonitor> monitor) override {
        if (Throws) throw std::runtime_error("broken handler");
        // The size is taken first, because the states are moved away on the next line.
        Batches.push_back(states.size());
        return MultiFileHandler::WriteAsync(std::move(states), threaded, std::move(monitor));
    }

    // One entry for each batch that was let through, holding how many states it had.
    std::vector<size_t> Batches;
    bool Throws = false;
};

// One checkpoint after a single change: the file that appears, its text, and what comes back. Some
// values change on the way by design: the second "a" among the flags is dropped, the session count
// goes up by one for the new launch, and StartWithoutHome is not kept.
TEST_F(SaveGameTest, ACheckpointWritesWhatIsDirtyAndTheNextLaunchReadsIt) {
    SetCoins(2000);
    Player().SetLevel(7);
    Player().SetInventoryCount("Magnet", 3);
    Player().Flags = {"a", "b", "a"};
    Player().UnlimitedLivesTimer = DateTime::Utc(2027, 1, 4, 9, 30, 0);
    Player().StartWithoutHome = true;
    Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory));

    // Comparing the whole folder shows that the states nobody changed were not written, and that
    // no temporary file or journal was left.
    EXPECT_EQ(Files::List(SaveFolder()), std::vector{DataFolder() / "Tarvo/SaveGame/tester/PlayerState.save"});
    const std::string text = Files::Read(SaveFolder() / "PlayerState.save");
    // The level is stored twice, as Score and as Level, so both say 7.
    for (const char* piece : {R"("Coins":2000,"Score":7,"Level":7)", R"("BonusInventory":{"Magnet":3})",
                              R"("UnlimitedLivesTimer":"2027-01-04T09:30:00Z")", R"("SavableRecords":[3])"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find('\n'), std::string::npos);

    OpenSave();
    EXPECT_EQ(Player().Coins(), 2000);
    EXPECT_EQ(Player().Level(), 7);
    EXPECT_EQ(Player().SessionsCount(), 2);
    EXPECT_EQ(Player().Flags, (std::vector<std::string>{"a", "b"}));
    // Setting the coins also noted a record of its own accord; it is the 3 in the stored
    // SavableRecords.
    EXPECT_EQ(Player().RecordData.Records, std::vector{GameRecordType::UpdateCoins});
    EXPECT_FALSE(Player().StartWithoutHome);
}

TEST_F(SaveGameTest, AForcedSaveWritesEverythingButTheDebugState) {
    PfdSaveGame::Get<DebugState>().UseNewBoosters = true;
    SaveAll();
    // One file fewer than there are states: the debug state is the one left out.
    EXPECT_EQ(Files::List(SaveFolder()).size(), PfdSaveGame::AllStateTypes().size() - 1);
    OpenSave();
    EXPECT_FALSE(PfdSaveGame::Get<DebugState>().UseNewBoosters);
}

// The first two checkpoints fall into one batch of two states, the player's and the meta state.
// The coins set to 2 while that batch is under way come too late for it and go into a second batch
// of one.
TEST_F(SaveGameTest, ABurstOfRequestsIsOneWriteAndAChangeDuringItGetsTheNext) {
    const auto handler = std::make_shared<CountingHandler>(PfdSaveGame::CreateSerializer(), SaveFolder());
    Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(handler));

    SetCoins(1);
    PfdSaveGame::Checkpoints->Trigger(Kind::LevelStarted);
    // Lets the first request begin before the second is made, so the test covers a request that
    // joins a save already waiting and not merely two in the same frame.
    RunFrames();
    PfdSaveGame::SetDirty<MetaState>();
    PfdSaveGame::Checkpoints->Trigger(Kind::LevelVictory);
    // The next change must come after the handler was given the batch. Made earlier, it would
    // simply be part of the first write.
    ASSERT_TRUE(RunUntil([&] { return !handler->Batches.empty(); }));

    SetCoins(2);
    const Task<> next = PfdSaveGame::Checkpoints->TriggerAsync(Kind::ReloadStarted);
    RunFrames(2);
    // The file holds the first write's 1 although the state in memory already says 2: a write
    // keeps the values it was handed.
    EXPECT_EQ(Stored("PlayerState")["Coins"], 1);
    Await(next);
    EXPECT_EQ(Stored("PlayerState")["Coins"], 2);
    // Two states, then one. A third entry would mean that a request had caused a write of its own.
    EXPECT_EQ(handler->Batches, (std::vector<size_t>{2, 1}));
}

// A victory may not wait as a started level does. The second round has a LevelStarted save
// pending, which the victory must overtake, and the 20 must reach the file, not the 15 that was
// set when the waiting save was asked for.
TEST_F(SaveGameTest, AWonLevelIsOnDiskByTheNextFrameEvenWhileAnotherSaveWaits) {
    for (const bool anotherWaits : {false, true}) {
        if (anotherWaits) {
            SetCoins(15);
            PfdSaveGame::Checkpoints->Trigger(Kind::LevelStarted);
            RunFrames();
            // Makes sure that the other save really is pending, for otherwise the second round
            // would repeat the first.
            ASSERT_TRUE(PfdSaveGame::Instance->IsSaving());
        }
        SetCoins(anotherWaits ? 20 : 10);
        PfdSaveGame::Checkpoints->Trigger(Kind::LevelVictory);
        RunFrames();
        EXPECT_EQ(Stored("PlayerState")["Coins"], anotherWaits ? 20 : 10) << anotherWaits;
        // Leaves time for anything still pending, so that the next round does not start in the
        // middle of it.
        RunSeconds(1);
    }
}

TEST_F(SaveGameTest, AForcedSaveEndsOnlyWhenTheSaveThatWasWaitingHasWritten) {
    SetCoins(3);
    PfdSaveGame::Checkpoints->Trigger(Kind::LevelStarted);
    RunFrames();
    ASSERT_TRUE(PfdSaveGame::Instance->IsSaving());

    // As when a restart opens another player's folder: save everything, then close.
    SaveAll();
    // Counted straight after the await, with no frames run: when the forced save is done, the
    // files are there.
    EXPECT_EQ(Files::List(SaveFolder()).size(), PfdSaveGame::AllStateTypes().size() - 1);
    OpenSave();
    EXPECT_EQ(Player().Coins(), 3);
}

// Two kinds of failure in turn: one file that cannot be replaced, then a handler that throws for
// the whole batch. Neither may clear the dirty mark, which is what brings the coins to disk at the
// last checkpoint without SetDirty being called again.
TEST_F(SaveGameTest, WhatFailsToBeWrittenStaysDirtyAndIsTriedAgain) {
    Block("PlayerState");
    SetCoins(5);
    SaveAll();
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>());
    // The dirty mark is settled state by state: the meta state was written in the same save and is
    // clean.
    EXPECT_FALSE(PfdSaveGame::Instance->IsDirty<MetaState>());
    // The temporary copy is removed even when the rename over the old file fails, so failed saves
    // do not pile up on the disk.
    EXPECT_FALSE(Files::Exists(SaveFolder() / "PlayerState.save.tmp"));
    Unblock("PlayerState");

    const auto handler = std::make_shared<CountingHandler>(PfdSaveGame::CreateSerializer(), SaveFolder());
    Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(handler));
    handler->Throws = true;
    Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory));
    EXPECT_EQ(TakeErrors().size(), 1u);

    handler->Throws = false;
    // Nothing was changed since the failures. That there is something to write at all comes from
    // the mark they left.
    Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory));
    EXPECT_EQ(Stored("PlayerState")["Coins"], 5);
}

TEST_F(SaveGameTest, AFullDiskIsReportedForThePlayerUntilASaveGetsThroughAndKeepsTheSaveBefore) {
    // A state changed alone finds the disk full with its own file; changed with another, with the journal that ties
    // them.
    for (const bool withAnother : {false, true}) {
        // Each round starts from files with known zeros, because the expectations below ask that
        // the save before is still there.
        SetCoins(0);
        PfdSaveGame::Get<MetaState>().LastWeeklyRank = 0;
        SaveAll();
        // The limit is exactly what the folder holds now, so not one byte more fits, whether for a
        // temporary copy or a journal.
        Files::LimitRoom(SaveFolder(), Files::BytesUnder(SaveFolder()));
        SetCoins(5);
        if (withAnother) {
            PfdSaveGame::Get<MetaState>().LastWeeklyRank = 3;
            PfdSaveGame::SetDirty<MetaState>();
        }
        // The awaited checkpoint ends normally on a full disk. The failure shows in the log, in
        // SaveSpaceReport and in the dirty mark.
        Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory));
        EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("[NoDiskSpace]"))) << withAnother;
        EXPECT_TRUE(SaveSpaceReport::IsShortOfSpace()) << withAnother;
        EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>()) << withAnother;
        EXPECT_EQ(Stored("PlayerState")["Coins"], 0) << withAnother;
        EXPECT_EQ(Stored("MetaState")["LastWeeklyRank"], 0) << withAnother;
        // A journal left half written would be one more thing for the next start to deal with, and
        // would take up room that is short already.
        EXPECT_FALSE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName)) << withAnother;

        // The limit is lifted and the checkpoint repeated without a new change. One save that gets
        // through clears the report.
        Files::LimitRoom(SaveFolder(), std::numeric_limits<std::uintmax_t>::max());
        Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory));
        EXPECT_FALSE(SaveSpaceReport::IsShortOfSpace()) << withAnother;
        EXPECT_EQ(Stored("PlayerState")["Coins"], 5) << withAnother;
        // In the first round the meta state was not changed, so its rank stays 0.
        EXPECT_EQ(Stored("MetaState")["LastWeeklyRank"], withAnother ? 3 : 0);
    }
}

// Only the meta state's file is spoilt, in a different way each time. It falls back to a new
// state, whose rank is 10, while the player's 50 coins are read from the file beside it.
TEST_F(SaveGameTest, ADamagedFileIsLoggedAndKeptBesideAndTheOthersStillLoad) {
    SetCoins(50);
    SaveAll();
    // The contents run from an empty file through broken and wrongly shaped JSON to a text that
    // parses but holds nothing. The 100000 open brackets are there so that deep nesting ends in a
    // logged error and not in an exhausted stack.
    const std::pair<std::string, const char*> cases[] = {
        {"", "[CorruptedFile]"},
        {R"({"LastWeeklyRank":)", "while deserializing"},
        {R"({"LastWeeklyRank":{"a":1}})", "while deserializing"},
        {"[3]", "while deserializing"},
        {std::string("\0\xff\xfe\x01", 4), "while deserializing"},
        {std::string(100000, '['), "while deserializing"},
        {"null", "Deserialized state is null."},
    };
    for (const auto& [content, message] : cases) {
        Files::Write(SaveFolder() / "MetaState.save", content);
        OpenSave();
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << content.substr(0, 30);
        EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
        EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank, 10);
        EXPECT_EQ(Player().Coins(), 50);
        // The first content is the empty text, so the copy stays empty in each later round: a
        // newer damaged file does not replace the copy already kept.
        EXPECT_EQ(Files::Read(SaveFolder() / "MetaState.save.damaged"), cases[0].first) << "the first is kept";
    }
    PfdSaveGame::Instance->ForgetDamagedCopy(typeid(MetaState));
    EXPECT_FALSE(Files::Exists(SaveFolder() / "MetaState.save.damaged"));
}

// Sound files are saved, single members are then overwritten with numbers and dates that no play
// can reach, and the save is reopened. A number goes to its nearest bound. A date too early is
// raised to the earliest clock year or, like one too late, read as none, depending on the member.
// A state in which something was put right says so through WasReadOutOfBounds.
TEST_F(SaveGameTest, AFileIsReadWithinTheBoundsOfWhatEachNumberStandsFor) {
    SetCoins(50);
    Player().ClientStateRevision = 7;
    PfdSaveGame::Get<MetaState>().LastWeeklyRank = 3;
    SaveAll();
    // Lays the given members over the saved file and leaves its others alone. The segmentation
    // state is merged twice, and the second merge keeps the numbers of the first.
    const auto merge = [](const char* file, const char* changes) {
        Json state = Json::Parse(Files::Read(SaveFolder() / file));
        state.Merge(Json::Parse(changes));
        Files::Write(SaveFolder() / file, state.Dump());
    };
    // Score is read into the level, which is why the level comes back as MaxLevel below.
    merge("PlayerState.save", R"({"Score": 2147483647, "WinStreak": -1})");
    merge("SegmentationState.save", R"({"FailsCurrentLevel": -2147483648, "CurrentLevelsWinStreak": 4})");
    // A race joined in year 9999, and a team event begun before any clock can stand.
    merge("ClassicRaceEventState.save",
          fmt::format(R"({{"State": {{"EnrollmentDate": {}}}}})", DateTime::Utc(9999, 12, 31).ToBinary()).c_str());
    merge("TeamEventState.save",
          fmt::format(R"({{"CurrentTeamEventStartTimestamp": {}}})", DateTime::Utc(1901, 1, 1).Ticks()).c_str());
    // A ladder that ends in year 9999 and a star tournament begun in 1900, kept as text; the last purchase's date a
    // century back stands for none and stays.
    merge("LadderEventState.save", R"({"LadderEndDateTime": "9999-12-31T00:00:00Z"})");
    merge("StarTournamentState.save",
          R"({"StarTournamentStartDate": "1900-01-01T00:00:00Z", "LastTournamentEndDate": "soon"})");
    // Taken from the clock and kept as text, so that it can be compared with what is read without
    // depending on the day the test runs.
    const std::string noPurchase = Clock::UtcNow().AddYears(-100).ToIso();
    merge("SegmentationState.save", fmt::format(R"({{"DateOfLastIapPurchased": "{}"}})", noPurchase).c_str());
    OpenSave();
    EXPECT_EQ(PfdSaveGame::Get<LadderEventState>().LadderEndDateTime, DateTime())
        << "an end that no clock gives keeps the ladder running for no years";
    EXPECT_TRUE(PfdSaveGame::Get<LadderEventState>().WasReadOutOfBounds());
    // A start before the earliest clock year is raised to that year, whereas the ladder's end in
    // year 9999 is dropped for no date.
    EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().StarTournamentStartDate.Year(), ValueBounds::EarliestClockYear);
    EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().LastTournamentEndDate, DateTime()) << "no date is none";
    EXPECT_TRUE(PfdSaveGame::Get<StarTournamentState>().WasReadOutOfBounds());
    EXPECT_EQ(PfdSaveGame::Get<SegmentationState>().DateOfLastIapPurchased.ToIso(), noPurchase);
    // Zero stands for not having joined: a join that lies in year 9999 is dropped and not pulled
    // back to a nearer day.
    EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate, 0);
    EXPECT_TRUE(PfdSaveGame::Get<ClassicRaceEventState>().WasReadOutOfBounds());
    EXPECT_EQ(PfdSaveGame::Get<TeamEventState>().CurrentTeamEventStartTimestamp,
              DateTime::Utc(ValueBounds::EarliestClockYear, 1, 1).Ticks());
    EXPECT_TRUE(PfdSaveGame::Get<TeamEventState>().WasReadOutOfBounds());
    EXPECT_EQ(Player().Level(), CountLimits::MaxLevel);
    EXPECT_EQ(Player().WinStreak, 0);
    EXPECT_EQ(Player().Coins(), 50);
    EXPECT_EQ(Player().ClientStateRevision, 0) << "so that it takes the services' copy rather than replacing it";
    EXPECT_EQ(PfdSaveGame::Get<SegmentationState>().FailsCurrentLevel, 0);
    // The neighbour of a number that was put right keeps its value, so the state is not thrown
    // away as a whole.
    EXPECT_EQ(PfdSaveGame::Get<SegmentationState>().CurrentLevelsWinStreak, 4);
    EXPECT_TRUE(PfdSaveGame::Get<SegmentationState>().WasReadOutOfBounds());
    // A file with nothing out of bounds is not marked, which shows that the mark belongs to the
    // single state.
    EXPECT_FALSE(PfdSaveGame::Get<MetaState>().WasReadOutOfBounds());
    EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank, 3);
    TakeWarnings();
}

// The move of the purchases to the store leaves the old record as a new state holds it, which reads back as it was.
TEST_F(SaveGameTest, AStateWhoseRecordMovedOutIsReadBackWithoutAWarning) {
    PfdSaveGame::Get<SegmentationState>().IapHistory->Purchases.push_back({"pack", 1.5f});
    // An empty version makes the moves run although the save is new, so the purchase goes from the
    // segmentation state to the store.
    PfdSaveGame::Get<SaveMigrationsState>().AppliedMigrationsVersion.clear();
    Await(SaveMigrations::Run(PfdSaveGame::Instance, "8.3.0"));
    ASSERT_EQ(PfdSaveGame::Get<StoreState>().IapHistory.Purchases.size(), 1u);
    SaveAll();
    // Empties the warnings collected so far, so that what is counted after OpenSave comes from
    // reading back alone.
    TakeWarnings();
    OpenSave();
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    for (const StateType& type : PfdSaveGame::AllStateTypes())
        if (const auto state = PfdSaveGame::Instance->Get(type))
            EXPECT_FALSE(state->WasReadOutOfBounds()) << type.Name();
}

// The records that an event keeps until the collector has them are this device's to send: a state's form for the
// services leaves them out, so that another device that downloads it never sends them again.
TEST_F(SaveGameTest, NoStatesFormForTheServicesCarriesTheRecordsItKeepsToSend) {
    const auto serializer = PfdSaveGame::CreateSerializer();
    for (const StateType& type : PfdSaveGame::AllStateTypes()) {
        // The flag asks for the form meant for the services. The same new state is written in both
        // forms, and a member counts only where the local form has it.
        const Json local = serializer->Snapshot(*type.Create(), false);
        const Json uploaded = serializer->Snapshot(*type.Create(), true);
        for (const char* kept : {"EndRecords", "EndRecord"})
            if (local.Contains(kept)) EXPECT_FALSE(uploaded.Contains(kept)) << type.Name() << "." << kept;
    }
}

TEST_F(SaveGameTest, ANullWhereAMapOrARecordBelongsIsRefusedAndNotReadAsAnEmptyOne) {
    Player().SetInventoryCount("Magnet", 3);
    SetCoins(50);
    Player().ClientStateRevision = 7;
    SaveAll();
    // Every map and record of every saved state, one state at a time.
    const size_t refused = EachStateRefusesTheNulls([](StateType, Json& nulled) {
        std::vector<std::string> names;
        for (JsonMember& member : nulled.EditMembers())
            if (member.Value.IsObject()) {
                member.Value = Json();
                names.push_back(member.Name);
            }
        return names;
    });
    // Guards against a loop that found nothing to try and so passed without checking anything.
    EXPECT_GT(refused, 10u);

    // The general check is followed by one case in full: with its bonus inventory nulled, the
    // player's state keeps its coins, but its revision falls from 7 to 0.
    Json player = Stored("PlayerState");
    player.Set("BonusInventory", Json());
    Files::Write(SaveFolder() / "PlayerState.save", player.Dump());
    OpenSave();
    EXPECT_EQ(Player().Coins(), 50);
    EXPECT_EQ(Player().ClientStateRevision, 0) << "so that it takes the services' copy rather than replacing it";
    TakeWarnings();
}

/// A state of `type` with one entry in each of its lists and maps, and so in theirs, as far as `depth`: every number
/// that the state can hold then shows in its snapshot.
Json EveryNumberOf(StateType type, int depth = 4) {
    // The state is taken through its own JSON, since that is the one form in which its lists can
    // be filled without knowing their types: write it, put an entry into whatever is empty, read
    // it back.
    const auto serializer = PfdSaveGame::CreateSerializer();
    const std::shared_ptr<IGameState> state = type.Create();
    // A lambda cannot name itself, so it is handed itself as the first argument. An empty list
    // becomes a list of one entry and an empty map gets the key "0", which the walk over the
    // bounds later recognises; anything fuller is searched for empties inside it.
    const auto grow = [](auto& self, const Json& json, const Json& entry) -> Json {
        if (json.IsArray() && json.Size() == 0) return Json::Array({entry});
        if (json.IsObject() && json.Size() == 0) return Json::Object({{"0", entry}});
        Json grown = json;
        if (grown.IsArray())
            for (Json& item : grown.EditItems())
                item = self(self, item, entry);
        if (grown.IsObject())
            for (JsonMember& member : grown.EditMembers())
                member.Value = self(self, member.Value, entry);
        return grown;
    };
    // Each round starts from a fresh snapshot. A record added in one round brings its own empty
    // lists into the next, which fills them, so depth is how many levels of nesting are reached.
    // Refusals are swallowed because a list takes one of the two entries and turns the other down.
    for (int round = 0; round < depth; ++round)
        // A list or map of records takes the first, one of numbers or enumerations the second; the other is refused.
        for (const Json& entry : {Json::Object(), Json(0)})
            ReadJson<Described>(grow(grow, serializer->Snapshot(*state, false), entry), *state,
                                {.Replace = true, .OnFieldError = [](const JsonError&) {}});
    return serializer->Snapshot(*state, false);
}

TEST_F(SaveGameTest, ANullAmongTheItemsOfAListOfRecordsIsRefusedAndANullListReadsAsEmpty) {
    SaveAll();
    // Every list of records of every saved state, one state at a time.
    const size_t refused = EachStateRefusesTheNulls([](StateType type, Json& nulled) {
        // A new state's lists are empty and do not tell what they hold. One round of growing shows
        // it: where the first item is an object, the list is one of records.
        const Json grown = EveryNumberOf(type, 1);
        std::vector<std::string> names;
        for (JsonMember& member : nulled.EditMembers()) {
            const Json* shape = grown.Find(member.Name);
            // The services' rewards are kept as they came, any value, a null as rightly as the rest.
            if (member.Name == "UngrantedServerRewards" || !member.Value.IsArray() || !shape || !shape->IsArray() ||
                shape->Size() == 0 || !(*shape)[0].IsObject())
                continue;
            // A good record stands before the null, so the null is the one thing wrong with the
            // list.
            member.Value = Json::Array({(*shape)[0], Json()});
            names.push_back(member.Name);
        }
        return names;
    });
    // Guards against a selection that skipped too much and left nothing to refuse.
    EXPECT_GE(refused, 3u);

    Json daily = Stored("DailyRewardsState");
    // A null in place of the whole list is a different matter from a null among its items: it
    // reads as an empty list and raises no mark.
    daily.Set("ClaimedRewards", Json());
    Files::Write(SaveFolder() / "DailyRewardsState.save", daily.Dump());
    OpenSave();
    EXPECT_FALSE(PfdSaveGame::Get<DailyRewardsState>().WasReadOutOfBounds()) << "as older versions write it";
    EXPECT_THAT(PfdSaveGame::Get<DailyRewardsState>().ClaimedRewards, testing::IsEmpty());

    Json player = Stored("PlayerState");
    player.Set("UngrantedServerRewards", Json::Array({Json::Object(), Json()}));
    Files::Write(SaveFolder() / "PlayerState.save", player.Dump());
    OpenSave();
    EXPECT_FALSE(Player().WasReadOutOfBounds()) << "a list of any values may hold a null";
    EXPECT_EQ(Player().UngrantedServerRewards.size(), 2u);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

// Walks over the JSON of each state with its lists and maps filled by EveryNumberOf, and looks up
// the kind of each number it meets. One that has no kind, neither itself nor through what holds
// it, must be in the list below. Otherwise a new member could be read from a damaged file with no
// limit and nobody would notice.
TEST(SaveGameBounds, EveryNumberOfEveryStateHasAKindOrIsKnownToNeedNone) {
    // A number that may rightly hold anything its type can: a seed, an id, a time, an enumeration or a revision.
    // A new number of a state belongs either in the table of bounds or here.
    const std::set<std::string> unbounded = {
        // Seeds and ids.
        "Seed",
        "BotSystemSeed",
        "LastBotSystemSeed",
        "BotID",
        "BotSystemId",
        "Id",
        // The strike rush's checkpoints paid, and the climb's chests, the party's dishes and the ladder's steps paid in a
        // window, by their ids.
        "Ids",
        "CheckpointsPaidInAnotherRush",
        "BotsVersion",
        "CurrentStarTournament",
        "PooledLeaderboard",
        "PurchasedSeasonPasses",
        "Session",
        "LastLadder",
        // Revisions and versions.
        "StateVersion",
        "ClientStateRevision",
        "AdminStateRevision",
        // Times, and the developers' offsets of them.
        "EnrollmentDate",
        // The strike rush's joins let go on the device, and those whose end went, by the moment of each join.
        "JoinsLetGo",
        "EndsSent",
        "StartDate",
        "EndDate",
        "LastConnexion",
        "LastUpdate",
        "LastSession",
        "LastPendingLivesPreloadTimestamp",
        // How far a clock set back moved the timers; read back within a hundred years.
        "TimersSetBack",
        "FirstTimeRateLaterSelectedDay",
        "LastEnteredEventWeek",
        "DebugOffsetMinutes",
        "DebugTimeOffsetSeconds",
        "HumanTime",
        // Enumerations, and the difficulty tiers, whose ids run below zero.
        "ContainerStyle",
        "CurrentState",
        "SlotType",
        "Type",
        "LayoutType",
        "EndState",
        "_endState",
        "DuelEndState",
        "PreviousDuelEndState",
        "LatestDuelState",
        "EventStatus",
        "ExperimentStatus",
        "CurrentPayerStatus",
        "LastDisplayedResult",
        "LastResult",
        "SavableRecords",
        "DifficultyTier",
        "CurrentDifficultyBotTier",
        "BotDifficulty",
        "LastEnteredEventDifficulty",
        "LastTournamentDifficultyTiers",
        "DifficultyTiers",
        "LastTournamentDifficultyTiersDebug",
        "LastTournamentDifficultyTiersLevelDebug",
        "LastTournamentFinalRankDebug",
        // Documents kept as they came, for the analytics or from the services, which are read by what they name.
        "AnalyticsDict",
        "SavedInfosForAnalyticsForLevelEnd",
        "UngrantedServerRewards",
        // The developers' own switches and tunings.
        "BattleRoyaleCooldown",
        "EaseMechanicSizeCoef",
        "EaseMechanicSizeCoefAdditional",
        "EaseMechanicSizeCoefCap",
        "EaseMechanicStatus",
        "MaxLives",
        "TeamGardening",
    };
    // Collected by name with the states that hold it, so one run reports them together and not
    // just the first.
    std::map<std::string, std::set<std::string>> unclassified;
    const auto walk = [&](auto& self, const std::string& state, const Json& json, const std::string& member,
                          const std::string& holderName, ValueBounds::Kind holder) -> void {
        // The entries that the growing put in a map are named by its key; the map's own name says what they are.
        const std::string& name = member == "0" ? holderName : member;
        const ValueBounds::Kind own = ValueBounds::KindOf(state, member);
        // A kind given to a list or map counts for what is inside it: an entry without a kind of
        // its own takes that of its holder, and passes it further down.
        const ValueBounds::Kind kind = own == ValueBounds::Kind::Any ? holder : own;
        if (json.IsNumber() && kind == ValueBounds::Kind::Any && !unbounded.contains(name))
            unclassified[name].insert(state);
        // Items have no name, so they go by the name of their list, both for looking up the kind
        // and for the exceptions.
        if (json.IsArray())
            for (const Json& item : json.Items())
                self(self, state, item, name, name, kind);
        if (json.IsObject())
            for (const JsonMember& member : json.Members())
                self(self, state, member.Value, member.Name, name, kind);
    };
    size_t states = 0;
    for (const StateType& type : PfdSaveGame::AllStateTypes()) {
        walk(walk, type.Create()->BoundsName(), EveryNumberOf(type), {}, {}, ValueBounds::Kind::Any);
        ++states;
    }
    // Guards against an empty list of states, over which the walk would find nothing to complain
    // about.
    EXPECT_GT(states, 30u);
    for (const auto& [name, where] : unclassified)
        ADD_FAILURE() << name << " in " << fmt::format("{}", fmt::join(where, ", "))
                      << " has no kind in the table of bounds, and is not known to need none";
}

// No checkpoint is asked for here. Beginning to quit is enough to have the dirty state written,
// and the quit is held until that is done.
TEST_F(SaveGameTest, QuittingWaitsForTheDirtyStates) {
    SetCoins(321);
    FrameLoop::BeginQuit();
    ASSERT_TRUE(RunUntil([] { return !FrameLoop::IsQuitHeld(); }));
    EXPECT_EQ(Stored("PlayerState")["Coins"], 321);
}

// A child process rewrites one file with two contents in turn and is killed at varying moments.
// The length of the list is tied to the coins, 20000 entries for 1 and 40000 for 2, so a file put
// together from both contents would not match itself.
TEST_F(SaveGameTest, AWriterThatIsKilledLeavesTheOldContentOrTheNew) {
    const std::string path = SaveFolder() / "PlayerState.save";
    std::vector<std::string> contents;
    for (int coins : {1, 2}) {
        Player().SetCoins(coins);
        // Large enough to be caught in mid-write, within the longest list that a state may hold.
        Player().FirstDefeatLevels.assign(size_t(coins) * 20000, coins);
        contents.push_back(PfdSaveGame::CreateSerializer()->Serialize(Player(), false));
    }
    const auto files = IFileSystem::Default();
    // Written once before the first fork, so that a whole file is there even if a child is killed
    // before its first write is through.
    files->WriteTextFile(path, contents[0], true);

    // The waits run from 500 microseconds in the first round to 10028 in the last, so that the
    // kill falls at different points of the write.
    for (int round = 0; round < 25; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child loops until it is killed and so never gets back into the test's own code,
        // where it would run the rest of the tests a second time.
        if (writer == 0)
            for (size_t turn = 0;; ++turn)
                files->WriteTextFile(path, contents[turn % 2], true);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 397));
        // SIGKILL cannot be caught, so the writer has no chance to clean up or finish.
        kill(writer, SIGKILL);
        // Waits until the child is really gone, so that it no longer writes when the file is read,
        // and leaves no zombie behind.
        waitpid(writer, nullptr, 0);

        OpenSave();
        ASSERT_TRUE(Player().Coins() == 1 || Player().Coins() == 2);
        ASSERT_EQ(Player().FirstDefeatLevels.size(), size_t(Player().Coins()) * 20000);
    }
}

TEST_F(SaveGameTest, TheStatesOfOneSaveReachTheDiskAllOrNoneWhereverAKillCutsIt) {
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"a checkpoint", [] { Await(PfdSaveGame::Checkpoints->TriggerAsync(Kind::LevelVictory)); }},
        {"a save of the two together",
         [] { Await(PfdSaveGame::Instance->SaveStatesTogetherAsync<PlayerState, MetaState>("test")); }},
    };
    for (const Case& c : cases) {
        // The first function lays down the coins of 100, the second makes the change and saves,
        // and the third judges what is left for a given cut.
        const int writes = CutEachWrite([] { SetCoins(100); },
                                        [&] {
                                            SetCoins(150);
                                            PfdSaveGame::Get<MetaState>().LastWeeklyRank = 3;
                                            PfdSaveGame::SetDirty<MetaState>();
                                            c.save();
                                        },
                                        [&](int cut) {
                                            // The coins decide which side of the save the disk is
                                            // on, and the rank must be on the same side: 150 with
                                            // rank 3, or 100 without it. Coins paid without the
                                            // rank would be half a save.
                                            const bool paid = Player().Coins() == 150;
                                            EXPECT_TRUE(paid || Player().Coins() == 100) << c.name << ", cut " << cut;
                                            EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank == 3, paid)
                                                << c.name << ", cut " << cut;
                                            EXPECT_FALSE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName));
                                        });
        // If there were fewer writes than these three, the cuts would not have covered the moments
        // between the files.
        EXPECT_GE(writes, 3) << c.name << ": the journal, then the two files";
    }
}

TEST_F(SaveGameTest, AWriteThatFindsABatchLeftBehindFinishesItBeforeItsOwnFile) {
    // The blocked file cannot be replaced, so the batch of all states stays unfinished and its
    // journal remains, holding the coins of 5.
    Block("PlayerState");
    SetCoins(5);
    PfdSaveGame::Get<MetaState>().LastWeeklyRank = 3;
    SaveAll();
    TakeErrors();
    ASSERT_TRUE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName)) << "the coins are still to be written";
    Unblock("PlayerState");

    // Written alone, the newer coins would be undone by the older batch at the next start.
    SetCoins(6);
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>("test"));
    // The single write first wrote out the old batch and dropped its journal, then put its own 6
    // over the 5.
    EXPECT_FALSE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName));
    OpenSave();
    EXPECT_EQ(Player().Coins(), 6);
    EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank, 3);
}

// Here the batch has to be finished in little space. The journal already holds the older texts, so
// seeing it through needs room for one file at a time, and a second journal would not fit.
TEST_F(SaveGameTest, ABatchLeftBehindOnANearlyFullDiskIsSeenThroughWithoutRoomForASecondJournal) {
    Block("PlayerState");
    SetCoins(5);
    SaveAll();
    TakeErrors();
    const std::filesystem::path journal = SaveFolder() / SaveBatchJournal::FileName;
    ASSERT_TRUE(Files::Exists(journal));
    Unblock("PlayerState");
    // The journal is left out of the search, since it is the file whose size the room is compared
    // with.
    std::uintmax_t largest = 0;
    for (const std::filesystem::path& file : Files::List(SaveFolder()))
        if (file != journal) largest = std::max(largest, std::filesystem::file_size(file));
    const std::uintmax_t room = std::filesystem::file_size(journal) / 2;
    // Asserted, because with larger states or a smaller journal the test would no longer tell the
    // two cases apart.
    ASSERT_GT(room, 2 * largest) << "room for any file, and not for the journal again";

    Files::LimitRoom(SaveFolder(), Files::BytesUnder(SaveFolder()) + room);
    SetCoins(6);
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>("test"));
    // Read while the limit stands, but checked after it is lifted, so that reopening the save
    // below is not held back by it.
    const bool shortOfSpace = SaveSpaceReport::IsShortOfSpace();
    Files::LimitRoom(SaveFolder(), std::numeric_limits<std::uintmax_t>::max());
    EXPECT_FALSE(shortOfSpace);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    EXPECT_FALSE(Files::Exists(journal));
    OpenSave();
    EXPECT_EQ(Player().Coins(), 6);
}

/// The disk as a write that replaces a file at once sees it: each such write holds a temporary copy while it is under
/// way. Counts the most that are under way together. Each write stays open a moment, as one on a loaded disk may, so
/// that another one begun meanwhile is seen whatever the machine's load.
class OverlapCountingDisk : public DefaultFileSystem {
public:
    void WriteTextFile(const std::string& path, std::string_view contents, bool useTwoStepSave) override {
        // A plain write makes no temporary copy, so it goes through uncounted.
        if (!useTwoStepSave) return DefaultFileSystem::WriteTextFile(path, contents, useTwoStepSave);
        {
            std::unique_lock lock(_mutex);
            _most = std::max(_most, ++_underWay);
            _changed.notify_all();
            // Waiting gives the mutex up, which lets another write come in and be counted. Either
            // one arrives and wakes this one, or 50 milliseconds pass and the write goes on alone.
            // The lock is released before the file is written, so the disk work itself is not put
            // in a row by the test.
            _changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return _underWay > 1; });
        }
        try {
            DefaultFileSystem::WriteTextFile(path, contents, useTwoStepSave);
        } catch (...) {
            Done();
            throw;
        }
        Done();
    }

    // Gives the highest count and starts again from zero, so that a test can drop what its
    // preparation caused.
    int TakeMost() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_most, 0);
    }

private:
    void Done() {
        const std::lock_guard lock(_mutex);
        --_underWay;
    }

    // Guards both counters, since writes may come from several threads.
    std::mutex _mutex;
    std::condition_variable _changed;
    int _underWay = 0;
    int _most = 0;
};

// The same leftover batch is finished in two ways: by the next write, and by a handler that is
// merely created. Both must write the files one after another, since each temporary copy needs
// room while it exists.
TEST_F(SaveGameTest, ABatchLeftBehindIsWrittenOneFileAtATimeByTheNextWriteAndTheNextStart) {
    const auto disk = std::make_shared<OverlapCountingDisk>();
    const std::filesystem::path journal = SaveFolder() / SaveBatchJournal::FileName;
    for (const bool byTheNextStart : {false, true}) {
        SCOPED_TRACE(byTheNextStart ? "the next start" : "the next write");
        OpenSave();
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
            std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), disk)));
        // The folder that blocks the write takes the file's own name, so the file from the round
        // before has to go first.
        Files::Delete(SaveFolder() / "PlayerState.save");
        Block("PlayerState");
        SetCoins(5);
        PfdSaveGame::Get<MetaState>().LastWeeklyRank = 3;
        SaveAll();
        TakeErrors();
        ASSERT_TRUE(Files::Exists(journal));
        Unblock("PlayerState");
        // Drops the count of the forced save above, which is not what is measured.
        disk->TakeMost();

        if (byTheNextStart) {
            PfdSaveGame::Close();
            // Creating a handler on the folder and letting it go is enough to finish the batch; no
            // state is opened or saved for it.
            std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), disk).reset();
        } else {
            SetCoins(6);
            Await(PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>("test"));
        }
        EXPECT_EQ(disk->TakeMost(), 1) << "one temporary copy at a time";
        EXPECT_FALSE(Files::Exists(journal));
        OpenSave();
        // At a start the journal's 5 is the last word. After a write it is the 6 that was saved on
        // top.
        EXPECT_EQ(Player().Coins(), byTheNextStart ? 5 : 6);
        EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank, 3);
    }
}

// A journal is used whole or not at all. Each bad one is dropped with a single warning and the
// coins stay at 40, whereas the same journal undamaged brings them to 90.
TEST_F(SaveGameTest, AJournalThatIsNotWholeOrLeadsOutOfTheFolderIsDroppedUnread) {
    SetCoins(40);
    SaveAll();
    const std::string whole = SaveBatchJournal::Encode({{.File = "PlayerState.save", .Text = R"({"Coins":90})"}});
    // The changed case swaps 90 for 99, which keeps the length and leaves valid JSON, so nothing
    // but the digest on the first line gives it away. The two cases with a wrong file name have a
    // proper digest and must fall to the check of the name.
    const std::pair<const char*, std::string> cases[] = {
        {"cut off", whole.substr(0, whole.size() - 3)},
        {"changed", std::string(whole).replace(whole.find("90"), 2, "99")},
        {"no digest", whole.substr(whole.find('\n') + 1)},
        {"a path out of the folder", SaveBatchJournal::Encode({{.File = "../PlayerState.save", .Text = "{}"}})},
        {"not a state file", SaveBatchJournal::Encode({{.File = "Settings.ini", .Text = "{}"}})},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        Files::Write(SaveFolder() / SaveBatchJournal::FileName, text);
        OpenSave();
        EXPECT_EQ(Player().Coins(), 40) << what;
        EXPECT_FALSE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName)) << what;
        EXPECT_EQ(TakeWarnings().size(), 1u) << what;
    }

    Files::Write(SaveFolder() / SaveBatchJournal::FileName, whole);
    OpenSave();
    EXPECT_EQ(Player().Coins(), 90) << "a whole journal is finished";
}

TEST_F(SaveGameTest, AStartThatIsKilledWhileItFinishesACutShortSaveLeavesItForTheNextStart) {
    const std::string journal =
        SaveBatchJournal::Encode({{.File = "PlayerState.save", .Text = R"({"Coins":90})"},
                                  {.File = "MetaState.save", .Text = R"({"LastWeeklyRank":3})"}});
    // The journal names two files, so the two rounds cut the work short at two different points.
    for (int cut = 0; cut < 2; ++cut) {
        OpenSave();
        SetCoins(40);
        // The round before left a rank of 3 and 90 coins. Without going back to 0 and 40, the
        // second round would pass even if the journal were ignored.
        PfdSaveGame::Get<MetaState>().LastWeeklyRank = 0;
        SaveAll();
        PfdSaveGame::Close();
        Files::Write(SaveFolder() / SaveBatchJournal::FileName, journal);
        // The start that dies while it writes the files out.
        std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(),
                                           std::make_shared<CutShortDisk>(cut))
            .reset();
        TakeErrors();
        // The journal may go when both files are out and not before, since it is the one place
        // that still holds the second file's text.
        EXPECT_TRUE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName)) << "cut " << cut;

        OpenSave();
        EXPECT_EQ(Player().Coins(), 90) << "cut " << cut;
        EXPECT_EQ(PfdSaveGame::Get<MetaState>().LastWeeklyRank, 3) << "cut " << cut;
        EXPECT_FALSE(Files::Exists(SaveFolder() / SaveBatchJournal::FileName)) << "cut " << cut;
    }
}

TEST_F(SaveGameTest, GrantsInABurstAskForOneSave) {
    // A separate object, so that the requests reach the listeners of this test and do not save the
    // game.
    const auto checkpoints = std::make_shared<GameFlowCheckpoints>();
    std::vector<std::string> requests;
    // The first listener throws on purpose. The second one must hear of the request all the same.
    checkpoints->Subscribe([](std::string, bool) -> Task<> { throw std::runtime_error("first listener"); });
    checkpoints->Subscribe([&](std::string source, bool) {
        requests.push_back(source);
        return Task<>();
    });

    // The grants come at 0, 0.1 and 0.4 seconds and lead to two requests in all, so one of them is
    // folded into another.
    for (double pause : {0.1, 0.3, 0.4}) {
        checkpoints->Trigger(Kind::RewardsGranted);
        RunSeconds(pause);
    }
    checkpoints->Trigger(Kind::Debug);
    checkpoints->Dispose();
    checkpoints->Trigger(Kind::LevelVictory);
    // Neither the Debug checkpoint nor the victory after Dispose adds a request.
    EXPECT_EQ(requests, (std::vector<std::string>{"RewardsGranted", "RewardsGranted"}));
    // One error for each of the two requests: the throwing listener is logged and stays
    // subscribed.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(SaveGameTest, TheUploadFormLeavesOutLocalMembersAtAnyDepth) {
    const auto serializer = PfdSaveGame::CreateSerializer();
    // These three are given values so that they show in the local form, for Remove has to find
    // each member it is asked to take out.
    Player().TimersBeforeLeap = TimersBeforeALeap{.Clock = Clock::UtcNow()};
    Player().TimersBeforeSetBack = TimersBeforeASetBack{.Clock = Clock::UtcNow()};
    Player().TimersHeld = TimersHeldBack{.UnlimitedLivesTimer = Clock::UtcNow()};
    Json local = serializer->Snapshot(Player(), false);
    for (const char* member : {"ClientStateRevision", "AdminStateRevision", "UngrantedServerRewards",
                               "OrdersDeliveredHere", "GiftsPaidHere", "TimersGrantedTime", "TimersDeviceClock", "TimersSetBack",
                               "TimersRightClock", "TimersBeforeLeap", "TimersBeforeSetBack", "TimersHeld"})
        EXPECT_TRUE(local.Remove(member)) << member;
    // Compared as a whole, so the list above is exact both ways: a local member missing from it,
    // or a member wrongly kept out of the upload, breaks the equality.
    EXPECT_EQ(serializer->Snapshot(Player(), true), local);

    StoreState store;
    store.IapHistory.Purchases.push_back({"pack", 1.5f});
    // The purchases are local one level down: the history itself is uploaded, but as an empty
    // object.
    EXPECT_EQ(serializer->Snapshot(store, true)["IapHistory"], Json::Object());
}

TEST_F(SaveGameTest, AnOverwriteReplacesWhatItMentionsOrNothingAtAll) {
    Player().SetCoins(10);
    Player().Flags = {"old"};
    Player().FirstDefeatLevels = {4};
    // The given list takes the place of the old one and is not joined to it. FirstDefeatLevels is
    // not mentioned and keeps its 4.
    EXPECT_TRUE(PfdSaveGame::Overwrite<PlayerState>(R"({"Flags":["new"],"Coins":20})"));
    EXPECT_EQ(Player().Flags, std::vector<std::string>{"new"});
    EXPECT_EQ(Player().FirstDefeatLevels, std::vector{4});

    // Coins and Flags are fine and come before the wrong BonusInventory, yet neither is applied:
    // the coins stay at 20. Taking over the first two would leave a state that nobody ever saved.
    EXPECT_FALSE(PfdSaveGame::Overwrite<PlayerState>(R"({"Coins":30,"Flags":[],"BonusInventory":7})"));
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(Player().Coins(), 20);
    EXPECT_EQ(Player().Flags.size(), 1u);
}

TEST_F(SaveGameTest, ADownloadedWeeklyBoardGetsItsOpponentsBackAndKeepsOtherEvents) {
    PlayFabSocialEventsState& state = PfdSaveGame::Get<PlayFabSocialEventsState>();
    state.EventsData["Other"] = std::make_shared<SocialEventData>();
    // The event runs from a day ago to six days ahead, so it is under way whenever the test runs.
    // The doubled braces in the text are how fmt writes single ones.
    const auto download = [&state](int botsVersion) {
        state.ProcessServerSnapshot(
            fmt::format(R"({{"EventsData":{{"pooledLeaderboard":{{"StartDate":{},"EndDate":{},"BotsVersion":{}}}}}}})",
                        Clock::UtcNow().AddDays(-1).ToBinary(), Clock::UtcNow().AddDays(6).ToBinary(), botsVersion));
    };
    download(5);
    // The snapshot names no players, so these nine were made again on the device.
    EXPECT_EQ(state.EventsData.at("pooledLeaderboard")->PlayersData.size(), 9u);
    // With another bots version the opponents cannot be brought back, and the board is removed
    // along with the ones that version 5 gave it. Other events stay.
    download(4);
    EXPECT_FALSE(state.EventsData.contains("pooledLeaderboard"));
    EXPECT_TRUE(state.EventsData.contains("Other"));
}

TEST_F(SaveGameTest, APlayerIdCannotLeadOutOfTheSaveFolder) {
    // The player's folder must lie directly under the destination folder, whatever the id holds.
    EXPECT_EQ(PfdSaveGame::PlayerFolder("../x").parent_path(), PfdSaveGame::DestinationFolder());
    // An id of two dots leaves no name to make a folder of, so it is refused.
    EXPECT_THROW(Await(PfdSaveGame::ReinitializeForNewPlayerAsync("..")), std::invalid_argument);
}

// Each value starts in the state that used to hold it: the country in the PlayFab state, the wins
// in the player's, the purchases in the segmentation state. After the moves the wins and purchases
// are gone from their old places.
TEST_F(SaveGameTest, FieldsMoveOnceAndNeverWipeAValue) {
    AccountState& account = PfdSaveGame::Get<AccountState>();
    account.SetDisplayName("Ada");
    PfdSaveGame::Get<PlayFabState>().Country = "SE";
    Player().FirstTryWinCount = 12;
    PfdSaveGame::Get<SegmentationState>().IapHistory->Purchases.push_back({"pack", 1.5f});

    // The second round is a save that has lost the record of the first.
    for (int round = 0; round < 2; ++round) {
        // Clearing the version makes the moves run in both rounds. In the second the old places
        // are already empty, and an empty source must not overwrite the 12 wins with 0 or add the
        // purchase twice.
        PfdSaveGame::Get<SaveMigrationsState>().AppliedMigrationsVersion.clear();
        Await(SaveMigrations::Run(PfdSaveGame::Instance, "8.3.0"));
        EXPECT_EQ(account.DisplayName(), "Ada");
        EXPECT_EQ(account.Country, "SE");
        EXPECT_EQ(account.FirstTryWinCount, 12);
        EXPECT_EQ(PfdSaveGame::Get<StoreState>().IapHistory.Purchases.size(), 1u);
        EXPECT_EQ(Player().FirstTryWinCount, 0);
        EXPECT_THAT(PfdSaveGame::Get<SegmentationState>().IapHistory->Purchases, testing::IsEmpty());
    }

    // The 99 is bait: had the move run again, it would have replaced the 12 in the account.
    Player().FirstTryWinCount = 99;
    // A recorded version that is past the moves runs none of them, and one that cannot be read
    // gives an error for each of six and moves nothing either. In all three cases the version ends
    // as 8.3.0, even where it said 9.0.
    for (const auto& [applied, errors] : {std::pair{"7.2.0", 0u}, {"9.0", 0u}, {"rubbish", 6u}}) {
        PfdSaveGame::Get<SaveMigrationsState>().AppliedMigrationsVersion = applied;
        Await(SaveMigrations::Run(PfdSaveGame::Instance, "8.3.0"));
        EXPECT_EQ(TakeErrors().size(), errors);
        EXPECT_EQ(account.FirstTryWinCount, 12);
        EXPECT_EQ(PfdSaveGame::Get<SaveMigrationsState>().AppliedMigrationsVersion, "8.3.0");
    }
}

TEST_F(SaveGameTest, TheSingleFileLayoutIsConvertedAndBackedUp) {
    WriteOlderLayout();
    OpenConverting();
    EXPECT_EQ(Stored("PlayerState")["Coins"], 777);
    EXPECT_EQ(Stored("AccountState")["DisplayName"], "Ada");
    // The old file leaves the save folder, so that the next start does not convert it again over
    // newer states. It is kept in the backup folder.
    EXPECT_FALSE(Files::Exists(SaveFolder() / "Pitfold.save"));
    EXPECT_TRUE(Files::Exists(PfdSaveGame::BackupDestinationFolder() / "HybridFileHandlerBackup/Pitfold.save"));
}

/// The older layout never wrote most states: their absence from its file is no loss, and only a record that is
/// there and cannot be read waits for the services' copy.
TEST_F(SaveGameTest, AConversionMarksAsLostOnlyTheRecordsItCouldNotRead) {
    // The daily gift had a file of its own in that layout.
    const struct {
        // No value means that the file is not written at all, which is a different case from a
        // file that is cut off.
        std::optional<std::string> daily;
        std::vector<std::string> marked;
        int days;
    } rows[] = {
        {std::nullopt, {}, 0},
        {R"({"ConsecutiveDaysClaimed":2})", {}, 2},
        {R"({"ConsecutiveDa)", {"DailyRewards"}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.daily.value_or("no file"));
        // Everything goes, backup and converted files included, so that no row finds what the row
        // before it left.
        PfdSaveGame::ResetAndDeleteAllFiles();
        WriteOlderLayout();
        if (row.daily) Files::Write(SaveFolder() / "DailyRewardsState.save", *row.daily);
        OpenConverting();
        EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().ConsecutiveDaysClaimed, row.days);
        std::vector<std::string> marked;
        // The marks are optional. No marks at all and an empty list both count as nothing lost.
        for (const auto& mark : Player().AwaitingServicesCopy.value_or(std::vector<AwaitedStateCopy>{}))
            marked.push_back(mark.Key);
        EXPECT_EQ(marked, row.marked);
        EXPECT_EQ(Player().Coins(), 777);
        const auto warnings = TakeWarnings();
        // The warnings that say so must match the marks in number, so nothing is lost silently and
        // no false alarm is raised.
        EXPECT_EQ(std::ranges::count_if(warnings, [](const std::string& warning) {
                      return warning.find("could not be read as it was saved") != std::string::npos;
                  }),
                  std::ssize(row.marked));
        TakeErrors();
    }
}

/// An older build's shared file may name a state that this build dropped, or hold one record it cannot read: every
/// other record comes over, and the old file stays whole in the backup.
TEST_F(SaveGameTest, AConversionKeepsEveryRecordItCanReadBesideOneItDoesNotKnowOrCannotRead) {
    // The records are kept as pieces of text, to be joined in a different order for each row. The
    // order matters because an unknown or unreadable record must not stop the ones that come after
    // it.
    const std::string player =
        R"("Pitfold.Game.States.PlayerState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"Coins":777})";
    const std::string account =
        R"("Tarvo.Pitfold.States.AccountState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"DisplayName":"Ada"})";
    const std::string retired =
        R"("Pitfold.Game.States.RetiredQuestState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"Points":3})";
    const std::string stars =
        R"("Pitfold.Game.States.StarTournamentState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": {"Rank":4})";
    const std::string unreadableStars =
        R"("Pitfold.Game.States.StarTournamentState, Tarvo.Pitfold.Runtime, Version=0.0.0.0": [1,2])";
    const struct {
        std::string name;
        std::vector<std::string> records;
        // 4 is the rank in the readable record; 0 is what a state has whose record was not read.
        int rank;
        std::vector<std::string> marked;
    } rows[] = {
        {"unknown first", {retired, player, account, stars}, 4, {}},
        {"unknown in the middle", {player, retired, account, stars}, 4, {}},
        {"unknown last", {player, account, stars, retired}, 4, {}},
        {"unreadable known record in the middle", {player, unreadableStars, account}, 0, {"StarTournament"}},
        {"both", {retired, player, unreadableStars, account}, 0, {"StarTournament"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PfdSaveGame::ResetAndDeleteAllFiles();
        PfdSaveGame::Close();
        // Built by hand and not through a Json object, so that the records stand in the file in
        // just the order of the row.
        const std::string text = fmt::format(R"({{"States":{{{}}}}})", fmt::join(row.records, ",\n"));
        Files::Write(SaveFolder() / "Pitfold.save", text);
        OpenConverting();
        EXPECT_EQ(Player().Coins(), 777);
        EXPECT_EQ(PfdSaveGame::Get<AccountState>().DisplayName(), "Ada");
        EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().Rank, row.rank);
        std::vector<std::string> marked;
        for (const auto& mark : Player().AwaitingServicesCopy.value_or(std::vector<AwaitedStateCopy>{}))
            marked.push_back(mark.Key);
        EXPECT_EQ(marked, row.marked);
        EXPECT_EQ(Stored("PlayerState")["Coins"], 777);
        EXPECT_FALSE(Files::Exists(SaveFolder() / "Pitfold.save"));
        const Json backup =
            Json::Parse(Files::Read(PfdSaveGame::BackupDestinationFolder() / "HybridFileHandlerBackup/Pitfold.save"));
        const bool hasRetired = std::ranges::find(row.records, retired) != row.records.end();
        // In the rows without the retired record the same look-up must come out false, so one
        // expectation serves both.
        EXPECT_EQ(backup["States"]["Pitfold.Game.States.RetiredQuestState, Tarvo.Pitfold.Runtime, Version=0.0.0.0"]
                        ["Points"] == 3,
                  hasRetired);
        // The retired record is reported once where there was one. It earns no mark on the player,
        // since no state waits for a copy of it.
        EXPECT_EQ(std::ranges::count_if(TakeWarnings(),
                                        [](const std::string& warning) {
                                            return warning.find("RetiredQuestState") != std::string::npos &&
                                                   warning.find("stays only in the backup") != std::string::npos;
                                        }),
                  hasRetired ? 1 : 0);
        TakeErrors();
    }
}

TEST_F(SaveGameTest, AConversionThatCannotFinishKeepsTheOldFileAndSavesIntoIt) {
    WriteOlderLayout();
    // With a folder in the account's place one of the new files cannot be written, so the
    // conversion has to give up.
    Block("AccountState");
    OpenConverting();
    EXPECT_FALSE(TakeErrors().empty());

    // The 778 is saved after the failed conversion. It can come out of the second conversion only
    // if it went into the old shared file; written beside it, it would be overwritten with 777.
    SetCoins(778);
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>("test"));
    Unblock("AccountState");
    OpenConverting();
    EXPECT_EQ(Stored("PlayerState")["Coins"], 778);
    EXPECT_EQ(Stored("AccountState")["DisplayName"], "Ada");
}

TEST_F(SaveGameTest, OldFilesAreCopiedOnlyIntoAFolderThatIsNotThereYet) {
    const auto legacy = PfdSaveGame::LegacyDestinationFolder();
    Files::Write(legacy / "PlayerState.save", R"({"Coins":9})");
    Files::Write(legacy / "notes.txt", "");
    // Nothing has been saved yet in this test, so the save folder is not there and the copy goes
    // ahead. The second call finds the folder and leaves it alone.
    EXPECT_TRUE(SaveLayoutConversion::TryToCopyFiles(legacy, SaveFolder()));
    EXPECT_FALSE(SaveLayoutConversion::TryToCopyFiles(legacy, SaveFolder()));
    // One file and not two: notes.txt is no state file and stays behind.
    EXPECT_EQ(Files::List(SaveFolder()).size(), 1u);

    PfdSaveGame::ResetAndDeleteAllFiles();
    // The reset closes the save and removes the old folder too, for otherwise its files could be
    // copied in again at the next start.
    EXPECT_FALSE(PfdSaveGame::Instance || Files::FolderExists(legacy) || Files::FolderExists(SaveFolder()));
}

/// Holds every text on the worker until it is let go, so that the test can act while a write is under way.
class HeldSerializer : public JsonSaveGameSerializer {
public:
    HeldSerializer() : JsonSaveGameSerializer(false) {}

    std::string Encode(const Json& snapshot) const override {
        // Announced before the wait, so that the test knows the worker has arrived. The wait
        // blocks while Released is false and returns at once after that, so later texts are not
        // held.
        Entered = true;
        Released.wait(false);
        return JsonSaveGameSerializer::Encode(snapshot);
    }
    // The value is set before the notification, because a waiter that wakes up looks at it again.
    void Release() {
        Released = true;
        Released.notify_all();
    }

    // Mutable because Encode is const. Both flags are atomic, as the worker and the test use them
    // at the same time.
    mutable std::atomic<bool> Entered = false;
    std::atomic<bool> Released = false;
};

TEST_F(SaveGameTest, AWriteUnderWayWhenEverythingIsDeletedBringsNoFileBack) {
    const auto serializer = std::make_shared<HeldSerializer>();
    Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(PfdSaveGame::CreateMultiFileHandler(SaveFolder(), serializer)));
    SetCoins(4321);
    // The cast reaches SaveDirtyStatesAsync on the save itself, without the checkpoints in
    // between.
    const Task<> save = std::dynamic_pointer_cast<SaveGame>(PfdSaveGame::Instance)->SaveDirtyStatesAsync("test", false);
    ASSERT_FALSE(save.IsDone());
    // Deleting must not begin until the worker is inside the write, or the test would cover a save
    // that had not started.
    while (!serializer->Entered)
        std::this_thread::yield();

    // Called while the worker is still held, so it may not wait for the write to end. The worker
    // is released afterwards, and what it then tries to write must not create the folder again.
    PfdSaveGame::ResetAndDeleteAllFiles();
    serializer->Release();
    Await(save);
    EXPECT_FALSE(Files::FolderExists(PfdSaveGame::DestinationFolder()));
}

/// A clock set years back, or one that never left 2019, or one years ahead reads the race's join, the team event's
/// start and the ladder's end (packed, bare ticks and text) as they were written, and a save on it and a start on the
/// right clock again keep them: read nearer to the clock, they would go up so and move the windows on every device.
TEST_F(SaveGameTest, RealMomentsReadOnAClockSetYearsBackOrAheadStayAsTheyWereWritten) {
    // The right time is noted once, before the clock is moved, and serves as the measure for the
    // four wrong ones.
    const DateTime real = Clock::UtcNow();
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = real.ToBinary();
    PfdSaveGame::Get<TeamEventState>().CurrentTeamEventStartTimestamp = real.Ticks();
    PfdSaveGame::Get<LadderEventState>().LadderEndDateTime = real.AddDays(3);
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    PfdSaveGame::SetDirty<TeamEventState>();
    PfdSaveGame::SetDirty<LadderEventState>();
    SaveAll();
    const auto expectAsWritten = [&](const char* when) {
        SCOPED_TRACE(when);
        // Dates are compared as text, in the form that a state's file uses for them; the team
        // event's ticks are compared as they are.
        EXPECT_EQ(DateTime::FromBinary(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate).ToIso(),
                  real.ToIso());
        EXPECT_EQ(PfdSaveGame::Get<TeamEventState>().CurrentTeamEventStartTimestamp, real.Ticks());
        EXPECT_FALSE(PfdSaveGame::Get<ClassicRaceEventState>().WasReadOutOfBounds());
        EXPECT_FALSE(PfdSaveGame::Get<TeamEventState>().WasReadOutOfBounds());
        EXPECT_EQ(PfdSaveGame::Get<LadderEventState>().LadderEndDateTime.ToIso(), real.AddDays(3).ToIso());
        EXPECT_FALSE(PfdSaveGame::Get<LadderEventState>().WasReadOutOfBounds());
    };
    // Four wrong clocks: four years behind, one fixed in 2019, one at 2000 and one five years
    // ahead. For the first three the real moments lie in the future, for the last one in the past.
    for (const DateTime device :
         {real.AddYears(-4), DateTime::Utc(2019, 6, 1), DateTime::Utc(2000, 1, 1), real.AddYears(5)}) {
        SCOPED_TRACE(device.ToIso());
        Clock::Set(device);
        OpenSave();
        expectAsWritten("read on the wrong clock");
        // The states are marked and saved while the clock is wrong, so that a moment moved while
        // reading would be written down and show up again on the right clock.
        PfdSaveGame::SetDirty<ClassicRaceEventState>();
        PfdSaveGame::SetDirty<TeamEventState>();
        PfdSaveGame::SetDirty<LadderEventState>();
        SaveAll();
        Clock::Set(real);
        OpenSave();
        expectAsWritten("saved there and read on the right clock");
    }
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("beyond what play reaches"))));
}

/// A device played on a clock set years back, down to the 1970 that a dead clock's battery starts at, writes its own
/// records there: they read back as they were written, and the player's state keeps its revision, so that the next
/// sync sends what was played rather than taking the services' older copy over it.
TEST_F(SaveGameTest, RecordsWrittenOnAClockSetYearsBackReadAsTheyWereWritten) {
    // The second clock stands at ten minutes past the start of 1970.
    for (const DateTime device : {DateTime::Utc(2019, 6, 1), DateTime::Utc(1970, 1, 1, 0, 10)}) {
        SCOPED_TRACE(device.ToIso());
        Clock::Set(device);
        Player().ClientStateRevision = 7;
        Player().AddToRecordData(GameRecordType::UpdateSegmentationState, Clock::UtcNow());
        // The ladder's end is three days after the wrong clock, so it too lies decades or years in
        // the past by any right one.
        PfdSaveGame::Get<LadderEventState>().LadderEndDateTime = Clock::UtcNow().AddDays(3);
        PfdSaveGame::SetDirty<PlayerState>();
        PfdSaveGame::SetDirty<LadderEventState>();
        SaveAll();
        OpenSave();
        EXPECT_FALSE(Player().WasReadOutOfBounds());
        // A state read out of bounds loses its revision and has 0. The 7 shows that the early
        // dates were accepted.
        EXPECT_EQ(Player().ClientStateRevision, 7);
        EXPECT_EQ(Player().RecordDataSavedTime.ToIso(), device.ToIso());
        EXPECT_EQ(PfdSaveGame::Get<LadderEventState>().LadderEndDateTime.ToIso(), device.AddDays(3).ToIso());
        EXPECT_FALSE(PfdSaveGame::Get<LadderEventState>().WasReadOutOfBounds());
    }
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("beyond what play reaches"))));
}

TEST_F(SaveGameTest, PackProgressIsRebuiltFromALevelNumberHoweverFewPacksThereAre) {
    // Three levels to a pack; they can be the same level, since only their number matters here.
    const auto pack = [](const char* id) {
        const auto level = std::make_shared<LevelData>(LevelData{.Name = id});
        return std::make_shared<LevelPackData>(LevelPackData{id, 0, "", "", {level, level, level}});
    };
    DVR::ProgressionDataLive().SetValue(
        ToJson(LevelPackConfig{"test", {pack("a"), pack("b")}, {pack("endless")}}).Dump());
    Await(ProgressionService::Instance()->Initialize());

    // The text lists pack, current level and times completed. Level 3 fills a and opens b at 0.
    // Level 5 leaves 2 in b. Level 13 uses up 3 and 3, and the 7 left go round the endless pack of
    // three twice with 1 over, hence endless:1:2.
    const std::pair<int, const char*> cases[] = {
        {0, "a:0:0 "}, {3, "a:3:1 b:0:0 "}, {5, "a:3:1 b:2:0 "}, {13, "a:3:1 b:3:1 endless:1:2 "}};
    for (const auto& [level, expected] : cases) {
        Player().SetLevel(level);
        Player().RecreateProgressionData("test");
        std::string rebuilt;
        for (const PackBasedProgressionData& entry : Player().ProgressionData())
            rebuilt += fmt::format("{}:{}:{} ", entry.PackId, entry.CurrentLevel, entry.Completed);
        EXPECT_EQ(rebuilt, expected);
    }
}

} // namespace
} // namespace pitfold
