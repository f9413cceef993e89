#pragma once

#include "core/io/Files.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/resources/GameResourcesManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/states/PlayerState.h"
#include "support/CutShortDisk.h"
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

    /// As a new launch would: what was not written is lost. A write still on its worker would race the launch, which
    /// would find its files or not as the threads happened to run: wait for it, or have `KillTheWrites` fail it.
    static void OpenSave() {
        EXPECT_FALSE(PfdSaveGame::Instance && PfdSaveGame::Instance->IsSaving())
            << "the save is opened again while a write is under way";
        PfdSaveGame::Close();
        const auto serializer = PfdSaveGame::CreateSerializer();
        Await(PfdSaveGame::InitializeAsync(PfdSaveGame::CreateMultiFileHandler(SaveFolder(), serializer), serializer));
    }

    /// Switches the open save to a disk that dies at its next file, as a process killed before its next write: every
    /// write from now on fails, whenever its worker runs.
    static void KillTheWrites() {
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(std::make_shared<MultiFileHandler>(
            PfdSaveGame::CreateSerializer(), SaveFolder(), std::make_shared<CutShortDisk>(0))));
    }

    /// Switches the open save back to the real disk after `KillTheWrites`: the writes from now on take again.
    static void ReviveTheWrites() {
        Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
            std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), nullptr)));
    }

    /// A claim and the save that follows it, killed after each of its file writes in turn. For each cut = 0, 1, ...: a
    /// new player's save is laid out by `arrange` and what it changed is written, the disk dies after `cut` more files,
    /// `claim` runs and waits for the game's save, and the save is opened as the next launch would open it, for
    /// `check`. Ends with the first cut that the claim's writes do not reach, and gives it: the number of files that
    /// they took.
    int CutEachWrite(const std::function<void()>& arrange, const std::function<void()>& claim,
                     const std::function<void(int cut)>& check) {
        for (int cut = 0;; ++cut) {
            PfdSaveGame::Close();
            Files::DeleteFolder(SaveFolder());
            OpenSave();
            arrange();
            // The saves that the arranging asked for run first, so that none of them is taken for the claim's.
            RunSeconds(1);
            Await(Require(PfdSaveGame::Checkpoints, "the save")->TriggerAsync(GameFlowCheckpointKind::LevelVictory));
            const auto disk = std::make_shared<CutShortDisk>(cut);
            Await(PfdSaveGame::Instance->SwitchFileHandlerAsync(
                std::make_shared<MultiFileHandler>(PfdSaveGame::CreateSerializer(), SaveFolder(), disk)));
            claim();
            TakeErrors();
            OpenSave();
            check(cut);
            if (!disk->WasKilled()) return cut;
        }
    }
};

} // namespace pitfold
