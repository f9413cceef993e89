#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Takes the item tag off a part, so that the hole no longer notices it.
class FallingItemDisable final : public Component {
private:
    void Start() override;
};

} // namespace pitfold
