/*
 * Counts time in Update and puts another random sprite on the renderers, in one of two modes that
 * the initialisers choose between. Without pulse times it switches every 1 / speed seconds; with
 * them the node also swells, and the switch comes once in each pulse, when the rise is over.
 */
#include "game/mechanics/components/RandomSpriteSwitcher.h"

#include "core/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

REGISTER_TYPE(RandomSpriteSwitcher);

void RandomSpriteSwitcher::Describe(Fields& fields) {
    fields("_spriteRenderers", _spriteRenderers);
    fields("_PulseScale", _pulseScale);
}

void RandomSpriteSwitcher::InitializeWithoutPulse(std::vector<AssetRef<Sprite>> sprites, float speed) {
    _sprites = std::move(sprites);
    _switchSpeed = speed;
    _pulse.reset();
    _timer = 0;
    _currentIndex = -1;
}

void RandomSpriteSwitcher::InitializeWithPulse(std::vector<AssetRef<Sprite>> sprites, PulseTimes times) {
    // Clears any earlier pulse along with the rest, so the new times have to be stored afterwards.
    InitializeWithoutPulse(std::move(sprites), 0);
    _pulse = times;
}

void RandomSpriteSwitcher::Update() {
    _timer += Time::Delta();
    if (_pulse) {
        if (_timer >= _pulse->Up && std::exchange(_willSwitch, false)) Switch();
        // Arms the next switch when a pulse has run out, which has to be noticed before the timer
        // wraps.
        _willSwitch |= _timer >= _pulse->Length();
        _timer = Math::Repeat(_timer, _pulse->Length());
        GetNode()->SetLocalScale(Math::Lerp(Vec3(1), _pulseScale, _pulse->SwellAt(_timer)));
    } else if (_timer * _switchSpeed >= 1) {
        _timer = 0;
        Switch();
    }
}

// Steps 1 to count - 1 places round the list: with four sprites, index 3 and a step of 2 give (3 +
// 2) % 4 = 1.
void RandomSpriteSwitcher::Switch() {
    const int count = int(_sprites.size());
    if (count == 0) return;
    // Any but the present one.
    _currentIndex = _currentIndex < 0 ? Random::Range(0, count) : (_currentIndex + Random::Range(1, count)) % count;
    for (Ref<SpriteRenderer> renderer : _spriteRenderers)
        renderer->SetSprite(_sprites[_currentIndex]);
}

} // namespace pitfold
