/*
 * Changes the state of a falling item, its rigid body, its shadows or its compass mark. Several
 * effects share one timer: Start lets the subclass find its target, Tick counts down the delay and
 * then the duration, and Stop calls the same hook with false to undo the change, so a subclass
 * only says what on and off mean. The others act once, after the delay of DelayedEffect, or in
 * each Tick. An optional target left out of the data is taken from the controller at the first
 * Start and kept for later ones.
 */
#include "game/mechanics/effects/ItemStateEffects.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {
namespace {

/// Changes something after "delay" (at once if that is not positive), and changes it back "Duration" later.
class TimedSwitch : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields(DelayField(), _delay);
        fields("Duration", _duration);
    }

    void Start(Ref<EffectController> controller) override {
        // Starting again while it runs changes nothing: the timers go on, and Prepare cannot read
        // a state that the switch itself has made.
        if (std::exchange(_isRunning, true)) return;
        Prepare(*controller);
        _currentDelay = _delay;
        _currentTimer = _duration;
        if (_delay <= 0) Switch(true);
    }

    // The duration starts counting in the tick after the switch. With a delay of 1, a duration of
    // 2 and ticks of 0.5, the switch goes on in the second tick and back in the sixth. With no
    // duration the timer is already spent, so the next tick ends the effect.
    bool Tick(float deltaTime) override {
        if (!_isRunning) return false;
        if (_currentDelay > 0) {
            if ((_currentDelay -= deltaTime) <= 0) Switch(true);
        } else if ((_currentTimer -= deltaTime) <= 0) {
            Stop();
        }
        return _isRunning;
    }

    void Stop() override {
        // Clearing the flag first means that only one call can switch back, whether it comes from
        // Tick or from outside.
        if (std::exchange(_isRunning, false) && (_duration > 0 || AlwaysReverts())) Switch(false);
    }

protected:
    virtual void Prepare(const EffectController& controller) = 0;
    virtual void Switch(bool on) = 0;
    /// Otherwise the change is for good when there is no duration.
    virtual bool AlwaysReverts() const { return false; }
    virtual const char* DelayField() const { return "delay"; }

private:
    float _delay = -1;
    float _duration = -1;
    float _currentDelay = 0;
    float _currentTimer = 0;
};

/// On the item that content names, or else on the controller's.
class ItemSwitch : public TimedSwitch {
public:
    void Describe(Fields& fields) override {
        fields("Target", _target, Mark::Optional);
        TimedSwitch::Describe(fields);
    }

protected:
    virtual void SwitchItem(FallingItem& item, bool on) = 0;

private:
    void Prepare(const EffectController& controller) final {
        if (!_target) _target = controller.Item();
    }
    void Switch(bool on) final {
        // The item may be on its way out by the time a delay or duration ends, and then it is left
        // alone.
        if (_target && !_target->GetNode()->IsBeingDestroyed()) SwitchItem(*_target, on);
    }

    Ref<FallingItem> _target;
};

class Effect_DisablePhysics final : public ItemSwitch {
    void SwitchItem(FallingItem& item, bool on) override { item.SetItemPhysicActive(!on); }
};

class Effect_BlockPlayer final : public ItemSwitch {
    void SwitchItem(FallingItem& item, bool on) override {
        on ? item.SetItemBlockingPlayer() : item.SetItemToNormalState(true);
    }
};

class Effect_SetItemToNormalState final : public ItemSwitch {
    void SwitchItem(FallingItem& item, bool on) override {
        // Switching back does nothing here, so a duration only lengthens the time the effect
        // counts as running.
        if (on) item.SetItemToNormalState(true);
    }
};

class Effect_SetPhysics final : public ItemSwitch {
public:
    void Describe(Fields& fields) override {
        ItemSwitch::Describe(fields);
        fields("Enabled", _enabled);
    }

private:
    // Off gives the opposite of on: with _enabled false, physics goes off at the switch and on
    // again at the end.
    void SwitchItem(FallingItem& item, bool on) override { item.SetItemPhysicActive(on == _enabled); }
    // Even without a duration the state is put back, in the first tick after the switch or by an
    // earlier Stop.
    bool AlwaysReverts() const override { return true; }

    bool _enabled = true;
};

// Lays its own constraints on a body and puts back those that Prepare found, which it reads before
// Switch(true) overwrites them.
class Effect_ConstrainRigidbody final : public TimedSwitch {
public:
    void Describe(Fields& fields) override {
        fields("Target", _target, Mark::Optional);
        TimedSwitch::Describe(fields);
        fields("Constraints", _constraints);
    }

private:
    void Prepare(const EffectController& controller) override {
        if (!_target) _target = controller.Item()->Rigidbody();
        _cachedConstrains = _target->Constraints();
    }
    void Switch(bool on) override {
        if (_target) _target->SetConstraints(on ? _constraints : _cachedConstrains);
    }
    bool AlwaysReverts() const override { return true; }
    const char* DelayField() const override { return "Delay"; }

    Ref<Rigidbody> _target;
    Freeze _constraints = Freeze::Rotation;
    Freeze _cachedConstrains = Freeze::None;
};

/// Counts the item as swallowed where it stands.
class Effect_Collect final : public DelayedEffect {
public:
    void Describe(Fields& fields) override { fields("Delay", _delay); }

    void Start(Ref<EffectController> controller) override {
        _item = controller->Item();
        _delay > 0 ? DelayedEffect::Start(controller) : Act();
    }

private:
    void Act() override {
        // A delay can outlast the level, so the level is looked up only now and may be missing.
        if (const Ref<LevelManager> level = MechanicsWorld::RunningLevel(); level && _item)
            level->OnValidateItem(_item);
    }

    Ref<FallingItem> _item;
};

/// Points the compass at an item: for "Duration", or for good.
class Effect_EnableCompassForItem final : public DelayedEffect {
public:
    void Describe(Fields& fields) override {
        fields("Target", _target, Mark::Optional);
        // The inherited delay serves as the duration here: Act, which runs when it ends, takes the
        // item off the compass.
        fields("Duration", _delay);
        fields("_indicatorTemplate", _indicatorTemplate);
    }

    void Start(Ref<EffectController> controller) override {
        if (!_target) _target = controller->Item();
        const Ref<Indicator> indicator = _indicatorTemplate ? _indicatorTemplate.Instantiate() : nullptr;
        LevelManager::Instance()->AddItemToCompass(_target, indicator, true, true);
        if (_delay > 0) DelayedEffect::Start(controller);
    }

private:
    void Act() override {
        if (_target) LevelManager::Instance()->RemoveItemFromCompass(_target);
    }

    Ref<FallingItem> _target;
    Prefab<MissionIndicator> _indicatorTemplate;
};

/// Keeps a body's centre of mass where a moving part of it is.
class Effect_SyncCenterOfMassWithTransform final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_target", _target, Mark::Optional);
        fields("_syncTransform", _syncTransform);
        fields("_modifiers", _modifiers);
        fields("_duration", _duration);
    }

    void Start(Ref<EffectController> controller) override {
        if (std::exchange(_isRunning, true)) return;
        if (!_target) _target = controller->Item()->Rigidbody();
        _currentDuration = 0;
        // A tick of no length places the centre of mass at once and uses up none of the duration.
        Tick(0);
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning || !_target || !_syncTransform) return false;
        // Multiplied axis by axis: a part at (0, 2, 1) with modifiers (1, 0.5, 0) puts the centre
        // at (0, 1, 0).
        _target->SetCenterOfMass(_syncTransform->LocalPosition() * _modifiers);
        // Without a duration no time is added up, and the effect runs until it is stopped or loses
        // a node.
        if (_duration > 0 && (_currentDuration += deltaTime) >= _duration) Stop();
        return _isRunning;
    }

private:
    Ref<Rigidbody> _target;
    Ref<Node> _syncTransform;
    Vec3 _modifiers{1};
    float _duration = -1;
    float _currentDuration = 0;
};

// Sets both flags once at Start; nothing here puts the earlier shadows back.
class Effect_SetShadows final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_castShadows", _castShadows);
        fields("_receiveShadows", _receiveShadows);
    }
    void Start(Ref<EffectController> controller) override {
        controller->Item()->EnableShadows(_castShadows, _receiveShadows);
    }

private:
    bool _castShadows = false;
    bool _receiveShadows = false;
};

} // namespace

REGISTER_TYPE(Effect_BlockPlayer);
REGISTER_TYPE(Effect_Collect);
REGISTER_TYPE(Effect_ConstrainRigidbody);
REGISTER_TYPE(Effect_DisablePhysics);
REGISTER_TYPE(Effect_EnableCompassForItem);
REGISTER_TYPE(Effect_IncreaseTimer);
REGISTER_TYPE(Effect_SetItemToNormalState);
REGISTER_TYPE(Effect_SetPhysics);
REGISTER_TYPE(Effect_SetShadows);
REGISTER_TYPE(Effect_SyncCenterOfMassWithTransform);

} // namespace pitfold
