#pragma once

#include <map>
#include <string>

namespace pitfold {

/// Reports, once each, the milestone levels that a player completes within a day of the first launch.
class D1ProgressionAnalytics {
public:
    static void UpdateD1Progress(int levelCompleted);
    static std::string BuildEventName(int levelCompleted);
};

/// Reports the late milestone levels to the attribution service.
class LevelEventsAnalytics {
public:
    static void TrySendLevelEvent(int levelCompleted);
    /// By level, for this platform, from content/config/level_event_tokens.json.
    static std::map<int, std::string> GetLevelEventTokens();
};

} // namespace pitfold
