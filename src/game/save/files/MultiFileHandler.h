#pragma once

#include <filesystem>

#include "game/save/files/FolderWrites.h"
#include "game/save/files/ISaveGameFileHandler.h"

namespace pitfold {

class ISaveGameSerializer;

/// The current layout: each state in a file of its own, named after its class.
class MultiFileHandler : public Service, public ISaveGameFileHandler {
public:
    static constexpr const char* SaveFileExtension = ".save";

    MultiFileHandler(std::shared_ptr<ISaveGameSerializer> serializer, std::filesystem::path destinationFolder);

    using ISaveGameFileHandler::FileExist;
    using ISaveGameFileHandler::ReadAsync;
    bool FileExist(const std::type_info& type) const override;
    Task<SaveStatesResult> WriteAsync(GameStateRecords statesToSave, bool threadedSerialization,
                                      std::shared_ptr<ISaveMonitor> saveMonitor) override;
    Task<LoadStatesResult> ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) override;
    void Delete(const std::type_info& type) override;
    void DeleteAll() override;
    GameStateRecords FilterStatesToSave(const GameStatesCollection& states) const override;
    void ForgetDamagedCopy(const std::type_info& type) override;

    /// Where a file that could not be read is kept, beside the fresh one that takes its place.
    std::filesystem::path DamagedCopyOf(const std::type_info& type) const { return PathOf(type) += ".damaged"; }

private:
    std::filesystem::path PathOf(const std::type_info& type) const;
    void KeepDamagedCopy(const std::type_info& type) const;
    Task<bool> WriteStateToDiskAsync(std::shared_ptr<IGameState> state, bool threadedSerialization,
                                     std::shared_ptr<ISaveMonitor> saveMonitor);
    std::optional<std::string> ReadText(StateType type) const;
    std::shared_ptr<IGameState> Parse(StateType type, const std::string& text) const;

    std::shared_ptr<ISaveGameSerializer> _serializer;
    std::filesystem::path _destinationFolder;
    bool _startedEmpty;
    FolderWrites _writes;
};

} // namespace pitfold
