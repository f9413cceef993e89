#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// A button for testers that shows and hides a screen's hidden panel of tools. Outside development builds it
/// removes itself from sight, so players never meet it.
class DeveloperPanelToggle final : public Component {
public:
    void Describe(Fields& fields) override;
    void TogglePanel();

private:
    void OnCreate() override;

    Ref<Node> panel;
};

} // namespace pitfold
