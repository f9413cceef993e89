#pragma once

#include <functional>

namespace pitfold {

/// How a live event asks for its items to be placed in levels. Each sets its own member while it exists.
struct LiveEventItems {
    /// Which of the level manager's special items is this week's on the ladder.
    static inline std::function<int()> LadderItemIndex;
    /// Whether the player takes part in an event that is not over.
    static inline std::function<bool()> PlayerCanCollectItemsForTeamEvent;
    static inline std::function<bool()> PlayerCanCollectItemsForSoloEvent;
};

} // namespace pitfold
