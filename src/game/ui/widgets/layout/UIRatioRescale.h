#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class RectTransform;

enum class VerticalAnchor { Top, Center, Bottom, FullHeight };
ENUM_NAMES(VerticalAnchor, Top, Center, Bottom, FullHeight)
enum class HorizontalAnchor { Center, FullWidth };
ENUM_NAMES(HorizontalAnchor, Center, FullWidth)

/// Places a 9:16 design in a narrower window. The canvas has already scaled it to fit, so only its box changes.
class UIRatioRescale : public Component {
public:
    static constexpr float DEFAULT_RATIO = 9.0f / 16;

    void Describe(Fields& fields) override;
    virtual void Rescale();

private:
    void Start() override;

    Ref<RectTransform> _container;
    VerticalAnchor _verticalAnchor = VerticalAnchor::Center;
    HorizontalAnchor _horizontalAnchor = HorizontalAnchor::Center;
};

} // namespace pitfold
