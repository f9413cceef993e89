#pragma once

#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/resources/GameResourcesManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/states/PlayerState.h"
#include "support/EngineTest.h"

namespace pitfold {

/// An `EngineTest` with the tunables, the game resources, and a new player's save open in the data folder.
class SavedGameTest : public EngineTest {
protected:
    SavedGameTest() {
        ABTestManager::Create();
        IGameResourcesManager::Instance = std::make_shared<GameResourcesManager>();
        OpenSave();
        TakeWarnings();
    }

    static std::filesystem::path SaveFolder() { return PfdSaveGame::PlayerFolder("tester"); }
    static PlayerState& Player() { return PfdSaveGame::Get<PlayerState>(); }

    /// As a new launch would: what was not written is lost.
    static void OpenSave() {
        PfdSaveGame::Close();
        const auto serializer = PfdSaveGame::CreateSerializer();
        Await(PfdSaveGame::InitializeAsync(PfdSaveGame::CreateMultiFileHandler(SaveFolder(), serializer), serializer));
    }
};

} // namespace pitfold
