/*
 * Polled conditions on where a node stands relative to the hole or to a height. NodeCondition
 * settles the node at the start, and its CheckCondition hands that node to the subclass's Check. A
 * Check either ends the condition with ReportAndStop or passes its present answer to ReportChange.
 */
#include "game/mechanics/conditions/ProximityConditions.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {

void NodeCondition::Describe(Fields& fields) {
    fields("_transform", _transform, Mark::Optional);
}

void NodeCondition::StartCondition(Ref<EffectController> controller) {
    // A node named in content wins over the item's. Once taken from the item, the node is kept for
    // later starts too.
    if (const Ref<FallingItem> item = controller->Item(); item && !_transform) _transform = item->GetNode();
    PolledCondition::StartCondition(controller);
}

void NodeCondition::CheckCondition() {
    if (_transform) return Check(*_transform);
    Log::Error("transform is null");
    // Stopping as well as logging keeps a missing node from repeating the error at each poll.
    StopCondition();
}

void ContinuousProximityCondition::Describe(Fields& fields) {
    NodeCondition::Describe(fields);
    fields("_distance", Distance);
}

void ContinuousProximityCondition::StartCondition(Ref<EffectController> controller) {
    // Forgets the previous run's answer, so that a restart with the hole already near is again a
    // change from false.
    _lastValue = false;
    NodeCondition::StartCondition(controller);
}

void ContinuousProximityCondition::Check(const Node& target) {
    // The bound is exclusive here and inclusive in WithinViewAngleCondition: at exactly `Distance`
    // this gives false and that one can give true.
    ReportChange(MechanicsWorld::DistanceToHole(target.Position()) < Distance);
}

namespace {

/// Reports once, when the hole's rim first comes within its distance.
class ProximityCondition final : public NodeCondition {
public:
    void Describe(Fields& fields) override {
        NodeCondition::Describe(fields);
        fields("_distance", _distance);
    }

private:
    void Check(const Node& target) override {
        if (MechanicsWorld::DistanceToHole(target.Position()) < _distance) ReportAndStop();
    }

    float _distance = 0;
};

/// Reports whether the hole is near and in front. An angle outside 0 to 360 looks all round.
class WithinViewAngleCondition final : public ContinuousProximityCondition {
public:
    void Describe(Fields& fields) override {
        ContinuousProximityCondition::Describe(fields);
        fields("_viewAngle", _viewAngle);
    }

private:
    void Check(const Node& target) override {
        const Vec3 position = target.Position();
        const bool looksAllRound = _viewAngle < 0 || _viewAngle > 360;
        // The angle spans both sides of the forward direction, so 90 accepts less than 45 degrees
        // either way. At 0 nothing passes, and at 360 a hole exactly behind, at 180 degrees, still
        // fails; the default of -1 skips the angle test.
        ReportChange(MechanicsWorld::DistanceToHole(position) <= Distance &&
                     (looksAllRound ||
                      Math::Angle(target.Forward(), MechanicsWorld::DirectionToHole(position)) < _viewAngle / 2));
    }

    float _viewAngle = -1;
};

/// Reports whether the node is above a height. It counts as checking while it is.
class YPositionCondition final : public NodeCondition {
public:
    void Describe(Fields& fields) override {
        NodeCondition::Describe(fields);
        fields("_yPositionThreshold", _yPositionThreshold);
    }
    bool IsChecking() const override { return _lastValue; }

private:
    // Compares the height from Position, not LocalPosition, and a node exactly at the threshold is
    // not above it.
    void Check(const Node& target) override { ReportChange(target.Position().y > _yPositionThreshold); }

    float _yPositionThreshold = 0.3f;
};

} // namespace

REGISTER_TYPE(ContinuousProximityCondition);
REGISTER_TYPE(ProximityCondition);
REGISTER_TYPE(WithinViewAngleCondition);
REGISTER_TYPE(YPositionCondition);

} // namespace pitfold
