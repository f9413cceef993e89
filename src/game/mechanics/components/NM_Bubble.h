#pragma once

#include "game/mechanics/components/ItemContainer.h"

namespace pitfold {

class EffectController;

/// A bubble round an item. Its controllers make it grow, rise and pop; this sizes them to what it holds, and makes
/// them quicker the more the hole outgrows that.
class NM_Bubble final : public ItemContainer {
public:
    void Describe(Fields& fields) override;

    /// For a neighbour that pops.
    void TriggerByBubble() { _wasTriggeredByBubble = true; }
    bool WasTriggeredByBubble() const { return _wasTriggeredByBubble; }

private:
    void Update() override;
    Task<> SpawnItem() override;
    void WidenRanges(float margin) const;
    /// Multiplies the speeds of the touch controller, and divides its delay.
    void Quicken(float factor) const;

    Ref<Node> _bubbleTransform;
    Ref<EffectController> _playerTouchEffectController;
    std::vector<Ref<EffectController>> _distanceConditionEffectControllers;
    Ref<EffectController> _bubblePopEffectController;
    Ref<Node> _bubbleContainerTransform;
    float _yOffset = 0;

    bool _wasTriggeredByBubble = false;
    float _pace = 1;
};

} // namespace pitfold
