/*
 * Finds the items around a node and applies an effect to them once a delay is over. Start settles
 * the node, gathers the items and then hands over to DelayedEffect for the wait; Act empties the
 * gathered list and passes its items to Affect, which the subclasses fill in. The list is thus a
 * snapshot from the start, unless a subclass gathers again.
 */
#include "game/mechanics/effects/AreaEffects.h"

#include "core/text/Text.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"
#include "game/mechanics/components/NM_Bubble.h"

namespace pitfold {

void RangeEffect::Describe(Fields& fields) {
    fields("Target", _target, Mark::Optional);
    fields("_distance", Distance);
    fields("_delay", _delay);
}

void RangeEffect::Start(Ref<EffectController> controller) {
    _ownItem = controller->Item();
    // The node must be settled before Gather, which leaves the list as it is when there is none.
    if (!_target) _target = _ownItem->GetNode();
    Gather();
    DelayedEffect::Start(controller);
}

void RangeEffect::Gather() {
    if (_target) _affectedItems = MechanicsWorld::OtherItemsInRange(Distance, _target);
}

void RangeEffect::Act() {
    // Taking the list out first means that a second Act without a new Gather does nothing. The own
    // item is skipped here as well, since the range may be centred on another node.
    for (Ref<FallingItem> item : std::exchange(_affectedItems, {}))
        if (item && item != _ownItem) Affect(*item);
}

void Effect_TriggerBubbleInRange::Affect(FallingItem& item) {
    if (const Ref<NM_Bubble> bubble = item.Get<NM_Bubble>()) bubble->TriggerByBubble();
}

namespace {

enum class DelayType { None, Fixed, Linear };
ENUM_NAMES(DelayType, None, Fixed, Linear)

/// On neighbours of one id, starts the waiting controllers whose description holds the filter.
class Effect_ActivateItemEffectsInRange final : public RangeEffect {
public:
    void Describe(Fields& fields) override {
        RangeEffect::Describe(fields);
        fields("ItemIdToAffect", _itemIdToAffect);
        fields("EffectControllerFilter", _effectControllerFilter);
        fields("_delayType", _delayType);
    }

    void Start(Ref<EffectController> controller) override {
        // Without this guard, a second Start during the delay would gather anew.
        if (_isRunning) return;
        RangeEffect::Start(controller);
        if (_delayType == DelayType::Linear) {
            Log::Error("DelayType Linear is not implemented yet - fallback to Fixed");
            _delayType = DelayType::Fixed;
        } else if (_delayType == DelayType::None) {
            // None passes over the inherited delay: the neighbours are affected before Start
            // returns, and Stop ends the effect.
            Act();
            Stop();
        }
    }

private:
    void Affect(FallingItem& item) override {
        if (item.Id() != _itemIdToAffect) return;
        for (Ref<EffectController> controller : item.GetNode()->GetAll<EffectController>())
            if (controller->IsEffectControllerActive() &&
                Text::Contains(controller->Description(), _effectControllerFilter))
                controller->StartEffect();
    }

    std::string _itemIdToAffect;
    std::string _effectControllerFilter;
    DelayType _delayType = DelayType::None;
};

/// Wakes whatever is in range when the delay is over.
class Effect_WakeUp_ItemsInRange final : public RangeEffect {
public:
    void Describe(Fields& fields) override {
        RangeEffect::Describe(fields);
        fields("specificItemsOnly", _specificItemsOnly);
        fields("_itemIdToAffect", _itemIdToAffect);
    }

private:
    void Act() override {
        // Replaces the list from the start, so that items which came into range during the delay
        // count and those which left it do not.
        Gather();
        RangeEffect::Act();
    }

    void Affect(FallingItem& item) override {
        if (item.IsItemActive() && (!_specificItemsOnly || item.Id() == _itemIdToAffect)) item.WakeUp(true);
    }

    bool _specificItemsOnly = true;
    std::string _itemIdToAffect;
};

} // namespace

REGISTER_TYPE(Effect_ActivateItemEffectsInRange);
REGISTER_TYPE(Effect_TriggerBubbleInRange);
REGISTER_TYPE(Effect_WakeUp_ItemsInRange);

} // namespace pitfold
