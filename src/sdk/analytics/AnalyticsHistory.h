#pragma once

#include <map>

#include "core/data/Fields.h"
#include "platform/device/KeyValueFile.h"

namespace pitfold {

/// Times are gameplay seconds.
struct LevelAnalytics {
    void Describe(Fields& fields);

    int Attempts = 0;
    int PreviousWins = 0;
    bool LastTryWins = false;
    std::optional<double> StartedAt;
    std::optional<double> CompletedAt;
};

/// What the SDK remembers between runs about levels, tutorial steps and time played. Every change is saved in the
/// background. Safe on any thread.
class AnalyticsHistory {
public:
    static AnalyticsHistory& Instance();

    /// In the foreground, over all runs.
    double GameplaySeconds();
    int CurrentLevelId();
    int CurrentTutorialStep();
    LevelAnalytics CurrentLevel();

    void StartLevel(int levelId);
    /// Whether this was the level's first completion.
    bool CompleteLevel();
    /// Of all completions, repeats included.
    int CompletedLevelCount();
    void StartTutorialStep(int step);
    /// How long the step took.
    double CompleteTutorialStep();

    void SetUserProperties(const Json& properties);
    std::map<std::string, std::string> UserProperties();
    void Save();

private:
    Json Get(std::string_view key);
    void Set(std::string_view key, Json value);

    std::recursive_mutex _mutex;
    KeyValueFile _file{"analytics-history.json"};
    std::optional<double> _earlierRunsSeconds;
};

} // namespace pitfold
