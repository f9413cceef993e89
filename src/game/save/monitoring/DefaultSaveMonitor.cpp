/*
 * Turns the store's start and finish calls into timings, sizes and save counts per state, and sums
 * them up as totals and text. Calls about a state reach its entry through EntryOf, so the first
 * one about a type creates the entry. A start call stores a moment there, and the matching finish
 * call turns it into a duration through StopWatch. File reads and writes are counted apart from
 * the entries.
 */
#include "game/save/monitoring/DefaultSaveMonitor.h"

#include "core/time/Clock.h"
#include "core/time/Time.h"

namespace pitfold {
namespace {

// Without a start, the former duration stays. Clearing the start makes a repeated finish harmless
// to the duration: started at 10 s and finished at 10.5 s gives 0.5 s, and another finish at 12 s
// leaves that as it is.
void StopWatch(std::optional<double>& start, TimeSpan& elapsed) {
    if (start) elapsed = TimeSpan::FromSeconds(Time::Real() - *start);
    start.reset();
}

} // namespace

DefaultSaveMonitor::Entry& DefaultSaveMonitor::EntryOf(const std::type_info& stateType) {
    Entry& entry = _gameStatesMonitoringInfos[&stateType];
    entry.StateType = &stateType;
    return entry;
}

std::vector<GameStateMonitoringInfo> DefaultSaveMonitor::GetMonitoringInfo() const {
    std::vector<GameStateMonitoringInfo> infos;
    // The copy takes only the GameStateMonitoringInfo part of an Entry, so pending starts stay in
    // here, while the Properties record is still shared with the caller.
    for (const auto& [type, entry] : _gameStatesMonitoringInfos)
        infos.push_back(entry);
    return infos;
}

int DefaultSaveMonitor::GetOverallSizeInBytes() const {
    int bytes = 0;
    for (const auto& [type, entry] : _gameStatesMonitoringInfos)
        bytes += entry.SerializedSizeInBytes;
    return bytes;
}

std::string DefaultSaveMonitor::GetSaveAndLoadTimeStats() const {
    int load = 0;
    int save = 0;
    for (const auto& [type, entry] : _gameStatesMonitoringInfos) {
        // Rounded per state before adding, so three loads of 0.4 ms add up to 0 ms, not 1.
        load += Math::RoundToInt(entry.LoadTime.TotalMilliseconds());
        save += Math::RoundToInt(entry.SaveTime.TotalMilliseconds());
    }
    return fmt::format("Load: {} ms, Save: {} ms", load, save);
}

std::string DefaultSaveMonitor::GetFileWriteStats() const {
    // The average over all of Time::Real(), rounded up: 5 writes at 120 s are 2.5 a minute and
    // show as 3.
    const int perMinute = Math::CeilToInt(_writeCounts / (Time::Real() / 60));
    return fmt::format("Reads: {} Writes: {} ({}/min)", _readCounts, _writeCounts, perMinute);
}

void DefaultSaveMonitor::Reset() {
    _gameStatesMonitoringInfos.clear();
    _writeCounts = 0;
    _readCounts = 0;
}

void DefaultSaveMonitor::LinkPropertiesToState(const std::type_info& stateType,
                                               std::shared_ptr<GameStateProperties> record) {
    EntryOf(stateType).Properties = std::move(record);
    InfoChanged.Raise();
}

void DefaultSaveMonitor::LoadStarted(const std::type_info& stateType) {
    EntryOf(stateType).ReadStart = Time::Real();
}

void DefaultSaveMonitor::LoadFinished(const std::type_info& stateType, std::string finalPath) {
    Entry& entry = EntryOf(stateType);
    StopWatch(entry.ReadStart, entry.LoadTime);
    entry.Path = std::move(finalPath);
    InfoChanged.Raise();
}

void DefaultSaveMonitor::UpdateSize(const std::type_info& stateType, std::string_view stateJsonFromFile) {
    // Empty text neither creates an entry nor overwrites the size noted before.
    if (!stateJsonFromFile.empty()) EntryOf(stateType).SerializedSizeInBytes = int(stateJsonFromFile.size());
}

void DefaultSaveMonitor::StateSaveStarted(const std::type_info& stateType) {
    EntryOf(stateType).WriteStart = Time::Real();
    InfoChanged.Raise();
}

void DefaultSaveMonitor::StateSaveFinished(const std::type_info& stateType) {
    Entry& entry = EntryOf(stateType);
    StopWatch(entry.WriteStart, entry.SaveTime);
    entry.LastSaveTime = Clock::Now();
    ++entry.SaveCounts;
    InfoChanged.Raise();
}

} // namespace pitfold
