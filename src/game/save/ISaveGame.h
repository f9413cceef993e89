#pragma once

#include "core/async/Task.h"
#include "game/save/IGameState.h"

namespace pitfold {

class ISaveGameFileHandler;
class ISaveMonitor;

/// Holds one object of each state class. Fetch a state, change it, mark it dirty, and the next save writes it.
class ISaveGame {
public:
    virtual ~ISaveGame() = default;

    /// A save is waiting for its turn or writing.
    virtual bool IsSaving() const = 0;

    /// False if nothing was stored, so that a new state had to be made.
    virtual Task<bool> LoadOrCreateNewAsync(StateType type) = 0;
    /// Null when that state is not loaded.
    virtual std::shared_ptr<IGameState> Get(const std::type_info& type) const = 0;
    virtual std::vector<std::shared_ptr<IGameState>> GetAll() const = 0;
    std::vector<std::shared_ptr<IGameState>> GetAll(const std::vector<StateType>& types) const;
    virtual void Replace(const std::type_info& type, std::shared_ptr<IGameState> gameState) = 0;

    virtual bool IsDirty(const std::type_info& type) const = 0;
    bool IsDirty(const IGameState& state) const { return IsDirty(TypeOf(state)); }
    /// Does not start a save.
    virtual void SetDirty(const std::type_info& type) = 0;
    /// The number of the latest change marked on that state (`SetDirty`); 0 if none since it was loaded. Later changes
    /// have larger numbers.
    virtual std::uint64_t LastChange(const std::type_info& type) const = 0;
    /// A write of that state as it stood at that change, or later, has succeeded. Changes made since do not matter.
    virtual bool HasWritten(const std::type_info& type, std::uint64_t change) const = 0;

    /// At once and alone, even if it is blacklisted.
    virtual Task<> SaveSingleStateAsync(StateType type, std::string source) = 0;
    /// At once, in one write: they reach the disk all or none. For what pays a reward and what records its claim.
    virtual Task<> SaveStatesTogetherAsync(std::vector<StateType> types, std::string source) = 0;
    /// At once, in one write, every state that is dirty; a save that waits for its turn writes them instead. For a
    /// change that must be on the disk now, in a state that other claims may have paid into while what they recorded
    /// in states of their own waits for the next save: a write of that state alone would keep their goods and lose
    /// their record.
    virtual Task<> SaveDirtyStatesNowAsync(std::string source) = 0;
    /// Ends once every state has been handed to the file handler, also when another save was already waiting to
    /// run. A state whose write failed is dirty afterwards.
    virtual Task<> ForcefullySaveAllStatesAsync(std::string reason) = 0;

    /// From memory and from disk.
    virtual void Delete(const std::type_info& type) = 0;
    virtual void Clear(bool deleteFilesFromDisk) = 0;
    /// Null outside development builds.
    virtual std::shared_ptr<ISaveMonitor> GetMonitor() const = 0;
    /// Ignored outside development builds.
    virtual void DisableSaves(bool disable) = 0;
    virtual bool HasSave(const std::type_info& type) const = 0;
    /// The services have handed that state back: a damaged file that was kept of it is no longer needed.
    virtual void ForgetDamagedCopy(const std::type_info& type) = 0;
    /// The states that loading could not take as they were written, since it was last asked: a file that could not be
    /// read, one that is gone while the rest of the save stands, or one brought back within what play reaches.
    virtual std::vector<const std::type_info*> TakeStatesLostOnRead() { return {}; }
    /// Waits for a running write. The states in memory stay.
    virtual Task<> SwitchFileHandlerAsync(std::shared_ptr<ISaveGameFileHandler> handler) = 0;

    template <class T>
    Task<bool> LoadOrCreateNewAsync() {
        return LoadOrCreateNewAsync(StateType::Of<T>());
    }
    template <class T>
    std::shared_ptr<T> Get() const {
        return std::static_pointer_cast<T>(Get(typeid(T)));
    }
    template <class T>
    bool TryGet(std::shared_ptr<T>& state) const {
        state = Get<T>();
        return state != nullptr;
    }
    template <class T>
    void Replace(std::shared_ptr<T> gameState) {
        Replace(typeid(T), std::move(gameState));
    }
    template <class T>
    bool IsDirty() const {
        return IsDirty(typeid(T));
    }
    template <class T>
    void SetDirty() {
        SetDirty(typeid(T));
    }
    template <class T>
    Task<> SaveSingleStateAsync(std::string source) {
        return SaveSingleStateAsync(StateType::Of<T>(), std::move(source));
    }
    template <class... T>
    Task<> SaveStatesTogetherAsync(std::string source) {
        return SaveStatesTogetherAsync({StateType::Of<T>()...}, std::move(source));
    }
    template <class T>
    bool HasSave() const {
        return HasSave(typeid(T));
    }
};

} // namespace pitfold
