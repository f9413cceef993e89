#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Fades, greys or switches off the input of a whole subtree. Groups multiply.
class CanvasGroup final : public Component {
public:
    void Describe(Fields& fields) override;

    float Alpha = 1;
    /// When false, controls below still catch the pointer but do nothing.
    bool Interactable = true;
    /// When false, the pointer passes through.
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;
    bool Grey = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
};

} // namespace pitfold
