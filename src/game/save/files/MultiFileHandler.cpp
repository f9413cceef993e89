#include "game/save/files/MultiFileHandler.h"

#include "core/async/Workers.h"
#include "core/io/Files.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/SaveError.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {

using namespace SaveSystemErrors;

namespace {

/// A folder that cannot even be listed is not taken for a new one.
bool HoldsNoFile(const std::filesystem::path& folder) {
    try {
        return Files::List(folder).empty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

MultiFileHandler::MultiFileHandler(std::shared_ptr<ISaveGameSerializer> serializer,
                                   std::filesystem::path destinationFolder)
    : _serializer(std::move(serializer)),
      _destinationFolder(std::move(destinationFolder)),
      _startedEmpty(HoldsNoFile(_destinationFolder)) {}

std::filesystem::path MultiFileHandler::PathOf(const std::type_info& type) const {
    return _destinationFolder / (TypeName(type) + SaveFileExtension);
}

bool MultiFileHandler::FileExist(const std::type_info& type) const {
    return Files::Exists(PathOf(type));
}

GameStateRecords MultiFileHandler::FilterStatesToSave(const GameStatesCollection& states) const {
    GameStateRecords dirty;
    std::ranges::copy_if(states.States(), std::back_inserter(dirty), &GameStateProperties::IsDirty);
    return dirty;
}

Task<SaveStatesResult> MultiFileHandler::WriteAsync(GameStateRecords statesToSave, bool threadedSerialization,
                                                    std::shared_ptr<ISaveMonitor> saveMonitor) {
    SaveStatesResult result;
    std::vector<std::pair<const std::type_info*, Task<bool>>> writes;
    for (const auto& record : statesToSave) {
        if (!record->State) {
            NullStateError.WithContext(typeid(IGameState)).LogAsWarning();
            result.IsSuccess = false;
            continue;
        }
        const std::type_info& type = TypeOf(*record->State);
        if (saveMonitor) saveMonitor->StateSaveStarted(type);
        writes.emplace_back(&type, WriteStateToDiskAsync(record->State, threadedSerialization, saveMonitor));
    }

    for (const auto& [type, write] : writes) {
        if (!co_await write) {
            result.IsSuccess = false;
            result.FailedStates.push_back(type);
        }
        if (!saveMonitor) continue;
        saveMonitor->StateSaveFinished(*type);
        saveMonitor->CountTotalFileWrites();
    }
    co_return result;
}

Task<bool> MultiFileHandler::WriteStateToDiskAsync(std::shared_ptr<IGameState> state, bool threadedSerialization,
                                                   std::shared_ptr<ISaveMonitor> saveMonitor) {
    const std::type_info& type = TypeOf(*state);
    std::function<std::string()> encode;
    try {
        _serializer->PrepareForSerialization(*state);
        Json snapshot = _serializer->Snapshot(*state, false);
        if (!snapshot.IsObject()) {
            SerializationError.WithContext(type).LogAsError();
            co_return false;
        }
        if (threadedSerialization)
            encode = [serializer = _serializer, snapshot = std::move(snapshot)] {
                return serializer->Encode(snapshot);
            };
        else
            encode = [text = _serializer->Encode(snapshot)] { return text; };
    } catch (const std::exception& error) {
        UnexpectedSerializationError.WithContext(type, error).LogAsError();
        co_return false;
    }

    try {
        const std::optional<std::string> written = co_await RunOnWorker(
            [encode = std::move(encode), files = IFileSystem::Default(), path = PathOf(type), write = _writes.Begin()] {
                std::optional<std::string> text = encode();
                return write.Run([&] { files->WriteTextFile(path, *text, true); }) ? text : std::nullopt;
            });
        // Not written because the folder has been deleted since: that state is meant to be gone.
        if (saveMonitor && written) saveMonitor->UpdateSize(type, *written);
        co_return true;
    } catch (const std::exception& error) {
        const auto* fileError = dynamic_cast<const FileOperationException*>(&error);
        if (fileError && fileError->Error == FileOperationError::NoDiskSpace)
            NoDiskSpaceError.WithContext(type).LogAsError();
        else
            UnknownWriteError.WithContext(type, error).LogAsError();
        co_return false;
    }
}

// The files are small and are read one by one at start-up, where each trip to a worker would cost a whole frame.
Task<LoadStatesResult> MultiFileHandler::ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) {
    if (saveMonitor) saveMonitor->LoadStarted(type);
    LoadStatesResult result{.IsFirstStart = _startedEmpty};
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
    try {
        std::string text = IFileSystem::Default()->ReadTextFile(PathOf(type));
        if (!text.empty()) return text;
        CorruptedFileError.WithContext(type).LogAsError();
    } catch (const FileOperationException& error) {
        if (error.Error == FileOperationError::FileNotFound && _startedEmpty)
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

void MultiFileHandler::Delete(const std::type_info& type) {
    Files::Delete(PathOf(type));
}

void MultiFileHandler::DeleteAll() {
    _writes.Delete([this] { Files::DeleteFolder(_destinationFolder); });
}

} // namespace pitfold
