#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Points from the screen's edge at targets that are out of view.
class OffScreenIndicator : public Component {
public:
    void Initalize();
};

} // namespace pitfold
