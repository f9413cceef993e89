#include "engine/physics/simulation/VectorSolver.h"

#include <random>

#include <gtest/gtest.h>

namespace pitfold::physics {
namespace {

/// Bullet's own rows, as its build here has them.
struct BulletRows : btSequentialImpulseConstraintSolver {
    btSingleConstraintRowSolver Overlap() const { return m_resolveSplitPenetrationImpulse; }
};

class Maker {
public:
    /// Any sign, and sizes from a thousandth to a thousand, with zero now and then.
    float Number() {
        if (Chance(0.05f)) return 0;
        const float size = std::pow(10.f, std::uniform_real_distribution<float>(-3, 3)(_random));
        return Chance(0.5f) ? size : -size;
    }
    btVector3 Vector() { return {Number(), Number(), Number()}; }
    bool Chance(float p) { return std::uniform_real_distribution<float>(0, 1)(_random) < p; }

    void Fill(btSolverBody& body) {
        body = {};
        for (btVector3* v : {&body.m_deltaLinearVelocity, &body.m_deltaAngularVelocity, &body.m_pushVelocity,
                             &body.m_turnVelocity, &body.m_invMass})
            *v = Vector();
        body.m_linearFactor = Chance(0.8f) ? btVector3(1, 1, 1) : Vector();
        body.m_angularFactor = Chance(0.8f) ? btVector3(1, 1, 1) : Vector();
        // A fixed body has no body of its own and takes no impulse.
        static btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
        static btRigidBody someBody(info);
        body.m_originalBody = Chance(0.8f) ? &someBody : nullptr;
    }

    void Fill(btSolverConstraint& row) {
        row = {};
        for (btVector3* v : {&row.m_relpos1CrossNormal, &row.m_contactNormal1, &row.m_relpos2CrossNormal,
                             &row.m_contactNormal2, &row.m_angularComponentA, &row.m_angularComponentB})
            *v = Vector();
        row.m_appliedImpulse = Number();
        row.m_appliedPushImpulse = Number();
        row.m_jacDiagABInv = Number();
        row.m_rhs = Number();
        row.m_rhsPenetration = Chance(0.3f) ? 0 : Number();
        row.m_cfm = Chance(0.5f) ? 0 : Number();
        // Limits that the sum falls below, above or between, about as often.
        row.m_lowerLimit = Chance(0.5f) ? 0 : -std::abs(Number());
        row.m_upperLimit = std::abs(Number());
    }

private:
    std::mt19937 _random{7};
};

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 12) == 0;
}

bool SameBits(const btSolverBody& a, const btSolverBody& b) {
    return SameBits(a.m_deltaLinearVelocity, b.m_deltaLinearVelocity) &&
           SameBits(a.m_deltaAngularVelocity, b.m_deltaAngularVelocity) &&
           SameBits(a.m_pushVelocity, b.m_pushVelocity) && SameBits(a.m_turnVelocity, b.m_turnVelocity);
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(VectorSolverTest, EveryKindOfRowComesOutAsBulletsOwnToTheBit) {
    BulletRows bullet;
    const std::pair<btSingleConstraintRowSolver, btSingleConstraintRowSolver> kinds[] = {
        {bullet.getScalarConstraintRowSolverGeneric(), VectorSolver::SolveRow},
        {bullet.getScalarConstraintRowSolverLowerLimit(), VectorSolver::SolvePushRow},
        {bullet.Overlap(), VectorSolver::SolveOverlapRow},
    };
    Maker maker;
    for (int kind = 0; kind < 3; ++kind) {
        const auto [theirs, ours] = kinds[kind];
        for (int i = 0; i < 3000; ++i) {
            btSolverBody a, b;
            btSolverConstraint row;
            maker.Fill(a);
            maker.Fill(b);
            maker.Fill(row);
            // Now and then both sides of the row are one body.
            const bool oneBody = maker.Chance(0.05f);
            btSolverBody a2 = a, b2 = b;
            btSolverConstraint row2 = row;
            const float expected = theirs(a, oneBody ? a : b, row);
            const float got = ours(a2, oneBody ? a2 : b2, row2);
            ASSERT_TRUE(SameBits(expected, got)) << kind << " " << i << ": " << expected << " against " << got;
            ASSERT_TRUE(SameBits(a, a2) && SameBits(b, b2)) << kind << " " << i;
            ASSERT_TRUE(SameBits(row.m_appliedImpulse, row2.m_appliedImpulse) &&
                        SameBits(row.m_appliedPushImpulse, row2.m_appliedPushImpulse))
                << kind << " " << i;
        }
    }
}

} // namespace
} // namespace pitfold::physics
