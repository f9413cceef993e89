#pragma once

#include "content/builder/PlannedLevel.h"

namespace pitfold {

/// What the rest of the game asks of a level.
struct LevelRules {
    /// From the hole's settings in the mounted content.
    static LevelRules Read();

    int GoalCards = 4;
    /// The experience that the hole needs before items of level 1, 2 and so on fall in.
    std::vector<int> XpForItemLevel;
    int FirstLevelWithBombs = 27;
    /// How wide the body that walls stop is, once the hole has grown as far as it can: a way through must be wider.
    float WidestHole = 0;
};

/// How near to a goal item a bomb may drop, and how far from all: the plan's, or else the fairest that leaves enough
/// hosts.
Vec2 BombDistance(const PlannedLevel& level);

/// Everything that is wrong with the level that players meet as number `levelNumber`.
std::vector<std::string> CheckLevel(const PlannedLevel& level, int levelNumber, const LevelRules& rules);

} // namespace pitfold
