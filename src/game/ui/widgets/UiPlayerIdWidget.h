#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Shows the player id, and copies it when tapped.
class UiPlayerIdWidget : public Component {
public:
    void Initialize(const std::string& initialText);
};

} // namespace pitfold
