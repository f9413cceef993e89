#pragma once

#include "content/builder/Arrangement.h"
#include "content/builder/LevelPlan.h"

namespace pitfold {

class Level;

inline constexpr const char* BalloonGoalId = "Balloon_Red";

/// A plan worked out: its items, its ground and its goals.
struct PlannedLevel {
    /// Throws `PlanError`.
    PlannedLevel(LevelPlan plan, ItemCatalog& catalog);

    bool IsBreakTime() const;
    /// The items that count towards a goal; one that releases several is listed as often.
    std::vector<const PlacedItem*> ItemsFor(const std::string& goalId) const;
    /// The bundles that its items come from.
    std::set<std::string> Bundles() const;
    Level ToLayout() const;

    LevelPlan Plan;
    Arrangement Placed;
    Rect Ground;
    std::vector<RecipeItem> Goals;
};

} // namespace pitfold
