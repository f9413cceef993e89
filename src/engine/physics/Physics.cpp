/*
 * Changes the settings of the shared `Simulation` and answers questions about what lies where.
 * Overlap and ray queries first bring the simulation up to date through `Synced`, then take the
 * parts roughly in reach and keep those that pass an exact test. `ComputePenetration` works from
 * the nodes instead. Bullet's heap use is counted by the allocator functions set here.
 */
#include "engine/physics/Physics.h"

#include <atomic>
#include <malloc.h>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/simulation/Simulation.h"

namespace pitfold::Physics {
namespace {

using physics::Geometry;
using physics::Part;
using physics::Pose;
using physics::Simulation;

// Stands in for an infinite distance, which is the default, so that a ray has a finite end to
// search up to.
constexpr float LongestRay = 1e5f;

/// What Bullet has taken from the heap and not given back; its threads allocate too.
std::atomic<int64_t> bulletBytes{0};

void* CountedAllocate(size_t size) {
    void* block = std::malloc(size);
    // Counts what the block really holds, not what was asked for: `CountedFree` is given no size
    // and can only ask the heap, so both must ask the same way to balance.
    if (block) bulletBytes += int64_t(malloc_usable_size(block));
    return block;
}

void CountedFree(void* block) {
    // The size has to be read before the block is freed.
    if (block) bulletBytes -= int64_t(malloc_usable_size(block));
    std::free(block);
}

/// Before anything of Bullet's exists. Bullet's own allocator is plain malloc and free, so a block that it took
/// before this was set may still be given back through it.
[[maybe_unused]] const bool counted = (btAlignedAllocSetCustom(CountedAllocate, CountedFree), true);

// Guards the indexing of `LayerMatrix` and the shifts by a layer number.
bool IsLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

Simulation& Synced() {
    Simulation& simulation = Simulation::Get();
    simulation.Sync();
    return simulation;
}

std::vector<Ref<Collider>> Overlap(const Geometry& probe, const Pose& pose, LayerMask layers, QueryTriggers triggers) {
    std::vector<Ref<Collider>> found;
    // A pose that is not finite finds nothing, and never reaches the search.
    if (!Math::IsFinite(pose.Position) || !Math::IsFinite(pose.Rotation)) return found;
    btTransform frame = pose.Transform();
    for (const Part* part : Synced().PartsNear(probe.BoundsAt(frame), layers, triggers))
        if (probe.Overlaps(frame, part->Shape, part->Frame())) found.emplace_back(part->Source);
    return found;
}

} // namespace

Vec3 Gravity() {
    return Simulation::Get().Gravity;
}

void SetGravity(Vec3 gravity) {
    if (Math::IsFinite(gravity)) Simulation::Get().Gravity = gravity;
}

void SetSolverIterations(int iterations) {
    constexpr int MostIterations = 255;
    Simulation::Get().World().getSolverInfo().m_numIterations = Math::Clamp(iterations, 1, MostIterations);
}

void SetSleepThreshold(float threshold) {
    // The energy per unit of mass is half the square of the speed, so a threshold of 0.005 gives a
    // speed of 0.1. Zero or less gives a speed of 0.
    Simulation::Get().SleepSpeed = threshold > 0 ? std::sqrt(2 * threshold) : 0;
}

void SetLayersCollide(int layerA, int layerB, bool collide) {
    if (!IsLayer(layerA) || !IsLayer(layerB) || LayersCollide(layerA, layerB) == collide) return;
    Simulation& simulation = Simulation::Get();
    // The return above leaves only pairs that differ from what is wanted, so flipping the bit sets
    // or clears it as asked. Both rows are flipped to keep the matrix symmetric; on the diagonal
    // they are one bit, and a second flip would undo the first.
    simulation.LayerMatrix[layerA].Bits ^= 1u << layerB;
    if (layerA != layerB) simulation.LayerMatrix[layerB].Bits ^= 1u << layerA;
    simulation.LayerMatrixChanged();
}

void SetLayersCollide(std::string_view layerA, std::string_view layerB, bool collide) {
    int first = Layers::Index(layerA);
    SetLayersCollide(first, Layers::Index(layerB), collide);
}

void SetLayerCollisions(int layer, LayerMask others) {
    // Going pair by pair also updates the rows of the other layers, and leaves pairs that are
    // already right untouched.
    for (int other = 0; other < Layers::Count; ++other)
        SetLayersCollide(layer, other, others.Contains(other));
}

bool LayersCollide(int layerA, int layerB) {
    return IsLayer(layerA) && IsLayer(layerB) && Simulation::Get().LayerMatrix[layerA].Contains(layerB);
}

void IgnoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore) {
    // Synced before the parts are looked up. What is then ignored is between their holders, so it
    // covers the other colliders of both bodies too. If either collider has no part, nothing
    // happens.
    Synced();
    Part* first = Simulation::PartOf(*a);
    Part* second = Simulation::PartOf(*b);
    if (first && second) first->Holder->IgnoreCollision(*second->Holder, ignore);
}

std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask layers,
                                      QueryTriggers triggers) {
    Geometry probe;
    // `AddBox` takes full sizes, hence the doubling.
    probe.AddBox(glm::abs(halfExtents) * 2.0f);
    return Overlap(probe, {center, rotation}, layers, triggers);
}

std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers, QueryTriggers triggers) {
    // With both ends in one place the capsule's height is twice its radius, which is a sphere.
    return OverlapCapsule(center, center, radius, layers, triggers);
}

std::vector<Ref<Collider>> OverlapCapsule(Vec3 from, Vec3 to, float radius, LayerMask layers, QueryTriggers triggers) {
    Geometry probe;
    // The height runs from end to end, caps included: points 3 apart with a radius of 0.5 give 4.
    // The capsule is built along Z and turned by the pose to lie between the points.
    probe.AddCapsule(radius, glm::distance(from, to) + 2 * radius, ColliderAxis::Z);
    return Overlap(probe, {(from + to) / 2.0f, Math::LookRotation(to - from)}, layers, triggers);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers, QueryTriggers triggers) {
    // The hits come sorted, so the first is the nearest; every candidate is still tested.
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layers, triggers);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layers, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    Ray unit{ray.Origin, Math::Normalized(ray.Direction)};
    float length = Math::Clamp(maxDistance, 0, LongestRay);
    // Drops rays that are not finite and those that go nowhere: a length of 0, or one so short
    // beside a far origin that rounding loses it.
    if (!Math::IsFinite(unit.At(length)) || unit.At(length) == unit.Origin) return hits;
    for (const Part* part : Synced().PartsAlong(unit.Origin, unit.At(length), layers, triggers)) {
        std::optional<RaycastHit> hit = part->Shape.Raycast(part->Frame(), unit, length);
        if (!hit) continue;
        hit->Other = part->Source;
        // Inserted in order of distance, behind any equal ones: hits at 5, 2 and 5 end as 2, 5, 5,
        // with the first 5 still ahead.
        hits.insert(std::ranges::upper_bound(hits, hit->Distance, {}, &RaycastHit::Distance), *hit);
    }
    return hits;
}

std::optional<Penetration> ComputePenetration(Ref<Collider> a, Ref<Collider> b) {
    // Both shapes are built afresh from the fields and nodes, so neither collider needs a part and
    // no sync is needed.
    return Geometry(*a).Penetrates(Pose::Of(*a->GetNode()).Transform(), Geometry(*b),
                                   Pose::Of(*b->GetNode()).Transform());
}

Statistics Stats() {
    return Simulation::Get().Stats();
}

int64_t HeapBytes() {
    // A block taken before the counting began but freed after it is only subtracted, which can
    // push the sum below zero.
    return std::max<int64_t>(bulletBytes, 0);
}

} // namespace pitfold::Physics
