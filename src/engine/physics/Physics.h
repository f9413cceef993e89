#pragma once

#include "engine/physics/Contacts.h"
#include "engine/scene/Layer.h"

namespace pitfold {

class Collider;

struct RaycastHit {
    Ref<Collider> Other;
    Vec3 Point;
    Vec3 Normal;
    float Distance = 0;
};

/// Moving the first collider by `Direction * Depth` parts the two.
struct Penetration {
    Vec3 Direction;
    float Depth = 0;
};

enum class QueryTriggers { Include, Ignore };

/// The settings of the simulation, and questions about what is where. It steps every `Time::FixedDelta`.
namespace Physics {

Vec3 Gravity();
void SetGravity(Vec3 gravity);
void SetSolverIterations(int iterations);
/// The energy of motion per unit of mass below which a body falls asleep.
void SetSleepThreshold(float threshold);

/// At first every layer collides with every other. The matrix also decides what triggers see.
void SetLayersCollide(int layerA, int layerB, bool collide);
void SetLayersCollide(std::string_view layerA, std::string_view layerB, bool collide);
/// Makes `layer` collide with these and with no others.
void SetLayerCollisions(int layer, LayerMask others);
bool LayersCollide(int layerA, int layerB);
/// Between the bodies that the two colliders belong to, until either body is disabled.
void IgnoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore = true);

/// Overlaps are exact, see every change made so far, and come in the order in which the bodies were enabled.
std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {1, 0, 0, 0},
                                      LayerMask layers = LayerMask::All(), QueryTriggers triggers = {});
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers = LayerMask::All(),
                                         QueryTriggers triggers = {});
std::vector<Ref<Collider>> OverlapCapsule(Vec3 from, Vec3 to, float radius, LayerMask layers = LayerMask::All(),
                                          QueryTriggers triggers = {});
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY, LayerMask layers = LayerMask::All(),
                                  QueryTriggers triggers = {});
/// Nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY, LayerMask layers = LayerMask::All(),
                                   QueryTriggers triggers = {});
/// At their present poses, whatever their layers; nothing if they do not overlap.
std::optional<Penetration> ComputePenetration(Ref<Collider> a, Ref<Collider> b);

struct Statistics {
    int Bodies = 0;
    /// Those that a step has to look at.
    int MovingBodies = 0;
    double LastStepMs = 0;
};
Statistics Stats();
/// What Bullet's objects take on the heap.
int64_t HeapBytes();

} // namespace Physics
} // namespace pitfold
