#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// Turns steadily about an axis of its own.
class Rotate final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("speed", _speed);
        fields("eulerAngles", _axis);
    }

private:
    void Update() override {
        if (_axis != Vec3())
            GetNode()->SetLocalRotation(GetNode()->LocalRotation() * Math::AngleAxis(_speed * Time::Delta(), _axis));
    }

    float _speed = 0;
    Vec3 _axis;
};
REGISTER_TYPE(Rotate);

/// Grows from nothing each time that it is enabled.
class UITweenScaleOnEnable final : public Component {
    static constexpr float GrowSeconds = 0.3f;

    void OnEnable() override {
        Tween::Kill(GetNode());
        GetNode()->SetLocalScale(0);
        Tween::Scale(GetNode(), 1.0f, GrowSeconds).Ease(Ease::OutSine);
    }

    void OnDisable() override { Tween::Kill(GetNode()); }
};
REGISTER_TYPE(UITweenScaleOnEnable);

} // namespace pitfold
