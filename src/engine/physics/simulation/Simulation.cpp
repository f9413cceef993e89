/*
 * Runs the physics step from the frame loop and keeps the actors that stand for bodies and loose
 * colliders. Colliders wait in a list of arrivals until Sync attaches them to the nearest body
 * above, or to an actor of their own. Actors that changed or move are kept in two further lists,
 * and each actor knows its places in them. Step syncs, moves the bodies, detects contacts and
 * triggers, and tells listeners only at the end.
 */
#include "engine/physics/simulation/Simulation.h"

#include "engine/scene/FrameLoop.h"

namespace pitfold::physics {
namespace {

/// Not a smart pointer: a process that ends without a shutdown must not tear it down under the scene.
Simulation* instance = nullptr;

const FrameHook stepHook(FramePhase::Physics, [] {
    if (instance) instance->Step(Time::FixedDelta());
});
const FrameHook interpolationHook(FramePhase::Interpolation, [] {
    if (instance) instance->Interpolate(Time::FixedStepFraction());
});
const FrameHook shutdownHook(FramePhase::Shutdown, [] { delete std::exchange(instance, nullptr); });

std::vector<Part*> PartsOf(const std::vector<btBroadphaseProxy*>& proxies, LayerMask layers, QueryTriggers triggers) {
    std::vector<Part*> parts;
    for (const btBroadphaseProxy* proxy : proxies)
        for (const auto& part : Actor::Of(*proxy).Parts())
            if (layers.Contains(part->Layer) && (!part->IsTrigger || triggers == QueryTriggers::Include))
                parts.push_back(part.get());
    return parts;
}

} // namespace

Simulation& Simulation::Get() {
    if (!instance) instance = new Simulation();
    return *instance;
}

Simulation::Simulation() {
    LayerMatrix.fill(LayerMask::All());
}

void Simulation::Add(Rigidbody& body) {
    // Set first, so that BodyAbove finds the new actor when the colliders below are rehomed. Those
    // under a nearer body stay there.
    body._actor = &CreateActor(*body.GetNode(), &body);
    for (Ref<Collider> collider : body.GetAllInChildren<Collider>())
        Rehome(*collider);
}

void Simulation::Remove(Rigidbody& body) {
    // Cleared before the loop: BodyAbove then no longer finds this body, so each Rehome takes its
    // part away. Otherwise Rehome would return early and the loop would never end.
    Actor& actor = *std::exchange(body._actor, nullptr);
    while (!actor.Parts().empty())
        Rehome(*actor.Parts().front()->Source);
    DestroyActor(actor);
}

void Simulation::Remove(Collider& collider) {
    Part* part = std::exchange(collider._part, nullptr);
    if (!part) return;
    Actor& actor = *part->Holder;
    _triggers.Remove(*part);
    actor.RemovePart(*part);
    if (!actor.Settings()) DestroyActor(actor);
}

void Simulation::Rehome(Collider& collider) {
    if (!collider._part) return;
    Actor* holder = collider._part->Holder;
    // A holder without settings counts as no body, so a loose collider that still has no body
    // above it keeps its actor.
    if (BodyAbove(collider) == (holder->Settings() ? holder : nullptr)) return holder->NodeMoved();
    Remove(collider);
    Add(collider);
}

Actor* Simulation::BodyAbove(const Collider& collider) {
    for (Ref<Node> node = collider.GetNode(); node; node = node->Parent())
        if (Actor* actor = ActorOf(node->Get<Rigidbody>())) return actor;
    return nullptr;
}

Actor& Simulation::CreateActor(Node& node, Rigidbody* settings) {
    Actor& actor = *_actors.emplace_back(std::make_unique<Actor>(*this, node, settings));
    actor.IndexInAll = _actors.size() - 1;
    return actor;
}

void Simulation::DestroyActor(Actor& actor) {
    _joints.Loosen(actor);
    _collisions.Forget(actor);
    // Slots are blanked, not erased, so that the places other actors remember stay right.
    if (actor.IndexInStale) _stale[*actor.IndexInStale] = nullptr;
    if (actor.IndexInMoving) _moving[*actor.IndexInMoving] = nullptr;
    // The last actor fills the gap: with five actors, destroying number 1 gives number 4 that
    // place, and the pop then frees the destroyed one.
    _actors.back()->IndexInAll = actor.IndexInAll;
    std::swap(_actors[actor.IndexInAll], _actors.back());
    _actors.pop_back();
}

void Simulation::AttachArrivals() {
    for (Ref<Collider> collider : std::exchange(_arriving, {})) {
        // Skips a collider that is gone, was disabled while it waited, or is listed twice and
        // already has its part.
        if (!collider || !collider->IsActiveAndEnabled() || collider->_part) continue;
        Actor* actor = BodyAbove(*collider);
        if (!actor) actor = &CreateActor(*collider->GetNode(), nullptr);
        Part& part = actor->AddPart(*collider, ++_lastPartSerial);
        collider->_part = &part;
        part.IsTrigger = collider->IsTrigger();
        part.IsTrigger ? _triggers.Add(part) : _collisions.Watch(*actor);
    }
}

void Simulation::ListAsStale(Actor& actor) {
    if (actor.IndexInStale) return;
    actor.IndexInStale = _stale.size();
    _stale.push_back(&actor);
}

void Simulation::ListAsMoving(Actor& actor) {
    if (actor.IndexInMoving) return;
    actor.IndexInMoving = _moving.size();
    _moving.push_back(&actor);
}

void Simulation::LayerMatrixChanged() {
    for (const auto& actor : _actors)
        actor->MarkStale();
}

void Simulation::Sync() {
    AttachArrivals();
    for (Actor* actor : std::exchange(_stale, {})) {
        if (!actor) continue;
        // Reset before the sync, so that an actor that goes stale again during it gets onto the
        // new list.
        actor->IndexInStale.reset();
        actor->Sync();
    }
}

void Simulation::Sync(Actor& actor) {
    // This is asked for all the time, and there is seldom anything to attach.
    if (!_arriving.empty()) AttachArrivals();
    actor.Sync();
}

void Simulation::TidyMovingList() {
    // Blank slots go too, as the loops of Step use the actors unchecked. With [A, null, B, C] and
    // B parked, C moves from place 3 to 1.
    std::erase_if(_moving, [](Actor* actor) {
        if (!actor) return true;
        if (!actor->CanBeParked()) return false;
        actor->Park();
        actor->IndexInMoving.reset();
        return true;
    });
    for (size_t i = 0; i < _moving.size(); ++i)
        _moving[i]->IndexInMoving = i;
}

/// Kinematic bodies go first, so that whatever they and last step's movers disturb is awake in time for this step.
void Simulation::PrepareBodies(float seconds) {
    for (Actor* actor : _moving)
        if (!actor->IsDynamic()) actor->BeforeStep(seconds);
    Pairs().calculateOverlappingPairs(_world.getDispatcher());
    _joints.WakePartners();
    ContactsDue = true;
    Sync();
    ContactsDue = false;
    for (Actor* actor : _moving)
        if (actor->IsDynamic()) actor->BeforeStep(seconds);
}

void Simulation::Step(float seconds) {
    // Only for the statistics; virtual time would stand still here.
    auto start = std::chrono::steady_clock::now();

    Sync();
    _joints.Tighten();
    TidyMovingList();
    PrepareBodies(seconds);
    _world.Step(_moving, seconds);
    for (Actor* actor : _moving)
        actor->AfterStep(seconds);
    ++_stepCount;
    _collisions.Detect(*_world.getDispatcher());
    Sync();
    _triggers.Detect(*this);

    // Taken before the listeners run, so their time is not counted. They come last, so that what
    // they add or destroy does not disturb the loops above.
    _lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    _triggers.Notify();
    _collisions.Notify();
}

void Simulation::Interpolate(float fraction) {
    // By index, since catching up with a moved node may add to the list.
    for (size_t i = 0; i < _moving.size(); ++i)
        if (_moving[i]) _moving[i]->Interpolate(fraction);
}

// An actor is found by its broadphase box, and all its parts that pass the filters are returned,
// so a part may itself lie outside the area.
std::vector<Part*> Simulation::PartsNear(const Bounds& area, LayerMask layers, QueryTriggers triggers) {
    return PartsOf(Pairs().Touching(ToBullet(area.Min()), ToBullet(area.Max())), layers, triggers);
}

std::vector<Part*> Simulation::PartsAlong(Vec3 from, Vec3 to, LayerMask layers, QueryTriggers triggers) {
    return PartsOf(Pairs().Along(ToBullet(from), ToBullet(to)), layers, triggers);
}

} // namespace pitfold::physics
