/*
 * Keeps one trail emitter on each living particle of the base emitter. LateUpdate matches
 * particles to trails by serial: a new particle takes a trail from the pool, a known one has its
 * trail moved, and the trail of one that is gone goes back. When the base emitter starts or
 * finishes, all trails go back at once.
 */
#include "core/object/Pool.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiParticles.h"

namespace pitfold {

/// Gives each particle of an emitter a trail of its own.
class UIParticleTrail final : public Component {
public:
    void Describe(Fields& fields) override {
        fields("_baseParticle", _baseParticle);
        fields("_trailTemplate", _trailTemplate);
    }

private:
    void OnCreate() override {
        _trailPool = Pool<Ref<UiParticles>>({
            .Create = [this] { return _trailTemplate.Instantiate(GetNode()); },
            .OnTake = [](const Ref<UiParticles>& trail) { trail->SetActive(true); },
            .OnRelease = [](const Ref<UiParticles>& trail) { trail->SetActive(false); },
        });
        _baseParticle->Started.Subscribe(this, &UIParticleTrail::ReleaseTrails);
        _baseParticle->Finished.Subscribe(this, &UIParticleTrail::ReleaseTrails);
    }

    void ReleaseTrails() {
        // The map is emptied before the releases, so LateUpdate cannot release the same trails
        // again.
        for (const auto& [serial, trail] : std::exchange(_particlesReferences, {}))
            _trailPool.Release(trail);
    }

    void LateUpdate() override {
        std::set<uint64_t> living;
        for (const UiParticles::Particle& particle : _baseParticle->Particles()) {
            living.insert(particle.Serial);
            const auto [reference, isNew] = _particlesReferences.try_emplace(particle.Serial);
            Ref<UiParticles>& trail = reference->second;
            if (isNew) trail = _trailPool.Take();
            trail->GetNode()->SetPosition(
                _baseParticle->GetNode()->ToWorldPoint({_baseParticle->PositionOf(particle), 0}));
            // Played only once it is placed, or a reused trail would begin where it was last left.
            if (isNew) trail->Play();
        }
        // Takes come before returns: if serials 4 and 5 become 5 and 6, then 6 gets its trail
        // while 4 still holds one, so three are in use for a moment.
        std::erase_if(_particlesReferences, [&](const auto& reference) {
            if (living.contains(reference.first)) return false;
            _trailPool.Release(reference.second);
            return true;
        });
    }

    Ref<UiParticles> _baseParticle;
    Prefab<UiParticles> _trailTemplate;
    /// By the serial of the particle that each follows.
    std::map<uint64_t, Ref<UiParticles>> _particlesReferences;
    Pool<Ref<UiParticles>> _trailPool;
};
REGISTER_TYPE(UIParticleTrail);

} // namespace pitfold
