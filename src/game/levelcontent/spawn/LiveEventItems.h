#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pitfold {

class FallingItemDefinition;

/// The events' switches and levels as the level's spawn reads them. Each event's tunables fill theirs from its folder
/// as the game starts; one left empty keeps its items out of the levels.
struct LiveEventSwitches {
    bool (*TeamEventOn)() = nullptr;
    bool (*LadderOn)() = nullptr;
    int (*LadderLevelAppearance)() = nullptr;
    bool (*SoloEventOn)() = nullptr;
    int (*SoloEventLevelAppearance)() = nullptr;
    int (*SoloEventItemsPerLevel)() = nullptr;
};

/// How a live event asks for its items to be placed in levels. Each sets its own member while it exists.
struct LiveEventItems {
    /// Filled once, as the game starts, unlike the members below.
    static inline LiveEventSwitches Switches;
    /// This week's item on the ladder, from the themed week's list when there is one; null when there is none.
    static inline std::function<std::shared_ptr<FallingItemDefinition>()> LadderItem;
    /// Where `LadderItem` looks, for the error when it finds nothing: "at index N", and " in theme T" for a themed
    /// list.
    static inline std::function<std::string()> LadderItemPlace;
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
