#pragma once

#include <filesystem>
#include <set>

#include "game/save/files/FolderWrites.h"
#include "game/save/files/ISaveGameFileHandler.h"
#include "game/save/files/SaveBatchJournal.h"

namespace pitfold {

class IFileSystem;
class ISaveGameSerializer;

/// The current layout: each state in a file of its own, named after its class. The states of one write reach the disk
/// together or not at all: a write of several goes through a `SaveBatchJournal`, and the journal of a write that was
/// cut short is seen through when a handler is made over the folder, before anything is read.
class MultiFileHandler : public Service, public ISaveGameFileHandler {
public:
    static constexpr const char* SaveFileExtension = ".save";

    /// `fileSystem` is the disk unless a test stands in for it.
    MultiFileHandler(std::shared_ptr<ISaveGameSerializer> serializer, std::filesystem::path destinationFolder,
                     std::shared_ptr<IFileSystem> fileSystem = nullptr);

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
    /// How the state's text will be made, on a worker or at once; nothing if it cannot be.
    std::function<std::string()> PrepareText(IGameState& state, bool threadedSerialization) const;
    void FinishInterruptedWrite();
    std::optional<std::string> ReadText(StateType type) const;
    bool WasEverWritten(const std::type_info& type) const;
    /// Where the preferences keep `_everWritten`, for this save's folder.
    std::string WrittenKey() const;
    /// Adds the files just written to those that the save has held, and keeps the list beside them.
    void NoteWritten(const std::vector<std::string>& files);
    std::shared_ptr<IGameState> Parse(StateType type, const std::string& text) const;

    std::shared_ptr<ISaveGameSerializer> _serializer;
    std::filesystem::path _destinationFolder;
    std::shared_ptr<IFileSystem> _fileSystem;
    bool _startedEmpty;
    /// The names of the state files that this save has held: those found as it was opened, and those written since
    /// or by earlier sessions, which the preferences keep. One of them found missing has been lost.
    std::set<std::string> _everWritten;
    FolderWrites _writes;
    /// The texts of a write that was cut short and could not be finished yet: they, not the files, are the save.
    std::vector<SaveBatchJournal::Entry> _unfinished;
};

} // namespace pitfold
