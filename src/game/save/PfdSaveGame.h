#pragma once

#include <filesystem>

#include "game/save/ISaveGame.h"

namespace pitfold {

class HybridFileHandler;
class IGameFlowCheckpoints;
class ISaveGameSerializer;
class MultiFileHandler;

/// Builds the state store, and is how the game reaches it.
class PfdSaveGame {
public:
    /// Null until the save is opened, and after a reset.
    static inline std::shared_ptr<ISaveGame> Instance;
    /// Set once every state is loaded.
    static inline std::shared_ptr<IGameFlowCheckpoints> Checkpoints;

    /// Throws if the state is not loaded.
    template <class T>
    static T& Get() {
        return static_cast<T&>(GetLoaded(typeid(T)));
    }
    /// Null if the save is not open or the state is not loaded.
    template <class T>
    static std::shared_ptr<T> TryGet() {
        return Instance ? Instance->Get<T>() : nullptr;
    }
    template <class T>
    static void SetDirty() {
        Require(Instance, "the save")->SetDirty<T>();
    }

    /// Where the oldest builds kept their files.
    static std::filesystem::path LegacyDestinationFolder();
    /// Holds one folder for each player.
    static std::filesystem::path DestinationFolder();
    static std::filesystem::path BackupDestinationFolder();
    static std::filesystem::path PlayerFolder(std::string_view playerId);

    /// Every state of the game, in the order of loading.
    static std::vector<StateType> AllStateTypes();
    /// Those that the older layout kept in files of their own.
    static std::vector<StateType> StandaloneStateTypes();

    static std::shared_ptr<ISaveGameSerializer> CreateSerializer();
    static std::shared_ptr<MultiFileHandler> CreateMultiFileHandler(std::filesystem::path destinationFolder,
                                                                    std::shared_ptr<ISaveGameSerializer> serializer);
    static std::shared_ptr<HybridFileHandler> CreateHybridFileHandler(std::filesystem::path destinationFolder,
                                                                      std::shared_ptr<ISaveGameSerializer> serializer);

    /// Builds the store and loads everything. Does nothing if that has been done.
    static Task<> InitializeAsync(std::shared_ptr<ISaveGameFileHandler> fileHandler,
                                  std::shared_ptr<ISaveGameSerializer> serializer);
    /// Loads what is not in memory yet.
    static Task<> LoadAllStatesAsync();
    /// In development builds only.
    static void LoadAllStates();
    /// Marks each synced state that loading could not take as it was written as waiting for the services' copy.
    static Task<> NoteStatesLostOnReadAsync();

    /// Replaces the members that the text mentions. A failure is logged, and gives false. Marks nothing dirty.
    static bool Overwrite(IGameState& state, const std::string& json);
    template <class T>
    static bool Overwrite(const std::string& json) {
        return OverwriteLoaded(typeid(T), json);
    }

    static bool BackupSaveGameFiles(const std::filesystem::path& sourceFolder, std::string_view backupRelativePath);
    /// Drops the store, and deletes every player's files and the engine preferences.
    static void ResetAndDeleteAllFiles();
    /// The states in memory stay: clear the store first to get that player's.
    static Task<> ReinitializeForNewPlayerAsync(std::string newPlayerId);
    /// Drops the store without writing or deleting anything.
    static void Close();

private:
    static IGameState& GetLoaded(const std::type_info& type);
    static bool OverwriteLoaded(const std::type_info& type, const std::string& json);
};

} // namespace pitfold
