/*
 * Declares the store that other code loads states from, marks changes in and asks to save. The
 * lock, the debounce task and its cancellation source work together: a waiting save holds the
 * lock, the task shows that it waits, and the source wakes it early. Change numbers let a caller
 * learn whether a given change has reached a successful write.
 */
#pragma once

#include "core/async/AsyncLock.h"
#include "core/async/Cancellation.h"
#include "game/save/ISaveGame.h"
#include "game/save/monitoring/SaveGameLogFile.h"
#include "game/save/store/GameStatesCollection.h"

namespace pitfold {

class ISaveNotifier;
class IStatesBlacklist;

/// The state store. Writes never overlap, a burst of requests costs one, and what fails to be written stays dirty.
class SaveGame : public Service, public ISaveGame {
public:
    /// The notifier and the monitor may be null.
    SaveGame(std::shared_ptr<ISaveGameFileHandler> fileHandler, std::shared_ptr<IStatesBlacklist> statesBlacklist,
             ISaveNotifier* saveNotifier, std::shared_ptr<ISaveMonitor> saveMonitor);

    using ISaveGame::Get, ISaveGame::GetAll, ISaveGame::HasSave, ISaveGame::IsDirty, ISaveGame::LoadOrCreateNewAsync,
        ISaveGame::Replace, ISaveGame::SaveSingleStateAsync, ISaveGame::SaveStatesTogetherAsync, ISaveGame::SetDirty;

    // Also true while a save sits out its debounce or the file handler is being switched, since
    // both hold the lock.
    bool IsSaving() const override { return _saveLock.IsLocked(); }
    Task<bool> LoadOrCreateNewAsync(StateType type) override;
    std::shared_ptr<IGameState> Get(const std::type_info& type) const override;
    std::vector<std::shared_ptr<IGameState>> GetAll() const override;
    void Replace(const std::type_info& type, std::shared_ptr<IGameState> gameState) override;
    bool IsDirty(const std::type_info& type) const override { return _statesCollection.IsDirty(type); }
    void SetDirty(const std::type_info& type) override;
    std::uint64_t LastChange(const std::type_info& type) const override;
    bool HasWritten(const std::type_info& type, std::uint64_t change) const override;
    Task<> SaveSingleStateAsync(StateType type, std::string source) override;
    Task<> SaveStatesTogetherAsync(std::vector<StateType> types, std::string source) override;
    Task<> SaveDirtyStatesNowAsync(std::string source) override {
        return SaveDirtyStatesAsync(std::move(source), false);
    }
    Task<> ForcefullySaveAllStatesAsync(std::string reason) override;
    void Delete(const std::type_info& type) override;
    void Clear(bool deleteFilesFromDisk) override;
    std::shared_ptr<ISaveMonitor> GetMonitor() const override { return _saveMonitor; }
    void DisableSaves(bool disable) override;
    bool HasSave(const std::type_info& type) const override;
    void ForgetDamagedCopy(const std::type_info& type) override;
    // Empties the list, so each loss is handed out once.
    std::vector<const std::type_info*> TakeStatesLostOnRead() override { return std::exchange(_lostOnRead, {}); }
    Task<> SwitchFileHandlerAsync(std::shared_ptr<ISaveGameFileHandler> handler) override;

    /// With the debounce, a request that finds another one waiting leaves its changes to that one, and ends at once.
    Task<> SaveDirtyStatesAsync(std::string source, bool useDebounce);
    // The task is not returned, so the caller cannot tell when the save is done; use the call
    // above to wait for it.
    void SaveDirtyStates(std::string reason) { SaveDirtyStatesAsync(std::move(reason), true); }

    static bool IsLogFileEnabled();
    void ToggleLogFile(bool toggle);

private:
    Task<> OnSaveRequested(std::string source, bool canWait);
    GameStateRecords CollectStatesToSave() const;
    Task<> WriteBatch(GameStateRecords batch, std::string source);

    GameStatesCollection _statesCollection;
    std::shared_ptr<ISaveGameFileHandler> _fileHandler;
    std::shared_ptr<IStatesBlacklist> _statesBlacklist;
    std::shared_ptr<ISaveMonitor> _saveMonitor;
    // Empty while the log is off; each use tests it first.
    std::optional<SaveGameLogFile> _saveGameLogFile;
    AsyncLock _saveLock;
    // Set only while a debounced save waits, not while it writes. Other requests read it to choose
    // between joining that save, cutting its wait short and queueing for the lock.
    Task<> _debounceActiveTask;
    /// Ends the debounce early, for a save that cannot wait.
    CancellationSource _debounceCut;
    bool _saveGameDisabled = false;
    // Counted up before use, so the first change is 1 and 0 is left to mean no change.
    std::uint64_t _changes = 0;
    // In the order found, with states read out of bounds next to those that had to be created
    // anew.
    std::vector<const std::type_info*> _lostOnRead;
};

} // namespace pitfold
