#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class GameMalus;

class MalusListParameters final : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<Prefab<GameMalus>> Malus;
};

/// The catalogue of maluses.
class MetaMalus final : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<GameMalus> GetMalusWithFallingItemId(std::string_view id) const;
    /// The malus that the level about to be played brings, if any.
    Ref<GameMalus> GetMalusToUnlock() const;
    /// Shows its popup once. `callback` runs when that closes, or at once.
    void CheckUnlockMalus(Action callback);

private:
    AssetRef<MalusListParameters> _parameters;
};

} // namespace pitfold
