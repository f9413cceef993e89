#pragma once

#include "game/meta/template/LastSeenValue.h"
#include "game/meta/template/MetaFeatureState.h"

namespace pitfold {

/// The test feature's saved state: stars gathered in the current cycle, which each view shows from where it last saw
/// them.
class TestFeatureState final : public MetaFeatureState {
public:
    void Describe(Fields& fields) override;

    LastSeenInt Stars;
};

} // namespace pitfold
