#pragma once

#include "game/mechanics/IEffect.h"

namespace pitfold {

/// Runs for a time and does nothing else; a `SpawnZone` shows how far it is.
class Effect_IncreaseTimer final : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("_maxTime", _maxTime); }
    void Start(Ref<EffectController>) override { _currentTime = 0; }
    void Stop() override { _currentTime = 0; }
    bool Tick(float deltaTime) override { return (_currentTime += deltaTime) < _maxTime; }

    float Progress() const { return Math::InverseLerp(0, _maxTime, _currentTime); }

private:
    float _maxTime = 1;
    float _currentTime = 0;
};

} // namespace pitfold
