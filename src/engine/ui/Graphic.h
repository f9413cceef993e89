#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldDrawing.h"

namespace pitfold {

class Painter;

/// Something drawn in a rect. Parents are drawn before their children, and earlier siblings before later ones.
class Graphic : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<RectTransform> GetRect() const;

    /// Multiplies what is drawn; "color" in content.
    Color Tint;
    /// Whether it stops the pointer; "blocks" in content. Controls catch the pointer without this.
    bool RaycastTarget = false;
    bool Grey = false;
    /// For a graphic with no canvas above it.
    WorldDrawing InWorld;

    /// Draws in the node's local space.
    virtual void Paint(Painter& painter) = 0;
    /// What is wrong with it, for `UiInspector`; empty when nothing is.
    virtual std::string Problem() { return {}; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnParentChanged() override;

    mutable Ref<RectTransform> _rect;
};

} // namespace pitfold
