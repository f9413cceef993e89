/*
 * Starts all the bursts in one go but gives each a random delay from 0.5 to 1.5, so that they go
 * off apart.
 */
#include "game/ui/widgets/effects/Fireworks.h"

#include "core/math/Random.h"
#include "engine/ui/UiParticles.h"

namespace pitfold {

REGISTER_TYPE(Fireworks);

void Fireworks::Describe(Fields& fields) {
    fields("_container", _container, Mark::Optional);
    fields("_particles", _particles);
}

void Fireworks::Show() {
    constexpr float ShortestDelay = 0.5f;
    constexpr float LongestDelay = 1.5f;
    if (_container) _container->SetActive(true);
    for (const Ref<UiParticles>& burst : _particles) {
        // Set before Play and drawn anew at each Show, so the order of the bursts varies.
        burst->Delay = Random::Range(ShortestDelay, LongestDelay);
        burst->SetActive(true);
        burst->Play();
    }
}

void Fireworks::Hide() {
    if (_container) _container->SetActive(false);
}

} // namespace pitfold
