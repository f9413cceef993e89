#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::HasSubstr;

/// What a launch says about the files it looks for: nothing, for a player who has never saved.
class FirstStartTest : public EngineTest {
protected:
    FirstStartTest() {
        ABTestManager::Create();
        IGameResourcesManager::Instance = std::make_shared<GameResourcesManager>();
    }

    static std::filesystem::path SaveFolder() { return PfdSaveGame::PlayerFolder("tester"); }

    /// As a launch does, asking for one state that start-up does not, and saving, or else leaving that state unsaved.
    template <class Asked = MetaState>
    static void Launch(bool writesIt = true) {
        PfdSaveGame::Close();
        const auto serializer = PfdSaveGame::CreateSerializer();
        Await(PfdSaveGame::InitializeAsync(PfdSaveGame::CreateMultiFileHandler(SaveFolder(), serializer), serializer));
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<Asked>());
        if (writesIt) {
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        } else {
            PfdSaveGame::SetDirty<PlayerState>();
            Await(PfdSaveGame::Instance->SaveSingleStateAsync<PlayerState>("test"));
        }
    }
};

TEST_F(FirstStartTest, ANewPlayerHearsOfNoMissingFileButAPlayerWhoLostOneDoes) {
    Launch();
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());

    Files::Delete(SaveFolder() / "MetaState.save");
    Launch();
    const std::vector<std::string> warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], HasSubstr("File of state doesn't exist. - State: MetaState"));
    EXPECT_THAT(warnings[1], HasSubstr("State MetaState not found, creating a new one."));
    EXPECT_THAT(warnings[2], HasSubstr("waits for the services' copy"));
}

// A feature that the player has not reached yet has never saved its state: each start that looks for it finds no file,
// and that is no news.
TEST_F(FirstStartTest, AReturningPlayerHearsOfNoFileOfAStateThatWasNeverWritten) {
    Launch();
    for (int start = 0; start < 2; ++start) {
        Launch<PlayFabChatState>(false);
        EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << start;
    }
    Launch<PlayFabChatState>();
    Files::Delete(SaveFolder() / "PlayFabChatState.save");
    Launch<PlayFabChatState>(false);
    EXPECT_EQ(TakeWarnings().size(), 3u) << "once written, its file is missed, and the services' copy awaited";
}

} // namespace
} // namespace pitfold
