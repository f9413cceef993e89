#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Camera;
class Indicator;
class Target;
enum class IndicatorType;

/// Points from the screen's edge at targets that are out of view, and marks those that are in it.
class OffScreenIndicator : public Component {
public:
    static inline Event<Ref<Target>, bool> TargetStateChanged;
    /// Where features put their own indicators.
    static inline Ref<Node> IndicatorRoot;

    void Describe(Fields& fields) override;
    /// Targets are heard of from now on.
    void Initalize();

private:
    void LateUpdate() override;
    void HandleTargetStateChanged(Ref<Target> target, bool active);
    void Draw(Target& target, const Camera& camera) const;
    /// The place on the arrows' frame round the clear part of the screen, and the angle in degrees, for a projected
    /// point.
    std::pair<Vec2, float> OnArrowFrame(Vec3 projected, const Rect& clear) const;
    static Ref<Indicator> TakeIndicator(Target& target, IndicatorType type);
    static void HideIndicator(Target& target);

    /// Both as fractions of half the clear part of the screen.
    Vec2 _screenCenterOffset;
    Vec2 _screenBoundOffset{0.9f};
    std::vector<Ref<Target>> _targets;
};

} // namespace pitfold
