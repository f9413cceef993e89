#pragma once

#include "core/data/Fields.h"

namespace pitfold {

class EffectController;

/// One thing that an item's mechanic does. Content names its class by "$type". It is shared, so that a spawn or an
/// influence that it began can finish after its item has been swallowed.
class IEffect : public Service, public Described {
public:
    virtual void Start(Ref<EffectController> controller) = 0;
    virtual void Stop() = 0;
    /// True while it is still running.
    virtual bool Tick(float deltaTime) = 0;
    /// Works out what follows from its settings; it runs whenever they have been read.
    virtual void OnValidate() {}

    void OnAfterRead() override { OnValidate(); }
};

/// An effect that runs for as long as its flag is up: by default not at all.
class EffectBase : public IEffect {
public:
    bool IsRunning() const { return _isRunning; }

    void Stop() override { _isRunning = false; }
    bool Tick(float deltaTime) override { return _isRunning; }

protected:
    bool _isRunning = false;
};

/// An effect that acts once, in the first frame by which its delay has passed.
class DelayedEffect : public EffectBase {
public:
    void Start(Ref<EffectController> controller) override {
        _isRunning = true;
        _currentDelay = 0;
    }

    bool Tick(float deltaTime) final {
        if (!_isRunning) return false;
        if ((_currentDelay += deltaTime) < _delay) return true;
        _isRunning = false;
        Act();
        return false;
    }

    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }

protected:
    virtual void Act() = 0;

    float _delay = 0;

private:
    float _currentDelay = 0;
};

} // namespace pitfold
