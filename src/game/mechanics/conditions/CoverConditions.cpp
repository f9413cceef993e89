// Conditions on whether something lies on an item.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/LevelLayers.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {
namespace {

/// Reports in every frame whether something else is in a box around the item.
class IsItemAboveCondition : public PolledCondition {
public:
    // Counts as checking from construction on, before a controller has started it.
    IsItemAboveCondition() { _isChecking = true; }

    void Describe(Fields& fields) override {
        fields("_checkSize", _checkSize);
        fields("_invertResult", _invertResult);
        fields("_holeIsObject", _holeIsObject);
    }

    void StartCondition(Ref<EffectController> controller) override {
        // Just the item itself here; a subclass can replace the group after this call.
        _group = {controller->Item()->GetNode()};
        PolledCondition::StartCondition(controller);
    }

    void CheckCondition() override { ValueChanged.Raise(Evaluate()); }

protected:
    // One covered member is enough, and empty references are passed over. The comparison flips the
    // answer when _invertResult is set: covered then gives false, and uncovered gives true.
    bool Evaluate() const {
        return std::ranges::any_of(_group, [this](Ref<Node> member) {
                   return member && IsCovered(member->Position());
               }) != _invertResult;
    }

    /// The items that are judged together. They do not cover each other.
    std::vector<Ref<Node>> _group;

private:
    bool IsCovered(Vec3 position) const {
        if (_holeIsObject && MechanicsWorld::DistanceToHole(position) <= 0) return true;
        // The layer's number becomes a single bit, as 3 would become 8, so the query meets that
        // layer alone.
        const LayerMask onTheGround{1u << LevelLayers::Get().MainWorld};
        // The box is given by its half extents: a _checkSize of 1 reaches 0.5 to each side.
        // Colliders under a group member are left out, or an item would be covered by its own.
        return std::ranges::any_of(Physics::OverlapBox(position, _checkSize / 2.0f, {1, 0, 0, 0}, onTheGround),
                                   [this](Ref<Collider> other) {
                                       return std::ranges::none_of(
                                           _group, [&](Ref<Node> member) { return other->GetNode()->IsUnder(member); });
                                   });
    }

    Vec3 _checkSize{1};
    bool _invertResult = false;
    bool _holeIsObject = false;
};

/// The same for all sibling items that have this condition. The first of them does the checking, and tells the others
/// of each change.
class IsItemAboveAllItemsCondition final : public IsItemAboveCondition {
public:
    void Describe(Fields& fields) override {
        IsItemAboveCondition::Describe(fields);
        fields("isStartingCondition", _isStartingCondition);
    }

    void StartCondition(Ref<EffectController> controller) override {
        IsItemAboveCondition::StartCondition(controller);
        // Read before the group is replaced, since the choice of the main checker needs it.
        const Ref<Node> own = _group.front();
        if (own->Parent()) _group = own->Parent()->Children();
        // Siblings without this condition in the same slot drop out. Those that are set up alike
        // get the same list in the same order, so one of them finds itself in front. An item with
        // no parent is a group of its own.
        std::erase_if(_group, [this](Ref<Node> sibling) { return !CounterpartOn(sibling); });
        _isMainChecker = !_group.empty() && _group.front() == own;
    }

    void CheckCondition() override {
        if (!_isMainChecker) return;
        const bool value = Evaluate();
        // Passes on changes alone, where the base class raises its value in each check.
        if (std::exchange(_lastValue, value) == value) return;
        // Walks a copy, so that a listener that alters _group cannot upset the loop.
        for (Ref<Node> member : std::vector(_group))
            if (const auto condition = CounterpartOn(member)) condition->ValueChanged.Raise(value);
    }

private:
    // Empty when the node, its controller or a condition of this type is missing.
    // _isStartingCondition has to name the slot that this condition is in itself, or it would not
    // find its own node and would drop out of the group.
    Ref<IsItemAboveAllItemsCondition> CounterpartOn(Ref<Node> node) const {
        const Ref<EffectController> controller = node ? node->Get<EffectController>() : nullptr;
        if (!controller) return {};
        return (_isStartingCondition ? controller->StartCondition() : controller->StopCondition())
            .As<IsItemAboveAllItemsCondition>();
    }

    bool _isStartingCondition = false;
    bool _isMainChecker = false;
};

} // namespace

REGISTER_TYPE(IsItemAboveCondition);
REGISTER_TYPE(IsItemAboveAllItemsCondition);

} // namespace pitfold
