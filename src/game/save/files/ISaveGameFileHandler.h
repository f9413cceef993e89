#pragma once

#include "core/async/Task.h"
#include "game/save/store/GameStatesCollection.h"

namespace pitfold {

struct SaveStatesResult {
    bool IsSuccess = true;
    std::vector<const std::type_info*> FailedStates;
};

struct LoadStatesResult {
    /// The first state of that class, or null.
    template <class T>
    std::shared_ptr<T> Find() const {
        for (const auto& state : States)
            if (auto found = std::dynamic_pointer_cast<T>(state)) return found;
        return nullptr;
    }

    std::vector<std::shared_ptr<IGameState>> States;
    /// The save had no file at all when it was opened: a new player, for whom nothing can be missing.
    bool IsFirstStart = false;
    /// No file of the state was ever written to this save, as for a feature that the player has not reached yet: its
    /// absence is no loss.
    bool NeverWritten = false;
};

/// Decides which file holds which state. A missing or damaged file and a failed write are logged, never thrown.
/// The monitor may be null.
class ISaveGameFileHandler {
public:
    virtual ~ISaveGameFileHandler() = default;

    virtual bool FileExist(const std::type_info& type) const = 0;
    /// The states are copied before this returns; `threadedSerialization` leaves their encoding to a worker.
    virtual Task<SaveStatesResult> WriteAsync(GameStateRecords statesToSave, bool threadedSerialization,
                                              std::shared_ptr<ISaveMonitor> saveMonitor) = 0;
    /// May give other states as well, if they share the file.
    virtual Task<LoadStatesResult> ReadAsync(StateType type, std::shared_ptr<ISaveMonitor> saveMonitor) = 0;
    virtual void Delete(const std::type_info& type) = 0;
    virtual void DeleteAll() = 0;
    virtual GameStateRecords FilterStatesToSave(const GameStatesCollection& states) const = 0;
    /// A file of that state that could not be read may be kept aside; this drops it, once the player's own state is
    /// back from the services.
    virtual void ForgetDamagedCopy(const std::type_info&) {}

    template <class T>
    bool FileExist() const {
        return FileExist(typeid(T));
    }
    template <class T>
    Task<LoadStatesResult> ReadAsync(std::shared_ptr<ISaveMonitor> saveMonitor = nullptr) {
        return ReadAsync(StateType::Of<T>(), std::move(saveMonitor));
    }
};

} // namespace pitfold
