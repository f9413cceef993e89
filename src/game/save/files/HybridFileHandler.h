#pragma once

#include <filesystem>

#include "game/save/files/FolderWrites.h"
#include "game/save/files/ISaveGameFileHandler.h"

namespace pitfold {

class ISaveGameSerializer;

/// The older layout: a few standalone states in files of their own, and all the others together in one.
class HybridFileHandler : public Service, public ISaveGameFileHandler {
public:
    static constexpr const char* FileName = "Pitfold.save";
    static constexpr const char* FileNameExtension = ".save";

    /// `knownStateTypes` are those that the shared file may name.
    HybridFileHandler(std::shared_ptr<ISaveGameSerializer> serializer, std::filesystem::path destinationFolder,
                      std::vector<StateType> standaloneStateTypes, std::vector<StateType> knownStateTypes);

    using ISaveGameFileHandler::FileExist;
    using ISaveGameFileHandler::ReadAsync;
    bool FileExist(const std::type_info& type) const override;
    Task<SaveStatesResult> WriteAsync(GameStateRecords statesToSave, bool threadedSerialization,
                                      std::shared_ptr<ISaveMonitor> saveMonitor) override;
    Task<LoadStatesResult> ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) override;
    void Delete(const std::type_info& type) override;
    void DeleteAll() override;
    GameStateRecords FilterStatesToSave(const GameStatesCollection& states) const override;

    /// The names of the shared file's records that no state of this build reads.
    std::vector<std::string> RecordsOfNoKnownState() const;

private:
    using States = std::vector<std::shared_ptr<IGameState>>;

    bool IsStandalone(const std::type_info& type) const;
    std::filesystem::path PathOf(const std::type_info& type) const;
    Task<bool> WriteStatesToDiskAsync(States states, std::shared_ptr<ISaveMonitor> saveMonitor);
    Json Snapshot(IGameState& state, ISaveMonitor* saveMonitor) const;
    Json StoredGlobalStates() const;
    States ParseStandalone(StateType type, const std::string& text) const;
    States ParseGlobal(StateType type, const std::string& text) const;

    std::shared_ptr<ISaveGameSerializer> _serializer;
    std::filesystem::path _destinationFolder;
    std::vector<StateType> _standaloneStateTypes;
    std::vector<StateType> _knownStateTypes;
    FolderWrites _writes;
};

} // namespace pitfold
