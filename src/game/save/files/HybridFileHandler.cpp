/*
 * Keeps the states of a save in one folder: a standalone state has a file of its own, and the rest
 * are records in the "States" object of one shared file. A write sorts the request into files,
 * takes the snapshots, merges the shared ones into what the disk already holds, and hands only
 * finished text to a worker. A read handles one state at a time and picks its record out of the
 * shared text. Records are matched by class name alone, in reading, replacing and deleting alike.
 */
#include "game/save/files/HybridFileHandler.h"

#include "core/async/Workers.h"
#include "core/io/Files.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/SaveError.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

constexpr const char* StatesMember = "States";

std::string TypeKey(const IGameState& state) {
    return fmt::format("{}.{}, Tarvo.Pitfold.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                       state.LegacyNamespace(), TypeName(TypeOf(state)));
}

// Takes "A.B.PlayerState, Rest" to "PlayerState": first the text before the comma, then what
// follows its last dot. A key with no comma or no dot works too, as both searches then leave the
// whole text. The result is a view into the key, so it must not outlive it.
std::string_view ClassNameIn(std::string_view typeKey) {
    const std::string_view fullName = typeKey.substr(0, typeKey.find(','));
    return fullName.substr(fullName.rfind('.') + 1);
}

/// Whether the single file's text may hold a record of the state: a text that cannot be read as the file's
/// layout may, since nothing then says what it held.
bool MayHoldRecordOf(const std::string& text, StateType type) {
    const std::optional<Json> document = Json::TryParse(text);
    if (!document || !(*document)[StatesMember].IsObject()) return true;
    return std::ranges::any_of((*document)[StatesMember].Members(),
                               [&](const JsonMember& member) { return ClassNameIn(member.Name) == type.Name(); });
}

// Drops every record of that class, whatever namespace its key names. Otherwise a state whose
// namespace changed would leave its old record beside the new one, and ParseGlobal, which takes
// the first match, could load the old one.
void RemoveState(Json& states, const std::type_info& type) {
    std::erase_if(states.EditMembers(),
                  [name = TypeName(type)](const JsonMember& member) { return ClassNameIn(member.Name) == name; });
}

} // namespace

HybridFileHandler::HybridFileHandler(std::shared_ptr<ISaveGameSerializer> serializer,
                                     std::filesystem::path destinationFolder,
                                     std::vector<StateType> standaloneStateTypes,
                                     std::vector<StateType> knownStateTypes)
    : _serializer(std::move(serializer)),
      _destinationFolder(std::move(destinationFolder)),
      _standaloneStateTypes(std::move(standaloneStateTypes)),
      _knownStateTypes(std::move(knownStateTypes)) {}

bool HybridFileHandler::IsStandalone(const std::type_info& type) const {
    return std::ranges::any_of(_standaloneStateTypes, [&](StateType standalone) { return *standalone.Info == type; });
}

// All states that are not standalone get the same path, so a file found there does not mean that
// it holds the asked state.
std::filesystem::path HybridFileHandler::PathOf(const std::type_info& type) const {
    return _destinationFolder / (IsStandalone(type) ? TypeName(type) + FileNameExtension : FileName);
}

bool HybridFileHandler::FileExist(const std::type_info& type) const {
    return Files::Exists(PathOf(type));
}

// A standalone state is taken only when dirty, but the states of the shared file are always taken,
// so that file is written with all of them as they are in memory.
GameStateRecords HybridFileHandler::FilterStatesToSave(const GameStatesCollection& states) const {
    GameStateRecords records;
    for (const auto& record : states.States())
        if (record->IsDirty || !IsStandalone(TypeOf(*record->State))) records.push_back(record);
    return records;
}

// Gives one write for each standalone state and one for all the shared states together: two
// standalone and five shared states make three files. The unnamed flag has no effect here. An
// empty request succeeds.
Task<SaveStatesResult> HybridFileHandler::WriteAsync(GameStateRecords statesToSave, bool,
                                                     std::shared_ptr<ISaveMonitor> saveMonitor) {
    std::vector<States> files;
    States globalStates;
    for (const auto& record : statesToSave) {
        if (!record->State)
            SaveSystemLogger::LogWarning("Attempted to save a null state. This will be ignored.");
        else if (IsStandalone(TypeOf(*record->State)))
            files.push_back({record->State});
        else
            globalStates.push_back(record->State);
    }
    // Skipped when empty, because WriteStatesToDiskAsync looks at the first state of its list to
    // choose the file.
    if (!globalStates.empty()) files.push_back(globalStates);

    std::vector<Task<bool>> writes;
    for (const States& states : files)
        writes.push_back(WriteStatesToDiskAsync(states, saveMonitor));

    SaveStatesResult result;
    for (size_t index = 0; index < files.size(); ++index) {
        const bool isWritten = co_await writes[index];
        if (saveMonitor) saveMonitor->CountTotalFileWrites();
        for (const auto& state : files[index]) {
            if (saveMonitor) saveMonitor->StateSaveFinished(TypeOf(*state));
            // The states of a file fail together: if the shared file is not written, each state
            // that was to go into it is listed.
            if (!isWritten) result.FailedStates.push_back(&TypeOf(*state));
        }
    }
    result.IsSuccess = result.FailedStates.empty();
    co_return result;
}

// Needs at least one state, and either a single standalone one or only shared ones. The arguments
// are taken by value, so that the states and the monitor stay alive while the coroutine is
// suspended. Errors are logged and turned into false, which lets WriteAsync go on to the results
// of the other files.
Task<bool> HybridFileHandler::WriteStatesToDiskAsync(States states, std::shared_ptr<ISaveMonitor> saveMonitor) {
    const std::type_info& firstType = TypeOf(*states.front());
    const std::string name = IsStandalone(firstType) ? TypeName(firstType) : "GlobalState";
    const std::string path = PathOf(firstType);
    if (saveMonitor) saveMonitor->StateSaveStarted(firstType);

    try {
        Json document;
        if (IsStandalone(firstType)) {
            document = Snapshot(*states.front(), saveMonitor.get());
        } else {
            // A request may carry only some of the states that share the file.
            Json& stored = document.Set(StatesMember, StoredGlobalStates());
            for (const auto& state : states) {
                // Set alone would replace only a record with the very same key; one of the same
                // class under another key has to go first.
                RemoveState(stored, TypeOf(*state));
                stored.Set(TypeKey(*state), Snapshot(*state, saveMonitor.get()));
            }
        }
        // The text is encoded here, before the worker starts, so the worker never touches a state
        // that the game may be changing. The ticket is taken here as well: if DeleteAll runs
        // before the worker gets to it, the write is skipped, and the state still counts as
        // written.
        const auto write = [files = IFileSystem::Default(), path, text = _serializer->Encode(document),
                            ticket = _writes.Begin()] { ticket.Run([&] { files->WriteTextFile(path, text, true); }); };
        bool isWritten = true;
        try {
            co_await RunOnWorker(write);
        } catch (const FileOperationException&) {
            isWritten = false;
        }
        if (isWritten) co_return true;
        SaveSystemLogger::LogException(
            fmt::format("Failed saving state of type '{}' to disk at path '{}'.", name, path));
    } catch (const std::exception& error) {
        SaveSystemLogger::LogException(fmt::format("Error serializing state of type '{}' to file: {}", name, path),
                                       &error);
    }
    co_return false;
}

// The state is prepared before it is read into the snapshot. Encoding it here serves only the
// monitor's size figure, so without a monitor that work is left out.
Json HybridFileHandler::Snapshot(IGameState& state, ISaveMonitor* saveMonitor) const {
    _serializer->PrepareForSerialization(state);
    Json snapshot = _serializer->Snapshot(state, false);
    if (saveMonitor) saveMonitor->UpdateSize(TypeOf(state), _serializer->Encode(snapshot));
    return snapshot;
}

// A file that is missing, cannot be parsed or has no "States" object gives an empty object, so the
// next write starts the shared file anew with just the states of its request.
Json HybridFileHandler::StoredGlobalStates() const {
    const Json stored = Json::TryParse(Files::TryRead(_destinationFolder / FileName).value_or("")).value_or(Json());
    return stored[StatesMember].IsObject() ? stored[StatesMember] : Json::Object();
}

Task<LoadStatesResult> HybridFileHandler::ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) {
    if (saveMonitor) saveMonitor->LoadStarted(type);
    const std::string path = PathOf(type);
    const std::string name = type.Name();

    // Stays empty when the file is missing, cannot be read or has no content; the steps below
    // treat these alike, except in deciding NeverWritten.
    std::string text;
    if (!Files::Exists(path)) {
        SaveSystemLogger::LogWarning(fmt::format("File for type '{}' doesn't exist at path: {}", name, path));
    } else {
        try {
            text = IFileSystem::Default()->ReadTextFile(path);
        } catch (const FileOperationException& error) {
            SaveSystemLogger::LogException("Error reading state file for type '" + name + "' from disk.", &error);
        }
        if (text.empty())
            SaveSystemLogger::LogException("State file for type '" + name + "' was loaded but content is empty.");
    }

    // This layout keeps no list of what it wrote: a state it never held has no file of its own, or no record in the
    // shared file, and its absence is no loss. A file that is there but cannot be read may have held it.
    LoadStatesResult result;
    const bool exists = Files::Exists(path);
    // For a standalone state, a missing file is enough. For a shared one, the file must be there
    // and readable with no record of the class; a missing, empty or unparsable shared file gives
    // false.
    result.NeverWritten = IsStandalone(type) ? !exists : exists && !text.empty() && !MayHoldRecordOf(text, type);
    if (!text.empty()) result.States = IsStandalone(type) ? ParseStandalone(type, text) : ParseGlobal(type, text);
    if (!saveMonitor) co_return result;

    if (!text.empty()) saveMonitor->CountTotalFileReads();
    // Closes the LoadStarted above under the asked type, since with no state loaded the loop below
    // reports nothing.
    if (result.States.empty()) saveMonitor->LoadFinished(type, path);
    for (const auto& state : result.States) {
        // Measured by serializing the state again, because the text of the shared file covers many
        // states.
        saveMonitor->UpdateSize(TypeOf(*state), _serializer->Serialize(*state, false));
        saveMonitor->LoadFinished(TypeOf(*state), path);
    }
    co_return result;
}

HybridFileHandler::States HybridFileHandler::ParseStandalone(StateType type, const std::string& text) const {
    try {
        if (auto state = _serializer->Deserialize(type, text)) return {std::move(state)};
        SaveSystemLogger::LogException("Loaded standalone state of type: " + type.Name() +
                                       " is null after deserialization!");
    } catch (const std::exception& error) {
        SaveSystemLogger::LogException(
            fmt::format("Error deserializing state of type '{}' from file: {}", type.Name(), PathOf(type).string()),
            &error);
    }
    return {};
}

HybridFileHandler::States HybridFileHandler::ParseGlobal(StateType type, const std::string& text) const {
    // Only the asked state's record is read: a record of a state this build no longer has, or one that cannot be
    // read, must not cost the player the others that share the file.
    try {
        const Json document = Json::Parse(text);
        if (!document[StatesMember].IsObject()) throw JsonError("it has no \"States\" object");
        // The first record of the class settles it, even when it gives null. Running out of
        // records is not logged, as a state that was never written has none.
        for (const auto& [key, value] : document[StatesMember].Members()) {
            if (ClassNameIn(key) != type.Name()) continue;
            if (auto state = _serializer->DeserializeRawValue(type, value)) return {std::move(state)};
            SaveSystemLogger::LogException("Loaded state of type " + type.Name() + " is null after deserialization!");
            return {};
        }
    } catch (const std::exception& error) {
        SaveSystemLogger::LogException(fmt::format("Error deserializing state of type '{}' from the global file: {}",
                                                   type.Name(), (_destinationFolder / FileName).string()),
                                       &error);
    }
    return {};
}

// Gives the full keys, though only their class names are compared. A shared file that is missing
// or cannot be parsed gives an empty list.
std::vector<std::string> HybridFileHandler::RecordsOfNoKnownState() const {
    std::vector<std::string> unknown;
    const Json document = Json::TryParse(Files::TryRead(_destinationFolder / FileName).value_or("")).value_or(Json());
    if (!document[StatesMember].IsObject()) return unknown;
    for (const JsonMember& member : document[StatesMember].Members())
        if (std::ranges::none_of(_knownStateTypes,
                                 [&](StateType known) { return known.Name() == ClassNameIn(member.Name); }))
            unknown.push_back(member.Name);
    return unknown;
}

void HybridFileHandler::Delete(const std::type_info& type) {
    if (IsStandalone(type)) {
        Files::Delete(PathOf(type));
        return;
    }
    Json stored = StoredGlobalStates();
    const size_t countBefore = stored.Size();
    RemoveState(stored, type);
    // Nothing was removed, so the file is left alone. This also keeps a delete from creating a
    // missing file or overwriting one that could not be parsed.
    if (stored.Size() == countBefore) return;
    IFileSystem::Default()->WriteTextFile(PathOf(type), _serializer->Encode(Json::Object({{StatesMember, stored}})),
                                          true);
}

void HybridFileHandler::DeleteAll() {
    // Blocks until a running write ends. Tickets taken earlier are then void, while a write begun
    // afterwards takes a new ticket and runs as usual.
    _writes.Delete([this] { Files::DeleteFolder(_destinationFolder); });
}

} // namespace pitfold
