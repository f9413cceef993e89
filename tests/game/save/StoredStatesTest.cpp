#include "core/io/Files.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "platform/device/Preferences.h"
#include "support/OlderPlayerPreferences.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

/// What an earlier build of the game wrote and read for the older player of `OlderPlayerPreferences`, once their
/// preferences were copied and a battle royale was played: its save folder under stored/files/, and in
/// stored/states.json the order in which it loaded the states, those it kept in files of their own, and every
/// state as it read it. Wherever a state comes to be declared or listed, the same files and preferences must give
/// the same states. A state that it did not have belongs to a feature added since: it may stand anywhere in the order,
/// and starts as a new state would.
class StoredStatesTest : public SavedGameTest {
protected:
    static std::filesystem::path Stored() { return PITFOLD_SOURCE_DIR "/tests/game/save/stored"; }
    static Json Expected() { return Json::Parse(Files::Read(Stored() / "states.json")); }
    void WriteOlderPreferences() {
        Files::Write(DataFolder() / "preferences.json", OlderPlayerPreferences().Dump(true));
        Preferences::Reload();
    }

    static std::vector<std::string> Names(const std::vector<StateType>& types) {
        std::vector<std::string> names;
        for (const StateType& type : types)
            names.push_back(type.Name());
        return names;
    }

    /// Those of `names` that the earlier build had, in their order.
    static std::vector<std::string> Known(std::vector<std::string> names, const std::vector<std::string>& stored) {
        std::erase_if(names, [&](const std::string& name) { return std::ranges::find(stored, name) == stored.end(); });
        return names;
    }

    static std::string SnapshotOf(std::string_view name) {
        for (const StateType& type : PfdSaveGame::AllStateTypes())
            if (type.Name() == name)
                return PfdSaveGame::CreateSerializer()->Snapshot(*PfdSaveGame::Instance->Get(type), false).Dump();
        return "not loaded";
    }

    /// Each loaded state as the save reads it, one line per state, so that a difference names its state.
    static void ExpectStates(const Json& expected) {
        const auto serializer = PfdSaveGame::CreateSerializer();
        size_t compared = 0;
        for (const StateType& type : PfdSaveGame::AllStateTypes()) {
            const std::shared_ptr<IGameState> state = PfdSaveGame::Instance->Get(type);
            ASSERT_TRUE(state) << type.Name() << " is not loaded";
            if (!expected.Contains(type.Name())) {
                EXPECT_EQ(serializer->Snapshot(*state, false).Dump(), serializer->Snapshot(*type.Create(), false).Dump())
                    << type.Name() << " is new, and should start as a new state";
                continue;
            }
            EXPECT_EQ(serializer->Snapshot(*state, false).Dump(), expected[type.Name()].Dump()) << type.Name();
            ++compared;
        }
        EXPECT_EQ(compared, expected.Size());
    }
};

TEST_F(StoredStatesTest, TheStatesLoadInTheSameOrderAndTheSameFiles) {
    const Json expected = Expected();
    const auto order = FromJson<std::vector<std::string>>(expected["Order"]);
    EXPECT_EQ(Known(Names(PfdSaveGame::AllStateTypes()), order), order);
    const auto ownFiles = FromJson<std::vector<std::string>>(expected["OwnFiles"]);
    EXPECT_EQ(Known(Names(PfdSaveGame::StandaloneStateTypes()), order), ownFiles);
}

TEST_F(StoredStatesTest, TheFilesThatAnEarlierBuildWroteReadAsTheStatesItHeld) {
    PfdSaveGame::Close();
    Files::DeleteFolder(SaveFolder());
    for (const auto& entry : std::filesystem::directory_iterator(Stored() / "files"))
        Files::Write(SaveFolder() / entry.path().filename(), Files::Read(entry.path()));
    OpenSave();
    ExpectStates(Expected()["Saved"]);
}

TEST_F(StoredStatesTest, TheOlderPreferencesArriveAsTheSameStates) {
    WriteOlderPreferences();
    ASSERT_TRUE(MigrateFromPreferencesToGameStates::MigrateIfNeeded());
    ExpectStates(Expected()["Copied"]);
}

TEST_F(StoredStatesTest, AStateWhoseFeatureIsNotThereIsPassedOverAndTheOthersKeepTheirPlaces) {
    FeatureRegistry::Global().Remove("FlashEvent");
    const Json expected = Expected();
    auto order = FromJson<std::vector<std::string>>(expected["Order"]);
    std::erase(order, "FlashEventState");
    EXPECT_EQ(Known(Names(PfdSaveGame::AllStateTypes()), order), order);

    WriteOlderPreferences();
    ASSERT_TRUE(MigrateFromPreferencesToGameStates::MigrateIfNeeded());
    for (const char* name : {"ClassicRaceEventState", "LadderEventState", "RaceSoloEventState"})
        EXPECT_EQ(SnapshotOf(name), expected["Copied"][name].Dump()) << name;
}

} // namespace
} // namespace pitfold
