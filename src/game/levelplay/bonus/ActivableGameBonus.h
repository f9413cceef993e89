#pragma once

#include "game/levelplay/bonus/GameBonus.h"

namespace pitfold {

/// A booster that the player fires during a level. The kinds are in ActivableBoosters.cpp.
class ActivableGameBonus : public GameBonus {
public:
    void Describe(Fields& fields) override;

    /// A free use takes nothing from the inventory, and is not counted.
    virtual void OnActivateBonus(bool isFree);
    virtual void OnDeactivateBonus();

    /// In seconds.
    int Duration = 30;
    bool IsActivated = false;
    /// What is left of the effect, from 1 to 0.
    float Percent = 0;

protected:
    ActivableGameBonus() = default;

    /// Waits out `Duration` in time that is played, or until the level ends.
    Routine Cooldown();
};

} // namespace pitfold
