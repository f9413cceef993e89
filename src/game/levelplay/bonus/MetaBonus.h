#pragma once

#include "engine/scene/Template.h"
#include "game/levelplay/bonus/GameBonus.h"

namespace pitfold {

class ActivableGameBonus;
class EatableGameBonus;

class BonusListParameters final : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<Prefab<ActivableGameBonus>> ActivableBonus;
    std::vector<Prefab<pitfold::EatableGameBonus>> EatableGameBonus;
};

/// The catalogue of boosters. What it hands out are templates, to read or to `Instantiate`.
class MetaBonus final : public Component {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<pitfold::ActivableGameBonus>> ActivableGameBonus() const;
    std::vector<Ref<pitfold::EatableGameBonus>> EatableGameBonus() const;
    std::vector<Ref<GameBonus>> AllBonuses() const;
    Ref<GameBonus> GetBonusById(std::string_view id) const;

    /// The bonus of that type that the level about to be played brings, if any.
    Ref<GameBonus> GetBonusToUnlock(GameBonus::TYPE type) const;
    bool HasBonusToUnlock(GameBonus::TYPE type) const { return bool(GetBonusToUnlock(type)); }
    /// Shows its popup once. `callback` runs when that closes, or at once.
    void CheckUnlockBonus(GameBonus::TYPE type, Action callback);

private:
    const BonusListParameters& ListInUse() const;

    AssetRef<BonusListParameters> _parameters;
};

} // namespace pitfold
