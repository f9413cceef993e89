#include "engine/physics/simulation/Islands.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pitfold::physics {
namespace {

/// A plain Bullet world, with its islands handed to the solver by `Islands` when `ours` is set.
class World : public btDiscreteDynamicsWorld {
public:
    World(bool ours, btDispatcher* dispatcher, btBroadphaseInterface* pairs, btConstraintSolver* solver,
          btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, pairs, solver, configuration), _ours(ours) {}

private:
    void solveConstraints(btContactSolverInfo& info) override {
        if (!_ours || !Islands::Handles(*m_islandManager, *this, info))
            return btDiscreteDynamicsWorld::solveConstraints(info);
        m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
        _islands.Solve(*m_islandManager, *this, *m_constraintSolver, m_constraints, info, getDebugDrawer());
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

    bool _ours;
    Islands _islands;
};

/// Piles of boxes on a floor, some leaning on their neighbours, some tied by joints, and a paddle that the game moves
/// through them. Piles that are left alone come to rest and fall asleep. One seed makes the same scene every time.
class Scene {
public:
    Scene(bool ours, unsigned seed, int piles, int batchSize, bool joints) : _random(seed) {
        _world = std::make_unique<World>(ours, &_dispatcher, &_pairs, &_solver, &_configuration);
        _world->getSolverInfo().m_minimumSolverBatchSize = batchSize;
        AddBox(0, btVector3(0, -0.5f, 0), btVector3(40, 0.5f, 40));
        float x = -20, z = 0;
        for (int pile = 0; pile < piles; ++pile) {
            // Neighbouring piles lean on each other now and then, which joins their islands. Many make rows.
            x += Chance(0.4f) ? 1.05f : 3.f;
            if (x > 38) {
                x = -20;
                z += 3;
            }
            const int height = 1 + Whole(5);
            for (int level = 0; level < height; ++level)
                AddBox(1 + Between(0, 2),
                       btVector3(x + Between(-0.1f, 0.1f), 0.5f + level * 1.01f, z + Between(-0.1f, 0.1f)),
                       btVector3(0.5f, 0.5f, 0.5f));
        }
        _paddle = AddBox(0, btVector3(-25, 0.5f, 0), btVector3(0.3f, 0.5f, 2));
        _paddle->setCollisionFlags(_paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        _paddle->setActivationState(DISABLE_DEACTIVATION);
        if (joints)
            for (int i = 0; i < 4; ++i) {
                btRigidBody& a = *_bodies[1 + Whole(int(_bodies.size()) - 2)];
                btRigidBody& b = *_bodies[1 + Whole(int(_bodies.size()) - 2)];
                if (&a == &b || !a.getInvMass() || !b.getInvMass()) continue;
                auto joint =
                    std::make_unique<btPoint2PointConstraint>(a, b, btVector3(0.5f, 0, 0), btVector3(-0.5f, 0, 0));
                _world->addConstraint(joint.get(), true);
                _joints.push_back(std::move(joint));
            }
    }

    ~Scene() {
        for (auto& joint : _joints)
            _world->removeConstraint(joint.get());
        for (auto& body : _bodies)
            _world->removeRigidBody(body.get());
    }

    void Step(int step) {
        // The paddle sweeps along the piles for a while, then stops and lets them settle.
        btTransform place = _paddle->getWorldTransform();
        if (step < 60) place.getOrigin() += btVector3(0.15f, 0, 0);
        _paddle->setWorldTransform(place);
        _world->stepSimulation(0.02f, 0);
    }

    /// Where the first difference lies, or nothing if the two scenes are the same to the bit.
    std::string Difference(const Scene& other) const {
        const auto same = [](const btVector3& a, const btVector3& b) {
            return std::memcmp(a.m_floats, b.m_floats, 12) == 0;
        };
        for (size_t i = 0; i < _bodies.size(); ++i) {
            const btRigidBody &a = *_bodies[i], &b = *other._bodies[i];
            const btMatrix3x3 &turnA = a.getWorldTransform().getBasis(), &turnB = b.getWorldTransform().getBasis();
            if (!same(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()) ||
                !same(turnA[0], turnB[0]) || !same(turnA[1], turnB[1]) || !same(turnA[2], turnB[2]) ||
                !same(a.getLinearVelocity(), b.getLinearVelocity()) ||
                !same(a.getAngularVelocity(), b.getAngularVelocity()) ||
                a.getActivationState() != b.getActivationState())
                return "body " + std::to_string(i);
        }
        return {};
    }

    int Asleep() const {
        int asleep = 0;
        for (const auto& body : _bodies)
            asleep += body->getActivationState() == ISLAND_SLEEPING;
        return asleep;
    }

private:
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
    int Whole(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_random); }
    bool Chance(float p) { return Between(0, 1) < p; }

    btRigidBody* AddBox(float mass, const btVector3& at, const btVector3& half) {
        auto& shape = *_shapes.emplace_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo construction(mass, nullptr, &shape, inertia);
        construction.m_startWorldTransform.setOrigin(at);
        auto& body = *_bodies.emplace_back(std::make_unique<btRigidBody>(construction));
        _world->addRigidBody(&body);
        return &body;
    }

    std::mt19937 _random;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _pairs;
    btSequentialImpulseConstraintSolver _solver;
    std::unique_ptr<World> _world;
    std::vector<std::unique_ptr<btBoxShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
    btRigidBody* _paddle = nullptr;
};

TEST(IslandsTest, AWorldComesOutAsFromBulletsOwnIslandsToTheBit) {
    struct Case {
        const char* name;
        int piles;
        int batchSize;
        bool joints;
        int steps;
    };
    // Bullet's batch, one that puts only a few islands together, joints that join islands, and a crowd with enough
    // manifolds to be sorted on several threads, for a few steps.
    const Case cases[] = {{"usual", 14, 128, false, 200},
                          {"small batches", 14, 3, false, 200},
                          {"joints", 14, 128, true, 200},
                          {"joints in small batches", 14, 3, true, 200},
                          {"crowd", 300, 128, false, 10}};
    for (const auto& [name, piles, batchSize, joints, steps] : cases)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            Scene theirs(false, seed, piles, batchSize, joints), ours(true, seed, piles, batchSize, joints);
            for (int step = 0; step < steps; ++step) {
                theirs.Step(step);
                ours.Step(step);
                ASSERT_EQ(theirs.Difference(ours), "") << name << ", seed " << seed << ", step " << step;
            }
            // Or the islands' sleep would go untried.
            if (steps > 150) EXPECT_GT(ours.Asleep(), 0) << name << ", seed " << seed;
        }
}

} // namespace
} // namespace pitfold::physics
