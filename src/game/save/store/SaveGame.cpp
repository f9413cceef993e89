/*
 * Holds the game's states in memory and writes the changed ones through a file handler that can be
 * switched. A state comes in by `LoadOrCreateNewAsync`, `SetDirty` marks and numbers each change
 * to it, and a save clears the mark just before its write and sets it again if the write fails.
 * `_saveLock` lets one save through at a time, the wait of its debounce included. A state has to
 * be in the collection before it can be marked or saved.
 */
#include "game/save/store/SaveGame.h"

#include "core/Environment.h"
#include "core/async/Wait.h"
#include "game/save/files/ISaveGameFileHandler.h"
#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/SaveError.h"
#include "game/save/monitoring/SaveSpaceReport.h"
#include "game/save/store/ISaveNotifier.h"
#include "game/save/store/IStatesBlacklist.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

constexpr int DebounceMilliseconds = 100;
constexpr const char* LogFilePreference = "SaveCallsLogFileEnabled";

} // namespace

// Types without a loaded state are left out, so the result can be shorter than `types` and the
// positions need not match.
std::vector<std::shared_ptr<IGameState>> ISaveGame::GetAll(const std::vector<StateType>& types) const {
    std::vector<std::shared_ptr<IGameState>> states;
    for (const StateType& type : types)
        if (auto state = Get(type)) states.push_back(std::move(state));
    return states;
}

SaveGame::SaveGame(std::shared_ptr<ISaveGameFileHandler> fileHandler, std::shared_ptr<IStatesBlacklist> statesBlacklist,
                   ISaveNotifier* saveNotifier, std::shared_ptr<ISaveMonitor> saveMonitor)
    : _fileHandler(std::move(fileHandler)),
      _statesBlacklist(std::move(statesBlacklist)),
      _saveMonitor(std::move(saveMonitor)) {
    if (saveNotifier)
        saveNotifier->Subscribe([self = Ref<SaveGame>(this)](std::string source, bool canWait) {
            // A request that comes when `self` no longer holds a store gets an empty task and
            // saves nothing.
            return self ? self->OnSaveRequested(std::move(source), canWait) : Task<>();
        });
    if (IsLogFileEnabled()) ToggleLogFile(true);
}

// True when the state was there already, was read, or is blacklisted and so made without a read;
// false when a new one had to stand in for it. A state made here is not dirty, so a batch has no
// cause to write it until something marks it.
Task<bool> SaveGame::LoadOrCreateNewAsync(StateType type) {
    if (Get(type)) co_return true;
    if (_statesBlacklist->IsStateBlacklisted(type)) {
        _statesCollection.Add(type.Create(), _saveMonitor.get());
        co_return true;
    }

    const LoadStatesResult result = co_await _fileHandler->ReadAsync(type, _saveMonitor);
    // One read can bring several states. `Add` refuses a class that is already present, so a copy
    // from disk never replaces the one in memory, which may hold newer changes.
    for (const auto& state : result.States)
        if (state && !_statesBlacklist->IsStateBlacklisted(TypeOf(*state))) {
            if (state->WasReadOutOfBounds()) _lostOnRead.push_back(&TypeOf(*state));
            _statesCollection.Add(state, _saveMonitor.get());
        }
    if (Get(type)) co_return true;

    const std::string creating = "State " + type.Name() + " not found, creating a new one.";
    // On a first start, or for a state never written, finding nothing is normal. Otherwise there
    // should have been something to read, so the loss is logged as a warning and kept for
    // `TakeStatesLostOnRead`.
    const bool lost = !result.IsFirstStart && !result.NeverWritten;
    lost ? SaveSystemLogger::LogWarning(creating) : SaveSystemLogger::Log(creating);
    _statesCollection.Add(type.Create(), _saveMonitor.get());
    if (lost) _lostOnRead.push_back(&TypeOf(*Get(type)));
    co_return false;
}

std::shared_ptr<IGameState> SaveGame::Get(const std::type_info& type) const {
    const auto record = _statesCollection.TryGet(type);
    return record ? record->State : nullptr;
}

std::vector<std::shared_ptr<IGameState>> SaveGame::GetAll() const {
    std::vector<std::shared_ptr<IGameState>> states;
    for (const auto& record : _statesCollection.States())
        states.push_back(record->State);
    return states;
}

// The old record has to go first, since `Add` refuses a second state of the same class. The new
// record starts with no change written, and `SetDirty` finds it by `type`, so `gameState` must be
// a state of exactly that class.
void SaveGame::Replace(const std::type_info& type, std::shared_ptr<IGameState> gameState) {
    _statesCollection.Delete(type);
    _statesCollection.Add(std::move(gameState), _saveMonitor.get());
    SetDirty(type);
}

void SaveGame::SetDirty(const std::type_info& type) {
    const auto record = _statesCollection.TryGet(type);
    if (!record)
        return SaveSystemLogger::LogError("State of type '" + TypeName(type) +
                                          "' not found, it should be loaded first.");
    record->IsDirty = true;
    // One counter serves all states, so a later change has the higher number even after `Replace`
    // has put a new record in place.
    record->Change = ++_changes;
    if (_saveGameLogFile) _saveGameLogFile->WriteSetDirty(TypeName(type));
}

// Zero both for a state that is not loaded and for one not changed since it was added.
std::uint64_t SaveGame::LastChange(const std::type_info& type) const {
    const auto record = _statesCollection.TryGet(type);
    return record ? record->Change : 0;
}

// Take the number from `LastChange` and ask with it later. With `change` 0 a loaded state answers
// true before any write, and one that is not loaded answers false.
bool SaveGame::HasWritten(const std::type_info& type, std::uint64_t change) const {
    const auto record = _statesCollection.TryGet(type);
    return record && record->WrittenChange >= change;
}

Task<> SaveGame::OnSaveRequested(std::string source, bool canWait) {
    try {
        co_await SaveDirtyStatesAsync(source, canWait);
    } catch (const std::exception& error) {
        SaveSystemErrors::SaveRequestFailedError.WithContext({{"Request", source}, {"Exception", error.what()}})
            .LogAsError();
    }
}

Task<> SaveGame::ForcefullySaveAllStatesAsync(std::string reason) {
    _statesCollection.SetDirtyAllStates();
    // Read before the call below, which returns at once if a save is waiting and otherwise does
    // the whole save itself.
    const bool isSaveWaiting = bool(_debounceActiveTask);
    co_await SaveDirtyStatesAsync(std::move(reason), true);
    // The save that was already waiting writes everything instead. Callers go on to close the save or copy its
    // files, so they are let go only once it has.
    if (isSaveWaiting) {
        const AsyncLock::Held turn = co_await _saveLock.Acquire();
    }
}

Task<> SaveGame::SaveDirtyStatesAsync(std::string source, bool useDebounce) {
    // Looked at before the lock, which the waiting save holds throughout its debounce: a request
    // that went for the lock here would queue behind it rather than leave its changes to it.
    if (_saveGameDisabled || (useDebounce && _debounceActiveTask)) co_return;
    if (!useDebounce && _debounceActiveTask) {
        // A save that cannot wait makes the one that is waiting write at once, which collects its changes as well.
        std::exchange(_debounceCut, {}).Cancel();
        const AsyncLock::Held turn = co_await _saveLock.Acquire();
        co_return;
    }
    const auto held = co_await _saveLock.Acquire();

    GameStateRecords batch;
    try {
        batch = CollectStatesToSave();
        if (useDebounce && !batch.empty()) {
            // The delay is not started again by later requests, so a steady stream of them cannot
            // put the write off. With a first request at 0 ms, one at 60 ms that can wait returns
            // at once and both are written at 100 ms; one that cannot wait has the write start at
            // about 60 ms.
            _debounceActiveTask = Delay(DebounceMilliseconds, _debounceCut.Token());
            try {
                // A cancelled delay only means that the write is wanted now, so it is caught here
                // and the save goes on.
                co_await _debounceActiveTask;
            } catch (const TaskCancelled&) {
            }
            // Cleared before the write. Were it still set, a request made during the write would
            // leave its changes to a batch already taken; now it queues for the lock and saves
            // them next.
            _debounceActiveTask = {};
            // Collected again for what was marked during the wait.
            batch = CollectStatesToSave();
        }
        if (!batch.empty()) co_await WriteBatch(batch, source);
    } catch (const std::exception& error) {
        // If this stayed set, each later request that can wait would return without saving.
        _debounceActiveTask = {};
        // `WriteBatch` clears the marks before it writes and works on its own copy of the list, so
        // the records are still here to be marked again.
        for (const auto& record : batch)
            record->IsDirty = true;
        SaveSystemErrors::SaveDirtyStatesFailedError.WithContext({{"Source", source}, {"Exception", error.what()}})
            .LogAsError();
    }
}

// The file handler picks the records, and may add clean ones that share a file with a dirty one.
// Empty when nothing that may be written is dirty.
GameStateRecords SaveGame::CollectStatesToSave() const {
    const auto isBlacklisted = [this](const auto& record) {
        return _statesBlacklist->IsStateBlacklisted(TypeOf(*record->State));
    };
    if (_statesCollection.GetDirtyStatesCount() == 0) return {};
    GameStateRecords records = _fileHandler->FilterStatesToSave(_statesCollection);
    std::erase_if(records, isBlacklisted);
    // A blacklisted state stays dirty for good, and must not make the older layout rewrite its shared file each time.
    return std::ranges::any_of(records, &GameStateProperties::IsDirty) ? records : GameStateRecords();
}

Task<> SaveGame::WriteBatch(GameStateRecords batch, std::string source) {
    if (_saveGameLogFile) _saveGameLogFile->WriteSaveCalls(source, "SaveGameStarted");
    // The write takes each state as it stands now; what changes while it runs is the next write's.
    std::vector<std::uint64_t> changes;
    for (const auto& record : batch) {
        record->IsDirty = false;
        changes.push_back(record->Change);
    }

    const SaveStatesResult result = co_await _fileHandler->WriteAsync(batch, true, _saveMonitor);
    if (_saveMonitor) _saveMonitor->WriteFinished(int(batch.size()));
    if (result.IsSuccess)
        SaveSpaceReport::Written();
    else
        SaveSystemLogger::LogError("Error saving multiple states. Source: " + source + ".");
    for (size_t i = 0; i < batch.size(); ++i) {
        const auto& record = batch[i];
        const auto failed = [&](const std::type_info* type) { return *type == TypeOf(*record->State); };
        if (record->State && std::ranges::none_of(result.FailedStates, failed))
            record->WrittenChange = std::max(record->WrittenChange, changes[i]);
    }
    for (const std::type_info* type : result.FailedStates)
        SetDirty(*type);
    if (_saveGameLogFile) _saveGameLogFile->WriteSaveCalls(source, "SaveGameFinished");
}

Task<> SaveGame::SaveSingleStateAsync(StateType type, std::string source) {
    return SaveStatesTogetherAsync({std::move(type)}, std::move(source));
}

// Writes the named states whether they are dirty or not, and does not ask the blacklist. It does
// not cut a debounce short: it waits for the lock until the save that holds it is done.
Task<> SaveGame::SaveStatesTogetherAsync(std::vector<StateType> types, std::string source) {
    if (_saveGameDisabled) co_return;
    const auto held = co_await _saveLock.Acquire();

    GameStateRecords records;
    for (const StateType& type : types) {
        if (auto record = _statesCollection.TryGet(type))
            records.push_back(std::move(record));
        else
            SaveSystemLogger::LogWarning("SaveState<" + type.Name() + "> failed: state not found.");
    }
    if (records.empty()) co_return;
    std::vector<std::uint64_t> changes;
    for (const auto& record : records) {
        record->IsDirty = false;
        changes.push_back(record->Change);
    }
    const auto typeOf = [](const auto& record) -> const std::type_info& { return TypeOf(*record->State); };
    try {
        const SaveStatesResult result = co_await _fileHandler->WriteAsync(records, false, _saveMonitor);
        if (result.IsSuccess) SaveSpaceReport::Written();
        for (size_t i = 0; i < records.size(); ++i) {
            const auto failed = [&](const std::type_info* type) { return *type == typeOf(records[i]); };
            if (result.IsSuccess || std::ranges::none_of(result.FailedStates, failed)) {
                records[i]->WrittenChange = std::max(records[i]->WrittenChange, changes[i]);
                continue;
            }
            SaveSystemLogger::LogError(
                fmt::format("Error saving state: {} Source: {}.", TypeName(typeOf(records[i])), source));
            // The mark alone is set, so the state keeps its change number, which `HasWritten` goes
            // on denying until a write holds it.
            records[i]->IsDirty = true;
        }
    } catch (const std::exception& error) {
        for (const auto& record : records) {
            SaveSystemLogger::LogError(fmt::format("SaveState<{}> failed: {}", TypeName(typeOf(record)), error.what()));
            record->IsDirty = true;
        }
    }
}

void SaveGame::Delete(const std::type_info& type) {
    _statesCollection.Delete(type);
    _fileHandler->Delete(type);
}

// Without the files, this drops the states in memory along with their unsaved changes, and a later
// load reads from disk again.
void SaveGame::Clear(bool deleteFilesFromDisk) {
    _statesCollection.Clear();
    if (deleteFilesFromDisk) _fileHandler->DeleteAll();
}

// Does nothing outside a development environment. Saves check the flag as they start, so one
// already past that check still writes.
void SaveGame::DisableSaves(bool disable) {
    if (Environment::Current().IsDevelopment()) _saveGameDisabled = disable;
}

// Asks the file handler, not the collection: a state can be loaded and have no save yet.
bool SaveGame::HasSave(const std::type_info& type) const {
    return _fileHandler->FileExist(type);
}

void SaveGame::ForgetDamagedCopy(const std::type_info& type) {
    _fileHandler->ForgetDamagedCopy(type);
}

Task<> SaveGame::SwitchFileHandlerAsync(std::shared_ptr<ISaveGameFileHandler> handler) {
    // Waits for a running save, so that a batch picked by one handler is not written by another.
    const auto held = co_await _saveLock.Acquire();
    _fileHandler = std::move(handler);
}

bool SaveGame::IsLogFileEnabled() {
    // The key's presence is what counts, not its value, which is why turning the log off deletes
    // the key instead of storing 0.
    return Preferences::HasKey(LogFilePreference);
}

void SaveGame::ToggleLogFile(bool toggle) {
    if (!SaveGameLogFile::IsAvailable()) return;
    if (toggle) {
        _saveGameLogFile.emplace();
        Preferences::SetInt(LogFilePreference, 1);
    } else {
        _saveGameLogFile.reset();
        Preferences::DeleteKey(LogFilePreference);
    }
}

} // namespace pitfold
