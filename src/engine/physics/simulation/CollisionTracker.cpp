/*
 * Finds out which bodies a watched actor has begun to touch, by comparing its contacts in this
 * step with those of the step before. `Detect` walks the dispatcher's manifolds and queues notices
 * through `Touch`; `Notify` later empties the queue, so no listener runs during that walk.
 */
#include "engine/physics/simulation/CollisionTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace pitfold::physics {

void CollisionTracker::Watch(Actor& actor) {
    std::vector<Ref<ICollisionListener>> listeners = actor.GetNode().GetAll<ICollisionListener>();
    // Watching again replaces only the listeners: the touch lists stay, so a lasting contact is
    // not announced anew.
    if (!listeners.empty()) _watched[&actor].listeners = std::move(listeners);
}

void CollisionTracker::Detect(btDispatcher& dispatcher) {
    if (_watched.empty()) return;
    std::vector<const Actor*> touchingBefore = std::exchange(_touching, {});
    // An actor may have been forgotten since, so its pointer is only looked up here, not followed.
    for (const Actor* actor : touchingBefore)
        if (auto found = _watched.find(actor); found != _watched.end())
            found->second.touchedBefore = std::exchange(found->second.touching, {});

    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) continue;
        const btManifoldPoint& contact = manifold.getContactPoint(0);
        const Actor& first = Actor::Of(*manifold.getBody0());
        const Actor& second = Actor::Of(*manifold.getBody1());
        Vec3 point = FromBullet(contact.m_positionWorldOnB);
        Vec3 normal = FromBullet(contact.m_normalWorldOnB);
        Touch(first, second, contact.m_index1, point, normal);
        // Bullet's normal points from the second body to the first, so each side gets it pointing
        // towards itself.
        Touch(second, first, contact.m_index0, point, -normal);
    }

    for (const Actor* actor : touchingBefore)
        if (auto found = _watched.find(actor); found != _watched.end()) found->second.touchedBefore.clear();
}

void CollisionTracker::Touch(const Actor& own, const Actor& other, int otherPiece, Vec3 point, Vec3 normal) {
    auto found = _watched.find(&own);
    if (found == _watched.end()) return;
    Watched& watched = found->second;
    ObjectId otherId = other.GetNode().Handle();
    if (std::ranges::count(watched.touching, otherId) > 0) return;
    if (watched.touching.empty()) _touching.push_back(&own);
    // Noted before the return below, or a lasting contact would count as new every other step.
    watched.touching.push_back(otherId);
    if (std::ranges::count(watched.touchedBefore, otherId) > 0) return;

    Vec3 relativeVelocity = other.VelocityBeforeStep() - own.VelocityBeforeStep();
    for (const auto& listener : watched.listeners)
        _notices.emplace_back(listener, Collision{other.ColliderOfPiece(otherPiece), point, normal, relativeVelocity});
}

void CollisionTracker::Notify() {
    // The queue is emptied first, so a listener may cause new notices without disturbing this
    // loop.
    for (const auto& [listener, collision] : std::exchange(_notices, {}))
        if (listener && collision.Other)
            Log::Guarded([&] { listener->OnCollisionEnter(collision); }, "in a collision's listener");
}

} // namespace pitfold::physics
