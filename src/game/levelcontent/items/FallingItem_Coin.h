#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// What an item of a break-time level is worth.
class FallingItem_Coin final : public Component {
public:
    void Describe(Fields& fields) override;

    int CoinValue = 1;
};

} // namespace pitfold
