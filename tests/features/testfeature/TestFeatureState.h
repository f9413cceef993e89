#pragma once

#include "game/meta/template/LastSeenValue.h"
#include "game/meta/template/MetaFeatureState.h"

namespace pitfold {

/// The test feature's saved state: stars gathered in the current cycle, which each view shows from where it last saw
/// them, and the flowers swallowed in its levels.
class TestFeatureState : public MetaFeatureState {
public:
    void Describe(Fields& fields) override;

    LastSeenInt Stars;
    int Flowers = 0;
    /// Those of the last level, which the badge sees fly in at home.
    int FlowersDuringLevel = 0;
};

/// A second copy of the feature, under another id, needs a file of its own.
class SecondTestFeatureState final : public TestFeatureState {};

} // namespace pitfold
