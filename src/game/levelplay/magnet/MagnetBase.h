#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"
#include "game/levelcontent/items/Influencers.h"

namespace pitfold {

class AudioSource;
class Hole;
class ParticleSystem;
class SimpleScaleInfluencer;

/// What the two magnets share: a zone around the hole that catches the items that fit, and shrinks them a little for
/// as long as it holds them. A magnet is on while its node is active.
class MagnetBase : public Component, public ITriggerListener, public IItemInfluencer {
public:
    void Describe(Fields& fields) override;

    virtual void Initialize();
    /// `size` scales the zone.
    void SetActivated(bool isActivated, float size, bool playEffects);

    void RegisterItem(Ref<FallingItem> item) override;
    void UnregisterItem(Ref<FallingItem> item) override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

protected:
    /// An item this low is in the shaft.
    static constexpr float ShaftHeight = -1;

    virtual float DrawAttractionSpeed() const = 0;
    virtual void OnBombEntered(Ref<FallingItem> bomb) {}
    virtual void OnLeft(Ref<FallingItem> item) = 0;
    void OnDisable() override;

    Ref<Hole> _hole;
    /// In the order in which they were caught.
    std::vector<Ref<FallingItem>> _items;

private:
    void Update() override;
    void StopSound();

    Ref<ParticleSystem> _bonusMagnetParticles;
    Vec3 _baseScale{1};
    Ref<AudioSource> _magnetAudioSource;
    std::unordered_map<Ref<FallingItem>, std::shared_ptr<SimpleScaleInfluencer>> _scalers;
    /// Colliders of items that were woken on entering: waking makes them leave and enter again.
    std::unordered_set<Ref<Collider>> _ignoreExit;
};

} // namespace pitfold
