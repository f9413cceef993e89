#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Rigidbody;

/// Pulls the bodies of its targets to its centre, and destroys those that get there.
class VortexEffect final : public Component, public ITriggerListener {
public:
    /// How long a body takes to the centre, from rest.
    struct TravelTimeModule {
        float constant = 1;
        bool useRandom = false;
        float randomMin = 0.5f;
        float randomMax = 1.5f;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void OnTriggerEnter(Ref<Collider> other) override;

    TravelTimeModule travelTime;
    float radius = 5000;
    Vec3 colliderSize{100};
    /// Bodies further out are dragged back towards this distance.
    float maxDistance = 6000;
    /// In degrees a second.
    float rotationX = 0;
    float rotationY = 0;
    float rotationZ = 0;
    std::vector<Ref<Node>> targetObjects;

private:
    void Start() override;
    void FixedUpdate() override;
    void Pull(Rigidbody& body) const;
};

} // namespace pitfold
