/*
 * Keeps level, tutorial and play-time records in a key-value file, one key for each level and
 * step. Changes to levels and steps read a record, alter it and write it back under one lock, then
 * call `Save`. The mutex is recursive because these methods call `GameplaySeconds`, which locks it
 * again.
 */
#include "sdk/analytics/AnalyticsHistory.h"

#include "core/async/Workers.h"
#include "core/time/Time.h"

namespace pitfold {
namespace {

// These names and the keys built below are in files from earlier runs. Renaming one makes its old
// value read as missing.
constexpr const char* GameplaySecondsKey = "GameplaySeconds";
constexpr const char* CurrentLevelKey = "CurrentLevelId";
constexpr const char* CompletedLevelsKey = "CompletedLevels";
constexpr const char* CurrentStepKey = "CurrentTutorialStep";
constexpr const char* UserPropertiesKey = "UserProperties";

std::string LevelKey(int levelId) {
    return fmt::format("Level{}", levelId);
}
std::string StepKey(int step) {
    return fmt::format("TutorialStep{}", step);
}

} // namespace

void LevelAnalytics::Describe(Fields& fields) {
    fields("Attempts", Attempts);
    fields("PreviousWins", PreviousWins);
    fields("LastTryWins", LastTryWins);
    fields("StartedAt", StartedAt);
    fields("CompletedAt", CompletedAt);
}

AnalyticsHistory& AnalyticsHistory::Instance() {
    // Never destroyed, so a save still running on a worker at exit has a valid object.
    static AnalyticsHistory& history = *new AnalyticsHistory;
    return history;
}

// Trouble with the file must never reach the game code that reports an event.
Json AnalyticsHistory::Get(std::string_view key) {
    Json value;
    Log::Guarded([&] { value = _file.Get(key); });
    return value;
}

void AnalyticsHistory::Set(std::string_view key, Json value) {
    Log::Guarded([&] { _file.Set(key, std::move(value)); });
}

double AnalyticsHistory::GameplaySeconds() {
    const std::lock_guard lock(_mutex);
    // Read from the file once, because `Save` overwrites the stored total with one that includes
    // this run. With 600 stored and 50 played, `Save` writes 650; reading that back and adding 50
    // again would give 700.
    if (!_earlierRunsSeconds) _earlierRunsSeconds = Get(GameplaySecondsKey).DoubleOr(0);
    return *_earlierRunsSeconds + Time::Foreground();
}

int AnalyticsHistory::CurrentLevelId() {
    return Get(CurrentLevelKey).IntOr(0);
}
int AnalyticsHistory::CurrentTutorialStep() {
    return Get(CurrentStepKey).IntOr(0);
}
int AnalyticsHistory::CompletedLevelCount() {
    return Get(CompletedLevelsKey).IntOr(0);
}

LevelAnalytics AnalyticsHistory::CurrentLevel() {
    LevelAnalytics level;
    Log::Guarded([&] { ReadJson(Get(LevelKey(CurrentLevelId())), level); });
    return level;
}

void AnalyticsHistory::StartLevel(int levelId) {
    const std::lock_guard lock(_mutex);
    // Has to come first: `CurrentLevel` finds the record through this key.
    Set(CurrentLevelKey, levelId);
    LevelAnalytics level = CurrentLevel();
    // Attempts count since the last win: start, fail, start gives 1, then 2, and the start after a
    // win gives 1 again.
    level.Attempts = level.LastTryWins ? 1 : level.Attempts + 1;
    level.LastTryWins = false;
    level.StartedAt = GameplaySeconds();
    Set(LevelKey(levelId), ToJson(level));
    Save();
}

bool AnalyticsHistory::CompleteLevel() {
    const std::lock_guard lock(_mutex);
    LevelAnalytics level = CurrentLevel();
    const bool isFirst = !level.CompletedAt;
    // `CompletedAt` keeps the time of the first completion, and later ones raise `PreviousWins`.
    // Three completions leave it at 2, while the count over all levels grows by 3.
    if (isFirst)
        level.CompletedAt = GameplaySeconds();
    else
        ++level.PreviousWins;
    level.LastTryWins = true;
    Set(LevelKey(CurrentLevelId()), ToJson(level));
    Set(CompletedLevelsKey, CompletedLevelCount() + 1);
    Save();
    return isFirst;
}

void AnalyticsHistory::StartTutorialStep(int step) {
    const std::lock_guard lock(_mutex);
    Set(CurrentStepKey, step);
    // Starting a step again keeps its first start, so its duration runs from there.
    if (!Get(StepKey(step)).Contains("StartedAt")) Set(StepKey(step), Json::Object({{"StartedAt", GameplaySeconds()}}));
    Save();
}

double AnalyticsHistory::CompleteTutorialStep() {
    const std::lock_guard lock(_mutex);
    const std::string key = StepKey(CurrentTutorialStep());
    const double now = GameplaySeconds();
    // A step without a stored start counts as started now, which makes its duration 0.
    const double startedAt = Get(key)["StartedAt"].DoubleOr(now);
    Set(key, Json::Object({{"StartedAt", startedAt}, {"CompletedAt", now}}));
    Save();
    return now - startedAt;
}

void AnalyticsHistory::SetUserProperties(const Json& properties) {
    const std::lock_guard lock(_mutex);
    Json stored = Get(UserPropertiesKey);
    // Merged, so properties stored earlier under other names remain.
    stored.Merge(properties);
    Set(UserPropertiesKey, std::move(stored));
}

std::map<std::string, std::string> AnalyticsHistory::UserProperties() {
    std::map<std::string, std::string> properties;
    const Json stored = Get(UserPropertiesKey);
    for (const auto& [name, value] : stored.Members())
        properties[name] = value.ToText();
    return properties;
}

void AnalyticsHistory::Save() {
    Set(GameplaySecondsKey, GameplaySeconds());
    const auto write = [this] { Log::Guarded([this] { _file.Save(); }); };
    // The main thread hands the disk write to a worker so as not to wait for it; other threads
    // write in place.
    if (IsMainThread())
        RunOnWorker(write);
    else
        write();
}

} // namespace pitfold
