#pragma once

#include "core/object/Lifespan.h"
#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// Shows the player's coins, less those that the home screen has yet to fly into its counter.
class UiCoinsCounterWidget final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Follows the coins from now until it is disabled.
    void Initialize();
    void SetCoins(int coins);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnCoinsChanged(int current, int delta) { SetCoins(current); }

    Ref<TextLabel> _coinsText;
    bool _initializeOnEnable = false;
    Lifespan _following;
};

} // namespace pitfold
