#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/mechanics/effects/PulseTimes.h"

namespace pitfold {

class Sprite;
class SpriteRenderer;

/// Keeps changing the picture on its renderers: at a steady rate, or at the top of each pulse.
class RandomSpriteSwitcher final : public Component {
public:
    void Describe(Fields& fields) override;

    /// `speed` is in switches a second.
    void InitializeWithoutPulse(std::vector<AssetRef<Sprite>> sprites, float speed);
    void InitializeWithPulse(std::vector<AssetRef<Sprite>> sprites, PulseTimes times);

private:
    void Update() override;
    void Switch();

    std::vector<Ref<SpriteRenderer>> _spriteRenderers;
    Vec3 _pulseScale{1.2f};

    std::vector<AssetRef<Sprite>> _sprites;
    float _switchSpeed = 0;
    std::optional<PulseTimes> _pulse;
    float _timer = 0;
    int _currentIndex = -1;
    bool _willSwitch = true;
};

} // namespace pitfold
