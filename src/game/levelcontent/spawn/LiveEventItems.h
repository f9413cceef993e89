#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace pitfold {

class FallingItemDefinition;

/// How a live event asks for its items to be placed in levels. Each sets its own member while it exists.
struct LiveEventItems {
    /// This week's item on the ladder, from the themed week's list when there is one; null when there is none.
    static inline std::function<std::shared_ptr<FallingItemDefinition>()> LadderItem;
    /// Counts one more ladder item swallowed, and answers how many the level has brought so far.
    static inline std::function<int()> CollectLadderItem;
    /// Whether the player takes part in an event that is not over.
    static inline std::function<bool()> PlayerCanCollectItemsForTeamEvent;
    /// Counts one more team-event item swallowed, and answers how many the level has brought so far.
    static inline std::function<int()> CollectTeamEventItem;
    /// Reports the player's place in the team event after a level won while its items could be collected.
    static inline std::function<void()> ReportTeamEventProgress;
    static inline std::function<bool()> PlayerCanCollectItemsForSoloEvent;
    /// Counts one more solo event item swallowed, and answers how many the level has brought so far; none without the
    /// event.
    static inline std::function<std::optional<int>()> CollectSoloEventItem;
};

} // namespace pitfold
