/*
 * Changes a node's scale, height or rotation over time. Some effects take a step in each Tick and
 * end at their goal, some go on until they are stopped, and the scale tweens hand the motion to a
 * tween sequence and only check whether it is still alive. The ice block can also take its melt
 * speed from extra item data through Apply. Some effects need a node from their data; where it is
 * optional, Start fills it in from the controller and keeps it.
 */
#include "game/mechanics/effects/TransformEffects.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/layout/ExtraItemDataUtils.h"
#include "game/levelcontent/layout/IExtraItemDataHandler.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/effects/PulseTimes.h"

namespace pitfold {

void ApproachEffect::Describe(Fields& fields) {
    fields("_target", _target, Mark::Optional);
    fields("_speed", _speed);
}

void ApproachEffect::Start(Ref<EffectController> controller) {
    // The default is the controller's own node, unlike the tweens below, which take the item's.
    if (!_target) _target = controller->GetNode();
    _isRunning = true;
}

bool ApproachEffect::Tick(float deltaTime) {
    // A target that is gone ends the effect just as arrival does.
    if (_isRunning && (!_target || Approach(*_target, _speed * deltaTime))) Stop();
    return _isRunning;
}

void Effect_ContinuousScaleTransform::Describe(Fields& fields) {
    ApproachEffect::Describe(fields);
    fields("_targetScale", _targetScale);
}

bool Effect_ContinuousScaleTransform::Approach(Node& target, float maxStep) const {
    target.SetLocalScale(Math::MoveTowards(target.LocalScale(), Vec3(_targetScale), maxStep));
    return Math::Approximately(target.LocalScale().y, _targetScale);
}

void Effect_MoveYPosition::Describe(Fields& fields) {
    ApproachEffect::Describe(fields);
    fields("_targetYPosition", _targetYPosition);
    fields("_useLocalSpace", _useLocalSpace);
}

bool Effect_MoveYPosition::Approach(Node& target, float maxStep) const {
    Vec3 position = _useLocalSpace ? target.LocalPosition() : target.Position();
    position.y = Math::MoveTowards(position.y, _targetYPosition, maxStep);
    _useLocalSpace ? target.SetLocalPosition(position) : target.SetPosition(position);
    // The exact comparison uses the value just computed; reading it back from the node could bring
    // in rounding from a change of space.
    return position.y == _targetYPosition;
}

namespace {

/// Pulses a node's scale, from 1, until it is stopped.
class Effect_ScalePulse final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_PulseScale", _pulseScale);
        _times.Describe(fields);
        fields("_TargetTransform", _target);
    }

    void Start(Ref<EffectController>) override {
        _isRunning = true;
        _timer = 0;
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning || !_target) return false;
        // With the default times a cycle lasts 3 seconds. At 1.75 the hold has ended 0.25 ago, so
        // the swell is 0.75 and a pulse scale of 1.2 gives 1.15.
        _timer = Math::Repeat(_timer + deltaTime, _times.Length());
        _target->SetLocalScale(Math::Lerp(Vec3(1), _pulseScale, _times.SwellAt(_timer)));
        return true;
    }

    void Stop() override {
        EffectBase::Stop();
        if (_target) _target->SetLocalScale(1);
    }

private:
    Vec3 _pulseScale{1.2f};
    PulseTimes _times;
    Ref<Node> _target;
    float _timer = 0;
};

/// Tweens a node (by default the item) to a scale; with a hold of 0 or more, a second tween to "targetScale" follows.
class Effect_ScaleTransform : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("Target", _target, Mark::Optional);
        fields("targetScale", _targetScale);
        fields("delay", _delay);
        fields("scaleDuration", _scaleInDuration, Mark::ReadOnly);
        fields("ScaleInDuration", _scaleInDuration);
        fields("stayScaledDuration", _stayScaledDuration);
        fields("ScaleOutDuration", _scaleOutDuration);
    }

    void Start(Ref<EffectController> controller) override {
        if (std::exchange(_isRunning, true)) return;
        if (!_target) _target = controller->Item()->GetNode();
        // Two tweens on one node would both write its scale, so earlier ones are ended first.
        Tween::Kill(_target);
        _tween = Tween::Sequence(_target).AppendInterval(_delay).Append(
            Tween::Scale(_target, FirstGoal(), _scaleInDuration));
        // With a hold of 1 and the default times the second tween runs from second 3 to second 5.
        // Its goal differs from the first only where a subclass overrides FirstGoal.
        if (_stayScaledDuration >= 0)
            _tween.AppendInterval(_stayScaledDuration).Append(Tween::Scale(_target, _targetScale, _scaleOutDuration));
    }

    bool Tick(float) override { return _isRunning = _isRunning && _tween; }

    void Stop() override {
        EffectBase::Stop();
        _tween.Kill();
    }

protected:
    // Called in Start after the target is settled, so an override may use _target.
    virtual float FirstGoal() const { return _targetScale; }

    Ref<Node> _target;
    float _targetScale = 2;

private:
    float _delay = 0;
    float _scaleInDuration = 2;
    float _stayScaledDuration = -1;
    float _scaleOutDuration = 2;
    Tween _tween;
};

/// Its first tween multiplies the node's largest scale.
class Effect_MultiplyScaleTransform final : public Effect_ScaleTransform {
    float FirstGoal() const override {
        const Vec3 scale = _target->LocalScale();
        // A node at (1, 2, 1.5) with a target scale of 2 goes to 4; a second tween then goes to 2
        // itself.
        return std::max({scale.x, scale.y, scale.z}) * _targetScale;
    }
};

class Effect_RotateTransform final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_RotationSpeed", _rotationSpeed);
        fields("_TargetTransform", _target);
    }

    void Start(Ref<EffectController>) override { _isRunning = true; }

    bool Tick(float deltaTime) override {
        if (!_target) Stop();
        // The floored modulo keeps each angle from 0 up to 360 in both directions: 370 becomes 10
        // and -10 becomes 350.
        if (_isRunning) _target->SetLocalEuler(glm::mod(_target->LocalEuler() + _rotationSpeed * deltaTime, 360.0f));
        return _isRunning;
    }

private:
    Vec3 _rotationSpeed;
    Ref<Node> _target;
};

struct IceBlockExtraData {
    void Describe(Fields& fields) { fields("MeltSpeed", MeltSpeed); }

    /// In scale a second.
    float MeltSpeed = 2.5f;
};

/// Melts a shell away.
class Effect_IceBlock final : public EffectBase, public IExtraItemDataHandler {
public:
    void Describe(Fields& fields) override {
        fields("IceBlockExtraData", _extraData);
        fields("_iceBlock", _iceBlock);
        fields("_resetIfStopped", _resetIfStopped);
    }

    void Start(Ref<EffectController>) override {
        // A shell that has melted once does not start again.
        _isRunning = !_melted;
        _scale = _startScale = _iceBlock->LocalScale().x;
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning || !_iceBlock) return false;
        _scale -= _extraData.MeltSpeed * deltaTime;
        _iceBlock->SetLocalScale(std::max(_scale, 0.0f));
        // The counted scale may fall below zero although the node's stops at 0, and only then is
        // the shell gone. From 1 at 2.5 a second this takes about 0.4 seconds.
        if (_scale >= 0) return true;
        if (const Ref<Collider> collider = _iceBlock->Get<Collider>()) collider->SetEnabled(false);
        _iceBlock->SetActive(false);
        _melted = true;
        return _isRunning = false;
    }

    void Stop() override {
        // Melting to the end clears the flag itself, so only a shell that was interrupted gets its
        // scale back here.
        if (std::exchange(_isRunning, false) && _resetIfStopped && _iceBlock) _iceBlock->SetLocalScale(_startScale);
    }

    void Apply(const Json& jObject) override {
        const auto read = ExtraItemDataUtils::Apply<IceBlockExtraData>(jObject);
        // Checked before anything is stored, so a refused value leaves the old speed in place. At
        // a speed of 0 or less the shell would never shrink away.
        if (read && read->MeltSpeed <= 0) throw std::out_of_range("An ice block's melt speed must be positive.");
        if (read) _extraData = *read;
    }
    Json Extract() const override { return ExtraItemDataUtils::Extract(_extraData); }

private:
    IceBlockExtraData _extraData;
    Ref<Node> _iceBlock;
    bool _resetIfStopped = false;

    float _scale = 1;
    float _startScale = 1;
    bool _melted = false;
};

} // namespace

REGISTER_TYPE(Effect_ContinuousScaleTransform);
REGISTER_TYPE(Effect_IceBlock);
REGISTER_TYPE(Effect_MoveYPosition);
REGISTER_TYPE(Effect_MultiplyScaleTransform);
REGISTER_TYPE(Effect_RotateTransform);
REGISTER_TYPE(Effect_ScalePulse);
REGISTER_TYPE(Effect_ScaleTransform);

} // namespace pitfold
