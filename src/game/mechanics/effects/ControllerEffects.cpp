/*
 * Lets one effect act on effect controllers or on further effects once a delay has passed. Two of
 * the effects build on DelayedEffect and settle in Start which controllers they mean, falling back
 * to the one that started them. The third keeps its own clock, because it has to go on ticking its
 * nested effects after the delay.
 */
#include "game/mechanics/effects/ControllerEffects.h"

#include "game/mechanics/EffectController.h"

namespace pitfold {

void Effect_StartEffectController::Describe(Fields& fields) {
    fields("_effectController", _effectController, Mark::Optional);
    fields("_Delay", _delay);
}

void Effect_StartEffectController::Start(Ref<EffectController> controller) {
    // Looks at the handle rather than at what it refers to: only a handle that was never set falls
    // back to the own controller. Act checks the reference itself once more after the delay.
    if (_effectController.Handle().IsEmpty()) _effectController = controller;
    DelayedEffect::Start(controller);
}

void Effect_StartEffectController::Act() {
    if (_effectController) _effectController->StartEffectController();
}

namespace {

/// Removes controllers (by default its own) after its delay.
class Effect_DestroyEffectController final : public DelayedEffect {
public:
    void Describe(Fields& fields) override {
        fields("Controllers", _controllers, Mark::ReadOnly);
        fields("_controllers", _controllers);
        fields("delay", _delay);
    }

    void Start(Ref<EffectController> controller) override {
        // The fallback stays in the list, so later starts find it filled.
        if (_controllers.empty()) _controllers.push_back(controller);
        DelayedEffect::Start(controller);
    }

private:
    void Act() override {
        for (Ref<EffectController> controller : _controllers)
            if (controller) controller->Remove();
    }

    std::vector<Ref<EffectController>> _controllers;
};

/// Starts effects of its own after a delay, and runs until they have finished. Stopping it leaves them as they are.
class Effect_DelayEffects final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_delay", _delay);
        fields("_effects", _effects);
    }
    // Start and Tick call the entries without a null check and rely on this.
    void OnValidate() override { std::erase(_effects, nullptr); }

    void Start(Ref<EffectController> controller) override {
        if (std::exchange(_isRunning, true)) return;
        _controller = controller;
        _currentDelay = 0;
        _hasStartedEffects = false;
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning) return false;
        if (_hasStartedEffects) {
            bool anyRunning = false;
            // The |= calls Tick on each effect even after one has reported that it is running; a
            // short-circuiting || would starve the rest.
            for (const auto& effect : _effects)
                anyRunning |= effect->Tick(deltaTime);
            if (!anyRunning) Stop();
        } else if ((_currentDelay += deltaTime) > _delay) {
            _hasStartedEffects = true;
            for (const auto& effect : _effects)
                effect->Start(_controller);
        }
        return _isRunning;
    }

private:
    float _delay = 0;
    std::vector<std::shared_ptr<IEffect>> _effects;

    Ref<EffectController> _controller;
    float _currentDelay = 0;
    bool _hasStartedEffects = false;
};

} // namespace

REGISTER_TYPE(Effect_DelayEffects);
REGISTER_TYPE(Effect_DestroyEffectController);
REGISTER_TYPE(Effect_StartEffectController);

} // namespace pitfold
