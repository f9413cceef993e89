#pragma once

namespace pitfold {

class FallingItem;
class LevelManager;

/// What the "Bonus_" and "Malus_" items do when they are swallowed.
namespace EatableBonusItems {

/// Does nothing for any other item.
void Apply(FallingItem& item, LevelManager& level);

} // namespace EatableBonusItems

} // namespace pitfold
