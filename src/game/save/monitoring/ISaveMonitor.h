#pragma once

#include "core/object/Event.h"
#include "core/time/DateTime.h"
#include "game/save/store/GameStatesCollection.h"

namespace pitfold {

/// What is known about the reads and writes of one state.
struct GameStateMonitoringInfo {
    std::shared_ptr<IGameState> GameState() const { return Properties ? Properties->State : nullptr; }
    bool IsDirty() const { return Properties && Properties->IsDirty; }

    const std::type_info* StateType = nullptr;
    std::shared_ptr<GameStateProperties> Properties;
    std::string Path;
    int SerializedSizeInBytes = 0;
    /// Of the last read and the last write.
    TimeSpan LoadTime;
    TimeSpan SaveTime;
    DateTime LastSaveTime;
    int SaveCounts = 0;
};

/// Times and counts the store's work, in development builds. Main thread only.
class ISaveMonitor {
public:
    virtual ~ISaveMonitor() = default;

    virtual int WriteCount() const = 0;
    virtual int ReadCount() const = 0;
    virtual std::vector<GameStateMonitoringInfo> GetMonitoringInfo() const = 0;
    virtual int GetOverallSizeInBytes() const = 0;
    virtual std::string GetSaveAndLoadTimeStats() const = 0;
    virtual std::string GetFileWriteStats() const = 0;
    virtual void Reset() = 0;

    virtual void LinkPropertiesToState(const std::type_info& stateType,
                                       std::shared_ptr<GameStateProperties> record) = 0;
    virtual void LoadStarted(const std::type_info& stateType) = 0;
    virtual void LoadFinished(const std::type_info& stateType, std::string finalPath) = 0;
    virtual void UpdateSize(const std::type_info& stateType, std::string_view stateJsonFromFile) = 0;
    virtual void StateSaveStarted(const std::type_info& stateType) = 0;
    virtual void StateSaveFinished(const std::type_info& stateType) = 0;
    virtual void CountTotalFileReads() = 0;
    virtual void CountTotalFileWrites() = 0;
    virtual void WriteFinished(int statesWritten) = 0;

    Event<> InfoChanged;
    /// A batched save ended, with that many states in it.
    Event<int> StatesWriteFinished;
};

} // namespace pitfold
