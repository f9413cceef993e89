#include "game/save/files/MultiFileHandler.h"

#include "core/async/Workers.h"
#include "core/data/Json.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/SaveError.h"
#include "game/save/monitoring/SaveSpaceReport.h"
#include "platform/device/Preferences.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {

using namespace SaveSystemErrors;

namespace {

using Entry = SaveBatchJournal::Entry;

/// A folder that cannot even be listed is not taken for a new one.
bool HoldsNoFile(const std::filesystem::path& folder) {
    try {
        return Files::List(folder).empty();
    } catch (const std::exception&) {
        return false;
    }
}

/// One state of a write, as it goes to a worker and comes back.
struct FileWrite {
    const std::type_info* Type;
    std::string File;
    std::function<std::string()> Encode;
    std::string Text;
    std::exception_ptr Error;
};

struct BatchWrite {
    std::vector<FileWrite> Files;
    SaveBatchJournal::Found Journal = SaveBatchJournal::Found::Nothing;
    /// What the journal holds once the write is over, when the write changed it: nothing at all once it is seen
    /// through, or the texts that some file still lacks.
    std::optional<std::vector<Entry>> Left;
};

/// Writes the files of `entries`, each replaced at once, all at the same time. Gives the failure of each, or null.
std::vector<std::exception_ptr> WriteFiles(IFileSystem& files, const std::filesystem::path& folder,
                                           const std::vector<Entry>& entries) {
    std::vector<std::exception_ptr> errors(entries.size());
    ParallelFor(entries.size(), 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            try {
                files.WriteTextFile(folder / entries[i].File, entries[i].Text, true);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    });
    return errors;
}

/// The same, one file after another: each file needs room for its temporary copy only while it is written, so this
/// needs room for the largest file alone, where writing them all at once needs room for as many of them as are under
/// way together.
std::vector<std::exception_ptr> WriteFilesInTurn(IFileSystem& files, const std::filesystem::path& folder,
                                                 const std::vector<Entry>& entries) {
    std::vector<std::exception_ptr> errors(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        try {
            files.WriteTextFile(folder / entries[i].File, entries[i].Text, true);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
    return errors;
}

/// On a worker. A write of one file alone is whole by itself; any more, or a batch left over from before, are
/// committed to the journal first. Until the journal is written nothing of the batch is, and once it is, a kill at
/// any point leaves what start-up needs to finish the batch.
void EncodeBatch(BatchWrite& batch) {
    for (FileWrite& file : batch.Files) {
        try {
            file.Text = file.Encode();
        } catch (...) {
            file.Error = std::current_exception();
        }
    }
}

void WriteBatchOnWorker(const std::shared_ptr<IFileSystem>& files, const std::filesystem::path& folder,
                        BatchWrite& batch) {
    std::vector<Entry> fresh;
    for (const FileWrite& file : batch.Files)
        if (!file.Error) fresh.push_back({.File = file.File, .Text = file.Text});

    const SaveBatchJournal journal(files, folder);
    std::vector<Entry> entries;
    bool tied = false;
    bool seenThrough = false;
    try {
        std::vector<Entry> pending;
        batch.Journal = journal.ReadPending(pending);
        // A batch left over is seen through first, file by file, as start-up would: taken into this one instead, it
        // would need room for a second journal beside itself, which a nearly full disk may never have again. Nor are
        // its files written all at once, whose temporary copies together may take more room than the disk has left.
        if (!pending.empty() && std::ranges::none_of(WriteFilesInTurn(*files, folder, pending),
                                                     [](const auto& error) { return bool(error); })) {
            journal.Discard();
            pending.clear();
            seenThrough = true;
        }
        tied = fresh.size() > 1 || !pending.empty();
        entries = tied ? SaveBatchJournal::Merge(std::move(pending), fresh) : std::move(fresh);
        if (tied) journal.Commit(entries);
    } catch (...) {
        for (FileWrite& file : batch.Files)
            if (!file.Error) file.Error = std::current_exception();
        return;
    }

    const std::vector<std::exception_ptr> errors = WriteFiles(*files, folder, entries);
    for (size_t i = 0; i < entries.size(); ++i)
        for (FileWrite& file : batch.Files)
            if (file.File == entries[i].File && !file.Error) file.Error = errors[i];
    if (!tied) {
        if (seenThrough) batch.Left.emplace();
        return;
    }
    // While a file is behind, the journal stays: the next write or start-up finishes it.
    if (std::ranges::any_of(errors, [](const std::exception_ptr& error) { return bool(error); })) {
        batch.Left = std::move(entries);
        return;
    }
    batch.Left.emplace();
    try {
        journal.Discard();
    } catch (...) {
    }
}

void LogWriteFailure(const std::type_info& type, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FileOperationException& error) {
        if (error.Error == FileOperationError::NoDiskSpace)
            NoDiskSpaceError.WithContext(type).LogAsError();
        else
            UnknownWriteError.WithContext(type, error).LogAsError();
    } catch (const std::exception& error) {
        UnknownWriteError.WithContext(type, error).LogAsError();
    }
}

} // namespace

MultiFileHandler::MultiFileHandler(std::shared_ptr<ISaveGameSerializer> serializer,
                                   std::filesystem::path destinationFolder, std::shared_ptr<IFileSystem> fileSystem)
    : _serializer(std::move(serializer)),
      _destinationFolder(std::move(destinationFolder)),
      _fileSystem(fileSystem ? std::move(fileSystem) : IFileSystem::Default()),
      _startedEmpty(HoldsNoFile(_destinationFolder)) {
    FinishInterruptedWrite();
    for (const std::string& file :
         Text::Split(Preferences::GetString(WrittenKey()), ',', Text::SplitOptions::RemoveEmpty))
        _everWritten.insert(file);
    try {
        for (const std::filesystem::path& file : Files::List(_destinationFolder))
            if (file.extension() == SaveFileExtension) _everWritten.insert(file.filename().string());
    } catch (const std::exception&) {
        // No folder yet: nothing has been written to it.
    }
}

std::string MultiFileHandler::WrittenKey() const {
    return "SaveFilesWritten." + _destinationFolder.filename().string();
}

bool MultiFileHandler::WasEverWritten(const std::type_info& type) const {
    return _everWritten.contains(PathOf(type).filename().string());
}

void MultiFileHandler::NoteWritten(const std::vector<std::string>& files) {
    bool added = false;
    for (const std::string& file : files)
        added |= _everWritten.insert(file).second;
    if (!added) return;
    std::string text;
    for (const std::string& file : _everWritten)
        text += (text.empty() ? "" : ",") + file;
    Preferences::SetString(WrittenKey(), text);
    Preferences::Save();
}

std::filesystem::path MultiFileHandler::PathOf(const std::type_info& type) const {
    return _destinationFolder / (TypeName(type) + SaveFileExtension);
}

bool MultiFileHandler::FileExist(const std::type_info& type) const {
    const std::string file = PathOf(type).filename().string();
    return Files::Exists(PathOf(type)) || std::ranges::find(_unfinished, file, &Entry::File) != _unfinished.end();
}

GameStateRecords MultiFileHandler::FilterStatesToSave(const GameStatesCollection& states) const {
    GameStateRecords dirty;
    std::ranges::copy_if(states.States(), std::back_inserter(dirty), &GameStateProperties::IsDirty);
    return dirty;
}

Task<SaveStatesResult> MultiFileHandler::WriteAsync(GameStateRecords statesToSave, bool threadedSerialization,
                                                    std::shared_ptr<ISaveMonitor> saveMonitor) {
    SaveStatesResult result;
    auto batch = std::make_shared<BatchWrite>();
    for (const auto& record : statesToSave) {
        if (!record->State) {
            NullStateError.WithContext(typeid(IGameState)).LogAsWarning();
            result.IsSuccess = false;
            continue;
        }
        const std::type_info& type = TypeOf(*record->State);
        if (saveMonitor) saveMonitor->StateSaveStarted(type);
        std::function<std::string()> encode = PrepareText(*record->State, threadedSerialization);
        if (!encode) {
            result.IsSuccess = false;
            result.FailedStates.push_back(&type);
            continue;
        }
        batch->Files.push_back({.Type = &type, .File = PathOf(type).filename().string(), .Encode = std::move(encode)});
    }

    bool written = true;
    if (!batch->Files.empty())
        written =
            co_await RunOnWorker([batch, files = _fileSystem, folder = _destinationFolder, write = _writes.Begin()] {
                EncodeBatch(*batch);
                return write.Run([&] { WriteBatchOnWorker(files, folder, *batch); });
            });
    if (batch->Journal == SaveBatchJournal::Found::Damaged)
        SaveSystemLogger::LogWarning("A damaged save journal was dropped; it held nothing that had been committed.");
    // A state read again later must find the newest text, not one that a start-up left over and a write has passed.
    if (batch->Left) _unfinished = std::move(*batch->Left);

    std::vector<std::string> writtenFiles;
    for (const FileWrite& file : batch->Files) {
        const std::type_info& type = *file.Type;
        if (!file.Error && written) writtenFiles.push_back(file.File);
        if (file.Error) {
            result.IsSuccess = false;
            result.FailedStates.push_back(&type);
            LogWriteFailure(type, file.Error);
        } else if (saveMonitor && written) {
            // Not written because the folder has been deleted since: that state is meant to be gone.
            saveMonitor->UpdateSize(type, file.Text);
        }
    }
    NoteWritten(writtenFiles);
    if (saveMonitor)
        for (const auto& record : statesToSave) {
            if (!record->State) continue;
            saveMonitor->StateSaveFinished(TypeOf(*record->State));
            saveMonitor->CountTotalFileWrites();
        }
    co_return result;
}

std::function<std::string()> MultiFileHandler::PrepareText(IGameState& state, bool threadedSerialization) const {
    const std::type_info& type = TypeOf(state);
    try {
        _serializer->PrepareForSerialization(state);
        Json snapshot = _serializer->Snapshot(state, false);
        if (!snapshot.IsObject()) {
            SerializationError.WithContext(type).LogAsError();
            return {};
        }
        if (threadedSerialization)
            return [serializer = _serializer, snapshot = std::move(snapshot)] { return serializer->Encode(snapshot); };
        return [text = _serializer->Encode(snapshot)] { return text; };
    } catch (const std::exception& error) {
        UnexpectedSerializationError.WithContext(type, error).LogAsError();
        return {};
    }
}

// The files are small and are read one by one at start-up, where each trip to a worker would cost a whole frame.
Task<LoadStatesResult> MultiFileHandler::ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) {
    if (saveMonitor) saveMonitor->LoadStarted(type);
    LoadStatesResult result{.IsFirstStart = _startedEmpty, .NeverWritten = !WasEverWritten(type)};
    const std::optional<std::string> text = ReadText(type);
    if (auto state = text ? Parse(type, *text) : nullptr)
        result.States.push_back(std::move(state));
    else if (Files::Exists(PathOf(type)))
        KeepDamagedCopy(type);

    if (saveMonitor) {
        if (!result.States.empty()) saveMonitor->UpdateSize(type, *text);
        saveMonitor->LoadFinished(type, PathOf(type));
        if (text) saveMonitor->CountTotalFileReads();
    }
    co_return result;
}

std::optional<std::string> MultiFileHandler::ReadText(StateType type) const {
    const auto unfinished = std::ranges::find(_unfinished, PathOf(type).filename().string(), &Entry::File);
    if (unfinished != _unfinished.end()) return unfinished->Text;
    try {
        std::string text = _fileSystem->ReadTextFile(PathOf(type));
        if (!text.empty()) return text;
        CorruptedFileError.WithContext(type).LogAsError();
    } catch (const FileOperationException& error) {
        if (error.Error == FileOperationError::FileNotFound && (_startedEmpty || !WasEverWritten(type)))
            FileNotFoundError.WithContext(type).LogAsInfo();
        else if (error.Error == FileOperationError::FileNotFound)
            FileNotFoundError.WithContext(type).LogAsWarning();
        else
            UnknownReadError.WithContext(type, error).LogAsError();
    }
    return {};
}

std::shared_ptr<IGameState> MultiFileHandler::Parse(StateType type, const std::string& text) const {
    try {
        if (auto state = _serializer->Deserialize(type, text)) return state;
        DeserializationError.WithContext(type).LogAsError();
    } catch (const std::exception& error) {
        UnexpectedDeserializationError.WithContext(type, error).LogAsError();
    }
    return nullptr;
}

// A fresh state takes the damaged one's place at the next write. Offline, nothing brings the player's own back, so the
// file stays beside it until the services have; the first damaged copy is the one that holds the player.
void MultiFileHandler::KeepDamagedCopy(const std::type_info& type) const {
    const std::filesystem::path copy = DamagedCopyOf(type);
    if (Files::Exists(copy)) return;
    try {
        Files::Copy(PathOf(type), copy);
        SaveSystemLogger::LogWarning("The damaged file of " + TypeName(type) + " is kept as " +
                                     copy.filename().string() + ".");
    } catch (const std::exception& error) {
        UnknownReadError.WithContext(type, error).LogAsError();
    }
}

void MultiFileHandler::ForgetDamagedCopy(const std::type_info& type) {
    if (Files::Exists(DamagedCopyOf(type))) Files::Delete(DamagedCopyOf(type));
}

// A journal that still names the state would bring its file back at the next start.
void MultiFileHandler::Delete(const std::type_info& type) {
    const std::string file = PathOf(type).filename().string();
    std::erase_if(_unfinished, [&](const Entry& entry) { return entry.File == file; });
    _writes.Begin().Run([&] {
        const SaveBatchJournal journal(_fileSystem, _destinationFolder);
        std::vector<Entry> pending;
        if (journal.ReadPending(pending) == SaveBatchJournal::Found::Batch &&
            std::erase_if(pending, [&](const Entry& entry) { return entry.File == file; }) > 0)
            pending.empty() ? journal.Discard() : journal.Commit(pending);
        Files::Delete(PathOf(type));
    });
}

void MultiFileHandler::FinishInterruptedWrite() {
    const SaveBatchJournal journal(_fileSystem, _destinationFolder);
    std::vector<Entry> pending;
    try {
        const SaveBatchJournal::Found found = journal.ReadPending(pending);
        if (found == SaveBatchJournal::Found::Damaged)
            SaveSystemLogger::LogWarning(
                "A damaged save journal was dropped; it held nothing that had been committed.");
        if (found != SaveBatchJournal::Found::Batch) return;
        SaveSystemLogger::Log("A save that was cut short is finished from its journal, " +
                              std::to_string(pending.size()) + " files.");
        for (const Entry& entry : pending)
            _fileSystem->WriteTextFile(_destinationFolder / entry.File, entry.Text, true);
        journal.Discard();
    } catch (const std::exception& error) {
        // A full disk, say. The journal stays for the next write or start, and meanwhile its texts are the save.
        _unfinished = std::move(pending);
        if (const auto* failure = dynamic_cast<const FileOperationException*>(&error);
            failure && failure->Error == FileOperationError::NoDiskSpace)
            SaveSpaceReport::NoDiskSpace();
        SaveSystemLogger::LogError(std::string("A save that was cut short could not be finished yet: ") + error.what());
    }
}

void MultiFileHandler::DeleteAll() {
    _unfinished.clear();
    _everWritten.clear();
    Preferences::DeleteKey(WrittenKey());
    _writes.Delete([this] { Files::DeleteFolder(_destinationFolder); });
}

} // namespace pitfold
