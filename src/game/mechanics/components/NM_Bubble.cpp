/*
 * Fits a bubble to the item that the base class spawns, and keeps its effects in step with the
 * hole's level. The spawn coroutine scales and centres the nodes, then widens the ranges of the
 * conditions and of the pop effect by the radius of the fully grown bubble. Separately, each frame
 * compares the hole's level with the item's, and rescales speeds and delays when the ratio has
 * changed.
 */
#include "game/mechanics/components/NM_Bubble.h"

#include "game/levelplay/hole/Hole.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"
#include "game/mechanics/conditions/LogicConditions.h"
#include "game/mechanics/conditions/ProximityConditions.h"
#include "game/mechanics/effects/AreaEffects.h"
#include "game/mechanics/effects/ControllerEffects.h"
#include "game/mechanics/effects/TransformEffects.h"

namespace pitfold {
namespace {

/// Reports once, when a neighbour has popped the bubble.
class BubbleTriggerCondition final : public PolledCondition {
public:
    void Describe(Fields& fields) override { fields("_bubble", _bubble); }

    void StartCondition(Ref<EffectController> controller) override {
        if (!_bubble) return;
        _lastValue = _bubble->WasTriggeredByBubble();
        PolledCondition::StartCondition(controller);
    }

    void CheckCondition() override {
        if (!_bubble || ReportChange(_bubble->WasTriggeredByBubble())) StopCondition();
    }

private:
    Ref<NM_Bubble> _bubble;
};

// Looks through one inverting wrapper to reach a proximity condition, and leaves other kinds
// alone. It adds to the distance, so a second call on the same condition would widen it again.
void Widen(Ref<ICondition> condition, float margin) {
    if (const auto inverted = condition.As<InvertResultCondition>()) condition = inverted->Inner();
    if (const auto proximity = condition.As<ContinuousProximityCondition>()) proximity->Distance += margin;
}

} // namespace

REGISTER_TYPE(BubbleTriggerCondition);
REGISTER_TYPE(NM_Bubble);

void NM_Bubble::Describe(Fields& fields) {
    ItemContainer::Describe(fields);
    fields("bubbleTransform", _bubbleTransform);
    fields("playerTouchEffectController", _playerTouchEffectController);
    fields("distanceConditionEffectControllers", _distanceConditionEffectControllers);
    fields("bubblePopEffectController", _bubblePopEffectController);
    fields("bubbleContainerTransform", _bubbleContainerTransform);
    fields("yOffset", _yOffset);
}

Task<> NM_Bubble::SpawnItem() {
    co_await ItemContainer::SpawnItem();
    _bubbleTransform->SetLocalScale(_maxSize);
    // Half the diameter above the offset, so that the bubble's lowest point sits at _yOffset: a
    // size of 3.3 with no offset puts the centre at 1.65.
    const Vec3 centre = Math::Up * (_yOffset + _maxSize / 2);
    _container->SetLocalPosition(centre);
    _bubbleContainerTransform->SetLocalPosition(centre);

    // The ranges have to suit the bubble after its growth. A size of 3.3 and one target scale of 2
    // give 6.6, and so a margin of 3.3.
    for (const auto& growth : _playerTouchEffectController->EffectsOf<Effect_ContinuousScaleTransform>())
        _maxSize *= growth->TargetScale();
    WidenRanges(_maxSize / 2);
}

void NM_Bubble::WidenRanges(float margin) const {
    for (Ref<EffectController> controller : _distanceConditionEffectControllers) {
        if (!controller) continue;
        Widen(controller->StartCondition(), margin);
        Widen(controller->StopCondition(), margin);
    }
    for (const auto& trigger : _bubblePopEffectController->EffectsOf<Effect_TriggerBubbleInRange>())
        trigger->Distance += margin;
}

void NM_Bubble::Update() {
    const Ref<Hole> hole = MechanicsWorld::LocalHole();
    if (!hole || !_playerTouchEffectController) return;
    // Adding one to both levels keeps the divisor above zero. Hole level 3 against item level 1
    // gives 4 / 2 = 2.
    const float pace = float(std::max(hole->Level(), 0) + 1) / float(std::max(_objectSize, 0) + 1);
    // The effects already carry the old pace, so just the ratio is applied: going from 2 to 3
    // multiplies by 1.5.
    if (pace != _pace) Quicken(pace / std::exchange(_pace, pace));
}

void NM_Bubble::Quicken(float factor) const {
    for (const auto& motion : _playerTouchEffectController->EffectsOf<ApproachEffect>())
        motion->SetSpeed(motion->Speed() * factor);
    for (const auto& pop : _playerTouchEffectController->EffectsOf<Effect_StartEffectController>())
        pop->SetDelay(pop->Delay() / factor);
}

} // namespace pitfold
