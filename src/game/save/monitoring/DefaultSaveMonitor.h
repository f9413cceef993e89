/*
 * Keeps one record per state type and two file counters behind the ISaveMonitor interface. The
 * counters belong to no state and are raised inline, while the reports about a state land in the
 * map. WriteFinished stores nothing and only passes its number on to the subscribers.
 */
#pragma once

#include "game/save/monitoring/ISaveMonitor.h"

namespace pitfold {

class DefaultSaveMonitor : public ISaveMonitor {
public:
    int WriteCount() const override { return _writeCounts; }
    int ReadCount() const override { return _readCounts; }
    std::vector<GameStateMonitoringInfo> GetMonitoringInfo() const override;
    int GetOverallSizeInBytes() const override;
    std::string GetSaveAndLoadTimeStats() const override;
    std::string GetFileWriteStats() const override;
    void Reset() override;

    void LinkPropertiesToState(const std::type_info& stateType, std::shared_ptr<GameStateProperties> record) override;
    void LoadStarted(const std::type_info& stateType) override;
    void LoadFinished(const std::type_info& stateType, std::string finalPath) override;
    void UpdateSize(const std::type_info& stateType, std::string_view stateJsonFromFile) override;
    void StateSaveStarted(const std::type_info& stateType) override;
    void StateSaveFinished(const std::type_info& stateType) override;
    void CountTotalFileReads() override { ++_readCounts; }
    void CountTotalFileWrites() override { ++_writeCounts; }
    void WriteFinished(int statesWritten) override { StatesWriteFinished.Raise(statesWritten); }

private:
    // Adds the moments at which a read or write in progress began; an empty optional means that
    // none is being timed.
    struct Entry : GameStateMonitoringInfo {
        std::optional<double> ReadStart;
        std::optional<double> WriteStart;
    };

    Entry& EntryOf(const std::type_info& stateType);

    // The keys are addresses of type_info objects, which live until the program ends, so a stored
    // key cannot dangle.
    OrderedMap<const std::type_info*, Entry> _gameStatesMonitoringInfos;
    int _writeCounts = 0;
    int _readCounts = 0;
};

} // namespace pitfold
