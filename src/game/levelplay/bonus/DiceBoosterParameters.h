#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// What a lucky-dice item gives.
class DiceBoosterParameters final : public Component {
public:
    void Describe(Fields& fields) override;

    float Time = 1;
    float Xp = 1;
};

} // namespace pitfold
