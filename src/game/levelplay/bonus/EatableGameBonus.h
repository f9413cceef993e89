#pragma once

#include "game/levelplay/bonus/GameBonus.h"

namespace pitfold {

/// A bonus that is chosen before a level, and acts once as it starts.
class EatableGameBonus : public GameBonus {
public:
    void Describe(Fields& fields) override;
    virtual void OnActivateBonus();

    /// The pause that the level's start leaves after it.
    float AnimationDuration = 0;
};

class EatableGameBonus_Chrono final : public EatableGameBonus {
public:
    std::string GetDescriptionTuto() const override;
    void OnActivateBonus() override;
};

class EatableGameBonus_Lightning final : public EatableGameBonus {
public:
    std::string GetDescriptionTuto() const override;
    void OnActivateBonus() override;
};

} // namespace pitfold
