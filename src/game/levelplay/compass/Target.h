#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Indicator;

/// Has `OffScreenIndicator` point at its node for as long as it is enabled.
class Target final : public Component {
public:
    void Describe(Fields& fields) override;
    float GetDistanceFromCamera(Vec3 cameraPosition) const;

    Color TargetColor;
    bool NeedBoxIndicator = true;
    bool NeedArrowIndicator = true;
    bool NeedDistanceText = true;
    /// A custom one stays; a pooled one changes as the target comes into view and leaves it.
    Ref<Indicator> indicator;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pitfold
