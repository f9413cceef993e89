#pragma once

#include "engine/scene/Component.h"
#include "game/mechanics/ICondition.h"
#include "game/mechanics/IEffect.h"

namespace pitfold {

class FallingItem;

enum class EffectControllerState { Deactivated, CheckingCondition, ExecutingEffects, Finishing };
enum class EffectsFinishedPolicy { Nothing, StartController, Destroy };
ENUM_NAMES(EffectsFinishedPolicy, Nothing, StartController, Destroy)
enum class TerminationPolicy { HardStop, GracePeriod };
ENUM_NAMES(TerminationPolicy, HardStop, GracePeriod)

/// Runs one mechanic of an item: its conditions say when, and its effects do the work. The start condition starts the
/// effects, the stop condition stops them, and the termination condition removes the controller.
class EffectController : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<std::shared_ptr<IEffect>>& Effects() const { return _effects; }
    /// Null when out of range.
    std::shared_ptr<IEffect> GetEffect(int index) const;
    template <class T>
    std::vector<std::shared_ptr<T>> EffectsOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& effect : _effects)
            if (auto match = std::dynamic_pointer_cast<T>(effect)) found.push_back(std::move(match));
        return found;
    }
    /// Null when there is none.
    template <class T>
    std::shared_ptr<T> FirstEffect() const {
        const auto found = EffectsOf<T>();
        return found.empty() ? nullptr : found.front();
    }

    /// Other effects pick controllers by a word in this.
    const std::string& Description() const { return _description; }
    Ref<ICondition> StartCondition() const { return _startCondition.get(); }
    Ref<ICondition> StopCondition() const { return _stopCondition.get(); }
    Ref<ICondition> TerminationCondition() const { return _terminationCondition.get(); }
    EffectControllerState State() const { return _state; }
    /// A stop is waiting for its grace period.
    bool WillStop() const { return _willStop; }
    bool IsEffectControllerActive() const { return _startCondition && _startCondition->IsChecking(); }

    /// The one that it was given, or else the one on its node.
    Ref<FallingItem> Item() const;
    void SetItem(Ref<FallingItem> item) { _item = item; }

    /// Begins waiting for the start condition.
    void StartEffectController();
    /// Starts the effects, as the start condition would.
    void StartEffect();

    Event<> EffectFinished;

protected:
    virtual void RegisterConditions();
    virtual void StopEffectController();

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override { CleanUp(); }

    void ActivateStartingConditions();
    void OnStartTriggered(bool value);
    void OnStopTriggered(bool value);
    void DestroySelf(bool value);
    void CleanUp();
    void Tick(float deltaTime);
    void EvaluateEffectsFinishedPolicy();
    void ExecuteEffectStoppedPolicy();
    void Restart();
    void SetState(EffectControllerState state);
    void StartStopwatch() { _stopwatchStart = Time::Foreground(); }
    bool HasElapsed(float seconds) const { return Time::Foreground() - _stopwatchStart >= seconds; }

    bool _activeAtStart = true;
    bool _startAtLoad = false;
    std::shared_ptr<ICondition> _startCondition;
    std::shared_ptr<ICondition> _stopCondition;
    std::shared_ptr<ICondition> _terminationCondition;
    std::vector<std::shared_ptr<IEffect>> _effects;
    std::string _description;
    EffectsFinishedPolicy _effectsFinishedPolicy = EffectsFinishedPolicy::Nothing;
    TerminationPolicy _terminationPolicy = TerminationPolicy::HardStop;
    float _graceSeconds = 0.1f;
    float _restartDelay = 0;
    Ref<EffectController> _restartController;
    bool _effectFinishedPolicyOnStop = false;

    EffectControllerState _state = EffectControllerState::Deactivated;
    bool _willStop = false;
    bool _isRemovalPending = false;
    bool _isCleanedUp = false;
    Ref<FallingItem> _item;
    double _stopwatchStart = 0;
};

} // namespace pitfold
